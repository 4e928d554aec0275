#pragma once

#include <sys/types.h>

#include <QString>
#include <expected>
#include <memory>

#include "support/xvfb_server.h"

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

  // Whether it was started and has not ended since.
  bool isRunning() const;
  // Why it is not running; empty while it runs.
  const QString& error() const { return error_; }

 private:
  // How often openbox is started on the display before it counts as one it cannot manage.
  static constexpr int kStarts = 5;

  // Whether it manages the screen.
  bool start();
  void stop();

  QString display_;
  QString home_;
  pid_t pid_ = -1;
  QString error_;
};

// An X server of the tests with the window manager on it, as a desktop has them. When either
// does not come up (another X server that started or ended at that moment may take the
// display away), both start again on a fresh display, a few times.
class ManagedDisplay {
 public:
  static constexpr int kAttempts = 4;

  // The reason of every attempt on failure.
  static std::expected<std::unique_ptr<ManagedDisplay>, QString> start();
  ManagedDisplay(const ManagedDisplay&) = delete;
  ManagedDisplay& operator=(const ManagedDisplay&) = delete;

  // ":N".
  const QString& display() const { return display_; }
  // Whether the server takes connections and the manager still runs.
  bool isUsable() const { return server_->isUsable() && manager_->isRunning(); }

 private:
  ManagedDisplay() = default;

  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<WindowManager> manager_;
  QString display_;
};

}  // namespace orvane::test
