#pragma once

#include <sys/types.h>

#include <QString>
#include <optional>

namespace orvane::test {

// A private X server (Xvfb) for tests that need a real X11 display, stopped when the object
// goes. Other X servers may start and end on the machine meanwhile: it takes a random display
// number away from the low ones they crowd, reports a display only once a client could connect
// to it while the server still ran, and tries a fresh number a few times before it gives up.
class XvfbServer {
 public:
  static constexpr int kAttempts = 5;

  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N" once the server is up; none when it could not be started (see error()).
  const std::optional<QString>& display() const { return display_; }
  // Why it could not be started, with every attempt's reason.
  const QString& error() const { return error_; }
  // Whether the server still runs and takes a connection.
  bool isUsable() const;

 private:
  // One attempt on display `number`; the reason when it failed.
  std::optional<QString> startOn(int number);
  void stop();

  pid_t pid_ = -1;
  // Xvfb is not installed: no attempt can help.
  bool missing_ = false;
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
