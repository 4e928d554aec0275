/*
 * Holds the palette as compile-time tokens, each pairing a dark and a light value with an opacity.
 * A view gets the current scheme from colorSchemeOf() and passes it to resolve(), which picks one
 * of the two values and applies the opacity. The adaptive and the fixed palette share the same
 * token type, so painting code treats them alike. Each palette also lists its tokens by name in a
 * table, which has to be kept in step with the constants by hand.
 */
#pragma once

#include <QColor>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

namespace platform {
// The header only takes this class by reference, so a forward declaration is enough and users of
// the palette don't pull in the platform header.
class DesktopAppearance;
}

enum class ColorScheme { light, dark };

// The scheme a view paints in now.
ColorScheme colorSchemeOf(const platform::DesktopAppearance& appearance);

// A colour token: one 0xRRGGBB for a dark and one for a light appearance, at an opacity. It is
// resolved each time it is painted, so a view shows the desktop's current scheme without being
// rebuilt. A fixed colour has the same value in both.
struct ColorToken {
  // The field order is part of the interface: the tokens below are brace-initialised as dark,
  // light, opacity, so swapping the two fields would invert both schemes without a compile error.
  std::uint32_t dark = 0;
  std::uint32_t light = 0;
  // Runs from 0 for clear to 1 for opaque and is the sole source of alpha, as the colour values
  // carry no alpha byte.
  double opacity = 1.0;

  static constexpr ColorToken fixed(std::uint32_t rgb, double opacity = 1.0) {
    return {rgb, rgb, opacity};
  }
  // Replaces the opacity rather than multiplying it: withOpacity(0.5) on a token at 0.14 gives
  // 0.5, not 0.07.
  constexpr ColorToken withOpacity(double value) const { return {dark, light, value}; }

  // The dark value only for a dark scheme; a light or unknown scheme takes the light value.
  std::uint32_t rgbFor(std::optional<ColorScheme> scheme) const {
    // An empty optional never equals a value, so an unknown scheme falls through to light without
    // a check of its own.
    return scheme == ColorScheme::dark ? dark : light;
  }
  QColor resolve(std::optional<ColorScheme> scheme) const;

  // Compares values, not identity, so two tokens with different roles but the same colours, such
  // as paused and warning, are equal.
  friend constexpr bool operator==(const ColorToken&, const ColorToken&) = default;
};

// Adaptive colours of every view.
struct DesignColor {
  static constexpr ColorToken accent{0x5A9AD6, 0x2F6FAD};
  static constexpr ColorToken accentTint{0x1E3550, 0xDCEBF6};
  static constexpr ColorToken success{0x4CC49A, 0x2E8B6A};
  static constexpr ColorToken successTint{0x16352B, 0xE0F1EA};
  static constexpr ColorToken paused{0xE8B04A, 0xB97600};
  // Derived from paused, so a change to the base colour carries over to the wash.
  static constexpr ColorToken pausedWash = paused.withOpacity(0.14);
  static constexpr ColorToken warning{0xE8B04A, 0xB97600};
  static constexpr ColorToken warningTint{0x3B3018, 0xF8EED6};
  static constexpr ColorToken danger{0xF07A6E, 0xC8453B};
  static constexpr ColorToken dangerWash = danger.withOpacity(0.14);
  static constexpr ColorToken dangerTint{0x40211F, 0xF9E7E5};
  static constexpr ColorToken canvas{0x0F1E2E, 0xF4F8FB};
  static constexpr ColorToken surface{0x152638, 0xFFFFFF};
  static constexpr ColorToken hover{0x1A2E44, 0xEBF2F8};
  static constexpr ColorToken border{0x2C4560, 0xD5E1EC};
  static constexpr ColorToken borderStrong{0x3C5A7A, 0xB9CCDD};
  static constexpr ColorToken fieldBorder{0x2C4560, 0xC4D4E3};
  static constexpr ColorToken divider{0x1E3248, 0xE3ECF4};
  static constexpr ColorToken textPrimary{0xE6F0F8, 0x12263A};
  static constexpr ColorToken textSecondary{0x8FA6BA, 0x4A6075};
  static constexpr ColorToken textTertiary{0x8197AB, 0x7B90A4};
  static constexpr ColorToken onAccent{0x0F1E2E, 0xFFFFFF};
  static constexpr ColorToken shadow{0x000000, 0x12263A};
  static constexpr ColorToken highlight{0xFFFFFF, 0xFFFFFF};

  struct Named {
    std::string_view name;
    ColorToken color;
  };
  // The size is written out by hand. An entry too many fails to compile, but an entry too few
  // leaves a blank one at the end, so raise the count together with the list. The colour test
  // compares entries by position, so its table needs the same order.
  static constexpr std::array<Named, 24> all{{
      {"accent", accent},
      {"accentTint", accentTint},
      {"success", success},
      {"successTint", successTint},
      {"paused", paused},
      {"pausedWash", pausedWash},
      {"warning", warning},
      {"warningTint", warningTint},
      {"danger", danger},
      {"dangerWash", dangerWash},
      {"dangerTint", dangerTint},
      {"canvas", canvas},
      {"surface", surface},
      {"hover", hover},
      {"border", border},
      {"borderStrong", borderStrong},
      {"fieldBorder", fieldBorder},
      {"divider", divider},
      {"textPrimary", textPrimary},
      {"textSecondary", textSecondary},
      {"textTertiary", textTertiary},
      {"onAccent", onAccent},
      {"shadow", shadow},
      {"highlight", highlight},
  }};
};

// Fixed colours of the always-dark notch panel and prompter.
struct NotchColor {
  static constexpr ColorToken black = ColorToken::fixed(0x000000);
  static constexpr ColorToken fadeBlack = ColorToken::fixed(0x000000);
  // Has the same black as fadeBlack, so a fade between the two changes in alpha alone.
  static constexpr ColorToken fadeClear = ColorToken::fixed(0x000000, 0.0);
  static constexpr ColorToken raised = ColorToken::fixed(0x1C2A3A);
  static constexpr ColorToken hairline = ColorToken::fixed(0x2C4560);
  static constexpr ColorToken textPrimary = ColorToken::fixed(0xE6F0F8);
  static constexpr ColorToken textSecondary = ColorToken::fixed(0x9DB3C7);
  static constexpr ColorToken textTertiary = ColorToken::fixed(0x8197AB);
  static constexpr ColorToken controlLabel = ColorToken::fixed(0xB8CCDD);
  static constexpr ColorToken selectedFill = ColorToken::fixed(0x2F6FAD);
  static constexpr ColorToken selectedLabel = ColorToken::fixed(0xFFFFFF);
  static constexpr ColorToken accent = ColorToken::fixed(0x8CC8F0);
  static constexpr ColorToken warning = ColorToken::fixed(0xE8B04A);
  static constexpr ColorToken success = ColorToken::fixed(0x4CC49A);
  static constexpr ColorToken danger = ColorToken::fixed(0xF07A6E);

  // The answer view's primary and secondary colours.
  static constexpr ColorToken answerPrimary = textPrimary;
  // Both answer colours are aliases and are left out of the table below, which therefore has 15
  // entries.
  static constexpr ColorToken answerSecondary = textSecondary;

  static constexpr std::array<DesignColor::Named, 15> all{{
      {"black", black},
      {"fadeBlack", fadeBlack},
      {"fadeClear", fadeClear},
      {"raised", raised},
      {"hairline", hairline},
      {"textPrimary", textPrimary},
      {"textSecondary", textSecondary},
      {"textTertiary", textTertiary},
      {"controlLabel", controlLabel},
      {"selectedFill", selectedFill},
      {"selectedLabel", selectedLabel},
      {"accent", accent},
      {"warning", warning},
      {"success", success},
      {"danger", danger},
  }};
};

}  // namespace orvane
