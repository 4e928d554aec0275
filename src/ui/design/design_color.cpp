/*
 * Picks the scheme from the desktop's dark preference and turns colour tokens into QColor values.
 */
#include "ui/design/design_color.h"

#include "platform/desktop/desktop_appearance.h"

namespace orvane {

ColorScheme colorSchemeOf(const platform::DesktopAppearance& appearance) {
  return appearance.prefersDark() ? ColorScheme::dark : ColorScheme::light;
}

QColor ColorToken::resolve(std::optional<ColorScheme> scheme) const {
  const std::uint32_t value = rgbFor(scheme);
  // 0x5A9AD6 splits into red 0x5A, green 0x9A and blue 0xD6.
  QColor color((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  color.setAlphaF(static_cast<float>(opacity));
  return color;
}

}  // namespace orvane
