/*
 * Checks the two palettes against hand-written tables and then checks that the scheme reaches the
 * screen. The table tests walk the tokens and the expected rows by the same index, so both the
 * order and the number of entries have to agree. The later tests switch a fake desktop appearance
 * between dark and light, first through colorSchemeOf() alone and then through a shown widget
 * whose pixels are read back.
 */
#include "ui/design/design_color.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QVBoxLayout>

#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/design/design_surface.h"

namespace orvane {
namespace {

// One row of the expected table, with its colours repeated as literals so that an accidental edit
// of a token makes the test fail.
struct Expected {
  const char* name;
  std::uint32_t dark;
  std::uint32_t light;
  double opacity;
};

// The table as the designers wrote it, checked against the tokens by name.
constexpr Expected kAdaptive[] = {
    {"accent", 0x5A9AD6, 0x2F6FAD, 1},       {"accentTint", 0x1E3550, 0xDCEBF6, 1},
    {"success", 0x4CC49A, 0x2E8B6A, 1},      {"successTint", 0x16352B, 0xE0F1EA, 1},
    {"paused", 0xE8B04A, 0xB97600, 1},       {"pausedWash", 0xE8B04A, 0xB97600, 0.14},
    {"warning", 0xE8B04A, 0xB97600, 1},      {"warningTint", 0x3B3018, 0xF8EED6, 1},
    {"danger", 0xF07A6E, 0xC8453B, 1},       {"dangerWash", 0xF07A6E, 0xC8453B, 0.14},
    {"dangerTint", 0x40211F, 0xF9E7E5, 1},   {"canvas", 0x0F1E2E, 0xF4F8FB, 1},
    {"surface", 0x152638, 0xFFFFFF, 1},      {"hover", 0x1A2E44, 0xEBF2F8, 1},
    {"border", 0x2C4560, 0xD5E1EC, 1},       {"borderStrong", 0x3C5A7A, 0xB9CCDD, 1},
    {"fieldBorder", 0x2C4560, 0xC4D4E3, 1},  {"divider", 0x1E3248, 0xE3ECF4, 1},
    {"textPrimary", 0xE6F0F8, 0x12263A, 1},  {"textSecondary", 0x8FA6BA, 0x4A6075, 1},
    {"textTertiary", 0x8197AB, 0x7B90A4, 1}, {"onAccent", 0x0F1E2E, 0xFFFFFF, 1},
    {"shadow", 0x000000, 0x12263A, 1},       {"highlight", 0xFFFFFF, 0xFFFFFF, 1},
};

// The result has full alpha, so comparing a resolved token with it also checks that the token is
// opaque.
QColor opaque(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

TEST(DesignColorTest, EveryAdaptiveTokenResolvesPerScheme) {
  // This has to stop the test on a mismatch, because the loop indexes the expected rows by the
  // size of the token table.
  ASSERT_EQ(std::size(kAdaptive), DesignColor::all.size());
  for (size_t i = 0; i < DesignColor::all.size(); ++i) {
    const Expected& expected = kAdaptive[i];
    const auto& token = DesignColor::all[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(token.name, expected.name);
    const QColor dark = token.color.resolve(ColorScheme::dark);
    const QColor light = token.color.resolve(ColorScheme::light);
    // No scheme at all must give the light colour, which is compared further down.
    const QColor unknown = token.color.resolve(std::nullopt);
    // rgb() reports 0xFF in its top byte whatever the alpha is, so the mask leaves just the
    // 0xRRGGBB part.
    EXPECT_EQ(dark.rgb() & 0xFFFFFF, expected.dark);
    EXPECT_EQ(light.rgb() & 0xFFFFFF, expected.light);
    EXPECT_EQ(unknown.rgb() & 0xFFFFFF, expected.light);
    // The tolerance is slightly more than one step of 8-bit alpha, 1/255 or about 0.0039, so
    // rounding doesn't fail the test.
    EXPECT_NEAR(dark.alphaF(), expected.opacity, 0.005);
    EXPECT_NEAR(light.alphaF(), expected.opacity, 0.005);
  }
}

// Paused and warning have equal colours today but separate roles, so both names must stay in the
// table and neither may be folded into the other.
TEST(DesignColorTest, SharedValuesStaySeparateTokens) {
  EXPECT_EQ(DesignColor::paused, DesignColor::warning);
  int pausedOrWarning = 0;
  for (const auto& token : DesignColor::all) {
    if (token.name == "paused" || token.name == "warning") ++pausedOrWarning;
  }
  EXPECT_EQ(pausedOrWarning, 2);
  EXPECT_EQ(DesignColor::highlight.resolve(ColorScheme::dark), opaque(0xFFFFFF));
  EXPECT_EQ(DesignColor::highlight.resolve(ColorScheme::light), opaque(0xFFFFFF));
  EXPECT_EQ(DesignColor::shadow.resolve(ColorScheme::dark), opaque(0x000000));
  EXPECT_EQ(DesignColor::shadow.resolve(ColorScheme::light), opaque(0x12263A));
  // The washes follow their base colour in both schemes.
  for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
    EXPECT_EQ(DesignColor::pausedWash.resolve(scheme).rgb() & 0xFFFFFF,
              DesignColor::paused.resolve(scheme).rgb() & 0xFFFFFF);
    EXPECT_EQ(DesignColor::dangerWash.resolve(scheme).rgb() & 0xFFFFFF,
              DesignColor::danger.resolve(scheme).rgb() & 0xFFFFFF);
  }
}

TEST(DesignColorTest, NotchColoursAreFixed) {
  const std::pair<const char*, std::uint32_t> expected[] = {
      {"black", 0x000000},         {"fadeBlack", 0x000000},     {"fadeClear", 0x000000},
      {"raised", 0x1C2A3A},        {"hairline", 0x2C4560},      {"textPrimary", 0xE6F0F8},
      {"textSecondary", 0x9DB3C7}, {"textTertiary", 0x8197AB},  {"controlLabel", 0xB8CCDD},
      {"selectedFill", 0x2F6FAD},  {"selectedLabel", 0xFFFFFF}, {"accent", 0x8CC8F0},
      {"warning", 0xE8B04A},       {"success", 0x4CC49A},       {"danger", 0xF07A6E},
  };
  ASSERT_EQ(std::size(expected), NotchColor::all.size());
  for (size_t i = 0; i < std::size(expected); ++i) {
    const auto& token = NotchColor::all[i];
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(token.name, expected[i].first);
    // A fixed token has to give the same colour for dark, light and no scheme.
    for (std::optional<ColorScheme> scheme :
         {std::optional(ColorScheme::dark), std::optional(ColorScheme::light),
          std::optional<ColorScheme>()}) {
      EXPECT_EQ(token.color.resolve(scheme).rgb() & 0xFFFFFF, expected[i].second);
    }
  }
  // The loop above masks alpha away, so the two fade ends, which share the same black, are told
  // apart here.
  EXPECT_EQ(NotchColor::fadeClear.resolve(ColorScheme::dark).alpha(), 0);
  EXPECT_EQ(NotchColor::fadeBlack.resolve(ColorScheme::dark).alpha(), 255);
  EXPECT_EQ(NotchColor::answerPrimary, NotchColor::textPrimary);
  EXPECT_EQ(NotchColor::answerSecondary, NotchColor::textSecondary);
}

TEST(DesignColorTest, TheSchemeComesFromTheAppearance) {
  test::FakeDesktopAppearance appearance;
  // The fake starts out light when it is built without arguments.
  EXPECT_EQ(colorSchemeOf(appearance), ColorScheme::light);
  appearance.setPrefersDark(true);
  EXPECT_EQ(colorSchemeOf(appearance), ColorScheme::dark);
}

// Takes from its base the scheduler that the surface is built with.
class AppearanceSwitchTest : public test::ManualSchedulerTest {};

TEST_F(AppearanceSwitchTest, AShownWidgetRepaintsInTheNewSchemeWithoutBeingRebuilt) {
  // Declared before the window, so it is destroyed after the window and the surface that refers to
  // it.
  test::FakeDesktopAppearance appearance(/*prefersDark=*/true);
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* surface = new DesignSurface(DesignSurface::Kind::raised, scheduler, appearance);
  surface->setFixedSize(120, 80);
  // The layout hands the surface to the window, which then deletes it.
  layout->addWidget(surface);
  window.show();
  // The middle of the 120 x 80 surface, well away from its edges.
  const QPoint centre(60, 40);

  // grab() paints the widget on the spot, so no event loop has to run before the pixel is read.
  const QImage dark = surface->grab().toImage();
  EXPECT_EQ(dark.pixelColor(centre), opaque(0x152638));

  appearance.setPrefersDark(false);
  const QImage light = surface->grab().toImage();
  EXPECT_EQ(light.pixelColor(centre), opaque(0xFFFFFF));
  // The window still holds the very same object, so the new colour came from a repaint and not
  // from a replacement widget.
  EXPECT_EQ(window.findChild<DesignSurface*>(), surface);
}

}  // namespace
}  // namespace orvane
