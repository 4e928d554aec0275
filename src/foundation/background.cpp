#include "foundation/background.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>
#include <algorithm>

#include "foundation/main_thread.h"
#include "foundation/scheduler.h"

namespace orvane {

namespace {

class Job final : public QRunnable {
 public:
  Job(std::move_only_function<void()> work, std::function<void()> deliver)
      : work_(std::move(work)), deliver_(std::move(deliver)) {}

  void run() override {
    work_();
    work_ = nullptr;
    postToMainThread(std::move(deliver_));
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
  // Results resume coroutines of the main thread, where their awaiting frames live.
  Q_ASSERT(isMainThread());
  auto* job = new Job(std::move(work), std::move(deliver));
  job->setAutoDelete(true);
  threads_->start(job);
}

}  // namespace orvane
