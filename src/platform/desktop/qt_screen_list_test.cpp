#include "platform/desktop/qt_screen_list.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "foundation/env.h"
#include "platform/desktop/notch_simulation.h"
#include "support/fake_screens.h"

namespace orvane::platform {
namespace {

// Two stacked screens as Qt reports them (y down): the primary 1920 × 1080 with a 32-point top
// panel, a 2560 × 1440 screen above it, shifted right by 100.
const QRectF kPrimary{0, 0, 1920, 1080};
const QRectF kPrimaryAvailable{0, 32, 1920, 1048};
const QRectF kUpper{100, -1440, 2560, 1440};
const QRectF kUpperAvailable{100, -1440, 2560, 1400};  // a 40-point panel at its bottom

TEST(QtSeamTest, TwoStackedScreensInYUpCoordinates) {
  const auto screens = screensFromQt({{kPrimary, kPrimaryAvailable}, {kUpper, kUpperAvailable}});
  ASSERT_EQ(screens.size(), 2u);
  // The primary screen's bottom-left corner is the origin.
  EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(screens[0].visibleFrame, (Rect{0, 0, 1920, 1048}));  // the top panel is cut away
  // The upper screen starts where the primary ends, going up.
  EXPECT_EQ(screens[1].frame, (Rect{100, 1080, 2560, 1440}));
  EXPECT_EQ(screens[1].visibleFrame, (Rect{100, 1120, 2560, 1400}));  // bottom panel cut away
  for (const DisplayScreen& screen : screens) {
    EXPECT_EQ(screen.topInset, 0);
    EXPECT_FALSE(screen.auxiliaryTopLeftArea.has_value());
    EXPECT_FALSE(screen.auxiliaryTopRightArea.has_value());
  }
}

TEST(QtSeamTest, ScreenBelowThePrimaryHasNegativeY) {
  const auto screens = screensFromQt(
      {{kPrimary, kPrimary}, {QRectF(0, 1080, 1280, 1024), QRectF(0, 1080, 1280, 1024)}});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[1].frame, (Rect{0, -1024, 1280, 1024}));
}

TEST(QtSeamTest, PrimaryAwayFromTheQtOriginStillStartsAtZero) {
  const QRectF primary{1280, 200, 1920, 1080};
  const auto screens =
      screensFromQt({{primary, primary}, {QRectF(0, 0, 1280, 1024), QRectF(0, 0, 1280, 1024)}});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1920, 1080}));
  EXPECT_EQ(screens[1].frame, (Rect{-1280, 256, 1280, 1024}));
}

TEST(QtSeamTest, ConversionRoundTrips) {
  for (const QRectF& primary : {kPrimary, QRectF(1280, 200, 1920, 1080)}) {
    for (const QRectF& window :
         {QRectF(10, 20, 300, 400), QRectF(200, -1300, 640, 560), QRectF(-50.5, 900.25, 100, 90)}) {
      EXPECT_EQ(toQtRect(fromQtRect(window, primary), primary), window);
    }
  }
  // A window whose top edge is 100 below the primary's top: its y-up top is 100 below 1080.
  const Rect placed = fromQtRect(QRectF(0, 100, 640, 480), kPrimary);
  EXPECT_EQ(placed.maxY(), 980);
  EXPECT_EQ(placed.minY(), 500);
}

TEST(QtSeamTest, NoScreensGiveAnEmptyList) { EXPECT_TRUE(screensFromQt({}).empty()); }

TEST(QtScreenListTest, ReportsTheApplicationsScreensPrimaryFirst) {
  QScreen* primary = QGuiApplication::primaryScreen();
  ASSERT_NE(primary, nullptr);
  QtScreenList list;
  const auto screens = list.screens();
  ASSERT_EQ(screens.size(), static_cast<size_t>(QGuiApplication::screens().size()));
  EXPECT_EQ(screens[0].frame, (Rect{0, 0, double(primary->geometry().width()),
                                    double(primary->geometry().height())}));
  EXPECT_EQ(list.mainScreen(), screens[0]);
}

TEST(QtScreenListTest, DesktopListSimulatesANotchedMainScreen) {
  auto list = makeDesktopScreenList();
  const auto real = QtScreenList().mainScreen();
  ASSERT_TRUE(real.has_value());
  {
    env::ScopedOverride unset(kSimulateScreenVariable, std::nullopt);
    EXPECT_EQ(list->mainScreen(), real);
  }
  env::ScopedOverride simulate(kSimulateScreenVariable, QStringLiteral("1512x982"));
  const auto main = list->mainScreen();
  ASSERT_TRUE(main.has_value());
  EXPECT_EQ(*main, simulatedNotchedScreen({1512, 982}, real->frame));
  EXPECT_EQ(list->screens().front(), *main);
}

}  // namespace
}  // namespace orvane::platform
