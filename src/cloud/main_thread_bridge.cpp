#include "cloud/main_thread_bridge.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "foundation/log.h"
#include "foundation/main_thread.h"

namespace orvane {

namespace {

struct Completion {
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  bool cancelled = false;
  bool dropped = false;

  void mark(bool Completion::*flag) {
    std::lock_guard lock(mutex);
    this->*flag = true;
    changed.notify_all();
  }
};

// Rides along with the posted work: destroyed before the work has run, the work was dropped
// (the application is going away) and the waiting worker must not wait for it.
struct DropWatch {
  std::shared_ptr<Completion> done;

  ~DropWatch() {
    if (done) done->mark(&Completion::dropped);
  }
};

QCoro::Task<void> runThenSignal(MainThreadBridge::Work work, std::shared_ptr<Completion> done) {
  co_await work();
  done->mark(&Completion::finished);
}

class ApplicationBridge final : public MainThreadBridge {
 public:
  bool runAndWait(Work work, const CancellationToken& cancellation) override {
    if (isMainThread()) {
      // Waiting here would wait for ever: the work could only run once this call returned.
      log::error(QStringLiteral("main-thread-bridge"), QStringLiteral("called on the main thread"));
      return false;
    }
    auto done = std::make_shared<Completion>();
    const CancellationRegistration registration =
        cancellation.onCancel([done] { done->mark(&Completion::cancelled); });
    auto watch = std::make_shared<DropWatch>(done);
    // The task is not awaited: QCoro lets it run to its end on its own.
    postToMainThread([work = std::move(work), watch = std::move(watch)] {
      (void)runThenSignal(work, std::exchange(watch->done, nullptr));
    });
    std::unique_lock lock(done->mutex);
    done->changed.wait(lock, [&] { return done->finished || done->cancelled || done->dropped; });
    return done->finished;
  }
};

}  // namespace

std::shared_ptr<MainThreadBridge> MainThreadBridge::application() {
  static const auto bridge = std::make_shared<ApplicationBridge>();
  return bridge;
}

}  // namespace orvane
