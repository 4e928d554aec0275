/*
 * Adapts postToMainThread to the queue interface; the adapter holds no state, so separate
 * application() results feed the same event loop.
 */
#include "capture/main_thread_queue.h"

#include "foundation/main_thread.h"

namespace orvane {

namespace {

class ApplicationQueue final : public MainThreadQueue {
 public:
  void post(std::function<void()> work) override { postToMainThread(std::move(work)); }
};

}  // namespace

std::shared_ptr<MainThreadQueue> MainThreadQueue::application() {
  return std::make_shared<ApplicationQueue>();
}

}  // namespace orvane
