/*
 * Checks the tray item's behaviour from the pure state mapping up to real popover windows. The
 * static functions are called directly, while the controller tests use a fixture whose callbacks
 * count their calls and hand out a fake status item. A test drives the session store's setters or
 * the fake item's clicks, then reads the tooltip, icon count, shell toggles and popover size back.
 * The fake item exists only after install() has asked for it, so install() comes before any click.
 * Tooltip checks depend on the interface language held by a UiLanguage object in scope.
 */
#include "ui/windows/menu_bar_panel_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <cmath>
#include <limits>

#include "foundation/user_defaults.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_status_item.h"
#include "support/ui_language.h"
#include "ui/design/design_color.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build sets no directory. The path is relative, so the image lands below the
// working directory of the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using platform::StatusItemButton;

TEST(TrayStateTest, DotsAndTooltipsPerState) {
  const test::UiLanguage english("en-US");
  struct Case {
    bool running;
    bool paused;
    TrayState state;
    const char* title;
    bool dot;
  };
  // The last row has a pause without a running session, which still counts as paused and still
  // shows a dot.
  const Case cases[] = {{false, false, TrayState::idle, "Captions", false},
                        {true, false, TrayState::running, "Live", true},
                        {true, true, TrayState::paused, "Paused", true},
                        {false, true, TrayState::paused, "Paused", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(trayState(c.running, c.paused), c.state);
    EXPECT_EQ(trayTitle(c.state), QString::fromLatin1(c.title));
    EXPECT_EQ(trayDotColor(c.state).has_value(), c.dot);
  }
  // Both states show a dot, so its colour is what tells them apart in the icon.
  EXPECT_NE(trayDotColor(TrayState::running), trayDotColor(TrayState::paused));
}

// Running and paused keep their English titles in Japanese, while Korean does translate running.
// The Korean object is created while the Japanese one is still alive, so the newer language has to
// win, and the two are undone in reverse order.
TEST(TrayStateTest, JapaneseNamesOnlyTheIdleState) {
  const test::UiLanguage japanese("ja-JP");
  EXPECT_EQ(trayTitle(TrayState::idle), QStringLiteral("字幕"));
  EXPECT_EQ(trayTitle(TrayState::running), QStringLiteral("Live"));
  EXPECT_EQ(trayTitle(TrayState::paused), QStringLiteral("Paused"));
  const test::UiLanguage korean("ko-KR");
  EXPECT_EQ(trayTitle(TrayState::running), QStringLiteral("기록 중"));
}

// Renders each state at three times the icon size and samples the pixel in the middle of the dot.
// With an 18 point icon and a 7 point dot the centre is (18 - 2 - 3.5) * 3 = 37.5 across and (3 +
// 3.5) * 3 = 19.5 down, which QPoint's integers cut to (37, 19).
TEST(TrayStateTest, TheIconCarriesTheDotOnlyWhileASessionRunsOrPauses) {
  const int size = MenuBarPanelController::kIconSize * 3;
  // Top-right dot centre, in three-times pixels.
  const QPoint dot(
      (MenuBarPanelController::kIconSize - 2 - MenuBarPanelController::kDotSize / 2.0) * 3,
      (3 + MenuBarPanelController::kDotSize / 2.0) * 3);
  // Room for three 54 pixel icons with 10 pixels around and between them: 3 * 54 + 40 = 202 wide
  // and 74 high.
  QImage sheet(size * 3 + 40, size + 20, QImage::Format_ARGB32_Premultiplied);
  sheet.fill(QColor(0x2b, 0x2b, 0x2b));
  QPainter painter(&sheet);
  int x = 10;
  for (const TrayState state : {TrayState::idle, TrayState::running, TrayState::paused}) {
    const QImage image = MenuBarPanelController::iconFor(state).pixmap(QSize(size, size)).toImage();
    ASSERT_FALSE(image.isNull());
    const QColor centre = image.pixelColor(dot);
    if (const auto colour = trayDotColor(state)) {
      EXPECT_NEAR(centre.red(), colour->red(), 8);
      EXPECT_NEAR(centre.green(), colour->green(), 8);
    } else {
      // The running colour is an optional; were it empty, this comparison would hold for every
      // pixel. The table test above makes sure that it has a value.
      EXPECT_NE(centre, trayDotColor(TrayState::running));
    }
    painter.drawImage(x, 10, image);
    x += size + 10;
  }
  // The painter has to let go of the image before it is saved, as painting may still be pending
  // until then.
  painter.end();
  // Creates missing parent directories too. Saving does not create them, so it would fail on a
  // fresh checkout without this.
  QDir().mkpath(QString::fromUtf8(ORVANE_SCREENSHOT_DIR));
  EXPECT_TRUE(sheet.save(QString::fromUtf8(ORVANE_SCREENSHOT_DIR) + "/tray-icon-states.png"));
}

// The built-in mark is a black template shape at 1, 2 and 3 times; the tray shows its outline in
// the neutral tone at every size, never black on a dark bar.
TEST(TrayStateTest, TheIconIsTheBuiltInMarkInTheTraysTone) {
  // iconFor() can fall back to a symbol, so without this check the test could end up measuring the
  // fallback instead of the mark.
  ASSERT_TRUE(QFile::exists(QStringLiteral(":/MenuBarIcon@3x.png")));
  const QColor neutral = DesignColor::textSecondary.resolve(ColorScheme::dark);
  for (const int scale : {1, 2, 3}) {
    const int size = MenuBarPanelController::kIconSize * scale;
    const QImage image = MenuBarPanelController::iconFor(TrayState::idle)
                             .pixmap(QSize(size, size))
                             .toImage()
                             .convertToFormat(QImage::Format_ARGB32);
    // QIcon may return a pixmap smaller than requested, and the pixel count below is relative to
    // the requested size.
    ASSERT_EQ(image.width(), size);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        // Skips the background and the soft edges, whose colours lose precision when alpha is
        // multiplied in and divided out again.
        if (pixel.alpha() < 250) continue;
        ++opaque;
        EXPECT_NEAR(pixel.red(), neutral.red(), 2) << scale << "x at " << x << "," << y;
        EXPECT_NEAR(pixel.blue(), neutral.blue(), 2) << scale << "x at " << x << "," << y;
      }
    }
    // An empty icon would pass the loop without a single colour check. At 18 pixels more than 324
    // / 8 = 40 pixels have to be solid.
    EXPECT_GT(opaque, size * size / 8) << scale << "x: the mark is drawn";
  }
}

// Each position is stored under two keys, so a bad one is reported as two removals. The cases fix
// the edges: 1728 on a 1728 wide screen stays because the limit is inclusive, 5000 exceeds the
// widest screen, and 100 goes when there is no screen to place it on. The text "1200" is not a
// number and is left alone.
TEST(StatusItemDefaultsRepairTest, RemovesWhatWouldHideOrMisplaceTheItem) {
  const QString item0 = QStringLiteral("NSStatusItem Preferred Position Item-0");
  const QString ours = QStringLiteral("NSStatusItem Preferred Position OrvaneMenuBarIcon");
  const QString visible0 = QStringLiteral("NSStatusItem Visible Item-0");
  const QString visibleOurs = QStringLiteral("NSStatusItem Visible OrvaneMenuBarIcon");
  struct Case {
    QJsonValue position;
    QList<double> widths;
    bool removed;
  };
  const Case cases[] = {
      {5000.0, {1728, 1440}, true},
      {1200.0, {1728, 1440}, false},
      {-3.0, {1728}, true},
      {QStringLiteral("1200"), {1728}, false},
      {100.0, {}, true},
      {1728.0, {1728}, false},
  };
  for (const Case& c : cases) {
    auto defaults = UserDefaults::inMemory();
    defaults->setRawValue(item0, c.position);
    defaults->setRawValue(ours, c.position);
    const QStringList removed = StatusItemDefaultsRepair::repair(*defaults, c.widths);
    EXPECT_EQ(removed.size(), c.removed ? 2 : 0) << c.position.toVariant().toString().toStdString();
    EXPECT_EQ(defaults->contains(item0), !c.removed);
  }

  // Only a stored false hides the item, so a stored true survives. The second run returns an empty
  // list because the first has already removed the offending key.
  auto defaults = UserDefaults::inMemory();
  defaults->set(visible0, false);
  defaults->set(visibleOurs, true);
  EXPECT_EQ(StatusItemDefaultsRepair::repair(*defaults, {1920}), QStringList{visible0});
  EXPECT_FALSE(defaults->contains(visible0));
  EXPECT_TRUE(defaults->contains(visibleOurs));
  EXPECT_TRUE(StatusItemDefaultsRepair::repair(*defaults, {1920}).isEmpty())
      << "nothing stored, nothing removed";
}

// Builds the controller with callbacks that record into the fixture's fields. The controller owns
// the fake item and the fixture keeps a plain pointer to it, which is valid only while the
// controller holds the item.
class MenuBarPanelControllerTest : public test::TranslationSessionStoreTest {
 protected:
  MenuBarPanelControllerTest() {
    controller = std::make_unique<MenuBarPanelController>(MenuBarPanelController::Dependencies{
        .defaults = *standard,
        .makeItem = [this]() -> std::unique_ptr<platform::StatusItem> {
          // Counted before the availability check, so an attempt without a tray is counted as
          // well.
          ++itemsMade;
          if (!trayAvailable) return nullptr;
          auto made = std::make_unique<test::FakeStatusItem>();
          // Taken before the return hands ownership to the controller; afterwards this pointer is
          // the test's way to click the item and read its tip.
          item = made.get();
          return made;
        },
        .screenWidths = [] { return QList<double>{1920}; },
        .toggleShell = [this] { ++toggles; },
        .makePopoverContent = [this](TranslationSessionStore* session) -> std::unique_ptr<QWidget> {
          ++contents;
          contentSession = session;
          return std::make_unique<QLabel>(QStringLiteral("status"));
        },
        .pointer = [] { return QPoint(300, 200); },
    });
  }

  // The controller goes first, while the base fixture has not yet torn down what the controller
  // was bound to. Left to the member's destructor, it would outlive the base TearDown.
  void TearDown() override {
    controller.reset();
    test::TranslationSessionStoreTest::TearDown();
  }

  // Members are initialised before the constructor's body runs, so the language is already English
  // when the controller is built.
  const test::UiLanguage english{"en-US"};
  bool trayAvailable = true;
  int itemsMade = 0;
  int toggles = 0;
  int contents = 0;
  TranslationSessionStore* contentSession = nullptr;
  test::FakeStatusItem* item = nullptr;
  std::unique_ptr<MenuBarPanelController> controller;
};

// No events are processed between a setter and its check, so the item has to follow the store
// synchronously.
TEST_F(MenuBarPanelControllerTest, FollowsTheSessionWithItsTooltipAndDot) {
  TranslationSessionStore& s = makeStore();
  controller->install(&s);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->tip, QStringLiteral("Captions"));
  EXPECT_FALSE(item->icon.isNull());
  EXPECT_TRUE(controller->isObservingSession());

  s.setIsRunning(true);
  EXPECT_EQ(controller->shownState(), TrayState::running);
  EXPECT_EQ(item->tip, QStringLiteral("Live"));
  s.setIsPaused(true);
  EXPECT_EQ(item->tip, QStringLiteral("Paused"));
  s.setIsPaused(false);
  s.setIsRunning(false);
  EXPECT_EQ(item->tip, QStringLiteral("Captions"));
  EXPECT_EQ(controller->shownState(), TrayState::idle);
}

// A second install() with the same store must neither ask for another item nor redraw the icon,
// and one later change must cause exactly one redraw.
TEST_F(MenuBarPanelControllerTest, InstallingTwiceMakesOneItem) {
  TranslationSessionStore& s = makeStore();
  controller->install(&s);
  const int iconSets = item->iconSets;
  controller->install(&s);
  EXPECT_EQ(itemsMade, 1);
  EXPECT_EQ(item->iconSets, iconSets) << "the same state is not drawn again";
  s.setIsRunning(true);
  EXPECT_EQ(item->iconSets, iconSets + 1) << "one observation, not two";
}

// The clicks right, right, Control-left and left take the popover through open, closed, open and
// closed. Only the two plain left clicks reach the shell, so the toggles end at 2.
TEST_F(MenuBarPanelControllerTest, LeftClickTogglesTheShellAndRightClickThePopover) {
  TranslationSessionStore& s = makeStore();
  controller->install(&s);
  item->click(StatusItemButton::left);
  EXPECT_EQ(toggles, 1);
  EXPECT_FALSE(controller->isPopoverShown());

  item->click(StatusItemButton::right);
  ASSERT_TRUE(controller->isPopoverShown());
  EXPECT_EQ(contents, 1);
  EXPECT_EQ(contentSession, &s);
  // As high as its content, a line here: no empty lower half.
  EXPECT_EQ(controller->popover()->width(), 360);
  EXPECT_EQ(controller->popover()->height(),
            controller->popover()->layout()->totalSizeHint().height());
  EXPECT_LT(controller->popover()->height(), 430);
  item->click(StatusItemButton::right);
  EXPECT_FALSE(controller->isPopoverShown());

  item->click(StatusItemButton::left, true);  // Control-click opens it too
  EXPECT_TRUE(controller->isPopoverShown());
  item->click(StatusItemButton::left);  // a plain click closes it and toggles
  EXPECT_FALSE(controller->isPopoverShown());
  EXPECT_EQ(toggles, 2);
  EXPECT_EQ(contents, 1) << "the content is built once per store";
}

// A session's start adds the pause button to the tray's content: the popover grows with it.
TEST_F(MenuBarPanelControllerTest, ThePopoverGrowsWithItsContent) {
  controller->install(&makeStore());
  item->click(StatusItemButton::right);
  ASSERT_TRUE(controller->isPopoverShown());
  const int before = controller->popover()->height();
  auto* content = controller->popover()->findChild<QLabel*>();
  ASSERT_NE(content, nullptr);
  // The new text only requests a new layout, which Qt posts as an event. The popover's height is
  // therefore compared after the events have been processed.
  content->setText(QStringLiteral("one\ntwo\nthree\nfour"));
  QCoreApplication::processEvents();
  EXPECT_GT(controller->popover()->height(), before);
  EXPECT_EQ(controller->popover()->height(),
            controller->popover()->layout()->totalSizeHint().height());
}

TEST(MenuBarPopoverHeightTest, FollowsTheContentUpToItsMost) {
  EXPECT_EQ(MenuBarPanelController::popoverHeight(250), 250);
  EXPECT_EQ(MenuBarPanelController::popoverHeight(430), 430);
  EXPECT_EQ(MenuBarPanelController::popoverHeight(900), 430);
  EXPECT_EQ(MenuBarPanelController::popoverHeight(0), 430) << "content that says nothing";
}

// The popover takes the focus and closes when it loses it or on Escape; the moment without any
// focus of ours while the shell's panel lets go of its own does not close it.
TEST_F(MenuBarPanelControllerTest, ThePopoverHoldsTheFocusAndClosesWhenItLosesIt) {
  controller->install(&makeStore());
  QWidget shell;
  shell.show();
  shell.activateWindow();
  QCoreApplication::processEvents();
  // The shell has to hold the focus first; otherwise the popover would have nothing to take it
  // from.
  ASSERT_EQ(QGuiApplication::focusWindow(), shell.windowHandle());

  item->click(StatusItemButton::right);
  // The application loses its activation when the shell's panel lets go of the focus before the
  // popover's own focus arrives; Qt closes its popups then.
  QEvent deactivate(QEvent::ApplicationDeactivate);
  // Sent directly, so it arrives before processEvents() can deliver the popover's own focus. That
  // reproduces the order in which the popover must stay open.
  QCoreApplication::sendEvent(qApp, &deactivate);
  QCoreApplication::processEvents();
  ASSERT_TRUE(controller->isPopoverShown()) << "the application lost its activation for a moment";
  EXPECT_EQ(QGuiApplication::focusWindow(), controller->popover()->windowHandle());

  // By now the popover has had the focus, so losing it to another window counts as a real loss and
  // closes it.
  shell.show();
  shell.activateWindow();
  QCoreApplication::processEvents();
  EXPECT_FALSE(controller->isPopoverShown()) << "another window took the focus";

  item->click(StatusItemButton::right);
  QCoreApplication::processEvents();
  ASSERT_TRUE(controller->isPopoverShown());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // sendEvent() delivers before it returns, so the popover has to be closed by the next line
  // without processing events.
  QCoreApplication::sendEvent(controller->popover(), &escape);
  EXPECT_FALSE(controller->isPopoverShown());
}

TEST_F(MenuBarPanelControllerTest, WithoutATrayThereIsNoItemAndNothingFails) {
  trayAvailable = false;
  TranslationSessionStore& s = makeStore();
  controller->install(&s);
  EXPECT_EQ(controller->statusItem(), nullptr);
  s.setIsRunning(true);
  // shownState() tells what the item displays, not what the session does. With no item it stays
  // idle although the session runs.
  EXPECT_EQ(controller->shownState(), TrayState::idle);
}

TEST_F(MenuBarPanelControllerTest, InstallationRepairsTheStoredPlace) {
  // Stored before install() because the repair runs as part of it.
  standard->set(QStringLiteral("NSStatusItem Visible OrvaneMenuBarIcon"), false);
  controller->install(&makeStore());
  EXPECT_FALSE(standard->contains(QStringLiteral("NSStatusItem Visible OrvaneMenuBarIcon")));
}

// The item at 1000 with width 24 has its integer centre at 1011, so half of 360 to the left gives
// 831, and its bottom edge gives 24. At the right edge the centre 1909 would give 1729, which is
// pulled in to 1560. Below that item there is no room for 430, so the popover ends at the item's
// top, 1056.
TEST(MenuBarPopoverTest, OpensUnderTheItemOrAtThePointerAndStaysOnScreen) {
  const QRect screen(0, 0, 1920, 1080);
  EXPECT_EQ(MenuBarPanelController::popoverOrigin(QRect(1000, 0, 24, 24), {5, 5}, screen),
            QPoint(1011 - 180, 24));
  EXPECT_EQ(MenuBarPanelController::popoverOrigin(std::nullopt, {300, 200}, screen),
            QPoint(300, 200));
  // Near the right edge and a tray at the bottom: moved in and opened above.
  EXPECT_EQ(MenuBarPanelController::popoverOrigin(QRect(1900, 1056, 20, 24), {0, 0}, screen),
            QPoint(1920 - 360, 1056 - 430));
}

}  // namespace
}  // namespace orvane
