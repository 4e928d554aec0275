#include "platform/desktop/keyboard_keeper.h"

#include <gtest/gtest.h>

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QWidget>

#include "support/fake_input_focus.h"

namespace orvane::platform {
namespace {

using test::FakeInputFocus;

// A key as the server delivers it to `window`: its press time noted first, then the event with
// that stamp.
void pressKey(FakeInputFocus& focus, QWindow& window, InputFocus::ServerTime time) {
  focus.press(time);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  key.setTimestamp(time);
  QCoreApplication::sendEvent(&window, &key);
}

bool waitForFocus(const QWindow* window) {
  QDeadlineTimer deadline(5000);
  while (QGuiApplication::focusWindow() != window && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return QGuiApplication::focusWindow() == window;
}

TEST(KeyboardKeeperTest, ChoosesTheFirstShownWindowThatTakesTheFocusElseTheFirstShown) {
  QWidget pill(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
  QWidget window(nullptr, Qt::Tool);
  QWidget bar(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
  QWidget hidden(nullptr, Qt::Tool);
  struct Case {
    const char* name;
    QList<QWidget*> shown;
    QList<QWidget*> homes;
    QWidget* expected;
  };
  const Case cases[] = {
      {"a window that takes the focus wins over an earlier panel",
       {&pill, &window, &bar},
       {&pill, &window, &bar},
       &window},
      {"no window takes it: the first panel shown", {&pill, &bar}, {&pill, &bar}, &pill},
      {"hidden ones are skipped", {&bar}, {&hidden, &pill, &bar}, &bar},
      {"nothing shows", {}, {&hidden, &pill, nullptr}, nullptr},
  };
  for (const Case& c : cases) {
    for (QWidget* each : {&pill, &window, &bar, &hidden}) each->hide();
    for (QWidget* each : c.shown) each->show();
    EXPECT_EQ(KeyboardKeeper::choose(c.homes), c.expected) << c.name;
  }
}

// With no window of ours holding the keyboard, the home takes it; while one holds it, nothing
// moves.
TEST(KeyboardKeeperTest, HandsTheKeyboardToAHomeOnlyWhenNoWindowOfOursHasIt) {
  ManualScheduler scheduler;
  FakeInputFocus focus;
  QWidget panel(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
  QWidget window(nullptr, Qt::Tool);
  KeyboardKeeper keeper(scheduler, focus, [&] { return QList<QWidget*>{&panel, &window}; });
  EXPECT_FALSE(keeper.handOver()) << "nothing on screen";
  panel.show();
  window.show();
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  focus.setHolder(FocusHolder::other);
  EXPECT_FALSE(keeper.handOver()) << "another program has it";
  focus.setHolder(FocusHolder::nobody);
  EXPECT_TRUE(keeper.handOver());
  QDeadlineTimer deadline(5000);
  while (QGuiApplication::focusWindow() == nullptr && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_EQ(QGuiApplication::focusWindow(), window.windowHandle())
      << "the window that takes the focus, not the panel before it";
  EXPECT_FALSE(keeper.handOver()) << "a window of ours has it";
  EXPECT_EQ(QGuiApplication::focusWindow(), window.windowHandle());
}

// The tray's popover (a window the window manager does not manage) takes the keyboard itself a
// moment after it shows: the keeper leaves it that moment instead of focusing a home over it.
TEST(KeyboardKeeperTest, LeavesTheKeyboardToAPopoverThatIsShowing) {
  ManualScheduler scheduler;
  FakeInputFocus focus;
  QWidget window(nullptr, Qt::Tool);
  QWidget popover(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  KeyboardKeeper keeper(scheduler, focus, [&] { return QList<QWidget*>{&window}; });
  window.show();
  popover.show();
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  EXPECT_FALSE(keeper.handOver()) << "the popover is about to take it";
  popover.hide();
  EXPECT_TRUE(keeper.handOver()) << "with the popover gone, the window takes it";
}

// A modal question takes the keyboard itself; a window that is not modal (a download's progress)
// does not, and once it had its time the keeper hands on beside it.
TEST(KeyboardKeeperTest, LeavesTheKeyboardToAModalDialogOnlyNotToAnyWindowOfOurs) {
  ManualScheduler scheduler;
  FakeInputFocus focus;
  QWidget home(nullptr, Qt::Tool);
  QWidget progress(nullptr, Qt::Dialog);
  QWidget question(nullptr, Qt::Dialog);
  question.setWindowModality(Qt::ApplicationModal);
  KeyboardKeeper keeper(scheduler, focus, [&] { return QList<QWidget*>{&home}; });
  home.show();
  question.show();
  scheduler.advance(KeyboardKeeper::kAwaitFocusFor);
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  EXPECT_FALSE(keeper.handOver()) << "the question is about to take it";
  question.hide();
  progress.show();
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  EXPECT_FALSE(keeper.handOver()) << "just shown, the window manager is about to focus it";
  scheduler.advance(KeyboardKeeper::kAwaitFocusFor);
  EXPECT_TRUE(keeper.handOver()) << "the progress window shows on, and is not modal";
}

// A window the user just opened waits for the window manager's focus, which on a busy machine
// comes late: the keeper leaves it that time and only then hands the keyboard to a home.
TEST(KeyboardKeeperTest, LeavesTheKeyboardToAWindowJustOpenedUntilItHadItsTime) {
  ManualScheduler scheduler;
  QWidget home(nullptr, Qt::Tool);
  QWidget opened(nullptr, Qt::Tool);
  QWidget second(nullptr, Qt::Tool);
  FakeInputFocus focus;
  KeyboardKeeper keeper(scheduler, focus, [&] { return QList<QWidget*>{&home}; });
  home.show();
  opened.show();
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  EXPECT_FALSE(keeper.handOver()) << "the opened window is about to get it";
  scheduler.advance(KeyboardKeeper::kAwaitFocusFor / 2);
  EXPECT_FALSE(keeper.handOver());
  opened.hide();
  EXPECT_TRUE(keeper.handOver())
      << "closed before it got it: the home, itself just shown, takes it";
  second.show();
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  EXPECT_FALSE(keeper.handOver());
  scheduler.advance(KeyboardKeeper::kAwaitFocusFor);
  EXPECT_TRUE(keeper.handOver()) << "never focused in its time: the keyboard is not left nowhere";
}

// The focus leaves a window of ours: the keeper hands the keyboard to the panel only when the
// user's latest doing was in a window of ours and nobody else holds the keyboard, then and once
// the window system settled.
TEST(KeyboardKeeperTest, HandsTheKeyboardOnOnlyAfterTheUsersOwnDoingInTheApplication) {
  struct Case {
    const char* name;
    bool pressed;          // a key in our window before the focus left it
    bool userLeft;         // a click outside our windows folded it
    bool windowStays;      // still shown and taking the focus when Qt says the focus left
    FocusHolder atLoss;    // who holds the keyboard when Qt says the focus left
    FocusHolder atSettle;  // ... once the window system settled
    bool given;
  };
  const Case cases[] = {
      {"Escape closed the window", true, false, false, FocusHolder::nobody, FocusHolder::nobody,
       true},
      {"the window manager gave the window's focus to nobody", true, false, false,
       FocusHolder::nobody, FocusHolder::us, true},
      {"nothing done in our windows yet, as at a launch", false, false, false, FocusHolder::nobody,
       FocusHolder::nobody, false},
      {"a click into another program that took the keyboard", true, false, false,
       FocusHolder::other, FocusHolder::other, false},
      {"a click outside folded it", true, true, false, FocusHolder::nobody, FocusHolder::nobody,
       false},
      {"the window still shows and takes the focus: the user went elsewhere", true, false, true,
       FocusHolder::nobody, FocusHolder::nobody, false},
      {"another program took the keyboard while the window system settled", true, false, false,
       FocusHolder::nobody, FocusHolder::other, false},
  };
  for (const Case& c : cases) {
    ManualScheduler scheduler;
    FakeInputFocus focus;
    QWidget panel(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    QWidget window(nullptr, Qt::Tool);
    panel.show();
    window.show();
    ASSERT_NE(window.windowHandle(), nullptr);
    KeyboardKeeper keeper(scheduler, focus, [&] { return QList<QWidget*>{&panel}; });
    keeper.focusWindowChanged(window.windowHandle());
    if (c.pressed) pressKey(focus, *window.windowHandle(), 4000);
    if (c.userLeft) keeper.userLeft();
    if (!c.windowStays) window.hide();
    focus.setHolder(c.atLoss);
    keeper.focusWindowChanged(nullptr);
    focus.setHolder(c.atSettle);
    scheduler.advance(KeyboardKeeper::kSettle);
    ASSERT_EQ(focus.given().size(), c.given ? 1U : 0U) << c.name;
    if (c.given) {
      EXPECT_EQ(focus.given().front().window, panel.windowHandle()) << c.name;
      EXPECT_EQ(focus.given().front().time, 4000U) << c.name << ": as of the user's key";
    }
  }
}

// The time the panel is focused as of: the press the server delivered for the event that made the
// user's doing, none for an event a test made.
TEST(KeyboardKeeperTest, FocusesThePanelAsOfTheUsersPress) {
  ManualScheduler scheduler;
  FakeInputFocus focus;
  QWidget panel(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
  QWidget window(nullptr, Qt::Tool);
  panel.show();
  window.show();
  KeyboardKeeper keeper(scheduler, focus, [&] { return QList<QWidget*>{&panel}; });
  const auto leaveAfter = [&](const std::function<void()>& act) {
    window.show();
    keeper.focusWindowChanged(window.windowHandle());
    act();
    window.hide();
    keeper.focusWindowChanged(nullptr);
    scheduler.advance(KeyboardKeeper::kSettle);
    focus.setHolder(FocusHolder::nobody);
  };

  leaveAfter([&] { pressKey(focus, *window.windowHandle(), 5000); });
  ASSERT_EQ(focus.given().size(), 1U);
  EXPECT_EQ(focus.given().back().time, 5000U);

  // Made by a test: stamped by Qt's clock, after the server's press was matched.
  leaveAfter([&] {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    key.setTimestamp(17);
    QCoreApplication::sendEvent(window.windowHandle(), &key);
  });
  ASSERT_EQ(focus.given().size(), 2U);
  EXPECT_EQ(focus.given().back().time, InputFocus::kNoTime);

  // The window manager's close button: the server's time of the close request.
  leaveAfter([&] {
    focus.press(6000);
    QCloseEvent close;
    // As the window system delivers it (sendEvent would mark it as the application's own).
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::instance()->notify(window.windowHandle(), &close);
  });
  ASSERT_EQ(focus.given().size(), 3U);
  EXPECT_EQ(focus.given().back().time, 6000U);

  // The window manager moved the focus to nobody after the key, as it does once our window went:
  // the server ignores the key's time, and the panel is focused as of the present.
  focus.setLastChange(7500);
  window.show();
  keeper.focusWindowChanged(window.windowHandle());
  pressKey(focus, *window.windowHandle(), 7000);
  window.hide();
  keeper.focusWindowChanged(nullptr);
  EXPECT_TRUE(keeper.handOver());
  ASSERT_EQ(focus.given().size(), 5U);
  EXPECT_EQ(focus.given()[3].time, 7000U) << "first as of the key";
  EXPECT_EQ(focus.given()[4].time, InputFocus::kNoTime);
}

// A window of ours that hides while it has Qt's focus hands the keyboard on; one that hides after
// the keyboard went elsewhere (the pill making way for the answers) leaves it there.
TEST(KeyboardKeeperTest, AWindowThatHidesHandsTheKeyboardOnOnlyWhenItHadIt) {
  ManualScheduler scheduler;
  FakeInputFocus focus;
  QWidget panel(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
  QWidget window(nullptr, Qt::Tool);
  panel.show();
  window.show();
  KeyboardKeeper keeper(scheduler, focus, [&] { return QList<QWidget*>{&panel}; });

  keeper.focusWindowChanged(window.windowHandle());
  pressKey(focus, *window.windowHandle(), 3000);
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  window.hide();
  scheduler.advance(KeyboardKeeper::kSettle);
  EXPECT_TRUE(focus.given().empty()) << "the window had lost the keyboard before it hid";

  window.show();
  window.activateWindow();
  ASSERT_TRUE(waitForFocus(window.windowHandle()));
  pressKey(focus, *window.windowHandle(), 3500);
  window.hide();
  scheduler.advance(KeyboardKeeper::kSettle);
  ASSERT_EQ(focus.given().size(), 1U) << "hidden with the keyboard";
  EXPECT_EQ(focus.given().front().window, panel.windowHandle());
}

}  // namespace
}  // namespace orvane::platform
