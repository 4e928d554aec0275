/*
 * Checks the edges, overlap area, text form and finiteness test of Rect. The overlap and parse
 * cases are tables run through parameterized tests; the other tests hold their values inline.
 */
#include "platform/desktop/rect.h"

#include <gtest/gtest.h>

#include <limits>

#include "support/fake_screens.h"

namespace orvane::platform {
namespace {

TEST(RectTest, EdgesAreYUp) {
  const Rect r{10, 20, 100, 50};
  EXPECT_EQ(r.minX(), 10);
  EXPECT_EQ(r.midX(), 60);
  EXPECT_EQ(r.maxX(), 110);
  EXPECT_EQ(r.minY(), 20);  // bottom edge
  EXPECT_EQ(r.midY(), 45);
  EXPECT_EQ(r.maxY(), 70);  // top edge
}

struct OverlapCase {
  Rect a;
  Rect b;
  double area;
};

class RectOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Each pair is measured both ways round, so a result that depended on which rectangle is asked
// would fail.
TEST_P(RectOverlapTest, IntersectionAreaIsSymmetric) {
  EXPECT_DOUBLE_EQ(GetParam().a.intersectionArea(GetParam().b), GetParam().area);
  EXPECT_DOUBLE_EQ(GetParam().b.intersectionArea(GetParam().a), GetParam().area);
}

// The first pair shares 50 by 50, the second lies inside, the third only touches at x = 100. The
// last is apart on both axes: its overlap width and height both come out as -490, and their
// product would be a positive 240100 without the sign check in intersectionArea.
INSTANTIATE_TEST_SUITE_P(Cases, RectOverlapTest,
                         ::testing::Values(OverlapCase{{0, 0, 100, 100}, {50, 50, 100, 100}, 2500},
                                           OverlapCase{{0, 0, 100, 100}, {10, 10, 5, 5}, 25},
                                           OverlapCase{{0, 0, 100, 100}, {100, 0, 50, 50}, 0},
                                           OverlapCase{{0, 0, 100, 100}, {-500, -500, 10, 10}, 0}));

TEST(RectTextTest, WritesShortestNumbersInBraces) {
  EXPECT_EQ(rectToString({10, 20.5, 640, 480}), "{{10, 20.5}, {640, 480}}");
  EXPECT_EQ(rectToString({-0.0, 0.1, 1e21, 3}), "{{0, 0.1}, {1e+21, 3}}");
}

TEST(RectTextTest, ReadsWhatItWrites) {
  // The comparison is exact, so 1.0 / 3 passes only if enough digits are written to restore the
  // same double.
  for (const Rect& r : {Rect{10, 20.5, 640, 480}, Rect{-1440, -900.25, 1440, 900},
                        Rect{0.1, 1.0 / 3, 1e-7, 123456789.125}}) {
    EXPECT_EQ(rectFromString(rectToString(r)), r) << rectToString(r).toStdString();
  }
}

struct ParseCase {
  const char* text;
  Rect expected;
};

class RectParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RectParseTest, ReadsOrGivesTheZeroRectangle) {
  EXPECT_EQ(rectFromString(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// The second case has blanks, signs, an exponent and numbers with no digit on one side of the
// point. The words nan and inf don't match the number pattern at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectParseTest,
    ::testing::Values(ParseCase{"{{1,2},{3,4}}", {1, 2, 3, 4}},
                      ParseCase{" { { -1.5 , +2e2 } , { 3. , .5 } } ", {-1.5, 200, 3, 0.5}},
                      ParseCase{"", {}}, ParseCase{"garbage", {}}, ParseCase{"{{1, 2}, {3}}", {}},
                      ParseCase{"{{1, 2}, {3, 4}} trailing", {}},
                      ParseCase{"{{nan, 2}, {3, 4}}", {}}, ParseCase{"{{inf, 2}, {3, 4}}", {}},
                      // Beyond the range of a double: not a usable number.
                      ParseCase{"{{1e400, 2}, {3, 4}}", {}},
                      ParseCase{"{{1, 2}, {3, -1e999}}", {}}));

// Each field in turn gets a bad value, so leaving out one of the four checks would fail here.
TEST(RectTest, FiniteNeedsAllFourNumbers) {
  EXPECT_TRUE((Rect{1, 2, 3, 4}.isFinite()));
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE((Rect{inf, 2, 3, 4}.isFinite()));
  EXPECT_FALSE((Rect{1, -inf, 3, 4}.isFinite()));
  EXPECT_FALSE((Rect{1, 2, nan, 4}.isFinite()));
  EXPECT_FALSE((Rect{1, 2, 3, inf}.isFinite()));
}

}  // namespace
}  // namespace orvane::platform
