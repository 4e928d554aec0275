#include "capture/main_thread_queue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <mutex>

namespace orvane {

namespace {

// Work travels as queued calls on the application object. Once the application is going away,
// late posts are dropped instead of sent to a dead object.
std::mutex gReceiverMutex;
QCoreApplication* gReceiver = nullptr;

void forgetReceiver() {
  std::lock_guard lock(gReceiverMutex);
  gReceiver = nullptr;
}

void rememberReceiver() {
  std::lock_guard lock(gReceiverMutex);
  auto* application = QCoreApplication::instance();
  if (application != nullptr && gReceiver != application) {
    gReceiver = application;
    qAddPostRoutine(forgetReceiver);
  }
}

class ApplicationQueue final : public MainThreadQueue {
 public:
  void post(std::function<void()> work) override {
    std::lock_guard lock(gReceiverMutex);
    if (gReceiver != nullptr) {
      QMetaObject::invokeMethod(gReceiver, std::move(work), Qt::QueuedConnection);
    }
  }
};

}  // namespace

std::shared_ptr<MainThreadQueue> MainThreadQueue::application() {
  rememberReceiver();
  return std::make_shared<ApplicationQueue>();
}

}  // namespace orvane
