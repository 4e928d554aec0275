#pragma once

#include <sys/types.h>

#include <QString>

namespace orvane::test {

// A light window manager (Openbox with its stock configuration) on an X server of the tests, as
// a user's desktop has one: it frames, places, stacks and focuses the windows. It runs with a
// home of its own, so nothing of the user's configuration reaches it, and ends when the object
// goes.
class WindowManager {
 public:
  // Starts it on `display` (":N") and waits until it manages the screen.
  explicit WindowManager(QString display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool isRunning() const { return pid_ > 0; }
  // Why it is not running; empty while it runs.
  const QString& error() const { return error_; }

 private:
  // Whether it manages the screen.
  bool start();
  void stop();

  QString display_;
  QString home_;
  pid_t pid_ = -1;
  QString error_;
};

}  // namespace orvane::test
