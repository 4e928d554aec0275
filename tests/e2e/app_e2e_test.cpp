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

}  // namespace
}  // namespace orvane::test
