/*
 * Pins the looks, sizes and colours as numbers, then checks that the real widgets follow them. The
 * widget tests run on a scheduler moved by hand and a fake desktop appearance, so a look can be
 * read both before and after it eases in. A press is played in two steps, the button's down state
 * first and then its signal.
 */
#include "ui/design/button_styles.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/design/chip.h"
#include "ui/design/design_buttons.h"
#include "ui/design/design_font.h"

namespace orvane {
namespace {

TEST(ButtonStylesTest, PressedLooksWithAndWithoutReduceMotion) {
  struct Case {
    ButtonStyle style;
    bool reduceMotion;
    PressedLook pressed;
  };
  const Case cases[] = {
      {ButtonStyle::press, false, {0.985, 0.78}}, {ButtonStyle::press, true, {1, 0.78}},
      {ButtonStyle::pill, false, {0.975, 1}},     {ButtonStyle::pill, true, {1, 1}},
      {ButtonStyle::icon, false, {0.94, 1}},      {ButtonStyle::icon, true, {1, 1}},
  };
  for (const Case& c : cases) {
    // Numbers the rows 0 to 5 in a failure message: 3 is the pill with Reduce Motion.
    SCOPED_TRACE(static_cast<int>(c.style) * 2 + c.reduceMotion);
    EXPECT_EQ(pressedLook(c.style, true, c.reduceMotion), c.pressed);
    EXPECT_EQ(pressedLook(c.style, false, c.reduceMotion), (PressedLook{1, 1}));
  }
  EXPECT_EQ(blendPressedLook({0.94, 0.78}, 0.5), (PressedLook{0.97, 0.89}));
}

TEST(ButtonStylesTest, PillSizes) {
  // 40 + 32 = 72 and 18 are both below the minimum, so both sides are raised to it.
  EXPECT_EQ(pillButtonSize({40, 18}), QSizeF(132, 44));
  EXPECT_EQ(pillButtonSize({100, 18}), QSizeF(132, 44));  // exactly 132 - 32
  // Half a unit more is enough to pass the minimum, because the width is rounded up first: 101 +
  // 32.
  EXPECT_EQ(pillButtonSize({100.5, 18}), QSizeF(133, 44));
  EXPECT_EQ(pillButtonSize({240, 50}), QSizeF(272, 50));
}

TEST(ButtonStylesTest, PillColoursByKind) {
  EXPECT_EQ(pillColors(PillButtonKind::start).fill, DesignColor::accent);
  EXPECT_EQ(pillColors(PillButtonKind::start).label, DesignColor::onAccent);
  EXPECT_EQ(pillColors(PillButtonKind::stop).fill, DesignColor::dangerWash);
  EXPECT_EQ(pillColors(PillButtonKind::stop).outline, DesignColor::danger);
  EXPECT_EQ(pillColors(PillButtonKind::paused).fill, DesignColor::pausedWash);
  EXPECT_EQ(pillColors(PillButtonKind::paused).label, DesignColor::paused);
}

TEST(ButtonStylesTest, ChipSizes) {
  // 50 + 2 * 8 = 66 and 15 + 2 * 4 = 23. The symbol below adds its 15 and a gap of 4, which makes
  // 85.
  EXPECT_EQ(chipSize({50, 15}, false), QSizeF(66, 23));
  EXPECT_EQ(chipSize({50, 15}, true), QSizeF(85, 23));
}

class ButtonWidgetTest : public test::ManualSchedulerTest {
 protected:
  // A member, so that it outlives the widgets, which are locals of the tests; a chip keeps a
  // reference to it.
  test::FakeDesktopAppearance appearance{/*prefersDark=*/false};
};

TEST_F(ButtonWidgetTest, APillGrowsOnlyForALongLabel) {
  PillButton shortPill(PillButtonKind::start, QStringLiteral("Go"), scheduler, appearance);
  EXPECT_EQ(shortPill.sizeHint(), QSize(132, 44));
  const QString longLabel = QStringLiteral("Start live captions for this meeting now");
  PillButton longPill(PillButtonKind::stop, longLabel, scheduler, appearance);
  const double labelWidth = QFontMetricsF(DesignFont::button.font()).horizontalAdvance(longLabel);
  // Up to 100 the pill would stay at its minimum of 132 and the sum below would not apply.
  ASSERT_GT(labelWidth, 100);
  EXPECT_EQ(longPill.sizeHint().width(), static_cast<int>(std::ceil(labelWidth)) + 32);
  EXPECT_EQ(longPill.sizeHint().height(), 44);
}

TEST_F(ButtonWidgetTest, AnIconButtonIsAlways36Square) {
  IconButton button(QStringLiteral("gearshape"), scheduler, appearance);
  // A large font and a larger requested size both try to stretch the button, and neither may.
  button.setFont(QFont(button.font().family(), 40));
  button.resize(80, 80);
  EXPECT_EQ(button.size(), QSize(36, 36));
  EXPECT_EQ(button.sizeHint(), QSize(36, 36));
}

TEST_F(ButtonWidgetTest, PressingEasesIntoTheLookAndReduceMotionKeepsTheSize) {
  IconButton icon(QStringLiteral("xmark"), scheduler, appearance);
  OrvanePressButton press(QStringLiteral("Open"), scheduler, appearance);
  icon.show();
  press.show();

  // In Qt setDown() changes the state without sending pressed(), so the test sends the signal
  // itself.
  icon.setDown(true);
  emit icon.pressed();
  // No time has passed yet, so the look is still the resting one; it gets to 0.94 only once the
  // scheduler moves.
  EXPECT_EQ(icon.currentLook(), (PressedLook{1, 1}));
  advance(0.2);
  EXPECT_NEAR(icon.currentLook().scale, 0.94, 1e-9);
  // Pressed, the circle's fill is the accent tint.
  EXPECT_EQ(icon.grab().toImage().pixelColor(5, 18), DesignColor::accentTint.resolve(std::nullopt));

  // From here on the looks are read without advancing the time: with Reduce Motion the dimming has
  // to be there at once.
  appearance.setReducesMotion(true);
  press.setDown(true);
  emit press.pressed();
  EXPECT_EQ(press.currentLook(), (PressedLook{1, 0.78}));
  // Released and pressed again, so that the icon button starts a new press under the new setting.
  icon.setDown(false);
  emit icon.released();
  icon.setDown(true);
  emit icon.pressed();
  EXPECT_EQ(icon.currentLook(), (PressedLook{1, 1}));
  // The size no longer tells that the button is down, so the fill must. The pixel lies near the
  // left edge at half height, inside the outline and clear of the glyph.
  EXPECT_EQ(icon.grab().toImage().pixelColor(5, 18), DesignColor::accentTint.resolve(std::nullopt));
}

TEST_F(ButtonWidgetTest, AChipCutsALongTextToOneLine) {
  Chip chip(QStringLiteral("A very long chip label that will not fit"), QString(),
            DesignColor::accent, appearance);
  const QSize natural = chip.sizeHint();
  EXPECT_EQ(natural.height(),
            static_cast<int>(std::ceil(QFontMetricsF(DesignFont::chip.font()).height() + 8)));
  // Only the width is cut. The height stays that of one line, so the text has no room to wrap.
  chip.resize(80, natural.height());
  chip.show();
  EXPECT_EQ(chip.height(), natural.height());
  // The minimum is measured on the ellipsis and not on the text, which is what allows a layout to
  // go down to 80.
  EXPECT_LT(chip.minimumSizeHint().width(), 80);
  Chip plain(QStringLiteral("Live"), QString(), DesignColor::success, appearance);
  Chip withSymbol(QStringLiteral("Live"), QStringLiteral("globe"), DesignColor::success,
                  appearance);
  EXPECT_GT(withSymbol.sizeHint().width(), plain.sizeHint().width());
}

}  // namespace
}  // namespace orvane
