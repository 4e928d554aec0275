#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>

#include "foundation/scheduler.h"

namespace orvane::test {

// Runs the main thread's Qt events, and the scheduler's posted work when there is a scheduler,
// until `ready()` holds: for waits on real peers (a sound server, recogniser threads). Gives up
// after `cap` of real time, so that a broken peer cannot hang the run. Another thread that
// changes what `ready()` looks at calls wakeMainThread().
template <class Ready>
bool pumpEventsUntil(Ready ready, std::chrono::milliseconds cap,
                     ManualScheduler* scheduler = nullptr) {
  bool gaveUp = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&gaveUp] { gaveUp = true; });
  guard.start(cap);
  while (!ready() && !gaveUp) {
    if (scheduler != nullptr && scheduler->hasPostedWork()) {
      scheduler->runPending();
    } else {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
  return ready();
}

// Wakes pumpEventsUntil() on the main thread to look at its condition again. Any thread.
inline void wakeMainThread() {
  if (auto* application = QCoreApplication::instance()) {
    if (auto* dispatcher = application->thread()->eventDispatcher()) dispatcher->wakeUp();
  }
}

}  // namespace orvane::test
