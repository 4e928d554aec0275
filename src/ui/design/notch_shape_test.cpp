#include "ui/design/notch_shape.h"

#include <gtest/gtest.h>

#include <set>

namespace orvane {
namespace {

struct ShapeCase {
  QSizeF size;
  NotchShape shape;
  double ear;
  double halfBody;
  double bottom;
};

class NotchShapeTableTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(NotchShapeTableTest, ClampsTheRadiiToTheRectangle) {
  const auto& c = GetParam();
  const auto effective = c.shape.effectiveIn(QRectF(QPointF(3, 5), c.size));
  EXPECT_DOUBLE_EQ(effective.ear, c.ear);
  EXPECT_DOUBLE_EQ(effective.halfBody, c.halfBody);
  EXPECT_DOUBLE_EQ(effective.bottom, c.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotchShapeTableTest,
    ::testing::Values(
        ShapeCase{{400, 60}, {12, 24}, 12, 188, 24}, ShapeCase{{40, 60}, {12, 24}, 10, 10, 10},
        ShapeCase{{200, 10}, {12, 13}, 5, 95, 5}, ShapeCase{{200, 10}, {0, 0}, 0, 100, 0},
        // Halfway from the compact to the expanded form: 9 and 18.5, clamped alike.
        ShapeCase{{40, 20}, NotchShape::interpolate({6, 13}, {12, 24}, 0.5), 9, 11, 11},
        ShapeCase{{400, 60}, NotchShape::interpolate({6, 13}, {12, 24}, 0.5), 9, 191, 18.5}));

TEST(NotchShapeTest, EarsAreConcaveAndTheBottomCornersConvex) {
  const QRectF rect(0, 0, 400, 60);
  const QPainterPath path = NotchShape{12, 24}.path(rect);
  // The painter path keeps each quadratic curve as a cubic one: its first control point lies
  // two thirds of the way from the start to the quadratic control point.
  const auto quadraticControl = [&path](int start) {
    const QPointF from = path.elementAt(start);
    const QPointF first = path.elementAt(start + 1);
    return from + (first - from) * 1.5;
  };
  ASSERT_GE(path.elementCount(), 16);
  EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 0));
  EXPECT_EQ(quadraticControl(0), QPointF(12, 0));          // ear control on the top edge
  EXPECT_EQ(QPointF(path.elementAt(3)), QPointF(12, 12));  // into the body
  EXPECT_EQ(QPointF(path.elementAt(4)), QPointF(12, 36));  // down to the bottom corner
  EXPECT_EQ(quadraticControl(4), QPointF(12, 60));         // the body's corner
  EXPECT_EQ(QPointF(path.elementAt(7)), QPointF(36, 60));
  EXPECT_FALSE(path.contains(QPointF(4, 30)));  // beside the body, under the ear
  EXPECT_TRUE(path.contains(QPointF(200, 30)));
  EXPECT_TRUE(path.contains(QPointF(6, 0.5)));  // the top edge runs the full width
}

TEST(NotchShapeTest, ZeroRadiiGiveAPlainRectangle) {
  const QRectF rect(10, 20, 200, 10);
  const QPainterPath path = NotchShape{0, 0}.path(rect);
  std::set<std::pair<double, double>> corners;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPointF point = path.elementAt(i);
    corners.insert({point.x(), point.y()});
  }
  const std::set<std::pair<double, double>> expected{{10, 20}, {210, 20}, {210, 30}, {10, 30}};
  EXPECT_EQ(corners, expected);
  EXPECT_EQ(path.boundingRect(), rect);
}

TEST(NotchShapeTest, ALargeRadiusIsCutBackNeverMirrored) {
  const QRectF rect(0, 0, 40, 60);
  const QPainterPath path = NotchShape{100, 100}.path(rect);
  EXPECT_EQ(path.boundingRect(), rect);
  for (int i = 0; i < path.elementCount(); ++i) {
    EXPECT_TRUE(rect.contains(QPointF(path.elementAt(i)))) << i;
  }
}

}  // namespace
}  // namespace orvane
