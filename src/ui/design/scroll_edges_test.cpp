/*
 * Checks the edge mask by reading the alpha of single pixels, the effect by its enabled state, and
 * the scroll watch by counting callbacks. No window is shown: the mask is painted on an image, and
 * the scroll bar is moved by calls.
 */
#include "ui/design/scroll_edges.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>

namespace orvane {
namespace {

int alphaAt(const QImage& image, int y) { return qAlpha(image.pixel(5, y)); }

TEST(EdgeFadeMaskTest, ClearsEachEdgeOverItsHeightOnly) {
  struct Case {
    EdgeFades fades;
    int topAlpha;
    int bottomAlpha;
  };
  const Case cases[] = {{{0, 0}, 255, 255}, {{22, 0}, 0, 255}, {{0, 22}, 255, 0}, {{22, 22}, 0, 0}};
  for (const Case& c : cases) {
    QImage image(10, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      applyEdgeFadeMask(painter, QRectF(0, 0, 10, 100), c.fades);
    }
    // The first and last rows are sampled half a point inside a fade 22 high, where alpha is about
    // 0.5 / 22 * 255, or 6. The tolerance of 12 allows for that.
    EXPECT_NEAR(alphaAt(image, 0), c.topAlpha, 12) << c.fades.top << "/" << c.fades.bottom;
    EXPECT_NEAR(alphaAt(image, 99), c.bottomAlpha, 12) << c.fades.top << "/" << c.fades.bottom;
    EXPECT_EQ(alphaAt(image, 50), 255) << "the middle stays opaque";
    if (c.fades.top > 0) {
      EXPECT_GT(alphaAt(image, 11), alphaAt(image, 2)) << "the fade grows towards the content";
      EXPECT_EQ(alphaAt(image, 23), 255) << "no fade past its height";
    }
  }
}

TEST(EdgeFadeEffectTest, IsOnlyOnWhileAnEdgeFades) {
  EdgeFadeEffect effect;
  EXPECT_FALSE(effect.isEnabled());
  effect.setFades({22, 0});
  EXPECT_TRUE(effect.isEnabled());
  effect.setFades({0, 0});
  EXPECT_FALSE(effect.isEnabled());
}

TEST(UserScrollWatchTest, ReportsTheUsersMovesButNotTheProgramsOwn) {
  QScrollBar bar(Qt::Vertical);
  bar.setRange(0, 100);
  int userMoves = 0;
  UserScrollWatch watch(bar, [&] { ++userMoves; });
  watch.setValue(40);
  EXPECT_EQ(bar.value(), 40);
  EXPECT_EQ(userMoves, 0);
  bar.setValue(10);  // as a drag or the wheel moves it
  EXPECT_EQ(userMoves, 1);
  // 180 lies beyond the maximum of 100, so it is reached only because the range grows to 200
  // first. The count stays at 1 through both changes.
  watch.setValue(180, 200);
  EXPECT_EQ(bar.maximum(), 200) << "a range the bar has not caught up with is widened first";
  EXPECT_EQ(bar.value(), 180);
  EXPECT_EQ(userMoves, 1);
}

}  // namespace
}  // namespace orvane
