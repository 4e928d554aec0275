#include "ui/design/seal_scene.h"

#include <gtest/gtest.h>

#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

TEST(SealSceneLayoutTest, TheHeadFrameAt84) {
  const QRectF rest = SealSceneLayout::headFrame(QSizeF(400, 84), 0);
  EXPECT_NEAR(rest.width(), 88.2, 1e-9);
  EXPECT_NEAR(rest.height(), 55.44, 1e-9);
  EXPECT_NEAR(rest.x(), 46.2, 1e-9);
  // Bottom-aligned, then 6.04 pt down at rest and 2.04 pt down fully afloat.
  EXPECT_NEAR(rest.bottom(), 84 + 6.04, 1e-9);
  EXPECT_NEAR(SealSceneLayout::headFrame(QSizeF(400, 84), 1).bottom(), 84 + 2.04, 1e-9);
  // A wider scene keeps the head's size and leading position.
  EXPECT_EQ(SealSceneLayout::headFrame(QSizeF(2000, 84), 0), rest);
}

TEST(SealSceneLayoutTest, TheBobGlidesUpAndBackForEver) {
  EXPECT_EQ(SealSceneLayout::floatAmount(0, false), 0);
  EXPECT_NEAR(SealSceneLayout::floatAmount(2.25, false), 0.5, 1e-6);
  EXPECT_EQ(SealSceneLayout::floatAmount(4.5, false), 1);
  EXPECT_NEAR(SealSceneLayout::floatAmount(6.75, false), 0.5, 1e-6);
  EXPECT_NEAR(SealSceneLayout::floatAmount(9, false), 0, 1e-9);
  EXPECT_NEAR(SealSceneLayout::floatAmount(90 + 4.5, false), 1, 1e-9);
  for (double t : {0.0, 2.0, 4.5, 100.0}) EXPECT_EQ(SealSceneLayout::floatAmount(t, true), 0);
}

TEST(SealSceneLayoutTest, IceAndLineFollowTheWidth) {
  const QPainterPath front =
      SealSceneLayout::ice(QRectF(0, 0, 200, 100), SealSceneLayout::kFrontIce);
  ASSERT_EQ(front.elementCount(), 8);  // bottom-left, five points, bottom-right, close
  EXPECT_EQ(QPointF(front.elementAt(0)), QPointF(0, 100));
  EXPECT_EQ(QPointF(front.elementAt(1)), QPointF(0, 90));
  EXPECT_EQ(QPointF(front.elementAt(4)), QPointF(160, 83));
  EXPECT_EQ(QPointF(front.elementAt(6)), QPointF(200, 100));
  EXPECT_EQ(SealSceneLayout::line(QSizeF(300, 84)), QRectF(0, 84 - 8.4 - 1, 300, 1));
}

TEST(SealHeadArtTest, RelativeCurvesAndTheFittedDesignSpace) {
  const std::array<std::array<double, 6>, 2> segments{{{1, 0, 2, 0, 10, 0}, {0, 1, 0, 2, 0, 10}}};
  const QPainterPath path = SealHeadArt::curvePath({5, 5}, segments, false);
  EXPECT_EQ(path.currentPosition(), QPointF(15, 15));
  EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(15, 6));  // second segment's first control
  const QRectF art = SealHeadArt::fittedRect(QRectF(46.2, 34.6, 88.2, 55.44));
  EXPECT_NEAR(art.height(), 55.44, 1e-9);
  EXPECT_NEAR(art.width(), 55.44 * 450 / 285, 1e-9);
  EXPECT_NEAR(art.center().x(), 46.2 + 44.1, 1e-9);
}

class SealSceneTest : public test::ManualSchedulerTest {
 protected:
  test::FakeDesktopAppearance appearance;
};

TEST_F(SealSceneTest, BobsOnTheSchedulerWhileShown) {
  SealScene scene(84, scheduler, appearance);
  scene.resize(360, 84);
  EXPECT_EQ(scene.height(), 84);
  EXPECT_FALSE(scene.isBobbing());
  scene.show();
  EXPECT_TRUE(scene.isBobbing());
  advance(4.5);
  EXPECT_NEAR(scene.floatAmount(), 1, 1e-9);
  EXPECT_NEAR(scene.headFrame().bottom(), 84 + 2.04, 1e-9);
  advance(4.5);
  EXPECT_NEAR(scene.floatAmount(), 0, 1e-9);
  scene.hide();
  EXPECT_FALSE(scene.isBobbing());
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SealSceneTest, ReduceMotionRestsTheHeadAndNeverTicks) {
  appearance.setReducesMotion(true);
  SealScene scene(84, scheduler, appearance);
  scene.resize(360, 84);
  scene.show();
  EXPECT_FALSE(scene.isBobbing());
  advance(3);
  EXPECT_EQ(scene.floatAmount(), 0);
  EXPECT_NEAR(scene.headFrame().bottom(), 84 + 6.04, 1e-9);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(SealSceneTest, PaintsPerSchemeAndKeepsTheHeadWhite) {
  SealScene scene(84, scheduler, appearance);
  scene.resize(360, 84);
  const QPoint sky(300, 4);
  const QImage light = scene.grab().toImage();
  appearance.setPrefersDark(true);
  const QImage dark = scene.grab().toImage();
  EXPECT_LT(dark.pixelColor(sky).lightness(), light.pixelColor(sky).lightness());
  // The head's white forehead: design point (300, 330) in the fitted art.
  const QRectF art = SealHeadArt::fittedRect(scene.headFrame());
  const double s = art.width() / 450;
  const QPoint forehead((art.left() + (300 - 50) * s), (art.top() + (330 - 290) * s));
  EXPECT_EQ(light.pixelColor(forehead), QColor(Qt::white));
  EXPECT_EQ(dark.pixelColor(forehead), QColor(Qt::white));
  // Outside the rounded corner nothing is painted.
  QImage alone(360, 84, QImage::Format_ARGB32_Premultiplied);
  alone.fill(Qt::transparent);
  QPainter painter(&alone);
  SealScene::paintScene(painter, QRectF(0, 0, 360, 84), 0, ColorScheme::light);
  painter.end();
  EXPECT_EQ(alone.pixelColor(1, 1).alpha(), 0);
  EXPECT_EQ(alone.pixelColor(sky), light.pixelColor(sky));
}

}  // namespace
}  // namespace orvane
