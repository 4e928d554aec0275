#pragma once

#include <functional>
#include <memory>

namespace orvane {

// Hands work from any thread to the main thread, where it runs in the order it was posted.
class MainThreadQueue {
 public:
  virtual ~MainThreadQueue() = default;

  // Any thread. Work posted once the application is going away is dropped unrun.
  virtual void post(std::function<void()> work) = 0;

  // The application's event loop, through postToMainThread (foundation/main_thread.h).
  static std::shared_ptr<MainThreadQueue> application();
};

}  // namespace orvane
