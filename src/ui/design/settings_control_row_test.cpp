/*
 * Checks the settings widgets of this folder: the control row's two layouts, how a detail text is
 * measured and cut, a group's title and rules, the static helpers of the capsule button, and the
 * words for permission states. Pure layout and colour functions are called with plain values.
 * Widgets whose positions matter are built on a fake appearance, resized, shown and given a
 * processEvents call before their geometry is read. The widening case derives its text length from
 * the font in use, and one case counts rule-coloured pixels in a grabbed image.
 */
#include "ui/design/settings_control_row.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTextLayout>

#include "support/fake_desktop_appearance.h"
#include "ui/design/brand_mark.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/settings_group.h"
#include "ui/design/settings_permission_state.h"
#include "ui/design/toggle_switch.h"
#include "ui/design/workbench_capsule_button.h"

namespace orvane {
namespace {

TEST(SettingsControlRowTest, TheWideLayoutNeeds520AndRoomForBoth) {
  struct Case {
    int width;
    int label;
    int control;
    bool wide;
  };
  // The first two cases need the same 300 of content and differ by one pixel of width, so only the
  // 520 threshold separates them. The next two are both past 520: 500 + 260 = 760 fits in 800 but
  // not in 700, so there the content decides.
  const Case cases[] = {{520, 100, 200, true},
                        {519, 100, 200, false},
                        {800, 500, 260, true},
                        {700, 500, 260, false},
                        {1000, 0, 360, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsControlRowLayout::fitsWide(c.width, c.label, c.control), c.wide)
        << c.width << " " << c.label << " " << c.control;
  }
}

TEST(SettingsControlRowTest, TheControlMovesUnderTheLabelWhenNarrow) {
  test::FakeDesktopAppearance appearance;
  auto* field = new QLineEdit;
  field->setFixedWidth(260);
  SettingsControlRow row(QStringLiteral("Name"), QStringLiteral("What others call you."),
                         QStringLiteral("tag"), 3, field, appearance);
  // The height depends on the width, so it is asked for at the very width the row is about to get.
  row.resize(600, row.heightForWidth(600));
  row.show();
  QApplication::processEvents();
  EXPECT_TRUE(row.isWide());
  // QRect::right() is x + width - 1, so a field ending flush with a 600 wide row has 599 here.
  EXPECT_EQ(field->geometry().right(), 599) << "trailing";
  EXPECT_GE(row.height(), SettingsControlRowLayout::kMinimumHeight);

  // heightForWidth(400) runs while the row is still laid out wide, so it has to answer for the
  // layout that the given width will lead to, not for the current one. The last check of this test
  // compares that answer with the one given after the change.
  row.resize(400, row.heightForWidth(400));
  QApplication::processEvents();
  EXPECT_FALSE(row.isWide());
  EXPECT_EQ(field->x(), 0) << "leading, under the label";
  // bottom() is the label's last pixel row, so a field that starts right beneath it, with no gap,
  // still passes.
  EXPECT_GE(field->y(), row.label().geometry().bottom());
  EXPECT_EQ(row.height(), row.heightForWidth(400));
}

TEST(SettingsControlRowTest, AnEmptyDetailMakesNoSecondLineAndALimitCutsIt) {
  test::FakeDesktopAppearance appearance;
  SettingsRowLabel plain(QStringLiteral("Title"), QString(), QStringLiteral("tag"), 3, appearance);
  EXPECT_EQ(plain.detailLabel(), nullptr);

  // 200 words of five characters make 1000 characters. The unlimited label at the end of this test
  // proves that this is more than three lines at 380, without which the limit check would show
  // nothing.
  const QString longDetail = QStringLiteral("word ").repeated(200);
  SettingsRowLabel limited(QStringLiteral("Title"), longDetail, QStringLiteral("tag"), 3,
                           appearance);
  ASSERT_NE(limited.detailLabel(), nullptr);
  const int line = limited.detailLabel()->fontMetrics().lineSpacing();
  // The extra pixel leaves room for rounding, as lineSpacing() is a whole number while laid-out
  // lines can have fractional heights.
  EXPECT_LE(limited.detailLabel()->heightForWidth(380), 3 * line + 1);
  // An equal height at 2000 means that the text is still wrapped at the measure. Had it used the
  // full width, it would need fewer lines and less height.
  EXPECT_EQ(limited.detailLabel()->heightForWidth(2000), limited.detailLabel()->heightForWidth(380))
      << "never wider than 380";
  EXPECT_EQ(limited.detailLabel()->maximumWidth(), SettingsRowLabel::kDetailMaximumWidth);

  SettingsRowLabel unlimited(QStringLiteral("Title"), longDetail, QStringLiteral("tag"),
                             std::nullopt, appearance);
  EXPECT_GT(unlimited.detailLabel()->heightForWidth(380), 3 * line);
}

// The 380 measure was set for a narrower font: a detail one line too long for it widens just
// enough to show whole; a short one keeps the measure; a much longer one is cut at it.
TEST(SettingsControlRowTest, ADetailALittleTooLongForTheMeasureWidensToShowWhole) {
  const QFont font = DesignFont::footnote.font();
  const int measure = SettingsRowLabel::kDetailMaximumWidth;
  const QString word = QStringLiteral("word ");
  // Words per line, taken from the first wrapped line. If that line held 60 characters, 60 / 5
  // would give 12 words.
  const int perLine = static_cast<int>(
      detailLines(word.repeated(400), font, measure, std::nullopt).first().size() / word.size());
  // Three and a half lines of words, so that the text wraps to four. With 12 words per line this
  // is 36 + 6 = 42 words. The assertion below stops the test if the font wraps it otherwise.
  const QString fourLines = word.repeated(perLine * 3 + perLine / 2).trimmed();
  ASSERT_EQ(detailLines(fourLines, font, measure, std::nullopt).size(), 4);
  const int widened = detailMaximumWidth(fourLines, font, 3);
  EXPECT_GT(widened, measure);
  // Widening stops at one and a half times the measure, which for 380 is 570.
  EXPECT_LE(widened, measure * 3 / 2);
  EXPECT_EQ(detailLines(fourLines, font, widened, std::nullopt).size(), 3);
  // One pixel less brings the fourth line back, so the width found is the smallest that shows the
  // text in three lines.
  EXPECT_EQ(detailLines(fourLines, font, widened - 1, std::nullopt).size(), 4) << "the least";

  EXPECT_EQ(detailMaximumWidth(QStringLiteral("Short."), font, 3), measure);
  // 200 words would not fit in three lines even at the widest allowed measure, so widening would
  // gain nothing and the plain measure comes back.
  EXPECT_EQ(detailMaximumWidth(word.repeated(200), font, 3), measure);
  EXPECT_EQ(detailMaximumWidth(fourLines, font, std::nullopt), measure) << "nothing is cut";

  test::FakeDesktopAppearance appearance;
  SettingsRowLabel row(QStringLiteral("Title"), fourLines, QStringLiteral("tag"), 3, appearance);
  ASSERT_NE(row.detailLabel(), nullptr);
  EXPECT_EQ(row.detailLabel()->maximumWidth(), widened);
  // U+2026 is the ellipsis that ends a cut text. Its absence shows that the third line holds the
  // real end of the detail.
  EXPECT_FALSE(detailLines(fourLines, font, widened, 3).last().endsWith(QChar(0x2026)));
}

// Glyphs of a fallback font make taller lines: the third line of a Japanese detail is shown
// whole, and the text left over ends it with "…".
TEST(SettingsControlRowTest, ALimitedDetailShowsItsLastLineWhole) {
  const QFont font = DesignFont::footnote.font();
  const QString japanese =
      QString::fromUtf8(
          "オン：停止すると、すべてのテキストが日付付きのテキストファイルとして保存されます。")
          .repeated(4);
  const QStringList lines = detailLines(japanese, font, 370, 3);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
  // Lays the same text out again by hand, with the same width and wrapping, to add up the true
  // heights of the first three lines. A multiple of the font's line spacing would miss the extra
  // height that fallback glyphs bring.
  QTextLayout layout(japanese, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  double threeLines = 0;
  for (int i = 0; i < 3; ++i) {
    QTextLine row = layout.createLine();
    row.setLineWidth(370);
    threeLines += row.height();
  }
  layout.endLayout();
  // The fraction of the sum is dropped before the comparison, so a height that was rounded down to
  // a whole pixel is still accepted.
  EXPECT_GE(detailLinesHeight(japanese, font, 370, 3), int(threeLines));
  EXPECT_EQ(detailLines(QStringLiteral("Short."), font, 370, 3), QStringList{"Short."});
  EXPECT_GT(detailLines(japanese, font, 370, std::nullopt).size(), 3);
}

TEST(SettingsControlRowTest, AToggleRowCarriesItsSwitch) {
  test::FakeDesktopAppearance appearance;
  SettingsToggleRow row(QStringLiteral("Furigana"), QString(), QStringLiteral("textformat"), 3,
                        appearance);
  EXPECT_EQ(row.toggle().accessibleName(), QStringLiteral("Furigana"));
  EXPECT_TRUE(row.toggle().isCheckable());
  // click() goes through the button's own press handling, so this also shows that the switch is
  // enabled and reacts, unlike a direct setChecked().
  row.toggle().click();
  EXPECT_TRUE(row.toggle().isChecked());
}

TEST(SettingsControlRowTest, AGroupTitlesItsRowsWithTheMonoCaption) {
  test::FakeDesktopAppearance appearance;
  SettingsGroup group(QStringLiteral("Identity"), appearance);
  EXPECT_EQ(group.titleLabel().text(), QStringLiteral("IDENTITY"));
  // The font may ask for a fixed pitch itself, or only resolve to a family that has one. QFontInfo
  // reports the font really matched, so either way passes.
  EXPECT_TRUE(group.titleLabel().font().fixedPitch() ||
              QFontInfo(group.titleLabel().font()).fixedPitch());
  EXPECT_EQ(group.brandTitle(), nullptr);

  SettingsGroup branded(QStringLiteral("About"), true, appearance);
  ASSERT_NE(branded.brandTitle(), nullptr);
  EXPECT_EQ(branded.brandTitle()->label(), &branded.titleLabel()) << "the mark, then the caption";
  EXPECT_EQ(branded.titleLabel().text(), QStringLiteral("ABOUT"));
}

// The group's rule over its rows and each row's rule under itself: four for three rows, one
// pixel each, nothing between them in the rule colour.
TEST(SettingsControlRowTest, AGroupOfThreeRowsDrawsFourRules) {
  test::FakeDesktopAppearance appearance;
  SettingsGroup group(QStringLiteral("Identity"), appearance);
  for (const char* title : {"Name", "Role", "Team"}) {
    group.addRow(new SettingsControlRow(QString::fromLatin1(title), QString(),
                                        QStringLiteral("tag"), std::nullopt, new QLineEdit,
                                        appearance));
  }
  group.resize(600, group.sizeHint().height());
  group.show();
  QApplication::processEvents();
  // The grabbed image has the group's own coordinates, so its y values can be compared with
  // positions mapped to the group below.
  const QImage image = group.grab().toImage();
  const QColor rule = DesignColor::fieldBorder.resolve(colorSchemeOf(appearance));
  QList<int> rows;
  for (int y = 0; y < image.height(); ++y) {
    // Walks down one pixel column near the left edge and notes each y in the exact rule colour. A
    // rule two pixels thick would add two entries, so the count of four checks the thickness as
    // well as the number of rules.
    if (image.pixelColor(2, y) == rule) rows << y;
  }
  ASSERT_EQ(rows.size(), 4);
  const int top = group.content().mapTo(&group, QPoint(0, 0)).y();
  EXPECT_EQ(rows.first(), top) << "over the first row";
  // The last pixel row inside the content is its top plus its height less one: with a top of 20
  // and a height of 100 that is 119.
  EXPECT_EQ(rows.last(), top + group.content().height() - 1) << "under the last row";
}

TEST(SettingsControlRowTest, ABrandGroupPutsTheMarkBeforeItsTitle) {
  test::FakeDesktopAppearance appearance;
  ASSERT_TRUE(BrandIconCache::shared().icon().has_value()) << "the built-in icon";
  SettingsGroup group(QStringLiteral("About Orvane"), true, appearance);
  BrandTitle* brand = group.brandTitle();
  ASSERT_NE(brand, nullptr);
  EXPECT_EQ(brand->label(), &group.titleLabel());
  EXPECT_EQ(brand->mark()->sizeHint(), QSize(16, 16));
  group.resize(400, group.sizeHint().height());
  group.show();
  QApplication::processEvents();
  // The positions are only meaningful once the layout has run, hence the resize, show and
  // processEvents above.
  EXPECT_LT(brand->mark()->geometry().right(), group.titleLabel().geometry().left())
      << "the mark comes first";
}

TEST(WorkbenchCapsuleButtonTest, OpacityAndColours) {
  EXPECT_EQ(WorkbenchCapsuleButton::opacity(false, false), 0.4);
  EXPECT_EQ(WorkbenchCapsuleButton::opacity(false, true), 0.4) << "disabled stays when pressed";
  EXPECT_EQ(WorkbenchCapsuleButton::opacity(true, true), 0.78);
  EXPECT_EQ(WorkbenchCapsuleButton::opacity(true, false), 1.0);
  EXPECT_EQ(WorkbenchCapsuleButton::labelColor(true, DesignColor::accent), DesignColor::onAccent);
  EXPECT_EQ(WorkbenchCapsuleButton::labelColor(false, DesignColor::danger), DesignColor::danger);
  // A 40 wide label gets 32 added across. The height goes from 16 to 32 but stays 40 for a 40 high
  // label, so 32 is a minimum and not padding.
  EXPECT_EQ(WorkbenchCapsuleButton::size({40, 16}), QSizeF(72, 32));
  EXPECT_EQ(WorkbenchCapsuleButton::size({40, 40}), QSizeF(72, 40));
  // The upper case of "ß" is two letters, so the shown text is one character longer than the one
  // passed in: 13 instead of 12.
  EXPECT_EQ(WorkbenchMonoLabel::shownText(QStringLiteral("Mixed ß case")),
            QStringLiteral("MIXED SS CASE"));
}

// Each state's word, symbol and colour; a permission with nothing to use names what is missing.
TEST(SettingsPermissionStateTest, EachStateHasItsPresentation) {
  const QString refused = QStringLiteral("xmark.circle.fill");
  const QString unclear = QStringLiteral("questionmark.circle.fill");
  using S = SettingsPermissionState;
  // The expected words are the English ones, so the cases hold while the interface language is
  // English.
  const struct {
    S state;
    SettingsPermissionPresentation shown;
  } cases[] = {
      {S::allowed,
       {QStringLiteral("Allowed"), QStringLiteral("checkmark.circle.fill"), DesignColor::success}},
      {S::notGranted, {QStringLiteral("Not Allowed"), refused, DesignColor::danger}},
      {S::denied, {QStringLiteral("Not Allowed"), refused, DesignColor::danger}},
      {S::restricted, {QStringLiteral("Restricted"), refused, DesignColor::danger}},
      {S::notDetermined, {QStringLiteral("Not Requested"), unclear, DesignColor::warning}},
      {S::noDevice, {QStringLiteral("No Microphone"), unclear, DesignColor::warning}},
      {S::unknown, {QStringLiteral("Check in Settings"), unclear, DesignColor::warning}},
  };
  // The defaulted operator== compares label, symbol and colour together. The state is printed as a
  // number because a scoped enum has no stream output of its own.
  for (const auto& c : cases) EXPECT_EQ(presentation(c.state), c.shown) << int(c.state);
}

}  // namespace
}  // namespace orvane
