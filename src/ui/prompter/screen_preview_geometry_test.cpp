/*
 * Checks the preview's panel sizes and frames against numbers worked out by hand, mostly on one
 * screen of 1512 × 982. Each test starts a geometry with a form and its layout, feeds it fit
 * reports and reads back the applied size or a frame. Reports depend on their order, since each is
 * weighed against the size the previous one left. The expected values also rest on the default
 * layouts and on the default menu bar and notch sizes.
 */
#include "ui/prompter/screen_preview_geometry.h"

#include <gtest/gtest.h>

#include "support/fake_screens.h"

namespace orvane {
namespace {

using test::FakeScreens;

class ScreenPreviewGeometryTest : public ::testing::Test {
 protected:
  FakeScreens screens{{FakeScreens::plain({0, 0, 1512, 982})}};

  // The geometry returned by value still points at the fixture's screens, so a later setScreens
  // reaches it.
  ScreenPreviewGeometry started(AnswerDisplayMode mode) {
    ScreenPreviewGeometry geometry(&screens);
    geometry.start(mode, PrompterLayout::defaults(mode));
    return geometry;
  }
};

TEST_F(ScreenPreviewGeometryTest, WithoutAMainScreenThePictureIs1512By982) {
  EXPECT_EQ(previewScreenSize(nullptr), QSizeF(1512, 982));
  FakeScreens none;
  EXPECT_EQ(previewScreenSize(&none), QSizeF(1512, 982));
  FakeScreens other{{FakeScreens::plain({0, 0, 1920, 1080})}};
  EXPECT_EQ(previewScreenSize(&other), QSizeF(1920, 1080));
}

TEST_F(ScreenPreviewGeometryTest, TheScreenIsReadOnEveryComputation) {
  ScreenPreviewGeometry geometry = started(AnswerDisplayMode::window);
  // Centred below the menu bar: x = (1512 - 640) / 2 = 436 and y = 24 + (958 - 560) / 2 = 223.
  EXPECT_EQ(geometry.panelFrame(), QRectF(436, 223, 640, 560));
  screens.setScreens({FakeScreens::plain({0, 0, 1920, 1080})});
  EXPECT_EQ(geometry.panelFrame().x(), 640);
}

TEST_F(ScreenPreviewGeometryTest, WindowAndCaptionBarSitAtTheirDefaultPlacement) {
  EXPECT_EQ(started(AnswerDisplayMode::window).panelFrame(), QRectF(436, 223, 640, 560));
  // 48 points above the bottom edge.
  EXPECT_EQ(started(AnswerDisplayMode::captionBar).panelFrame(), QRectF(306, 714, 900, 220));
}

TEST_F(ScreenPreviewGeometryTest, TheDefaultNotchPanelHangsFromTheTopEdge) {
  const ScreenPreviewGeometry geometry = started(AnswerDisplayMode::notch);
  EXPECT_EQ(geometry.panelSize(), QSizeF(704, 340));
  // The frame adds 24 to the width and the notch's 32 to the height; centred on 756 it begins at
  // 756 - 364 = 392.
  EXPECT_EQ(geometry.notchFrame(), QRectF(392, 0, 728, 372));
  EXPECT_EQ(geometry.notchRect(), QRectF(656, 0, 200, 32));
}

TEST_F(ScreenPreviewGeometryTest, AReportTooTallForTheCapWidensThePanel) {
  ScreenPreviewGeometry geometry = started(AnswerDisplayMode::notch);
  // Drawn at 704 × 340, a viewport of 200 leaves 140 around the content. 500 + 140 is over the cap
  // of 542.8, so the width becomes 704 × 500 / 402.8 × 1.04, about 908.84.
  EXPECT_TRUE(geometry.applyFitReport(PrompterFitReport{500, 200}));
  ASSERT_TRUE(geometry.applied());
  EXPECT_NEAR(geometry.applied()->width(), 908.84, 0.01);
  EXPECT_NEAR(geometry.applied()->height(), 542.8, 1e-9);
  // Drawn at the applied size, in its frame under the notch.
  EXPECT_EQ(geometry.panelSize(), *geometry.applied());
  const QRectF frame = geometry.notchFrame();
  EXPECT_NEAR(frame.width(), 932.84, 0.01);
  EXPECT_NEAR(frame.height(), 574.8, 1e-9);
  EXPECT_NEAR(frame.x(), 756 - frame.width() / 2, 1e-9);
  // The content measures itself again at that size, the same content wrapped wider: the panel
  // takes its exact height, and the next report changes nothing.
  const double natural = 704 * 500 / geometry.panelSize().width();
  // The viewport is the applied height less the same 140. The content is now about 387.3 high, so
  // the panel drops to about 527.3 and loses the 4 percent allowance.
  EXPECT_TRUE(geometry.applyFitReport(PrompterFitReport{natural, 542.8 - 140}));
  EXPECT_NEAR(geometry.applied()->height(), natural + 140, 1e-9);
  EXPECT_NEAR(geometry.applied()->width(), 908.84, 0.01);
  EXPECT_FALSE(geometry.applyFitReport(PrompterFitReport{natural, natural}));
}

TEST_F(ScreenPreviewGeometryTest, AShortReportKeepsTheWidthAndTheSmallestHeight) {
  ScreenPreviewGeometry geometry = started(AnswerDisplayMode::notch);
  geometry.applyFitReport(PrompterFitReport{20, 200});
  // need = 20 + 140 = 160 ≤ cap.
  EXPECT_EQ(geometry.panelSize(), QSizeF(704, 160));
  // The content reports again at the new size, one point taller.
  EXPECT_FALSE(geometry.applyFitReport(PrompterFitReport{21, 20}));
  EXPECT_EQ(geometry.applied(), QSizeF(704, 160));
}

// A maximum height in percent and the panel height it should lead to.
struct PercentCase {
  double percent;
  double cap;
};

class ScreenPreviewPercentTest : public ScreenPreviewGeometryTest,
                                 public ::testing::WithParamInterface<PercentCase> {};

TEST_P(ScreenPreviewPercentTest, TheMaximumHeightIsHeldBetween30And95PerCent) {
  ScreenPreviewGeometry geometry(&screens);
  PrompterLayout layout = PrompterLayout::defaults(AnswerDisplayMode::notch);
  layout.maxHeightPercent = GetParam().percent;
  geometry.start(AnswerDisplayMode::notch, layout);
  // Far more content than any cap: the height is the cap.
  geometry.applyFitReport(PrompterFitReport{5000, 200});
  EXPECT_NEAR(geometry.applied()->height(), GetParam().cap, 1e-9);
}

// 958 is the screen less the menu bar, and 32 the notch. 20 gives the same cap as 30, and 100 the
// same as 95 would.
INSTANTIATE_TEST_SUITE_P(Table, ScreenPreviewPercentTest,
                         ::testing::Values(PercentCase{20, 958 * 0.3 - 32},
                                           PercentCase{30, 958 * 0.3 - 32},
                                           PercentCase{60, 958 * 0.6 - 32},
                                           PercentCase{100, 958 * 0.95 - 32}));

TEST_F(ScreenPreviewGeometryTest, AMoveOfLessThanThreePointsKeepsTheAppliedSize) {
  ScreenPreviewGeometry geometry = started(AnswerDisplayMode::notch);
  geometry.applyFitReport(PrompterFitReport{100, 200});
  const QSizeF applied = *geometry.applied();
  EXPECT_EQ(applied, QSizeF(704, 240));
  // At 704 × 240 the content has 100 points.
  EXPECT_FALSE(geometry.applyFitReport(PrompterFitReport{102.5, 100}));
  EXPECT_EQ(geometry.applied(), applied);
  EXPECT_EQ(geometry.report(), (PrompterFitReport{102.5, 100})) << "the report is kept";
  // Compared with the applied 240 and not with the last report, so 244 is a move of 4. Small steps
  // therefore add up until one is taken.
  EXPECT_TRUE(geometry.applyFitReport(PrompterFitReport{104, 100}));
  EXPECT_EQ(geometry.applied(), QSizeF(704, 244));
}

TEST_F(ScreenPreviewGeometryTest, ReportsSettleAfterAFewRounds) {
  ScreenPreviewGeometry geometry = started(AnswerDisplayMode::notch);
  // The content of 500 points at 704 wide wraps shorter as the panel widens, and is shown in
  // what the panel leaves after its chrome of 140 points.
  const double area = 704 * 500;
  int changes = 0;
  // Each round measures at the size just drawn, as real content would. The first widens the panel
  // and the second takes off the allowance; after that the numbers repeat.
  for (int round = 0; round < 20; ++round) {
    const QSizeF size = geometry.panelSize();
    const double viewport = size.height() - 140;
    const double natural = area / size.width();
    if (geometry.applyFitReport(PrompterFitReport{natural, viewport})) ++changes;
  }
  EXPECT_LE(changes, 6);
  const QSizeF before = geometry.panelSize();
  const double natural = area / before.width();
  EXPECT_FALSE(geometry.applyFitReport(PrompterFitReport{natural, before.height() - 140}));
}

TEST_F(ScreenPreviewGeometryTest, AFormChangeClearsBothALayoutOrSampleChangeOnlyTheAppliedSize) {
  ScreenPreviewGeometry geometry = started(AnswerDisplayMode::notch);
  geometry.applyFitReport(PrompterFitReport{500, 200});
  PrompterLayout wider = geometry.layout();
  wider.width = 720;
  geometry.setLayout(wider);
  EXPECT_FALSE(geometry.applied());
  EXPECT_TRUE(geometry.report());
  // Reported again only to fill the applied size, so that the next call has something to clear.
  geometry.applyFitReport(PrompterFitReport{500, 200});
  geometry.sampleChanged();
  EXPECT_FALSE(geometry.applied());
  EXPECT_TRUE(geometry.report());
  geometry.applyFitReport(PrompterFitReport{500, 200});
  geometry.setLayout(wider);
  EXPECT_TRUE(geometry.applied()) << "an equal layout is no change";
  // The old report was measured in another form, so here it goes too.
  geometry.setMode(AnswerDisplayMode::window);
  EXPECT_FALSE(geometry.applied());
  EXPECT_FALSE(geometry.report());
}

TEST_F(ScreenPreviewGeometryTest, OutsideTheNotchOrWithoutAutoFitReportsNeverResize) {
  ScreenPreviewGeometry window = started(AnswerDisplayMode::window);
  window.applyFitReport(PrompterFitReport{5000, 200});
  // The report is stored, but outside the notch form the layout's own size is drawn.
  EXPECT_EQ(window.panelSize(), QSizeF(640, 560));
  ScreenPreviewGeometry notch(&screens);
  PrompterLayout fixed = PrompterLayout::defaults(AnswerDisplayMode::notch);
  fixed.autoFit = false;
  // Both values lie outside the frame's limits, to show that panelSize() leaves them alone and
  // only notchFrame() holds them: 760 + 24 = 784 and 180 + 32 = 212.
  fixed.height = 120;
  fixed.width = 900;
  notch.start(AnswerDisplayMode::notch, fixed);
  notch.applyFitReport(PrompterFitReport{5000, 200});
  EXPECT_EQ(notch.panelSize(), QSizeF(900, 120));
  // The frame's minimum height is 180 and its width cap 760.
  EXPECT_EQ(notch.notchFrame().size(), QSizeF(784, 212));
}

TEST_F(ScreenPreviewGeometryTest, AnUndefinedReportIsKeptButResizesNothing) {
  ScreenPreviewGeometry geometry = started(AnswerDisplayMode::notch);
  // Only one of the two values is undefined, which is enough to set the whole report aside for
  // sizing.
  geometry.applyFitReport(PrompterFitReport{std::nan(""), 200});
  EXPECT_TRUE(geometry.report());
  EXPECT_EQ(geometry.panelSize(), QSizeF(704, 340));
  geometry.applyFitReport(PrompterFitReport{500, 200});
  // Comes after a usable report, so a widened size is in place; without a report it is no longer
  // drawn.
  geometry.applyFitReport(std::nullopt);
  EXPECT_EQ(geometry.panelSize(), QSizeF(704, 340)) << "the content is gone";
  EXPECT_FALSE(geometry.report());
}

TEST_F(ScreenPreviewGeometryTest, AVeryNarrowScreenStillGivesAFrame200Wide) {
  // 220 - 32 = 188 is under the smallest frame width, so 200 is used. The left margin alone would
  // put it at 16, and the right one pulls it back to 4.
  screens.setScreens({FakeScreens::plain({0, 0, 220, 600})});
  const QRectF frame = started(AnswerDisplayMode::notch).notchFrame();
  EXPECT_EQ(frame.width(), 200);
  EXPECT_EQ(frame.x(), 220 - 16 - 200);
}

TEST_F(ScreenPreviewGeometryTest, ThePictureScalesToTheSmallerRatioWithoutBound) {
  // Only the width is halved here and only the height below; the smaller ratio counts in both
  // cases, so the picture keeps its shape.
  EXPECT_DOUBLE_EQ(previewScale({1512, 982}, {756, 982}), 0.5);
  EXPECT_DOUBLE_EQ(previewScale({1512, 982}, {1512, 491}), 0.5);
  EXPECT_DOUBLE_EQ(previewScale({1000, 500}, {3000, 1500}), 3);
}

}  // namespace
}  // namespace orvane
