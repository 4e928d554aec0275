#include "app/ui_bench_run.h"

#include <QLayout>

namespace orvane {

namespace {

using std::chrono::milliseconds;

void layOutAndPaint(const QList<QWidget*>& windows, bool layOut) {
  for (QWidget* window : windows) {
    if (window == nullptr) continue;
    if (layOut && window->layout() != nullptr) window->layout()->activate();
    if (window->isVisible()) window->repaint();
  }
}

QCoro::Task<void> measure(Scheduler& scheduler, const UIBenchScript& script, QString name,
                          std::function<void()> action, std::function<QList<QWidget*>()> windows) {
  const TimePoint start = scheduler.now();
  action();
  layOutAndPaint(windows(), true);
  co_await scheduler.sleep(Duration::zero());
  layOutAndPaint(windows(), false);
  const double elapsed = std::chrono::duration<double, std::milli>(scheduler.now() - start).count();
  script.print(name, elapsed);
}

}  // namespace

QCoro::Task<void> runUIBench(Scheduler& scheduler, UIBenchScript script) {
  co_await scheduler.sleep(Duration::zero());
  script.print(QStringLiteral("launch_first_runloop_turn"), script.processAge());

  const std::function<void()> expand = [&script] { script.setShellExpanded(true); };
  co_await scheduler.sleep(milliseconds(500));
  const QString firstExpand = QStringLiteral("expand_first");
  co_await measure(scheduler, script, firstExpand, expand, script.shellWindows);
  co_await scheduler.sleep(milliseconds(600));
  script.setShellExpanded(false);
  co_await scheduler.sleep(milliseconds(600));
  for (int i = 0; i < 5; ++i) {
    const QString name = QStringLiteral("expand_warm_%1").arg(i);
    co_await measure(scheduler, script, name, expand, script.shellWindows);
    co_await scheduler.sleep(milliseconds(500));
    script.setShellExpanded(false);
    co_await scheduler.sleep(milliseconds(500));
  }

  const QString firstSettings = QStringLiteral("settings_first");
  co_await measure(scheduler, script, firstSettings, script.openSettings, script.settingsWindows);
  co_await scheduler.sleep(milliseconds(500));
  script.closeSettings();
  co_await scheduler.sleep(milliseconds(300));
  for (int i = 0; i < 5; ++i) {
    const QString name = QStringLiteral("settings_warm_%1").arg(i);
    co_await measure(scheduler, script, name, script.openSettings, script.settingsWindows);
    co_await scheduler.sleep(milliseconds(400));
    script.closeSettings();
    co_await scheduler.sleep(milliseconds(300));
  }

  for (const char* pass : {"first", "warm"}) {
    for (const AnswerDisplayMode place :
         {AnswerDisplayMode::window, AnswerDisplayMode::captionBar, AnswerDisplayMode::notch}) {
      const QString name = QStringLiteral("mode_%1_%2").arg(QLatin1String(pass), toRaw(place));
      const std::function<void()> show = [&script, place] { script.showAnswersIn(place); };
      co_await measure(scheduler, script, name, show, script.modeWindows);
      co_await scheduler.sleep(milliseconds(900));
    }
  }
  script.printDone();
  script.exit();
}

}  // namespace orvane
