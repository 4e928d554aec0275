/*
 * Tests the conversions from portal values and palette colours to yes, no or no answer, and then
 * the whole object on a connection that is not open. No bus or portal is needed, so what is seen
 * there is purely the start-up state.
 */
#include "platform/desktop/portal_desktop_appearance.h"

#include <gtest/gtest.h>

#include <QDBusVariant>
#include <QSignalSpy>

namespace orvane::platform {
namespace {

// Adds one layer of D-Bus variant, as a reply may carry; nesting the call adds more.
QVariant wrapped(const QVariant& value) { return QVariant::fromValue(QDBusVariant(value)); }

TEST(PortalDesktopAppearanceTest, ColorSchemeOneAloneMeansDark) {
  struct Case {
    QVariant value;
    std::optional<bool> dark;
  };
  // Signed and unsigned 1 both count, at any wrapping depth. The text "1" and the bool true
  // convert to 1 as well, but must be refused for their type.
  const Case cases[] = {
      {QVariant(1u), true},
      {QVariant(0u), false},
      {QVariant(2u), false},
      {QVariant(3u), std::nullopt},
      {QVariant(1), true},
      {wrapped(QVariant(1u)), true},
      {wrapped(wrapped(QVariant(2u))), false},
      {QVariant(QStringLiteral("1")), std::nullopt},
      {QVariant(true), std::nullopt},
      {QVariant(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prefersDarkFromColorScheme(c.value), c.dark) << c.value.typeName();
  }
}

TEST(PortalDesktopAppearanceTest, DisabledAnimationsReduceMotion) {
  EXPECT_EQ(reducesMotionFromEnableAnimations(QVariant(false)), true);
  EXPECT_EQ(reducesMotionFromEnableAnimations(QVariant(true)), false);
  EXPECT_EQ(reducesMotionFromEnableAnimations(wrapped(QVariant(false))), true);
  EXPECT_EQ(reducesMotionFromEnableAnimations(QVariant(0u)), std::nullopt);
  EXPECT_EQ(reducesMotionFromEnableAnimations(QVariant()), std::nullopt);
}

TEST(PortalDesktopAppearanceTest, PaletteLightnessDecidesWithoutAPortal) {
  EXPECT_TRUE(paletteLooksDark(QColor(0x20, 0x20, 0x20)));
  // A tinted colour: (46 + 15) / 2 / 255 is about 0.12, well below 0.5.
  EXPECT_TRUE(paletteLooksDark(QColor(0x0F, 0x1E, 0x2E)));
  EXPECT_FALSE(paletteLooksDark(QColor(0xEF, 0xEF, 0xEF)));
  EXPECT_FALSE(paletteLooksDark(QColor(Qt::white)));

  // No connection was ever opened under this name, so the constructor stops after reading the
  // colour it was given.
  const QDBusConnection noBus(QStringLiteral("orvane-no-bus"));
  ASSERT_FALSE(noBus.isConnected());
  const PortalDesktopAppearance dark(noBus, QColor(0x30, 0x30, 0x30));
  EXPECT_TRUE(dark.prefersDark());
  EXPECT_FALSE(dark.reducesMotion());
  EXPECT_FALSE(dark.hasPortalAnswer());
  const PortalDesktopAppearance light(noBus, QColor(0xF0, 0xF0, 0xF0));
  EXPECT_FALSE(light.prefersDark());
  EXPECT_FALSE(light.reducesMotion());
}

}  // namespace
}  // namespace orvane::platform
