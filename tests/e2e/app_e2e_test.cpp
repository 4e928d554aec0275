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

// The tray item on a real XEmbed tray: trayer hosts it, xdotool clicks it.
TEST_F(ApplicationEndToEnd, TheTrayItemTogglesTheShellAndOpensThePopover) {
  startHarness({.autoExpand = false});
  if (!harness->startTray()) GTEST_SKIP() << "trayer is not installed or did not start";
  app = harness->launch();

  // The tray icon: the application's small window inside the tray at the top of the screen.
  std::optional<QRect> icon;
  ASSERT_TRUE(poll(
      [&] {
        for (const QRect& frame : harness->appWindows()) {
          if (frame.width() <= 64 && frame.height() <= 64 && frame.top() < 64) icon = frame;
        }
        return icon.has_value();
      },
      kWindowTimeoutMs))
      << "no tray icon";
  std::optional<QSize> collapsed;
  ASSERT_TRUE(poll(
      [&] {
        collapsed = harness->largestAppWindow();
        return collapsed && collapsed->width() > 64;
      },
      kWindowTimeoutMs));
  QThread::msleep(2000);
  collapsed = harness->largestAppWindow();

  const auto click = [&](const char* button) {
    return harness->runTool(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(icon->center().x()),
         QString::number(icon->center().y()), QStringLiteral("click"), QLatin1String(button)});
  };
  ASSERT_TRUE(click("1").has_value());
  std::optional<QSize> expanded;
  EXPECT_TRUE(poll(
      [&] {
        expanded = harness->largestAppWindow();
        return expanded && expanded->height() > collapsed->height();
      },
      kWindowTimeoutMs))
      << "a left click did not expand the shell";
  ASSERT_TRUE(click("1").has_value());
  EXPECT_TRUE(poll(
      [&] {
        const std::optional<QSize> now = harness->largestAppWindow();
        return now && now->height() <= collapsed->height();
      },
      kWindowTimeoutMs))
      << "a second left click did not collapse the shell";
  // Past the collapse's spring and the double-click interval.
  QThread::msleep(1500);

  ASSERT_TRUE(click("3").has_value());
  EXPECT_TRUE(poll(
      [&] {
        for (const QRect& frame : harness->appWindows()) {
          if (frame.size() == QSize(360, 430)) return true;
        }
        return false;
      },
      kWindowTimeoutMs))
      << "a right click did not open the popover";
}

}  // namespace
}  // namespace orvane::test
