#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <optional>

#include "e2e/app_ui_fixture.h"

class QWidget;

// The X desktop as the focus and stacking tests read and drive it: through the window manager's
// and the X server's own tools, as another program sees our windows.
namespace orvane::test {

// A desktop tool run to its end; its standard output, or nothing when it failed.
std::optional<QString> runTool(const QString& program, const QStringList& arguments);

// xdotool run to its end while the application goes on handling what it sends; its output, or
// nothing when it failed or outlasted `timeout`.
std::optional<QString> xdotoolWhileRunning(const QStringList& arguments,
                                           std::chrono::milliseconds timeout);

// The managed windows from the bottom of the window manager's stacking order to its top.
QList<quint64> stackingOrder();

// The stacking order as hex ids, for a failure's message.
QString describeStacking(const QList<quint64>& order);

// The window that has the X server's input focus; 0 when it cannot be read.
quint64 inputFocus();

// The X window of a widget's top-level window as it is now: a flag set at a show may give it a
// new one.
quint64 windowIdOf(const QWidget* widget);

// Starts an xterm with `arguments` beside the application, the other program a focus or stacking
// test needs on screen; whether it started.
bool startXterm(QProcess& xterm, const QStringList& arguments);

// Ends a program a test started beside the application, when it still runs.
void stopProgram(QProcess& program);

// The application launched and started the way the desktop walks take it, for their fixtures.
class DesktopUiTest : public ApplicationUiTest {
 protected:
  // Launched with the answers in `form` ("notch", "window", ...).
  Application& launchWithForm(const QString& form);
  // Waits until the session runs and records; the test fails with the session's status when not.
  bool waitUntilRunning(Application& application);
  // The shell opened by its pill, or, while the notch answers take the pill's place, as the tray
  // item's click opens it.
  void openShell(Application& application);

  // The answers on screen: the notch answer window, or the prompter window (the free window and
  // the caption bar).
  bool notchAnswersShown() const;
  bool prompterShown() const;
  bool answersShown(const QString& form) const;
};

}  // namespace orvane::test
