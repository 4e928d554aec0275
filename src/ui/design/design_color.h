#pragma once

#include <QColor>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

namespace platform {
class DesktopAppearance;
}

enum class ColorScheme { light, dark };

// The scheme a view paints in now.
ColorScheme colorSchemeOf(const platform::DesktopAppearance& appearance);

// A colour token: one 0xRRGGBB for a dark and one for a light appearance, at an opacity. It is
// resolved each time it is painted, so a view shows the desktop's current scheme without being
// rebuilt. A fixed colour has the same value in both.
struct DesignColor {
  std::uint32_t dark = 0;
  std::uint32_t light = 0;
  double opacity = 1.0;

  static constexpr DesignColor fixed(std::uint32_t rgb, double opacity = 1.0) {
    return {rgb, rgb, opacity};
  }
  constexpr DesignColor withOpacity(double value) const { return {dark, light, value}; }

  // The dark value only for a dark scheme; a light or unknown scheme takes the light value.
  std::uint32_t rgbFor(std::optional<ColorScheme> scheme) const {
    return scheme == ColorScheme::dark ? dark : light;
  }
  QColor resolve(std::optional<ColorScheme> scheme) const;

  friend constexpr bool operator==(const DesignColor&, const DesignColor&) = default;
};

// Adaptive colours of every view.
struct ZevColor {
  static constexpr DesignColor accent{0x5A9AD6, 0x2F6FAD};
  static constexpr DesignColor accentTint{0x1E3550, 0xDCEBF6};
  static constexpr DesignColor success{0x4CC49A, 0x2E8B6A};
  static constexpr DesignColor successTint{0x16352B, 0xE0F1EA};
  static constexpr DesignColor paused{0xE8B04A, 0xB97600};
  static constexpr DesignColor pausedWash = paused.withOpacity(0.14);
  static constexpr DesignColor warning{0xE8B04A, 0xB97600};
  static constexpr DesignColor warningTint{0x3B3018, 0xF8EED6};
  static constexpr DesignColor danger{0xF07A6E, 0xC8453B};
  static constexpr DesignColor dangerWash = danger.withOpacity(0.14);
  static constexpr DesignColor dangerTint{0x40211F, 0xF9E7E5};
  static constexpr DesignColor canvas{0x0F1E2E, 0xF4F8FB};
  static constexpr DesignColor surface{0x152638, 0xFFFFFF};
  static constexpr DesignColor hover{0x1A2E44, 0xEBF2F8};
  static constexpr DesignColor border{0x2C4560, 0xD5E1EC};
  static constexpr DesignColor borderStrong{0x3C5A7A, 0xB9CCDD};
  static constexpr DesignColor fieldBorder{0x2C4560, 0xC4D4E3};
  static constexpr DesignColor divider{0x1E3248, 0xE3ECF4};
  static constexpr DesignColor textPrimary{0xE6F0F8, 0x12263A};
  static constexpr DesignColor textSecondary{0x8FA6BA, 0x4A6075};
  static constexpr DesignColor textTertiary{0x8197AB, 0x7B90A4};
  static constexpr DesignColor onAccent{0x0F1E2E, 0xFFFFFF};
  static constexpr DesignColor shadow{0x000000, 0x12263A};
  static constexpr DesignColor highlight{0xFFFFFF, 0xFFFFFF};

  struct Named {
    std::string_view name;
    DesignColor color;
  };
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
struct ZevNotchColor {
  static constexpr DesignColor black = DesignColor::fixed(0x000000);
  static constexpr DesignColor fadeBlack = DesignColor::fixed(0x000000);
  static constexpr DesignColor fadeClear = DesignColor::fixed(0x000000, 0.0);
  static constexpr DesignColor raised = DesignColor::fixed(0x1C2A3A);
  static constexpr DesignColor hairline = DesignColor::fixed(0x2C4560);
  static constexpr DesignColor textPrimary = DesignColor::fixed(0xE6F0F8);
  static constexpr DesignColor textSecondary = DesignColor::fixed(0x9DB3C7);
  static constexpr DesignColor textTertiary = DesignColor::fixed(0x8197AB);
  static constexpr DesignColor controlLabel = DesignColor::fixed(0xB8CCDD);
  static constexpr DesignColor selectedFill = DesignColor::fixed(0x2F6FAD);
  static constexpr DesignColor selectedLabel = DesignColor::fixed(0xFFFFFF);
  static constexpr DesignColor accent = DesignColor::fixed(0x8CC8F0);
  static constexpr DesignColor warning = DesignColor::fixed(0xE8B04A);
  static constexpr DesignColor success = DesignColor::fixed(0x4CC49A);
  static constexpr DesignColor danger = DesignColor::fixed(0xF07A6E);

  // The answer view's primary and secondary colours.
  static constexpr DesignColor answerPrimary = textPrimary;
  static constexpr DesignColor answerSecondary = textSecondary;

  static constexpr std::array<ZevColor::Named, 15> all{{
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
