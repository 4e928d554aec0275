// The road a new user walks, under the window manager: a question asked while the shell is open
// shows on top with the keyboard, and after a start the keyboard still reaches the application
// without a click.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScrollArea>
#include <QShortcutEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "app/application.h"
#include "app/application_views.h"
#include "e2e/app_ui_fixture.h"
#include "e2e/desktop_tools.h"
#include "model/text/ui_text_quit.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "session/translation_session_store.h"
#include "ui/windows/notch_answer_window_controller.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/quick_start_model.h"

namespace orvane::test {
namespace {

using std::chrono::milliseconds;

// Where a dialog stood when it was asked: the top of the stacking order, with the focus.
struct Seen {
  bool asked = false;
  bool onTop = false;
  bool focused = false;
  QString text;
  QString stacking;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << "asked " << seen.asked << ", on top " << seen.onTop << ", focused " << seen.focused
             << " (" << seen.text.toStdString() << "; stacking " << seen.stacking.toStdString()
             << ")";
}

class SecondWalkUiTest : public DesktopUiTest {
 protected:
  // xdotool to its end while the application handles what it sends.
  static bool xdotool(const QStringList& arguments) {
    return xdotoolWhileRunning(arguments, kWindowTimeout).has_value();
  }

  // Keys as the keyboard gives them: to whichever window has the X server's focus, with no
  // pointer event. `delayMs` lies between the chords.
  bool keys(const QStringList& chords, int delayMs = 12) {
    return xdotool(
        QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QString::number(delayMs)} +
        chords);
  }

  // Watches for the dialog `find` gives; once it is the topmost window with the focus (or after
  // a few seconds) notes where it stood, grabs the screen as `shot` and answers with `chord`
  // through the keyboard.
  void answerByKeyboard(QTimer& timer, std::function<QWidget*()> find, const QString& chord,
                        const QString& shot, Seen& seen) {
    timer.setInterval(100);
    auto polls = std::make_shared<int>(0);
    QObject::connect(&timer, &QTimer::timeout, [&timer, find, chord, shot, &seen, polls] {
      QWidget* dialog = find();
      if (dialog == nullptr || !dialog->isVisible()) return;
      const QList<quint64> order = stackingOrder();
      // The window's own: a flag set at the show gives it a new native window.
      const quint64 id = dialog->windowHandle() ? dialog->windowHandle()->winId() : 0;
      seen.onTop = !order.isEmpty() && order.last() == id;
      seen.focused = inputFocus() == id;
      if (!(seen.onTop && seen.focused) && ++*polls < 50) return;
      timer.stop();
      seen.stacking =
          describeStacking(order) + QStringLiteral(" / dialog ") + QString::number(id, 16);
      if (auto* box = qobject_cast<QMessageBox*>(dialog)) seen.text = box->text();
      grabScreen(shot);
      seen.asked = true;
      runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), chord});
    });
    timer.start();
  }

  static QWidget* visibleQuestion() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(widget) != nullptr && widget->isVisible()) return widget;
    }
    return nullptr;
  }

  // The shell on screen: its panel, or the notch answers in the pill's place.
  bool shellShown() const {
    auto* panel = dynamic_cast<platform::QtDesktopPanel*>(app().shell().panel());
    return (panel != nullptr && panel->widget().isVisible()) || notchAnswersShown();
  }

  // Whether a window of the application has the keyboard, on the X server as in Qt.
  static bool keyboardIsOurs() {
    QWindow* focus = QGuiApplication::focusWindow();
    return focus != nullptr && inputFocus() == focus->winId();
  }
};

// --- the quit question ---

class QuitQuestionUiTest : public SecondWalkUiTest,
                           public ::testing::WithParamInterface<const char*> {};

// Ctrl+Q while live with the shell open, then with it folded: each time the question is the
// topmost window, has the keyboard and is answered by it.
TEST_P(QuitQuestionUiTest, TheQuestionIsOnTopAndAnsweredByTheKeyboard) {
  const QString form = QString::fromLatin1(GetParam());
  Application& application = launchWithForm(form);
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  click(start);
  ASSERT_TRUE(waitUntilRunning(application));
  ASSERT_TRUE(waitUntil([&] { return answersShown(form); }, kWindowTimeout));
  openShell(application);
  ASSERT_TRUE(application.shell().state().isExpanded());
  ASSERT_TRUE(waitUntil([] { return keyboardIsOurs(); }, kWindowTimeout)) << "the open shell";

  for (const bool expanded : {true, false}) {
    const QString shot =
        QStringLiteral("e2e-quit-question-%1-%2")
            .arg(form, expanded ? QStringLiteral("open") : QStringLiteral("folded"));
    Seen seen;
    QTimer timer;
    answerByKeyboard(timer, &SecondWalkUiTest::visibleQuestion, QStringLiteral("Escape"), shot,
                     seen);
    ASSERT_TRUE(keys({QStringLiteral("ctrl+q")}));
    EXPECT_TRUE(
        waitUntil([&] { return seen.asked && visibleQuestion() == nullptr; }, kWindowTimeout))
        << seen;
    EXPECT_TRUE(seen.onTop) << seen;
    EXPECT_TRUE(seen.focused) << seen;
    EXPECT_EQ(seen.text, UIText::quitConfirmationMessage());
    EXPECT_TRUE(application.session().isRunning()) << "Escape keeps going";
    if (!expanded) break;
    EXPECT_TRUE(waitUntil([] { return keyboardIsOurs(); }, kWindowTimeout))
        << "answered, the question leaves the keyboard with the application";
    // Folded by the application after the user's Escape, the shell leaves the keyboard with it.
    application.shell().setExpanded(false);
    ASSERT_TRUE(
        waitUntil([&] { return !application.shell().state().isExpanded(); }, kWindowTimeout));
    EXPECT_TRUE(waitUntil([] { return keyboardIsOurs(); }, kWindowTimeout)) << "folded";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryForm, QuitQuestionUiTest,
                         ::testing::Values("window", "captionBar", "notch"),
                         [](const ::testing::TestParamInfo<const char*>& form) {
                           return std::string(form.param);
                         });

// --- the keyboard after a start ---

class KeyboardAfterStartUiTest : public SecondWalkUiTest,
                                 public ::testing::WithParamInterface<const char*> {};

// Ctrl+Return, speech, Ctrl+Return: the session starts, captions the speech and ends, with no
// pointer event between; then the settings window opens and closes by the keyboard and the
// answers' shortcut still works.
TEST_P(KeyboardAfterStartUiTest, CtrlReturnStartsAndStopsWithoutAClick) {
  const QString form = QString::fromLatin1(GetParam());
  Application& application = launchWithForm(form);
  TranslationSessionStore& session = application.session();
  ASSERT_NE(waitForQuickStart(), nullptr);
  ASSERT_TRUE(waitUntil([] { return keyboardIsOurs(); }, kWindowTimeout)) << "the open shell";

  ASSERT_TRUE(keys({QStringLiteral("ctrl+Return")}));
  ASSERT_TRUE(waitUntilRunning(application));
  ASSERT_TRUE(waitUntil([&] { return answersShown(form); }, kWindowTimeout));
  ASSERT_TRUE(waitUntil([&] { return !application.shell().state().isExpanded(); }, kWindowTimeout));
  EXPECT_TRUE(waitUntil([] { return keyboardIsOurs(); }, kWindowTimeout))
      << "after the start the keyboard stays with the application";
  if (form == QLatin1String("window")) {
    EXPECT_TRUE(waitUntil(
        [&] {
          QWidget* prompter = find(QStringLiteral("orvane.prompter"));
          return prompter != nullptr &&
                 QGuiApplication::focusWindow() == prompter->window()->windowHandle();
        },
        kWindowTimeout))
        << "the window form takes it";
  }
  ASSERT_TRUE(waitUntilListening()) << app().session().statusMessage().toStdString();
  ASSERT_TRUE(speak(QStringLiteral("my name is john")));
  ASSERT_TRUE(waitUntil([&] { return !session.lines().isEmpty(); }, kCaptionTimeout));
  grabScreen(QStringLiteral("e2e-keyboard-after-start-") + form);
  ASSERT_TRUE(keys({QStringLiteral("ctrl+Return")}));
  EXPECT_TRUE(waitUntil([&] { return !session.isRunning() && !isRecording(); }, kSessionTimeout))
      << "Ctrl+Return again stops";

  // The settings window by the keyboard, closed by Escape; the answers' shortcut then works.
  ASSERT_TRUE(waitUntil([] { return keyboardIsOurs(); }, kWindowTimeout));
  ASSERT_TRUE(keys({QStringLiteral("ctrl+comma")}));
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  ASSERT_TRUE(waitUntil(
      [&] { return QGuiApplication::focusWindow() == settingsWindow->window()->windowHandle(); },
      kWindowTimeout));
  ASSERT_TRUE(keys({QStringLiteral("Escape")}));
  ASSERT_TRUE(waitUntil([&] { return !settingsWindow->isVisible(); }, kWindowTimeout));
  EXPECT_TRUE(waitUntil([] { return keyboardIsOurs(); }, kWindowTimeout))
      << "after the settings window closed";
  const bool shownBefore = answersShown(form);
  ASSERT_TRUE(keys({QStringLiteral("ctrl+shift+a")}));
  EXPECT_TRUE(waitUntil([&] { return answersShown(form) != shownBefore; }, kWindowTimeout))
      << "the answers' shortcut reaches the application";
  grabScreen(QStringLiteral("e2e-keyboard-after-settings-") + form);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, KeyboardAfterStartUiTest,
                         ::testing::Values("window", "captionBar", "notch"),
                         [](const ::testing::TestParamInfo<const char*>& form) {
                           return std::string(form.param);
                         });

// --- one start per press ---

struct DoublePress {
  const char* path;  // "button" or "keys"
  int apartMs;
};

class DoublePressUiTest : public SecondWalkUiTest,
                          public ::testing::WithParamInterface<DoublePress> {
 protected:
  // A window of ours on screen as the user sees it: mapped on the X server, opaque and taking
  // clicks, not only shown to Qt (the notch answers yield to the open shell by going clear and
  // letting clicks through).
  static bool onScreen(platform::QtDesktopPanel* panel) {
    if (panel == nullptr || !panel->widget().isVisible()) return false;
    QWidget& window = panel->widget();
    if (window.windowOpacity() < 1 || window.windowFlags().testFlag(Qt::WindowTransparentForInput))
      return false;
    const auto out = runTool(QStringLiteral("xwininfo"),
                             {QStringLiteral("-id"), QString::number(window.winId())});
    return out && out->contains(QStringLiteral("IsViewable"));
  }
  static std::string describe(platform::QtDesktopPanel* panel) {
    if (panel == nullptr) return "none";
    QWidget& window = panel->widget();
    const auto out = runTool(QStringLiteral("xwininfo"),
                             {QStringLiteral("-id"), QString::number(window.winId())});
    return QStringLiteral("shown %1, opacity %2, through %3, %4")
        .arg(window.isVisible())
        .arg(window.windowOpacity())
        .arg(window.windowFlags().testFlag(Qt::WindowTransparentForInput))
        .arg(out && out->contains(QStringLiteral("IsViewable")) ? QStringLiteral("viewable")
                                                                : QStringLiteral("not viewable"))
        .toStdString();
  }
  // Where each window of the session stands, for a failure's message.
  std::string windowsSeen() const {
    return "answers: " +
           describe(dynamic_cast<platform::QtDesktopPanel*>(app().answers().notch().panel())) +
           "; shell: " + describe(dynamic_cast<platform::QtDesktopPanel*>(app().shell().panel())) +
           (app().shell().state().isExpanded() ? " (open)" : " (folded)");
  }
  bool sessionOnScreen() const {
    return onScreen(dynamic_cast<platform::QtDesktopPanel*>(app().answers().notch().panel())) ||
           onScreen(dynamic_cast<platform::QtDesktopPanel*>(app().shell().panel()));
  }
};

// Counts what reached the application: each press of the path once it is delivered, and of
// those the ones delivered while the first start was running.
class PressCounter final : public QObject {
 public:
  PressCounter(bool keys, TranslationSessionStore& session) : keys_(keys), session_(session) {
    qApp->installEventFilter(this);
  }
  ~PressCounter() override { qApp->removeEventFilter(this); }
  int delivered = 0;
  int whileStarting = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool press =
        keys_ ? event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->key() ==
                                                         QKeySequence(Qt::CTRL | Qt::Key_Return)
              : watched->isWindowType() && event->type() == QEvent::MouseButtonPress;
    if (press) {
      ++delivered;
      if (session_.isStarting()) ++whileStarting;
    }
    return false;
  }

 private:
  bool keys_;
  TranslationSessionStore& session_;
};

// Two presses of a start close together, the notch form stored, first start after the launch.
// The second is delivered while the first start runs, and the start command hears each press
// that reaches it. A second click finds the live step, which the prepare page gave way to with
// the first, and the one session runs with its answers on screen. A second Ctrl+Return reaches
// the start and stop command, which cancels a start that runs, as its menu entry says: nothing
// records, and the application is still on screen.
TEST_P(DoublePressUiTest, ASecondPressWhileTheStartRunsLeavesOneSessionOnScreen) {
  const DoublePress press = GetParam();
  const bool byKeys = QLatin1String(press.path) == QLatin1String("keys");
  Application& application = launchWithForm(QStringLiteral("notch"));
  TranslationSessionStore& session = application.session();
  QAbstractButton* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  ASSERT_TRUE(waitUntil([] { return keyboardIsOurs(); }, kWindowTimeout)) << "the open shell";
  settle();
  int starts = 0;
  int stops = 0;
  QObject::connect(&session, &TranslationSessionStore::isRunningChanged, &session,
                   [&] { ++(session.isRunning() ? starts : stops); });
  const int heardBefore = QuickStartModel::pressesHeard();
  const QString delay = QString::number(press.apartMs);
  PressCounter counter(byKeys, session);
  if (!byKeys) {
    // The prepare page scrolls on a small screen: the user brings the button into view first.
    for (QWidget* up = start; up != nullptr; up = up->parentWidget()) {
      if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(start);
    }
    settle();
    const QPoint at = start->mapToGlobal(start->rect().center());
    ASSERT_TRUE(start->window()->geometry().contains(at)) << "the button shows";
    ASSERT_TRUE(
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                 QStringLiteral("--delay"), delay, QStringLiteral("1")}));
  } else {
    ASSERT_TRUE(
        keys({QStringLiteral("ctrl+Return"), QStringLiteral("ctrl+Return")}, press.apartMs));
  }
  ASSERT_TRUE(waitUntil([&] { return counter.delivered >= 2; }, kWindowTimeout))
      << "presses delivered: " << counter.delivered;
  EXPECT_EQ(counter.whileStarting, 1) << "the second press came while the first start ran";
  // Settled: nothing starting, and the same state a moment later.
  const auto settled = [&] {
    if (session.isStarting()) return false;
    const bool running = session.isRunning();
    settle(milliseconds(300));
    return !session.isStarting() && session.isRunning() == running;
  };
  ASSERT_TRUE(waitUntil(settled, kSessionTimeout)) << session.statusMessage().toStdString();
  EXPECT_EQ(QuickStartModel::pressesHeard() - heardBefore, 1)
      << "the first press reached the start; the second found a cancel or no start";
  EXPECT_LE(starts, 1);
  const QString shot = QStringLiteral("e2e-double-press-") + QLatin1String(press.path) + delay;
  if (byKeys) {
    EXPECT_FALSE(session.isRunning()) << "the second Ctrl+Return cancelled the start";
    EXPECT_EQ(stops, starts);
    EXPECT_TRUE(waitUntil([&] { return !isRecording(); }, kSessionTimeout)) << "nothing records";
    EXPECT_TRUE(waitUntil([&] { return sessionOnScreen(); }, kWindowTimeout))
        << "the application is on screen: " << windowsSeen();
    grabScreen(shot);
    return;
  }
  ASSERT_TRUE(session.isRunning()) << session.statusMessage().toStdString();
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(waitUntil([&] { return isRecording(); }, kSessionTimeout));
  EXPECT_TRUE(waitUntil([&] { return notchAnswersShown() && sessionOnScreen(); }, kWindowTimeout))
      << "the stored form shows the session: " << windowsSeen();
  grabScreen(shot);
  ASSERT_TRUE(waitUntil([] { return keyboardIsOurs(); }, kWindowTimeout));
  ASSERT_TRUE(keys({QStringLiteral("ctrl+Return")}));
  EXPECT_TRUE(waitUntil([&] { return !session.isRunning() && !isRecording(); }, kSessionTimeout))
      << "Ctrl+Return ends it";
}

INSTANTIATE_TEST_SUITE_P(Apart, DoublePressUiTest,
                         ::testing::Values(DoublePress{"button", 0}, DoublePress{"button", 50},
                                           DoublePress{"button", 150}, DoublePress{"keys", 0},
                                           DoublePress{"keys", 50}, DoublePress{"keys", 150}),
                         [](const ::testing::TestParamInfo<DoublePress>& press) {
                           return std::string(press.param.path) +
                                  std::to_string(press.param.apartMs) + "ms";
                         });

}  // namespace
}  // namespace orvane::test
