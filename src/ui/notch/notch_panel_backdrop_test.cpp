/*
 * Checks the gradient twice, as stop values and as pixels rendered into a transparent image.
 */
#include "ui/notch/notch_panel_backdrop.h"

#include <gtest/gtest.h>

#include <QImage>

namespace orvane {
namespace {

TEST(NotchPanelBackdropTest, ClearOverTheTopThirtyPercentThenDeepBlue) {
  const auto stops = notchBackdropStops();
  ASSERT_EQ(stops.size(), 3);
  EXPECT_EQ(stops[0].first, 0.0);
  EXPECT_EQ(stops[0].second.alpha(), 0);
  EXPECT_EQ(stops[1].first, 0.3);
  EXPECT_EQ(stops[1].second.alpha(), 0);
  EXPECT_EQ(stops[2].first, 1.0);
  EXPECT_EQ(stops[2].second, QColor(0x1A, 0x2E, 0x44));
  NotchPanelBackdropView view;
  EXPECT_TRUE(view.testAttribute(Qt::WA_TransparentForMouseEvents));
  view.resize(100, 100);
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  view.render(&image);
  // Row 10 of 100 lies in the clear part. Row 99 is sampled at about 0.995, where alpha is near
  // 253, so 250 leaves room for rounding.
  EXPECT_EQ(image.pixelColor(50, 10).alpha(), 0);
  EXPECT_GE(image.pixelColor(50, 99).alpha(), 250);
}

}  // namespace
}  // namespace orvane
