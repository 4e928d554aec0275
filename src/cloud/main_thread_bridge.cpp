#include "cloud/main_thread_bridge.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <condition_variable>
#include <mutex>

#include "foundation/log.h"

namespace orvane {

namespace {

struct Completion {
  std::mutex mutex;
  std::condition_variable changed;
  bool finished = false;
  bool cancelled = false;

  void mark(bool Completion::*flag) {
    std::lock_guard lock(mutex);
    this->*flag = true;
    changed.notify_all();
  }
};

QCoro::Task<void> runThenSignal(MainThreadBridge::Work work, std::shared_ptr<Completion> done) {
  co_await work();
  done->mark(&Completion::finished);
}

class ApplicationBridge final : public MainThreadBridge {
 public:
  bool runAndWait(Work work, const CancellationToken& cancellation) override {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) return false;
    if (QThread::currentThread() == application->thread()) {
      // Waiting here would wait for ever: the work could only run once this call returned.
      log::error(QStringLiteral("main-thread-bridge"), QStringLiteral("called on the main thread"));
      return false;
    }
    auto done = std::make_shared<Completion>();
    const CancellationRegistration registration =
        cancellation.onCancel([done] { done->mark(&Completion::cancelled); });
    // The task is not awaited: QCoro lets it run to its end on its own.
    QMetaObject::invokeMethod(
        application, [work = std::move(work), done] { (void)runThenSignal(work, done); },
        Qt::QueuedConnection);
    std::unique_lock lock(done->mutex);
    done->changed.wait(lock, [&] { return done->finished || done->cancelled; });
    return done->finished;
  }
};

}  // namespace

std::shared_ptr<MainThreadBridge> MainThreadBridge::application() {
  static const auto bridge = std::make_shared<ApplicationBridge>();
  return bridge;
}

}  // namespace orvane
