/*
 * Tests the units, the flow arrangement, the whole layout and the widget, from the smallest piece
 * up. The layout tests take text widths from a fake measure, so positions can be written as plain
 * numbers, while row heights still come from the real font. The unit tests turn their results into
 * short strings first, so that a case reads as a list of pieces.
 */
#include "ui/design/ruby_answer_view.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace orvane {
namespace {

// Base characters 10 wide, reading characters 4 wide: layouts that do not hang on the fonts.
TextWidthCache fakeWidths() {
  // Boldness tells the two fonts apart: the base font is bold, while the reading font is medium,
  // which QFont does not count as bold.
  return TextWidthCache([](const QString& text, const QFont& font) {
    return text::graphemeCount(text) * (font.bold() ? 10.0 : 4.0);
  });
}

// A unit with a reading is written as 漢字[かんじ], so one string list checks both the cuts and the
// readings.
QStringList bases(const QList<RubyUnit>& units) {
  QStringList out;
  for (const RubyUnit& unit : units)
    out << (unit.ruby ? unit.base + "[" + *unit.ruby + "]" : unit.base);
  return out;
}

// Uses the first group only, so the texts given here hold no separator. A text that yields no
// group gives an empty list.
QList<RubyUnit> unitsOf(const QString& text, const std::optional<QString>& company = {}) {
  const QList<RubyText::Group> groups = RubyText::parse(text, false);
  return groups.isEmpty() ? QList<RubyUnit>{} : rubyUnits(groups.first(), company);
}

TEST(RubyUnitsTest, KeepsClosingPunctuationAndAsciiWordsWhole) {
  // In ちょっと the small ょ and っ join ち, and と starts anew. In a.b the dot joins a, but b does not
  // follow, because the unit now ends in a dot. A lone ー has nothing before it to join and stays a
  // unit.
  const std::pair<const char*, QStringList> cases[] = {
      {"今日は。", {"今", "日", "は。"}},
      {"ちょっと", {"ちょっ", "と"}},
      {"abc123 です", {"abc123", " ", "で", "す"}},
      {"a.b", {"a.", "b"}},
      {"（注）、", {"（", "注）、"}},
      {"漢字(かんじ)。", {"漢字[かんじ]", "。"}},
      {"ー", {"ー"}},
  };
  for (const auto& [text, expected] : cases) {
    const QList<RubyUnit> units = unitsOf(QString::fromUtf8(text));
    EXPECT_EQ(bases(units), expected) << text;
    for (qsizetype i = 0; i < units.size(); ++i) EXPECT_EQ(units[i].id, i);
  }
  EXPECT_EQ(
      QStringLiteral("、。，．」』）)！？!?…ーぁぃぅぇぉっゃゅょァィゥェォッャュョ,.:;").size(),
      36);
  EXPECT_TRUE(isNoLineStartCharacter(QStringLiteral("ャ")));
  EXPECT_FALSE(isNoLineStartCharacter(QStringLiteral("「")));
}

TEST(RubyUnitsTest, EmphasisesByOffsetsIntoThePlainText) {
  // The asterisks are gone before the highlighter sees the text, so later matches do not drift.
  const QList<RubyUnit> units =
      unitsOf(QStringLiteral("**重要**な点(てん)はOrvane社で3年です"), QStringLiteral("Orvane"));
  // The plain text is 重要な点はOrvane社で3年です, without marks or the reading てん. The emphasised units
  // start at offsets 5, 13 and 14 in it; counting the reading would move them all by two.
  QStringList emphasised;
  for (const RubyUnit& unit : units) {
    if (unit.emphasized) emphasised << unit.base;
  }
  EXPECT_EQ(emphasised, (QStringList{"Orvane", "3", "年"}));

  const QList<RubyUnit> none = unitsOf(QStringLiteral("これは普通です"), std::nullopt);
  EXPECT_TRUE(std::ranges::none_of(none, [](const RubyUnit& u) { return u.emphasized; }));
}

TEST(RubyFlowLayoutTest, WrapsPastHalfAPoint) {
  const RubyFlowLayout flow{2};
  struct Case {
    const char* name;
    QList<QSizeF> sizes;
    double width;
    QList<QPointF> positions;
    QSizeF size;
  };
  // With row spacing 2, a second child 10.5 wide ends at 20.5 and stays, while 10.6 ends at 20.6
  // and wraps. The new row then starts at 5 + 2 = 7, and the total height is 7 + 6 = 13.
  const Case cases[] = {
      {"overshoot of 0.5 stays", {{10, 5}, {10.5, 6}}, 20, {{0, 0}, {10, 0}}, {20, 6}},
      {"overshoot past 0.5 wraps", {{10, 5}, {10.6, 6}}, 20, {{0, 0}, {0, 7}}, {10.6, 13}},
      {"too wide overflows alone", {{30, 5}, {5, 5}}, 20, {{0, 0}, {0, 7}}, {20, 12}},
      {"no limit",
       {{30, 5}, {5, 8}},
       std::numeric_limits<double>::infinity(),
       {{0, 0}, {30, 0}},
       {35, 8}},
      {"empty", {}, 20, {}, {0, 0}},
  };
  for (const Case& c : cases) {
    const RubyFlowLayout::Arrangement arranged = flow.arrange(c.sizes, c.width);
    EXPECT_EQ(arranged.positions, c.positions) << c.name;
    EXPECT_EQ(arranged.size, c.size) << c.name;
  }
}

TEST(RubyAnswerLayoutTest, NeverOpensAWrappedRowWithClosingPunctuation) {
  TextWidthCache widths = fakeWidths();
  for (const char* text : {"あいう。", "あいう）", "ああabc123"}) {
    // The widths run from 5, narrower than any unit, to 75. The third text is 80 wide in all and
    // its word 60, so at each of these widths the word lands on a later row and must arrive there
    // whole.
    for (double width = 5; width < 80; width += 5) {
      const RubyAnswerLayout layout =
          RubyAnswerLayout::build({.text = QString::fromUtf8(text), .fontSize = 10}, width, widths);
      ASSERT_EQ(layout.lines.size(), 1);
      for (const RubyAnswerLayout::PlacedUnit& placed : layout.lines.first().units) {
        const QString first = text::graphemePrefix(placed.unit.base, 1);
        // Only rows below the first are checked, which y > 0 tells apart, as the text forms a
        // single group starting at zero.
        EXPECT_FALSE(isNoLineStartCharacter(first) && placed.frame.y() > 0) << text << width;
        if (placed.unit.base.startsWith(QLatin1Char('a'))) {
          EXPECT_EQ(placed.unit.base, "abc123");
        }
      }
    }
  }
}

TEST(RubyAnswerLayoutTest, ReservesTheReadingRowAndSpacesGroups) {
  TextWidthCache widths = fakeWidths();
  const double baseHeight = QFontMetricsF(RubyAnswerLayout::baseFont(10)).height();
  struct Case {
    const char* text;
    double fontSize;
    bool reserves;
    double gap;
  };
  // At size 10 the gap would be 2.8 and is raised to the minimum of 4; at size 20 it is 5.6. In
  // the first case only the second group has a reading, yet both lines must be 5.4 taller.
  const Case cases[] = {
      {"一／字(じ)", 10, true, 4},
      {"一／二", 10, false, 4},
      {"一／二", 20, false, 5.6},
  };
  for (const Case& c : cases) {
    const RubyAnswerLayout layout = RubyAnswerLayout::build(
        {.text = QString::fromUtf8(c.text), .fontSize = c.fontSize}, 200, widths);
    ASSERT_EQ(layout.lines.size(), 2) << c.text;
    EXPECT_EQ(layout.reservesRuby, c.reserves) << c.text;
    const double unitHeight = QFontMetricsF(RubyAnswerLayout::baseFont(c.fontSize)).height() +
                              (c.reserves ? 0.54 * c.fontSize : 0);
    for (const RubyAnswerLayout::Line& line : layout.lines) {
      EXPECT_DOUBLE_EQ(line.units.first().frame.height(), unitHeight) << c.text;
    }
    // The gap is the space between the frames of two groups; rows wrapped inside one group would
    // lie closer together.
    EXPECT_NEAR(layout.lines[1].frame.top() - layout.lines[0].frame.bottom(), c.gap, 1e-9);
    // The expected label is the source text without the separator and the reading.
    EXPECT_EQ(layout.accessibleLabel, QString::fromUtf8(c.text).remove("／").remove("(じ)"));
  }
  EXPECT_GT(baseHeight, 0);

  // No text means no lines, and therefore no height for an empty row or a gap.
  const RubyAnswerLayout empty = RubyAnswerLayout::build({.text = QString()}, 200, widths);
  EXPECT_TRUE(empty.lines.isEmpty());
  EXPECT_TRUE(empty.accessibleLabel.isEmpty());
  EXPECT_EQ(empty.size, QSizeF(0, 0));
}

TEST(RubyAnswerLayoutTest, AWideReadingWidensItsUnit) {
  TextWidthCache widths = fakeWidths();
  const RubyAnswerLayout layout = RubyAnswerLayout::build(
      {.text = QStringLiteral("字(じじじじ)は"), .fontSize = 10}, 200, widths);
  ASSERT_EQ(layout.lines.first().units.size(), 2);
  // The base alone is 10 wide, so the reading sets the width and pushes the next unit to 16.
  EXPECT_DOUBLE_EQ(layout.lines.first().units[0].frame.width(), 16);  // 4 reading characters
  EXPECT_DOUBLE_EQ(layout.lines.first().units[1].frame.left(), 16);
}

TEST(RubyAnswerLayoutTest, StreamingHidesAnUnfinishedReadingAndMeasuresOnlyNewUnits) {
  TextWidthCache widths = fakeWidths();
  // The bracket is still open, so it and かん are left out, and no reading row is reserved yet.
  RubyAnswerContent content{.text = QStringLiteral("説明。漢字(かん"), .streaming = true};
  RubyAnswerLayout layout = RubyAnswerLayout::build(content, 300, widths);
  EXPECT_FALSE(layout.reservesRuby);
  EXPECT_EQ(layout.accessibleLabel, QStringLiteral("説明。漢字"));

  content.text = QStringLiteral("説明。漢字(かんじ)");
  layout = RubyAnswerLayout::build(content, 300, widths);
  EXPECT_TRUE(layout.reservesRuby);
  EXPECT_EQ(layout.lines.first().units.last().unit.ruby, QStringLiteral("かんじ"));

  // Counting starts after a build with a reading row, because only such a build measures the blank
  // that stands in for a missing reading.
  const int before = widths.measurements();
  content.text += QStringLiteral("を読む");
  RubyAnswerLayout::build(content, 300, widths);
  EXPECT_EQ(widths.measurements() - before, 3);  // を, 読, む; the blank reading is known
}

TEST(RubyAnswerViewTest, IsOneAccessibleElement) {
  RubyAnswerView view;
  view.resize(300, 100);
  view.setContent({.text = QStringLiteral("はい／漢字(かんじ)です"), .fontSize = 18});
  // The two groups are joined without the separator, and the reading is left out.
  EXPECT_EQ(view.accessibleName(), QStringLiteral("はい漢字です"));
  // The view paints its text itself; a child label would be a second element for a screen reader.
  EXPECT_TRUE(view.children().isEmpty());
  // Two groups, each with a reading row above its base, must come out taller than two bare font
  // sizes.
  EXPECT_GT(view.heightForWidth(300), 2 * 18);
}

}  // namespace
}  // namespace orvane
