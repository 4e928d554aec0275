/*
 * Drives a user interface through a fixed sequence of steps and prints how long each one takes to
 * be laid out and painted. runUIBench is one coroutine that calls the script's callbacks, hands
 * the timed steps to measure, and lets the interface settle through pause between them. The
 * cancellation token is passed to each wait, and a false result ends the coroutine before it
 * touches the script again. The scheduler is held by reference and must outlive the run.
 */
#include "app/ui_bench_run.h"

#include <QLayout>

#include "foundation/async_reply.h"

namespace orvane {

namespace {

using std::chrono::milliseconds;

// A wait of the run; false when it was stopped meanwhile. A stop ends the wait at once, so that
// the run ends with the application rather than being left suspended.
QCoro::Task<bool> pause(Scheduler& scheduler, Duration duration, CancellationToken stop) {
  // A token that is already cancelled ends the wait here, before a timer is set.
  if (stop.isCancelled()) co_return false;
  AsyncReply<bool> woken;
  // Timer and stop callback hold copies of the same reply, so whichever fires first wakes the
  // coroutine. Both handles stay in the coroutine frame until the wait is over.
  const TimerHandle timer = scheduler.after(duration, [woken]() mutable { woken.resolve(true); });
  const CancellationRegistration stopped =
      stop.onCancel([woken]() mutable { woken.resolve(false); });
  co_return co_await woken.wait();
}

void layOutAndPaint(const QList<QWidget*>& windows, bool layOut) {
  for (QWidget* window : windows) {
    if (window == nullptr) continue;
    if (layOut && window->layout() != nullptr) window->layout()->activate();
    // repaint() paints before it returns, so the painting falls inside the measured time; update()
    // would only queue it.
    if (window->isVisible()) window->repaint();
  }
}

QCoro::Task<void> measure(Scheduler& scheduler, const UIBenchScript& script, CancellationToken stop,
                          QString name, std::function<void()> action,
                          std::function<QList<QWidget*>()> windows) {
  const TimePoint start = scheduler.now();
  action();
  // Layout and a first paint happen at once. The zero wait then gives queued work a turn, and the
  // second paint picks up what that turn changed; the time covers all of it.
  layOutAndPaint(windows(), true);
  // A stop here prints nothing, and the caller's next wait then returns false as well.
  if (!co_await pause(scheduler, Duration::zero(), stop)) co_return;
  layOutAndPaint(windows(), false);
  const double elapsed = std::chrono::duration<double, std::milli>(scheduler.now() - start).count();
  script.print(name, elapsed);
}

}  // namespace

QCoro::Task<void> runUIBench(Scheduler& scheduler, UIBenchScript script, CancellationToken stop) {
  // Every wait may end with the application being taken down.
  const auto wait = [&scheduler, &stop](Duration duration) {
    return pause(scheduler, duration, stop);
  };
  if (!co_await wait(Duration::zero())) co_return;
  script.print(QStringLiteral("launch_first_runloop_turn"), script.processAge());

  // Refers to the script in this coroutine's frame, which lives as long as the run.
  const std::function<void()> expand = [&script] { script.setShellExpanded(true); };
  if (!co_await wait(milliseconds(500))) co_return;
  const QString firstExpand = QStringLiteral("expand_first");
  co_await measure(scheduler, script, stop, firstExpand, expand, script.shellWindows);
  if (!co_await wait(milliseconds(600))) co_return;
  script.setShellExpanded(false);
  if (!co_await wait(milliseconds(600))) co_return;
  // Each round takes 1000 ms of waits, so after the first expansion at 500 ms the warm ones start
  // at 1700, 2700 and so on.
  for (int i = 0; i < 5; ++i) {
    const QString name = QStringLiteral("expand_warm_%1").arg(i);
    co_await measure(scheduler, script, stop, name, expand, script.shellWindows);
    if (!co_await wait(milliseconds(500))) co_return;
    script.setShellExpanded(false);
    if (!co_await wait(milliseconds(500))) co_return;
  }

  const QString firstSettings = QStringLiteral("settings_first");
  co_await measure(scheduler, script, stop, firstSettings, script.openSettings,
                   script.settingsWindows);
  if (!co_await wait(milliseconds(500))) co_return;
  script.closeSettings();
  if (!co_await wait(milliseconds(300))) co_return;
  for (int i = 0; i < 5; ++i) {
    const QString name = QStringLiteral("settings_warm_%1").arg(i);
    co_await measure(scheduler, script, stop, name, script.openSettings, script.settingsWindows);
    if (!co_await wait(milliseconds(400))) co_return;
    script.closeSettings();
    if (!co_await wait(milliseconds(300))) co_return;
  }

  // Nothing is closed between places, so the warm window step starts from the notch shown last.
  for (const char* pass : {"first", "warm"}) {
    for (const AnswerDisplayMode place :
         {AnswerDisplayMode::window, AnswerDisplayMode::captionBar, AnswerDisplayMode::notch}) {
      const QString name = QStringLiteral("mode_%1_%2").arg(QLatin1String(pass), toRaw(place));
      const std::function<void()> show = [&script, place] { script.showAnswersIn(place); };
      co_await measure(scheduler, script, stop, name, show, script.modeWindows);
      if (!co_await wait(milliseconds(900))) co_return;
    }
  }
  script.printDone();
  script.exit();
}

}  // namespace orvane
