#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "qcoro/qcorotask.h"

namespace orvane {

// The scripted timing run: what it drives and where it writes. Each `…Windows` names the
// top-level widgets a step lays out and paints before its time is read; absent ones are skipped.
struct UIBenchScript {
  std::function<void(bool)> setShellExpanded;
  std::function<void()> openSettings;  // at the display section
  std::function<void()> closeSettings;
  // Stores the place, shows the answers there and posts the visibility notification.
  std::function<void(AnswerDisplayMode)> showAnswersIn;
  std::function<QList<QWidget*>()> shellWindows;
  std::function<QList<QWidget*>()> settingsWindows;
  std::function<QList<QWidget*>()> modeWindows;
  std::function<double()> processAge;
  std::function<void(const QString&, double)> print;
  std::function<void()> printDone;
  // Ends the process at once with status 0.
  std::function<void()> exit;
};

// Prints the first-turn age and the eighteen step times, then the final line, then exits. Once
// `stop` is cancelled the script is not called again: the application ending under it takes down
// what the script drives.
QCoro::Task<void> runUIBench(Scheduler& scheduler, UIBenchScript script, CancellationToken stop);

}  // namespace orvane
