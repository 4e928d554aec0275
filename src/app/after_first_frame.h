#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>

#include "foundation/scheduler.h"

class QWidget;

namespace orvane {

// Runs start-up work the first window does not need once that window's first frame can be on
// screen (its native window exposed), or after `limit` when it never is: work queued before it
// would run first and hold back the window's mapping and first paint. Never runs after the
// object is gone.
class AfterFirstFrame : public QObject {
 public:
  AfterFirstFrame(Scheduler& scheduler, const QWidget* window, Duration limit,
                  std::function<void()> work);
  ~AfterFirstFrame() override;
  AfterFirstFrame(const AfterFirstFrame&) = delete;
  AfterFirstFrame& operator=(const AfterFirstFrame&) = delete;

  // Whether the work still waits.
  bool isWaiting() const { return static_cast<bool>(work_); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void run();

  Scheduler& scheduler_;
  QPointer<QWindow> window_;
  std::function<void()> work_;
  TimerHandle limit_;
  TimerHandle soon_;
};

}  // namespace orvane
