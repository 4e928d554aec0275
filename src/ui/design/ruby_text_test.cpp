/*
 * Checks the furigana parser in three ways: tables of markup with the parse they must give, direct
 * calls to single steps, and random texts held against rules instead of fixed answers. The tables
 * compare strings, for which describe() flattens a parse into one line. The random test parses
 * each text in full and then at each streamed prefix, and compares the readings found.
 */
#include "ui/design/ruby_text.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace orvane {
namespace {

using Segment = RubyText::Segment;
using Group = RubyText::Group;

// A compact picture of a parse: groups split by " | ", segments by " ", a reading as "base[ruby]".
QString describe(const QList<Group>& groups) {
  // A segment that is itself a space still gets a separator on both sides, so it shows as three
  // spaces: "漢字 (かんじ)" becomes "漢 字   ( か ん じ )".
  QStringList out;
  for (const Group& group : groups) {
    QStringList parts;
    for (const Segment& s : group.segments) {
      parts << (s.ruby ? s.base + QLatin1Char('[') + *s.ruby + QLatin1Char(']') : s.base);
    }
    out << parts.join(QLatin1Char(' '));
  }
  return out.join(QStringLiteral(" | "));
}

struct ParseCase {
  const char* text;
  bool streaming;
  const char* expected;
};

TEST(RubyTextTest, ParsesTheMarkup) {
  // Kana after the kanji join the base when the reading ends in the same kana: four do in 考えさせる,
  // while six in 食べさせられる leave the brackets as plain text. Leading kana stay outside in お茶.
  // Sixteen kana make a reading, seventeen do not. After 〇〇 the reading goes, brackets and all,
  // though nothing takes it. Trimming removes the wide space but keeps the line break.
  const ParseCase cases[] = {
      {"漢字(かんじ)を読む", false, "漢字[かんじ] を 読 む"},
      {"食べる(たべる)", false, "食べる[たべる]"},
      {"取り扱う(とりあつかう)", false, "取り扱う[とりあつかう]"},
      {"お茶(おちゃ)", false, "お 茶[おちゃ]"},
      {"考えさせる(かんがえさせる)", false, "考えさせる[かんがえさせる]"},
      {"食べさせられる(たべさせられる)", false, "食 べ さ せ ら れ る ( た べ さ せ ら れ る )"},
      {"食べる(タベル)", false, "食 べ る ( タ ベ ル )"},
      {"カタカナ(かたかな)", false, "カ タ カ ナ ( か た か な )"},
      {"ABC(えーびーしー)", false, "A B C ( え ー び ー し ー )"},
      {"漢字 (かんじ)", false, "漢 字   ( か ん じ )"},
      {"(かんじ)漢字", false, "( か ん じ ) 漢 字"},
      {"漢字（かんじ)", false, "漢字[かんじ]"},
      {"漢字(かんじ）", false, "漢字[かんじ]"},
      {"字(あいうえおかきくけこさしすせそた)", false, "字[あいうえおかきくけこさしすせそた]"},
      {"字(あいうえおかきくけこさしすせそたち)", false,
       "字 ( あ い う え お か き く け こ さ し す せ そ た ち )"},
      {"漢字(kanji)", false, "漢 字 ( k a n j i )"},
      {"漢字(かん じ)", false, "漢 字 ( か ん   じ )"},
      {"日本語(にほんご)(にほんご)", false, "日本語[にほんご] ( に ほ ん ご )"},
      {"〇〇(まるまる)社", false, "〇 〇 社"},
      {"**重要**(じゅうよう)", false, "重要[じゅうよう]"},
      {"一／二", false, "一 | 二"},
      {" ／ ／ ", false, ""},
      {"a/b", false, "a / b"},
      {"  前\n　／\t後 ", false, "前 \n | 後"},
      {"説明します。漢字(かん", true, "説 明 し ま す 。 漢 字"},
      {"説明します。漢字(かん", false, "説 明 し ま す 。 漢 字 ( か ん"},
      {"メモ(メモ: x", true, "メ モ ( メ モ :   x"},
      {"々(ときどき)", false, "々[ときどき]"},
      {"", false, ""},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(describe(RubyText::parse(QString::fromUtf8(c.text), c.streaming)),
              QString::fromUtf8(c.expected))
        << c.text;
  }
}

TEST(RubyTextTest, TellsRubyTextApart) {
  // Kana in brackets are not enough: カタカナ and a missing base take no reading, so those rows are
  // false.
  const std::pair<const char*, bool> cases[] = {
      {"はい／いいえ", true},
      {"漢字(かんじ)", true},
      {"漢字", false},
      {"カタカナ(かたかな)", false},
      {"(かんじ)", false},
      {"", false},
      // "／" counts before the asterisks go, and an emphasised base still takes its reading.
      {"**／**", true},
      {"**漢字**(かんじ)", true},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(RubyText::containsRuby(QString::fromUtf8(text)), expected) << text;
  }
}

TEST(RubyTextTest, ClassesCharactersByTheirScalars) {
  // か with U+3099 is one character of two scalars and both must be in the class, which is why かa
  // fails below.
  EXPECT_TRUE(RubyText::isHiragana(QStringLiteral("か\u3099")));
  EXPECT_TRUE(RubyText::isKana(QStringLiteral("ー")));
  EXPECT_TRUE(RubyText::isKatakana(QStringLiteral("ヶ")));
  EXPECT_TRUE(RubyText::isKanji(QStringLiteral("ヶ")));
  EXPECT_TRUE(RubyText::isKanji(QStringLiteral("〆")));
  EXPECT_TRUE(RubyText::isKanji(QStringLiteral("㐀")));
  EXPECT_FALSE(RubyText::isKanji(QStringLiteral("〇")));
  EXPECT_FALSE(RubyText::isHiragana(QStringLiteral("かa")));
  EXPECT_FALSE(RubyText::isKana(QString()));
  EXPECT_TRUE(RubyText::isHorizontalSpace(0x3000));
  EXPECT_FALSE(RubyText::isHorizontalSpace(U'\n'));
}

TEST(RubyTextTest, NamedStepsFollowTheirRules) {
  const QStringList chars = RubyText::characters(QStringLiteral("字(かな)"));
  // The characters are 字 ( か な ) at 0 to 4, so the bracket at 1 closes at 4. Index 0 is no bracket
  // and 9 lies past the end; both give nothing.
  EXPECT_EQ(RubyText::readingEnd(chars, 1), 4);
  EXPECT_EQ(RubyText::readingEnd(chars, 0), std::nullopt);
  EXPECT_EQ(RubyText::readingEnd(chars, 9), std::nullopt);
  EXPECT_EQ(RubyText::readingEnd(RubyText::characters(QStringLiteral("(かな")), 0), std::nullopt);
  EXPECT_EQ(RubyText::readingEnd(RubyText::characters(QStringLiteral("()")), 0), std::nullopt);

  // The last opening bracket has only かな after it, so the cut falls there and (b) stays. In (か)な a
  // closing bracket follows, so nothing is cut.
  EXPECT_EQ(RubyText::removeUnfinishedReading(QStringLiteral("a(b)c(かな")),
            QStringLiteral("a(b)c"));
  EXPECT_EQ(RubyText::removeUnfinishedReading(QStringLiteral("漢字(")), QStringLiteral("漢字"));
  EXPECT_EQ(RubyText::removeUnfinishedReading(QStringLiteral("(か)な")), QStringLiteral("(か)な"));
  EXPECT_EQ(RubyText::removeUnfinishedReading(QStringLiteral("x")), QStringLiteral("x"));

  // A reading already in the line ends the plain tail.
  const QList<Segment> afterReading{{QStringLiteral("字"), QStringLiteral("じ")}};
  EXPECT_EQ(RubyText::baseLength(afterReading, {QStringLiteral("じ")}), std::nullopt);
  const QList<Segment> mixed{{QStringLiteral("字"), QStringLiteral("じ")},
                             {QStringLiteral("ア"), std::nullopt},
                             {QStringLiteral("本"), std::nullopt}};
  // The plain tail is ア本 and ほん covers 本 alone, so the base is 1 character, not 2.
  EXPECT_EQ(RubyText::baseLength(mixed, {QStringLiteral("ほん")}), 1);

  const QList<Segment> padded{{QStringLiteral(" "), std::nullopt},
                              {QStringLiteral("\n"), std::nullopt},
                              {QStringLiteral("字"), std::nullopt},
                              {QStringLiteral("\u3000"), std::nullopt},
                              {QStringLiteral(" "), QStringLiteral("ア")}};
  // Trimming stops at the line break in front and, at the back, at the blank base that carries a
  // reading. Only the first of the five segments goes.
  const QList<Segment> kept = RubyText::trimmed(padded);
  ASSERT_EQ(kept.size(), 4);
  EXPECT_EQ(kept.first().base, QStringLiteral("\n"));
  EXPECT_EQ(Group{kept}.plainText(), QStringLiteral("\n字\u3000 "));
}

// Random answers built from the pieces the markup cares about.
QString randomAnswer(QRandomGenerator& random) {
  // A piece is not always one character of the result: a lone U+0301 joins whatever stands before
  // it, and two single asterisks side by side become the dropped "**".
  static const QStringList pieces{
      QStringLiteral("漢"),       QStringLiteral("字"),      QStringLiteral("か"),
      QStringLiteral("な"),       QStringLiteral("カ"),      QStringLiteral("ー"),
      QStringLiteral("("),        QStringLiteral("（"),      QStringLiteral(")"),
      QStringLiteral("）"),       QStringLiteral("／"),      QStringLiteral("**"),
      QStringLiteral("*"),        QStringLiteral("〇"),      QStringLiteral(" "),
      QStringLiteral("\u3000"),   QStringLiteral("e\u0301"), QStringLiteral("\u0301"),
      QStringLiteral("👩\u200D💻"), QStringLiteral("a"),       QStringLiteral("\n"),
      QStringLiteral("(かな)"),   QStringLiteral("(じ)"),    QStringLiteral("。")};
  QString out;
  const int length = random.bounded(0, 30);
  for (int i = 0; i < length; ++i) out += pieces[random.bounded(pieces.size())];
  return out;
}

QList<Segment> readingsOf(const QList<Group>& groups) {
  QList<Segment> out;
  for (const Group& g : groups) {
    for (const Segment& s : g.segments) {
      if (s.ruby) out << s;
    }
  }
  return out;
}

TEST(RubyTextTest, ParsingKeepsEveryBaseCharacterOverRandomAnswers) {
  // The fixed seed gives the same 800 texts on each run, so a failure can be repeated.
  QRandomGenerator random(20261216);
  for (int round = 0; round < 800; ++round) {
    const QString text = randomAnswer(random);
    const QList<Group> groups = RubyText::parse(text, false);

    // Walk the source: every character is a base character, a separator, blank trimmed at a group
    // end, or part of a reading with its brackets (a reading after "〇" dropped as well).
    QString source = text;
    // The asterisks must go before the split: in か**U+0301 the mark sits on an asterisk, and joins
    // か once they are gone.
    source.replace(QStringLiteral("**"), QString());
    const QStringList chars = RubyText::characters(source);
    QStringList bases;
    QList<Segment> readings;
    for (const Group& g : groups) {
      for (const Segment& s : g.segments) {
        ASSERT_FALSE(s.base.isEmpty()) << text.toStdString();
        bases << RubyText::characters(s.base);
        if (s.ruby) {
          readings << s;
          const qsizetype length = RubyText::characters(*s.ruby).size();
          ASSERT_GE(length, 1);
          ASSERT_LE(length, 16);
        }
      }
    }
    qsizetype at = 0;
    for (const QString& c : bases) {
      // Moves forward only, so bases must appear in source order. For 漢字(かんじ)を it matches 漢 and 字,
      // skips the brackets with their kana and matches を; a kanji or letter passed over on the way
      // fails the test.
      while (at < chars.size() && chars[at] != c) {
        const bool skippable =
            chars[at] == QStringLiteral("／") || RubyText::isKana(chars[at]) ||
            RubyText::isOpeningBracket(chars[at]) || RubyText::isClosingBracket(chars[at]) ||
            chars[at].trimmed().isEmpty() || chars[at] == QStringLiteral("\u3000");
        ASSERT_TRUE(skippable) << text.toStdString() << " lost " << chars[at].toStdString();
        ++at;
      }
      ASSERT_LT(at, chars.size()) << text.toStdString();
      ++at;
    }

    // Every reading shows in the source right after its base.
    for (const Segment& s : readings) {
      const bool written = source.contains(s.base + QLatin1Char('(') + *s.ruby) ||
                           source.contains(s.base + QStringLiteral("（") + *s.ruby);
      EXPECT_TRUE(written) << text.toStdString();
    }

    // A streamed prefix shows only readings the final text has, in the same order.
    const QStringList original = RubyText::characters(text);
    // Prefixes grow by whole characters, from the empty text to the full one, so no cluster is cut
    // in half. A reading once shown may not change or vanish as more text arrives.
    for (qsizetype n = 0; n <= original.size(); ++n) {
      const QList<Segment> partial =
          readingsOf(RubyText::parse(original.first(n).join(QString()), true));
      // Has to come before the loop, which indexes the final readings by the partial ones'
      // positions.
      ASSERT_LE(partial.size(), readings.size()) << text.toStdString() << " at " << n;
      for (qsizetype r = 0; r < partial.size(); ++r) {
        ASSERT_EQ(partial[r], readings[r]) << text.toStdString() << " at " << n;
      }
    }
  }
}

}  // namespace
}  // namespace orvane
