/*
 * Pins the shadow curve and the per-form panel measures to exact numbers, so a changed constant
 * shows up here.
 */
#include "ui/windows/prompter_panel_style.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(PrompterPanelStyleTest, ShadowStrengthFollowsTheOpacity) {
  const struct {
    double opacity;
    // Covers both ends of the slope, its midpoint and a value beyond each end.
    double strength;
  } cases[] = {{1, 0}, {0.8, 0}, {0.55, 0.5}, {0.3, 1}, {0.2, 1}};
  for (const auto& c : cases) {
    // Compared with a tolerance because 0.8 - 0.55 is not exact in binary floating point.
    EXPECT_NEAR(prompterTextShadowStrength(c.opacity), c.strength, 1e-9) << c.opacity;
  }
}

TEST(PrompterPanelStyleTest, PaddingsAndCornersPerForm) {
  EXPECT_EQ(prompterPanelPaddings(AnswerDisplayMode::captionBar), (PanelPaddings{34, 34, 7, 20}));
  EXPECT_EQ(prompterPanelPaddings(AnswerDisplayMode::window), (PanelPaddings{34, 20, 16, 20}));
  EXPECT_EQ(prompterPanelPaddings(AnswerDisplayMode::notch), (PanelPaddings{14, 20, 12, 20}));
  EXPECT_EQ(prompterPanelCornerRadius(AnswerDisplayMode::captionBar), 16);
  EXPECT_EQ(prompterPanelCornerRadius(AnswerDisplayMode::window), 12);
  EXPECT_EQ(prompterPanelCornerRadius(AnswerDisplayMode::notch), 0);
}

}  // namespace
}  // namespace orvane
