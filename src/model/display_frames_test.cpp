/*
 * Checks the panel placement, the stored frames and the elapsed-time text against worked numbers.
 * Placement and time cases are tables run through parameterized tests, so a new rule usually needs
 * just another row. The storage tests work on an in-memory defaults object and compare the literal
 * key and text, which pins the saved format as well as the round trip. Changing a key or the
 * rectangle text therefore fails here even if storing and loading still agree with each other.
 */
#include "model/display_frames.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "foundation/user_defaults.h"
#include "support/fake_screens.h"

namespace orvane {
namespace {

using Mode = AnswerDisplayMode;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The worked examples of the frame rules, one row each.
struct FrameCase {
  const char* name;
  // Held as a function so that the frame is computed while the test runs, not when the table is
  // built.
  std::function<platform::Rect()> compute;
  platform::Rect expected;
};

class FrameExamplesTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameExamplesTest, GivesTheFrame) { EXPECT_EQ(GetParam().compute(), GetParam().expected); }

const platform::Rect kLaptop{0, 25, 1440, 875};  // a visible frame below a 25-point top bar
const platform::Rect kScreenA{0, 0, 1440, 900};
const platform::Rect kScreenB{1440, 0, 1440, 900};
const platform::Rect kBarScreen{0, 0, 1440, 875};
const platform::Rect kLowBar{270, 73, 900, 220};    // mid-y 183 < 437.5: lower half
const platform::Rect kHighBar{270, 600, 900, 220};  // mid-y 710: upper half

INSTANTIATE_TEST_SUITE_P(
    Examples, FrameExamplesTest,
    ::testing::Values(
        // Default frames.
        FrameCase{"WindowCentred",
                  [] {
                    // The screen's middle is (720, 462.5), so x is 720 - 320 = 400 and y is 462.5
                    // - 280 = 182.5.
                    return defaultPanelFrame(Mode::window, {640, 560}, kLaptop);
                  },
                  {400, 182.5, 640, 560}},
        FrameCase{"CaptionBar48AboveBottom",
                  [] {
                    // The 48 points count from the visible bottom at 25, not from 0, which gives y
                    // 73.
                    return defaultPanelFrame(Mode::captionBar, {900, 220}, kLaptop);
                  },
                  {270, 73, 900, 220}},
        FrameCase{"WindowOnSmallScreen",
                  [] {
                    // The room is 600 - 16 by 400 - 16. Centring what is left puts 8 points on
                    // every side.
                    return defaultPanelFrame(Mode::window, {640, 560}, {0, 0, 600, 400});
                  },
                  {8, 8, 584, 384}},
        FrameCase{"NotchBelowMinimumWidth",
                  [] {
                    // The width is raised from 200 to 320 before centring, so x is 720 - 160 =
                    // 560.
                    return defaultPanelFrame(Mode::notch, {200, 300}, kLaptop);
                  },
                  {560, 312.5, 320, 300}},
        FrameCase{"ScreenNarrowerThanMinimumPlus16",
                  [] {
                    // The minimum of 320 by 96 wins over the room of 284 by 84. The default frame
                    // is centred without being moved onto the screen, so x is 150 - 160 = -10.
                    return defaultPanelFrame(Mode::notch, {704, 50}, {0, 0, 300, 100});
                  },
                  {-10, 2, 320, 96}},
        // Fitting a saved frame.
        FrameCase{
            "LargerOverlapWins",
            [] {
              // The frame spans x 1140 to 1780: 300 points lie on the first screen and 340 on the
              // second. Its x is then raised to the second screen's left edge at 1440.
              return fitFrameToBestScreen({1140, 100, 640, 400}, {kScreenA, kScreenB}, {280, 160});
            },
            {1440, 100, 640, 400}},
        FrameCase{
            "EqualOverlapPicksTheFirst",
            [] {
              // Both screens hold 320 points of the width. The first is kept, and x is lowered to
              // 1440 - 640 = 800.
              return fitFrameToBestScreen({1120, 100, 640, 400}, {kScreenA, kScreenB}, {280, 160});
            },
            {800, 100, 640, 400}},
        FrameCase{
            "NoOverlapGoesToTheFirstNearestEdge",
            [] {
              return fitFrameToBestScreen({3000, -500, 640, 400}, {kScreenA, kScreenB}, {280, 160});
            },
            {800, 0, 640, 400}},
        FrameCase{"TooWideIsCut",
                  [] {
                    return fitFrameToBestScreen({0, 100, 2000, 300}, {kScreenA}, {280, 160});
                  },
                  {0, 100, 1424, 300}},
        FrameCase{"TooSmallIsRaised",
                  [] {
                    // Only the size changes, since the raised frame still fits at its old
                    // position.
                    return fitFrameToBestScreen({10, 10, 100, 50}, {kScreenA}, {320, 96});
                  },
                  {10, 10, 320, 96}},
        FrameCase{"NoScreensUnchanged",
                  [] {
                    return fitFrameToBestScreen({-9999, 5, 10, 10}, {}, {320, 96});
                  },
                  {-9999, 5, 10, 10}},
        // Growing the caption bar.
        FrameCase{"GrowsUpFromTheBottom",
                  [] { return expandedCaptionBarFrame(kLowBar, 260.3, kBarScreen); },
                  {270, 73, 900, 261}},
        FrameCase{"GrowsTo40PercentAtMost",
                  [] { return expandedCaptionBarFrame(kLowBar, 500, kBarScreen); },
                  {270, 73, 900, 350}},
        FrameCase{"NeedTakenUpFirst",
                  [] { return expandedCaptionBarFrame(kLowBar, 220.4, kBarScreen); },
                  {270, 73, 900, 221}},
        FrameCase{"ExactNeedUnchanged",
                  [] { return expandedCaptionBarFrame(kLowBar, 220, kBarScreen); }, kLowBar},
        FrameCase{"NeverShrinks", [] { return expandedCaptionBarFrame(kLowBar, 100, kBarScreen); },
                  kLowBar},
        FrameCase{"GrowsDownFromTheTop",
                  [] { return expandedCaptionBarFrame(kHighBar, 300, kBarScreen); },
                  {270, 520, 900, 300}},
        FrameCase{"KeptOnTheScreen",
                  [] {
                    // Keeping the top edge at 920 would give y 620, but the bar would then end
                    // above the screen. The limit of 875 - 300 moves it down to 575.
                    return expandedCaptionBarFrame({270, 700, 900, 220}, 300, {0, 0, 1440, 875});
                  },
                  {270, 575, 900, 300}},
        FrameCase{"TallerThanLimitKeepsItsHeight",
                  [] {
                    // 40 % of 875 is 350, below the current 500, so the limit is 500 and the need
                    // of 600 adds nothing.
                    return expandedCaptionBarFrame({0, 0, 900, 500}, 600, kBarScreen);
                  },
                  {0, 0, 900, 500}},
        FrameCase{"UndefinedNeedUnchanged",
                  [] { return expandedCaptionBarFrame(kLowBar, kNaN, kBarScreen); }, kLowBar},
        FrameCase{"InfiniteNeedGrowsToTheLimit",
                  [] { return expandedCaptionBarFrame(kLowBar, kInf, kBarScreen); },
                  {270, 73, 900, 350}}),
    [](const auto& test) { return test.param.name; });

// GoogleTest builds a new fixture for each test, so no stored frame carries over from one test to
// the next.
class DisplayFrameStorageTest : public ::testing::Test {
 protected:
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(DisplayFrameStorageTest, StoresTheRectangleTextPerForm) {
  storeDisplayFrame({12.5, -300, 640, 560}, Mode::window, *defaults);
  EXPECT_EQ(defaults->stringValue("orvane.display.frame.window"), "{{12.5, -300}, {640, 560}}");
  EXPECT_EQ(loadDisplayFrame(Mode::window, *defaults), (platform::Rect{12.5, -300, 640, 560}));
  // A frame saved for one form must not appear for another.
  EXPECT_EQ(loadDisplayFrame(Mode::notch, *defaults), std::nullopt);
}

TEST_F(DisplayFrameStorageTest, UnusableFramesAreNotWritten) {
  storeDisplayFrame({1, 2, 300, 200}, Mode::captionBar, *defaults);
  // Each rectangle breaks a single condition: a width of zero, a negative height, or one of the
  // four numbers not finite. A valid frame is stored first, so the check also notices a rejected
  // write that clears or replaces it.
  for (const platform::Rect& bad :
       {platform::Rect{0, 0, 0, 200}, platform::Rect{0, 0, 300, -1},
        platform::Rect{kInf, 0, 300, 200}, platform::Rect{0, kNaN, 300, 200},
        platform::Rect{0, 0, kInf, 200}, platform::Rect{0, 0, 300, kNaN}}) {
    storeDisplayFrame(bad, Mode::captionBar, *defaults);
    EXPECT_EQ(defaults->stringValue("orvane.display.frame.captionBar"),
              "{{1, 2}, {300, 200}}");  // the earlier value stays
  }
}

TEST_F(DisplayFrameStorageTest, UnusableStoredTextGivesNone) {
  // The rows mix text that is no rectangle with well-formed rectangles of unusable size, and
  // numbers such as 1e400 that exceed the range of a double.
  for (const char* text :
       {"garbage", "{{0, 0}, {0, 100}}", "{{0, 0}, {100, -5}}", "{{1e400, 0}, {100, 100}}",
        "{{0, 0}, {1e400, 100}}", "{{nan, 0}, {100, 100}}", ""}) {
    defaults->set("orvane.display.frame.notch", text);
    EXPECT_EQ(loadDisplayFrame(Mode::notch, *defaults), std::nullopt) << text;
  }
  // A value of another type under the key also counts as no stored frame.
  defaults->set("orvane.display.frame.notch", qint64(5));
  EXPECT_EQ(loadDisplayFrame(Mode::notch, *defaults), std::nullopt);
}

struct ElapsedCase {
  double seconds;
  const char* expected;
};

class FormatElapsedTimeTest : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(FormatElapsedTimeTest, Formats) {
  EXPECT_EQ(formatElapsedTime(GetParam().seconds), GetParam().expected) << GetParam().seconds;
}

// The rows sit around the places where the text changes: 3599.99 is cut to 59:59, not rounded up
// to an hour, and 3725 is 3600 + 2 * 60 + 5. Hours are neither padded nor wrapped at 24. The
// largest count, 9223372036854775807, is 2562047788015215 hours and 1807 seconds, hence 30:07 at
// the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatElapsedTimeTest,
    ::testing::Values(ElapsedCase{0, "00:00"}, ElapsedCase{59.9, "00:59"}, ElapsedCase{75, "01:15"},
                      ElapsedCase{3599, "59:59"}, ElapsedCase{3599.99, "59:59"},
                      ElapsedCase{3600, "1:00:00"}, ElapsedCase{3725, "1:02:05"},
                      ElapsedCase{36000, "10:00:00"}, ElapsedCase{360000, "100:00:00"},
                      ElapsedCase{-5, "00:00"}, ElapsedCase{-0.5, "00:00"},
                      ElapsedCase{kNaN, "00:00"}, ElapsedCase{-kInf, "00:00"},
                      // Beyond 64 bits: the largest count, never undefined behaviour.
                      ElapsedCase{kInf, "2562047788015215:30:07"},
                      ElapsedCase{1e300, "2562047788015215:30:07"}));

}  // namespace
}  // namespace orvane
