#include "foundation/background.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <mutex>

#include "foundation/scheduler.h"

namespace orvane {

namespace {

// Results travel to the main thread as queued calls on the application object. Once the
// application is going away, late results are dropped instead of posted to a dead object.
std::mutex gMainMutex;
QCoreApplication* gMainReceiver = nullptr;

void forgetMainReceiver() {
  std::lock_guard lock(gMainMutex);
  gMainReceiver = nullptr;
}

void rememberMainReceiver() {
  std::lock_guard lock(gMainMutex);
  auto* app = QCoreApplication::instance();
  if (app != nullptr && gMainReceiver != app) {
    gMainReceiver = app;
    qAddPostRoutine(forgetMainReceiver);
  }
}

void postToMain(std::function<void()> deliver) {
  std::lock_guard lock(gMainMutex);
  if (gMainReceiver != nullptr) {
    QMetaObject::invokeMethod(gMainReceiver, std::move(deliver), Qt::QueuedConnection);
  }
}

class Job final : public QRunnable {
 public:
  Job(std::move_only_function<void()> work, std::function<void()> deliver)
      : work_(std::move(work)), deliver_(std::move(deliver)) {}

  void run() override {
    work_();
    work_ = nullptr;
    postToMain(std::move(deliver_));
  }

 private:
  std::move_only_function<void()> work_;
  std::function<void()> deliver_;
};

}  // namespace

BackgroundPool::BackgroundPool(int maxThreadCount) : threads_(std::make_unique<QThreadPool>()) {
  threads_->setMaxThreadCount(std::max(1, maxThreadCount));
}

BackgroundPool::BackgroundPool(Scheduler& scheduler) : scheduler_(&scheduler) {}

BackgroundPool::~BackgroundPool() {
  if (threads_) {
    threads_->waitForDone();
  }
}

BackgroundPool& BackgroundPool::general() {
  // Never destroyed: quitting must not wait for work still running.
  static auto* pool = new BackgroundPool(std::max(2, QThread::idealThreadCount()));
  return *pool;
}

BackgroundPool& BackgroundPool::longCalls() {
  // Mostly threads blocked on the network, some of them abandoned: many more than cores.
  static auto* pool = new BackgroundPool(std::max(16, 4 * QThread::idealThreadCount()));
  return *pool;
}

int BackgroundPool::maxThreadCount() const { return threads_ ? threads_->maxThreadCount() : 0; }

void BackgroundPool::dispatch(std::move_only_function<void()> work, std::function<void()> deliver) {
  if (scheduler_ != nullptr) {
    auto shared = std::make_shared<std::move_only_function<void()>>(std::move(work));
    scheduler_->post([shared, deliver = std::move(deliver)] {
      (*shared)();
      *shared = nullptr;
      deliver();
    });
    return;
  }
  // The result comes back through the application object, hence to the main thread only.
  Q_ASSERT(QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread());
  rememberMainReceiver();
  auto* job = new Job(std::move(work), std::move(deliver));
  job->setAutoDelete(true);
  threads_->start(job);
}

}  // namespace orvane
