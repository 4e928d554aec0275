// Orvane beside another program, under the window manager: once the user clicks into that
// program, the keyboard stays there, whatever our windows do in answer (the shell folding, the
// tray's popover closing, the notch answers taking the pill's place).

#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QWindow>

#include "app/application.h"
#include "app/application_menu_bar.h"
#include "app/application_views.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/desktop_tools.h"
#include "model/answer_display_mode.h"
#include "model/text/ui_text_app.h"
#include "model/text/ui_text_display.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "ui/windows/menu_bar_panel_controller.h"
#include "ui/windows/notch_answer_window_controller.h"
#include "ui/windows/notch_shell_controller.h"

namespace orvane::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// How long after the click into the other program the keyboard must still be there.
constexpr milliseconds kHeldFor = seconds(5);

class NeighbourFocusUiTest : public ApplicationUiTest {
 protected:
  void SetUp() override {
    ApplicationUiTest::SetUp();
    typed_ = path(QStringLiteral("typed.txt"));
    // A terminal in the lower left corner, away from the shell, the answers and the tray, whose
    // keys go to a file.
    ASSERT_TRUE(startXterm(
        xterm_,
        {QStringLiteral("-geometry"), QStringLiteral("60x8+20+560"), QStringLiteral("-e"),
         QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("exec cat > \"$0\""), typed_}))
        << "xterm: " << xterm_.errorString().toStdString();
    ASSERT_TRUE(waitUntil(
        [this] {
          const auto found = tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--pid"), QString::number(xterm_.processId())});
          terminal_ = found ? found->split(u'\n').first().trimmed().toULongLong() : 0;
          return terminal_ != 0;
        },
        kWindowTimeout))
        << "the terminal never showed";
  }

  void TearDown() override {
    stopProgram(xterm_);
    ApplicationUiTest::TearDown();
  }

  // xdotool to its end while the application handles what it does.
  static std::optional<QString> tool(const QStringList& arguments) {
    return xdotoolWhileRunning(arguments, kWindowTimeout);
  }

  bool terminalHasTheKeyboard() { return terminal_ != 0 && inputFocus() == terminal_; }
  // Whether a window of the application has the keyboard, on the X server as in Qt.
  bool keyboardIsOurs() {
    QWindow* focus = QGuiApplication::focusWindow();
    return focus != nullptr && inputFocus() == focus->winId();
  }

  // A press of the pointer's first button in the terminal, as the user's hand gives it.
  bool clickIntoTheTerminal() {
    return tool({QStringLiteral("mousemove"), QStringLiteral("--window"),
                 QString::number(terminal_), QStringLiteral("60"), QStringLiteral("40"),
                 QStringLiteral("click"), QStringLiteral("1")})
        .has_value();
  }
  // Keys as the keyboard gives them, to whichever window has the X server's focus.
  bool typeLine(const QString& word) {
    return tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), word})
               .has_value() &&
           tool({QStringLiteral("key"), QStringLiteral("Return")}).has_value();
  }
  bool keys(const QString& chord) { return tool({QStringLiteral("key"), chord}).has_value(); }
  QString typed() const {
    QFile file(typed_);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // After the click that `clicked` says was made at `since`: the terminal gets the keyboard,
  // keeps it until `kHeldFor` after the click, and the lines typed meanwhile reach it.
  void expectTheTerminalKeepsTheKeyboard(QDeadlineTimer since, const QString& shot,
                                         const std::function<void()>& meanwhile = {}) {
    ASSERT_TRUE(waitUntil([this] { return terminalHasTheKeyboard(); }, kWindowTimeout))
        << "the click gave the terminal the keyboard";
    ASSERT_TRUE(typeLine(QStringLiteral("first")));
    if (meanwhile) meanwhile();
    // A thing that must not happen: watched until the time is up.
    quint64 lost = 0;
    while (!since.hasExpired()) {
      settle(milliseconds(100));
      const quint64 focus = inputFocus();
      if (focus != terminal_) {
        lost = focus;
        break;
      }
    }
    grabScreen(shot);
    EXPECT_EQ(lost, 0U) << "the keyboard went to window " << lost
                        << " (ours: " << (QGuiApplication::focusWindow() != nullptr) << ")";
    ASSERT_TRUE(typeLine(QStringLiteral("second")));
    EXPECT_TRUE(
        waitUntil([this] { return typed().contains(QStringLiteral("second")); }, kWindowTimeout));
    EXPECT_EQ(typed(), QStringLiteral("first\nsecond\n")) << "every key reached the terminal";
  }

  static QDeadlineTimer heldFromNow() { return QDeadlineTimer(kHeldFor); }

  bool notchAnswersShown() const {
    auto* panel = dynamic_cast<platform::QtDesktopPanel*>(app().answers().notch().panel());
    return panel != nullptr && panel->widget().isVisible();
  }

  QString typed_;
  QProcess xterm_;
  quint64 terminal_ = 0;
};

// A new user's first launch: the guide shows in the open shell, which has the keyboard; a click
// into the terminal folds the shell, and the keyboard stays with the terminal.
TEST_F(NeighbourFocusUiTest, AFreshHomesGuideLeavesTheKeyboardToTheProgramClickedInto) {
  ASSERT_FALSE(QFile::exists(settingsFile()));
  launch();
  ASSERT_NE(waitForWidget(QStringLiteral("orvane.onboarding")), nullptr);
  ASSERT_TRUE(waitUntil([this] { return keyboardIsOurs(); }, kWindowTimeout)) << "the guide";
  settle();
  ASSERT_TRUE(clickIntoTheTerminal());
  const QDeadlineTimer since = heldFromNow();
  expectTheTerminalKeepsTheKeyboard(since, QStringLiteral("e2e-neighbour-fresh-home"));
  EXPECT_FALSE(app().shell().state().isExpanded()) << "the click outside folded the shell";
}

// A returning user works in the open shell (a key there), then clicks into the terminal: the
// shell folds to its pill and leaves the keyboard with the terminal.
TEST_F(NeighbourFocusUiTest, TheShellFoldedByAClickOutsideLeavesTheKeyboardThere) {
  writeSettings(returningUserSettings());
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  ASSERT_TRUE(waitUntil([this] { return keyboardIsOurs(); }, kWindowTimeout)) << "the open shell";
  ASSERT_TRUE(keys(QStringLiteral("Tab")));
  settle();
  ASSERT_TRUE(application.shell().state().isExpanded());
  ASSERT_TRUE(clickIntoTheTerminal());
  const QDeadlineTimer since = heldFromNow();
  expectTheTerminalKeepsTheKeyboard(since, QStringLiteral("e2e-neighbour-shell-folded"));
  EXPECT_FALSE(application.shell().state().isExpanded()) << "the click outside folded the shell";
}

// The tray's popover open with the keyboard; a click into the terminal closes it and leaves the
// keyboard there.
TEST_F(NeighbourFocusUiTest, TheTrayPopoverClosedByAClickOutsideLeavesTheKeyboardThere) {
  writeSettings(returningUserSettings(false));
  Application& application = launch();
  settle(milliseconds(1500));
  ASSERT_FALSE(application.shell().state().isExpanded());
  application.tray().showPopover();
  QWidget* popover = application.tray().popover();
  ASSERT_NE(popover, nullptr);
  ASSERT_TRUE(waitUntil(
      [&] {
        return popover->isVisible() && QGuiApplication::focusWindow() == popover->windowHandle() &&
               keyboardIsOurs();
      },
      kWindowTimeout))
      << "the popover has the keyboard";
  ASSERT_TRUE(keys(QStringLiteral("Tab")));
  settle();
  ASSERT_TRUE(clickIntoTheTerminal());
  const QDeadlineTimer since = heldFromNow();
  expectTheTerminalKeepsTheKeyboard(since, QStringLiteral("e2e-neighbour-tray-popover"));
  EXPECT_FALSE(application.tray().isPopoverShown()) << "the click outside closed it";
}

// The notch form: Escape folds the shell and the pill keeps the keyboard; the user clicks into
// the terminal, and the notch answers then take the pill's place (as the answers' shortcut or a
// start elsewhere shows them): the keyboard stays with the terminal.
TEST_F(NeighbourFocusUiTest, TheNotchAnswersReplacingThePillLeaveTheKeyboardThere) {
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.answerDisplay.mode"), QStringLiteral("notch"));
  writeSettings(settings);
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  ASSERT_TRUE(waitUntil([this] { return keyboardIsOurs(); }, kWindowTimeout)) << "the open shell";
  ASSERT_TRUE(keys(QStringLiteral("Escape")));
  ASSERT_TRUE(waitUntil([&] { return !application.shell().state().isExpanded(); }, kWindowTimeout));
  QWidget* pill = waitForWidget(QStringLiteral("orvane.shell.pill"));
  ASSERT_NE(pill, nullptr);
  EXPECT_TRUE(waitUntil(
      [&] {
        return keyboardIsOurs() && QGuiApplication::focusWindow() == pill->window()->windowHandle();
      },
      kWindowTimeout))
      << "Escape folded the shell: the pill keeps the keyboard";
  ASSERT_FALSE(notchAnswersShown());

  ASSERT_TRUE(clickIntoTheTerminal());
  const QDeadlineTimer since = heldFromNow();
  expectTheTerminalKeepsTheKeyboard(since, QStringLiteral("e2e-neighbour-notch-answers"), [&] {
    QAction* toggle = nullptr;
    const QString title =
        UIText::toggleAnswersMenuItem(UIText::answerDisplayModeTitle(AnswerDisplayMode::notch));
    for (QAction* action : application.menus().actions()) {
      if (action->text() == title) toggle = action;
    }
    ASSERT_NE(toggle, nullptr) << title.toStdString();
    toggle->trigger();
    ASSERT_TRUE(waitUntil([&] { return notchAnswersShown(); }, kWindowTimeout));
    EXPECT_TRUE(waitUntil([&] { return !pill->window()->isVisible(); }, kWindowTimeout))
        << "the answers took the pill's place";
  });
}

}  // namespace
}  // namespace orvane::test
