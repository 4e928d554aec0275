// The application binary driven from outside, as a person or a script would run it.

#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <iostream>

#include "e2e/app_harness.h"
#include "support/temp_dir.h"

namespace orvane::test {
namespace {

// Generous for the sanitised build on a busy machine.
constexpr int kBenchTimeoutMs = 120000;
constexpr int kWindowTimeoutMs = 30000;

class ApplicationEndToEnd : public TempDirTest {
 protected:
  void startHarness(AppHarness::Options options = {}) {
    auto started = AppHarness::start(path(), options);
    if (!started) GTEST_SKIP() << started.error().toStdString();
    harness = std::move(*started);
  }

  void TearDown() override {
    for (auto* process : {app.get(), second.get()}) {
      if (process != nullptr && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
      }
    }
  }

  // Polls the X server until `ready` holds or `timeoutMs` passes.
  template <class Ready>
  static bool poll(Ready ready, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!ready() && clock.elapsed() < timeoutMs) QThread::msleep(100);
    return ready();
  }

  std::unique_ptr<AppHarness> harness;
  std::unique_ptr<QProcess> app;
  std::unique_ptr<QProcess> second;
};

TEST_F(ApplicationEndToEnd, TheBenchPrintsItsTwentyOneFiguresAndEnds) {
  startHarness();
  app = harness->launch({QStringLiteral("ORVANE_UI_BENCH=1")});
  const QByteArray out = readUntilFinished(*app, kBenchTimeoutMs);
  ASSERT_EQ(app->state(), QProcess::NotRunning) << out.toStdString();
  EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app->exitCode(), 0) << app->readAllStandardError().toStdString();

  QStringList names;
  QList<double> values;
  QStringList lines;
  static const QRegularExpression line(QStringLiteral("^ORVANE_UIBENCH (\\w+)=(-?\\d+\\.\\d)$"));
  for (const QByteArray& raw : out.split('\n')) {
    if (!raw.startsWith("ORVANE_UIBENCH ")) continue;
    lines.append(QString::fromUtf8(raw));
  }
  ASSERT_FALSE(lines.isEmpty()) << out.toStdString();
  EXPECT_EQ(lines.last(), QStringLiteral("ORVANE_UIBENCH done=1"));
  lines.removeLast();
  for (const QString& text : lines) {
    const auto match = line.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    names.append(match.captured(1));
    values.append(match.captured(2).toDouble());
  }
  QStringList expected = {
      QStringLiteral("launch_didFinish_start"), QStringLiteral("launch_install_done"),
      QStringLiteral("launch_first_runloop_turn"), QStringLiteral("expand_first")};
  for (int i = 0; i < 5; ++i) expected.append(QStringLiteral("expand_warm_%1").arg(i));
  expected.append(QStringLiteral("settings_first"));
  for (int i = 0; i < 5; ++i) expected.append(QStringLiteral("settings_warm_%1").arg(i));
  for (const char* pass : {"first", "warm"}) {
    for (const char* place : {"window", "captionBar", "notch"}) {
      expected.append(QStringLiteral("mode_%1_%2").arg(QLatin1String(pass), QLatin1String(place)));
    }
  }
  EXPECT_EQ(names, expected);
  ASSERT_EQ(values.size(), 21);
  EXPECT_GT(values[0], 0);
  EXPECT_LE(values[0], values[1]);
  EXPECT_LE(values[1], values[2]);
  for (const double value : values) EXPECT_GE(value, 0);
  EXPECT_TRUE(harness->cloud().requests().empty()) << "no update check, no account refresh";
  // The figures for the record.
  std::cout << lines.join(u'\n').toStdString() << std::endl;
}

TEST_F(ApplicationEndToEnd, ASecondLaunchExpandsTheShellOfTheFirstAndEnds) {
  startHarness({.autoExpand = false});
  app = harness->launch();
  std::optional<QSize> collapsed;
  ASSERT_TRUE(poll(
      [&] {
        collapsed = harness->largestAppWindow();
        return collapsed.has_value();
      },
      kWindowTimeoutMs))
      << "the shell never showed";
  // Let the first launch settle (its prewarmed settings window stays unmapped).
  QThread::msleep(2000);
  collapsed = harness->largestAppWindow();
  ASSERT_TRUE(collapsed.has_value());

  second = harness->launch();
  ASSERT_TRUE(second->waitForFinished(kWindowTimeoutMs));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();

  std::optional<QSize> expanded;
  EXPECT_TRUE(poll(
      [&] {
        expanded = harness->largestAppWindow();
        return expanded && expanded->width() > collapsed->width() &&
               expanded->height() > collapsed->height();
      },
      kWindowTimeoutMs))
      << "collapsed " << collapsed->width() << "x" << collapsed->height() << ", now "
      << (expanded ? expanded->width() : 0) << "x" << (expanded ? expanded->height() : 0);
  EXPECT_EQ(app->state(), QProcess::Running) << "the first one goes on";

  // SIGTERM ends it through will-terminate.
  ::kill(static_cast<pid_t>(app->processId()), SIGTERM);
  ASSERT_TRUE(app->waitForFinished(kWindowTimeoutMs));
  EXPECT_EQ(app->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app->exitCode(), 0) << app->readAllStandardError().right(4000).toStdString();
}

// The tray item on a real XEmbed tray: trayer hosts it, xdotool clicks it. Every step waits for
// what the X server shows, never for a fixed time.
class TrayItemEndToEnd : public ApplicationEndToEnd {
 protected:
  static constexpr QSize kPopoverSize{360, 430};

  // The frame of a window on the root window, read with xwininfo.
  std::optional<QRect> frameOf(const QStringList& which) const {
    static const QRegularExpression geometry(
        QStringLiteral("Absolute upper-left X:\\s+(-?\\d+).*Absolute upper-left "
                       "Y:\\s+(-?\\d+).*Width:\\s+(\\d+).*Height:\\s+(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto info = harness->runTool(QStringLiteral("xwininfo"), which);
    if (!info) return std::nullopt;
    const auto match = geometry.match(*info);
    if (!match.hasMatch()) return std::nullopt;
    return QRect(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                 match.captured(4).toInt());
  }

  // The icon: the application's small window inside the tray at the top of the screen.
  std::optional<QRect> icon() const {
    for (const QRect& frame : harness->appWindows()) {
      if (frame.width() <= 64 && frame.height() <= 64 && frame.top() < 64) return frame;
    }
    return std::nullopt;
  }

  // The shell's panel: the largest window of the application that is neither icon nor popover.
  std::optional<QSize> shell() const {
    std::optional<QSize> largest;
    for (const QRect& frame : harness->appWindows()) {
      if (frame.width() <= 64 || frame.size() == kPopoverSize) continue;
      if (!largest || frame.width() * frame.height() > largest->width() * largest->height()) {
        largest = frame.size();
      }
    }
    return largest;
  }

  bool popoverShown() const {
    for (const QRect& frame : harness->appWindows()) {
      if (frame.size() == kPopoverSize) return true;
    }
    return false;
  }

  // The popover holds the keyboard focus, which keeps it open while other windows of ours let go.
  bool popoverFocused() const {
    const auto focus =
        harness->runTool(QStringLiteral("xdotool"),
                         {QStringLiteral("getwindowfocus"), QStringLiteral("getwindowgeometry")});
    return focus && focus->contains(QStringLiteral("Geometry: %1x%2")
                                        .arg(kPopoverSize.width())
                                        .arg(kPopoverSize.height()));
  }

  // The tray has laid the icon out: it lies inside trayer's window, which has grown to its width
  // and sits against the right edge of the screen.
  bool trayLaidOut(const QRect& item) const {
    const std::optional<QRect> root = frameOf({QStringLiteral("-root")});
    const auto trays = harness->runTool(QStringLiteral("xdotool"),
                                        {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                         QStringLiteral("--class"), QStringLiteral("trayer")});
    if (!root || !trays) return false;
    for (const QString& id : trays->split(u'\n', Qt::SkipEmptyParts)) {
      const std::optional<QRect> tray = frameOf({QStringLiteral("-id"), id.trimmed()});
      if (tray && tray->contains(item) && tray->right() == root->right()) return true;
    }
    return false;
  }

  testing::AssertionResult click(const QRect& item, const char* button) const {
    const auto clicked = harness->runTool(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(item.center().x()),
         QString::number(item.center().y()), QStringLiteral("click"), QLatin1String(button)});
    if (clicked) return testing::AssertionSuccess();
    return testing::AssertionFailure() << clicked.error().toStdString();
  }
};

TEST_F(TrayItemEndToEnd, TheTrayItemTogglesTheShellAndOpensThePopover) {
  startHarness({.autoExpand = false});
  if (!harness->startTray()) GTEST_SKIP() << "trayer is not installed or did not start";
  app = harness->launch();

  std::optional<QRect> item;
  ASSERT_TRUE(poll(
      [&] {
        item = icon();
        return item && trayLaidOut(*item);
      },
      kWindowTimeoutMs))
      << "no tray icon laid out in the tray";
  std::optional<QSize> collapsed;
  ASSERT_TRUE(poll(
      [&] {
        collapsed = shell();
        return collapsed.has_value();
      },
      kWindowTimeoutMs))
      << "the shell never showed";
  const auto expanded = [&] {
    const std::optional<QSize> now = shell();
    return now && now->height() > collapsed->height();
  };
  const auto collapsedAgain = [&] {
    const std::optional<QSize> now = shell();
    return now && now->height() <= collapsed->height();
  };
  const auto focusedPopover = [&] { return popoverShown() && popoverFocused(); };

  ASSERT_TRUE(click(*item, "1"));
  ASSERT_TRUE(poll(expanded, kWindowTimeoutMs)) << "a left click did not expand the shell";

  // A right click while the shell is expanded: the click outside the panel collapses it, and the
  // popover opens and stays open once the panel has let go of the focus.
  ASSERT_TRUE(click(*item, "3"));
  ASSERT_TRUE(poll(focusedPopover, kWindowTimeoutMs))
      << "a right click on the expanded shell did not open the popover";
  EXPECT_TRUE(poll(collapsedAgain, kWindowTimeoutMs)) << "the shell did not collapse";
  EXPECT_TRUE(poll(focusedPopover, kWindowTimeoutMs)) << "the collapse closed the popover";
  ASSERT_TRUE(click(*item, "3"));
  EXPECT_TRUE(poll([&] { return !popoverShown(); }, kWindowTimeoutMs))
      << "a second right click did not close the popover";

  ASSERT_TRUE(click(*item, "1"));
  EXPECT_TRUE(poll(expanded, kWindowTimeoutMs)) << "a left click did not expand the shell";
  ASSERT_TRUE(click(*item, "1"));
  EXPECT_TRUE(poll(collapsedAgain, kWindowTimeoutMs))
      << "a second left click did not collapse the shell";

  // Straight after the collapse, while the panel gives up its focus.
  ASSERT_TRUE(click(*item, "3"));
  EXPECT_TRUE(poll(focusedPopover, kWindowTimeoutMs)) << "a right click did not open the popover";
}

}  // namespace
}  // namespace orvane::test
