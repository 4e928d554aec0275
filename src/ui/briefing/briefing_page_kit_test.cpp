/*
 * Checks the shared page widgets by their look, their pixels and their reaction to input. Buttons
 * are rendered off-screen at their size hint and single pixels are compared with the resolved
 * colour tokens, while clicks and keys are counted through a signal spy or a callback. The fake
 * appearance fixes the colour scheme, so the expected colours do not depend on the machine.
 */
#include "ui/briefing/briefing_page_kit.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include "support/fake_desktop_appearance.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// The image starts transparent and the flags leave out the window background, so the alpha of a
// pixel is what the widget itself painted. Resizing to the hint keeps the fixed sample points
// valid.
QImage render(QWidget& widget) {
  widget.resize(widget.sizeHint());
  QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

TEST(BriefingPageButtonLookTest, FilledOrOutlinedAndDimmedWhenDisabled) {
  struct Case {
    bool filled;
    bool enabled;
    BriefingPageButtonLook expected;
  };
  const ColorToken amber = DesignColor::warning;
  // Covers the four combinations of filled and enabled. Looks are compared as a whole, so a stray
  // fill or stroke fails too.
  const Case cases[] = {
      {true, true, {amber, DesignColor::onAccent, amber.withOpacity(0), 1.0}},
      {true, false, {amber, DesignColor::onAccent, amber.withOpacity(0), 0.4}},
      {false, true, {std::nullopt, amber, amber.withOpacity(0.6), 1.0}},
      {false, false, {std::nullopt, amber, amber.withOpacity(0.6), 0.4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filled << c.enabled);
    EXPECT_EQ(BriefingPageButtonLook::of(amber, c.filled, c.enabled), c.expected);
  }
}

TEST(BriefingPageButtonTest, ADisabledButtonIgnoresClicksAndSpaceAndIsDrawnAtFortyPercent) {
  test::FakeDesktopAppearance appearance(true);
  BriefingPageButton button(QStringLiteral("Delete"), DesignColor::danger, true, appearance);
  button.resize(button.sizeHint());
  // The spy is attached before the button is disabled and counts over both halves of the test,
  // first 0 and later 2.
  QSignalSpy clicked(&button, &QAbstractButton::clicked);
  button.setEnabled(false);
  QTest::mouseClick(&button, Qt::LeftButton);
  button.setFocus();
  QTest::keyClick(&button, Qt::Key_Space);
  EXPECT_EQ(clicked.count(), 0);
  const QImage dimmed = render(button);
  const QColor red = DesignColor::danger.resolve(ColorScheme::dark);
  // Left of the label, inside the capsule: the fill at 0.4, its colour kept.
  const QColor pixel = dimmed.pixelColor(12, dimmed.height() / 2);
  // x = 12 lies within the side padding of 20, so no glyph is sampled. The tolerances absorb
  // rounding: premultiplied 8-bit storage at alpha 0.4 has only about 102 steps per channel.
  EXPECT_NEAR(pixel.alphaF(), 0.4, 0.02);
  EXPECT_NEAR(pixel.redF(), red.redF(), 0.03);

  button.setEnabled(true);
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::keyClick(&button, Qt::Key_Space);
  EXPECT_EQ(clicked.count(), 2);
  const QImage shown = render(button);
  EXPECT_EQ(shown.pixelColor(12, shown.height() / 2), red);
}

TEST(BriefingPageButtonTest, AFilledButtonHasNoBorderAndAnOutlinedOneAClearInterior) {
  test::FakeDesktopAppearance appearance(false);
  const QColor accent = DesignColor::accent.resolve(ColorScheme::light);
  BriefingPageButton filled(QStringLiteral("Save"), DesignColor::accent, true, appearance);
  const QImage solid = render(filled);
  const int middle = solid.height() / 2;
  // At the top edge and inside, the same fill: no stroke of another shade.
  EXPECT_EQ(solid.pixelColor(solid.width() / 2, 0).rgb(), accent.rgb());
  EXPECT_EQ(solid.pixelColor(12, middle), accent);

  BriefingPageButton outlined(QStringLiteral("Cancel"), DesignColor::accent, false, appearance);
  const QImage ring = render(outlined);
  // An outlined button has no fill, so the same point that is solid in the filled one stays
  // transparent.
  EXPECT_EQ(ring.pixelColor(12, ring.height() / 2).alpha(), 0);
  const QColor edge = ring.pixelColor(ring.width() / 2, 0);
  // The top row at half the width is a straight part of the stroke, away from the rounded ends, so
  // its alpha comes close to 0.6.
  EXPECT_NEAR(edge.alphaF(), 0.6, 0.1);
  EXPECT_NEAR(edge.red(), accent.red(), 2);
  EXPECT_NEAR(edge.green(), accent.green(), 2);
  EXPECT_NEAR(edge.blue(), accent.blue(), 2);
}

TEST(BriefingPageHeaderTest, TheCloseButtonIsNamedInTheInterfaceLanguageAndCloses) {
  test::FakeDesktopAppearance appearance;
  struct Case {
    const char* tag;
    const char* name;
  };
  for (const Case& c : {Case{"zh-TW", "關閉"}, Case{"zh-CN", "关闭"}, Case{"en-US", "Close"},
                        Case{"ja-JP", "閉じる"}}) {
    // The language must be set before the header is built, because the constructor reads the
    // accessible name once.
    test::UiLanguage language(c.tag);
    int closed = 0;
    BriefingPageHeader header(
        QStringLiteral("ACME"), [&closed] { ++closed; }, appearance);
    EXPECT_EQ(header.closeButton()->accessibleName(), QString::fromUtf8(c.name)) << c.tag;
    EXPECT_EQ(header.title(), QStringLiteral("ACME"));
    header.closeButton()->click();
    EXPECT_EQ(closed, 1);
  }
}

}  // namespace
}  // namespace orvane
