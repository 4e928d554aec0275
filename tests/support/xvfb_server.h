#pragma once

#include <sys/types.h>

#include <QString>
#include <optional>

namespace orvane::test {

// A private X server (Xvfb) for tests that need a real X11 display. It picks a free display
// number itself (-displayfd) and is stopped when the object goes.
class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N" once the server is up; none when it could not be started (see error()).
  const std::optional<QString>& display() const { return display_; }
  const QString& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::optional<QString> display_;
  QString error_;
};

// For a test executable that runs entirely on X11: starts an XvfbServer before main() creates
// the application and points DISPLAY and the Qt platform at it. Define one object of it at
// namespace scope in the test file.
class XvfbForProcess {
 public:
  XvfbForProcess();
  static const XvfbServer& server();
};

}  // namespace orvane::test
