#include "foundation/main_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <mutex>
#include <utility>

namespace orvane {

namespace {

// Work travels as queued calls on a receiver of our own that lives from the application's
// construction to the start of its teardown. A post either reaches it under the lock or finds
// none and drops the work; deleting it takes what is still queued along.
std::mutex gMutex;
QObject* gReceiver = nullptr;
QThread* gMainThread = nullptr;

void closeMainThread() {
  QObject* receiver = nullptr;
  {
    std::lock_guard lock(gMutex);
    receiver = std::exchange(gReceiver, nullptr);
    gMainThread = nullptr;
  }
  // Outside the lock: dropped work may post again while it is destroyed.
  delete receiver;
}

// Called by Qt on the main thread as each application object is constructed.
void openMainThread() {
  auto* receiver = new QObject;
  QObject* previous = nullptr;
  {
    std::lock_guard lock(gMutex);
    previous = std::exchange(gReceiver, receiver);
    gMainThread = receiver->thread();
  }
  delete previous;
  qAddPostRoutine(closeMainThread);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(openMainThread)

void postToMainThread(std::function<void()> work) {
  std::unique_lock lock(gMutex);
  if (gReceiver == nullptr) {
    lock.unlock();
    work = nullptr;  // its captures may post too
    return;
  }
  QMetaObject::invokeMethod(gReceiver, std::move(work), Qt::QueuedConnection);
}

bool isMainThread() {
  std::lock_guard lock(gMutex);
  return gMainThread != nullptr && QThread::currentThread() == gMainThread;
}

}  // namespace orvane
