/*
 * Runs X11 command-line tools as child processes and turns their text into window ids, so that
 * what the desktop reports can be compared with the ids Qt gives for its own widgets. A tool that
 * fails shows up as an empty result or 0, not as a test failure. The fixture methods store the
 * answer form before the launch, poll until the session or shell is ready, and look for the
 * answers in the notch panel or the prompter widget.
 */
#include "e2e/desktop_tools.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "app/application.h"
#include "app/application_views.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "session/translation_session_store.h"
#include "ui/windows/notch_answer_window_controller.h"
#include "ui/windows/notch_shell_controller.h"

namespace orvane::test {

// Blocks without running the application's event loop, so it suits only tools that need no answer
// from our windows. A tool that cannot start or takes over ten seconds also gives nothing.
std::optional<QString> runTool(const QString& program, const QStringList& arguments) {
  QProcess tool;
  tool.start(program, arguments);
  if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return std::nullopt;
  return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

std::optional<QString> xdotoolWhileRunning(const QStringList& arguments,
                                           std::chrono::milliseconds timeout) {
  QProcess tool;
  tool.start(QStringLiteral("xdotool"), arguments);
  if (!tool.waitForStarted(10000)) return std::nullopt;
  // The event loop runs meanwhile: what xdotool sends may wait on the application's answer.
  QDeadlineTimer deadline(timeout);
  // QProcess learns of the exit through event processing too: without the calls below, state()
  // would stay at running until the deadline.
  while (tool.state() != QProcess::NotRunning) {
    if (deadline.hasExpired()) {
      tool.kill();
      tool.waitForFinished(5000);
      return std::nullopt;
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(10);
  }
  // An exit code means nothing after a crash, so the exit status is tested first.
  if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) return std::nullopt;
  return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

QList<quint64> stackingOrder() {
  QList<quint64> windows;
  const auto out = runTool(QStringLiteral("xprop"),
                           {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  if (!out) return windows;
  static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
  for (auto it = hex.globalMatch(*out); it.hasNext();) {
    // Base 16 accepts the 0x prefix: 0x1e00007 becomes 31457287, which describeStacking writes as
    // 1e00007.
    windows.append(it.next().captured(0).toULongLong(nullptr, 16));
  }
  return windows;
}

QString describeStacking(const QList<quint64>& order) {
  QStringList ids;
  for (const quint64 each : order) ids.append(QString::number(each, 16));
  return ids.join(u' ');
}

quint64 inputFocus() {
  const auto out = runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
  return out ? out->trimmed().toULongLong() : 0;
}

quint64 windowIdOf(const QWidget* widget) {
  const QWidget* window = widget != nullptr ? widget->window() : nullptr;
  // A widget without a native window yet has no handle and gives 0; QWidget::winId() would create
  // the window instead.
  return window != nullptr && window->windowHandle() != nullptr ? window->windowHandle()->winId()
                                                                : 0;
}

bool startXterm(QProcess& xterm, const QStringList& arguments) {
  xterm.start(QStringLiteral("xterm"), arguments);
  return xterm.waitForStarted(10000);
}

void stopProgram(QProcess& program) {
  if (program.state() == QProcess::NotRunning) return;
  program.terminate();
  if (!program.waitForFinished(5000)) program.kill();
  program.waitForFinished(5000);
}

Application& DesktopUiTest::launchWithForm(const QString& form) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), form);
  writeSettings(settings);
  return launch();
}

bool DesktopUiTest::waitUntilRunning(Application& application) {
  TranslationSessionStore& session = application.session();
  const bool running =
      waitUntil([&] { return session.isRunning() && isRecording(); }, kSessionTimeout);
  EXPECT_TRUE(running) << session.statusMessage().toStdString();
  return running;
}

void DesktopUiTest::openShell(Application& application) {
  // A missing pill is an ordinary case here, so the wait is short and its failure leads to the
  // other way in.
  if (waitUntil([this] { return find(QStringLiteral("orvane.shell.pill")) != nullptr; },
                std::chrono::seconds(2))) {
    expandPanel();
  } else {
    application.shell().setExpanded(true);
  }
  EXPECT_TRUE(waitUntil([&] { return application.shell().state().isExpanded(); }, kWindowTimeout));
  waitForWidget(QStringLiteral("orvane.workbench"));
  settle();
}

bool DesktopUiTest::notchAnswersShown() const {
  if (!isLaunched()) return false;
  auto* panel = dynamic_cast<platform::QtDesktopPanel*>(app().answers().notch().panel());
  return panel != nullptr && panel->widget().isVisible();
}

bool DesktopUiTest::prompterShown() const {
  return find(QStringLiteral("orvane.prompter")) != nullptr;
}

bool DesktopUiTest::answersShown(const QString& form) const {
  // Any form but "notch" counts as the prompter, "window" and "captionBar" alike.
  return form == QLatin1String("notch") ? notchAnswersShown() : prompterShown();
}

}  // namespace orvane::test
