#include "platform/desktop/keyboard_keeper.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QWidget>

namespace orvane::platform {
namespace {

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
  QWidget panel(nullptr, Qt::Tool | Qt::WindowDoesNotAcceptFocus);
  QWidget window(nullptr, Qt::Tool);
  KeyboardKeeper keeper(scheduler, [&] { return QList<QWidget*>{&panel, &window}; });
  EXPECT_FALSE(keeper.handOver()) << "nothing on screen";
  panel.show();
  window.show();
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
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
  QWidget window(nullptr, Qt::Tool);
  QWidget popover(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  KeyboardKeeper keeper(scheduler, [&] { return QList<QWidget*>{&window}; });
  window.show();
  popover.show();
  ASSERT_EQ(QGuiApplication::focusWindow(), nullptr);
  EXPECT_FALSE(keeper.handOver()) << "the popover is about to take it";
  popover.hide();
  EXPECT_TRUE(keeper.handOver()) << "with the popover gone, the window takes it";
}

// A window the user just opened waits for the window manager's focus, which on a busy machine
// comes late: the keeper leaves it that time and only then hands the keyboard to a home.
TEST(KeyboardKeeperTest, LeavesTheKeyboardToAWindowJustOpenedUntilItHadItsTime) {
  ManualScheduler scheduler;
  QWidget home(nullptr, Qt::Tool);
  QWidget opened(nullptr, Qt::Tool);
  QWidget second(nullptr, Qt::Tool);
  KeyboardKeeper keeper(scheduler, [&] { return QList<QWidget*>{&home}; });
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

}  // namespace
}  // namespace orvane::platform
