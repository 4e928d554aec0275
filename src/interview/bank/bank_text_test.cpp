/*
 * Pins the question bank's text helpers in two ways: fixed tables pair an input with its exact
 * result, and seeded random texts are run through two ways of computing the same thing, which must
 * agree. The tables go from markers and brackets to the notes and sentences cut with them, and on
 * to the brief answer built from unflagged sentences. Table loops use EXPECT and print the input,
 * so one failing row does not hide the others. The random loops use ASSERT and stop at the first
 * text that differs.
 */
#include "interview/bank/bank_text.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/regex.h"
#include "foundation/text.h"
#include "support/qt_printing.h"

#include "interview/bank/interview_entry.h"
#include "interview/bank/interview_text.h"

namespace orvane::interview_bank {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

QStringList list(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* item : items) out.append(u8(item));
  return out;
}

// The last rows guard against matching too much: "確認済み" holds 確認 but no whole marker, and a null
// string holds none.
TEST(ConfirmationMarker, AnyOfTheFiveMarkersFlagsAText) {
  for (const char* text : {"※ 年収", "要確認", "要确认です", "待核实", "（待確認）"}) {
    EXPECT_TRUE(containsConfirmationMarker(u8(text))) << text;
  }
  EXPECT_FALSE(containsConfirmationMarker(u8("確認済みです")));
  EXPECT_FALSE(containsConfirmationMarker(QString()));
}

// The ideographic space U+3000 is trimmed like a tab. Only one "- " goes, so "- - 回答" keeps its
// second dash, while numbers, "*" and "・" are not bullets here and stay.
TEST(CleanAnswerLine, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"> - **要点** です", "要点 です"},
      {"> > 回答", "回答"},
      {"- - 回答", "- 回答"},
      {"\u3000\t1. 番号付き ", "1. 番号付き"},
      {"* 星印", "* 星印"},
      {"・中黒", "・中黒"},
      {">", ""},
  };
  for (const auto& [line, cleaned] : cases) {
    EXPECT_EQ(cleanAnswerLine(u8(line)), u8(cleaned)) << line;
  }
}

// A stretch closes only with its own kind of bracket: in "（a)b）" the ASCII ")" is plain text, and
// in "(a(b)c)" the inner pair must close before the outer one can. Square brackets open nothing.
TEST(BracketSegments, Table) {
  const std::pair<const char*, QStringList> cases[] = {
      {"A（B【C】）D(E", list({"（B【C】）"})},
      {"（a)b）", list({"（a)b）"})},
      {"(a(b)c)と【d】", list({"(a(b)c)", "【d】"})},
      {"[要确认: 年収]", {}},
      {"（閉じない", {}},
  };
  for (const auto& [text, segments] : cases) {
    EXPECT_EQ(bracketSegments(u8(text)), segments) << text;
  }
}

// Where the marker stands decides what is returned. In "売上は要确认です（昨年）" it is outside the brackets,
// so the whole line is the note, and a marker in square brackets counts as outside too. Two marked
// brackets give two notes in line order.
TEST(CautionNotes, Table) {
  const std::pair<const char*, QStringList> cases[] = {
      {"本社：【要確認：移転予定】", list({"要確認：移転予定"})},
      {"※ 年収は面接で確認", list({"※ 年収は面接で確認"})},
      {"本社は東京です", {}},
      {"[要确认: 年収] を聞く", list({"[要确认: 年収] を聞く"})},
      {"売上は要确认です（昨年）", list({"売上は要确认です（昨年）"})},
      {"A（※一）B(待核实二)", list({"※一", "待核实二"})},
  };
  for (const auto& [line, cautions] : cases) {
    EXPECT_EQ(cautionNotes(u8(line)), cautions) << line;
  }
  // The note has 4 + 70 = 74 characters. The cut keeps 60 of them, the 4 of the prefix and 56 "x",
  // and the ellipsis comes on top of the 60.
  const QString longNote = u8("【要確認：") + QString(70, QLatin1Char('x')) + u8("】");
  const QStringList cut = cautionNotes(longNote);
  // Must stop the test on failure, since the next line reads the first element.
  ASSERT_EQ(cut.size(), 1);
  EXPECT_EQ(cut[0], u8("要確認：") + QString(56, QLatin1Char('x')) + u8("…"));
}

// Empty pieces between line feeds vanish, but a blank piece ended by a line feed is kept as it is.
// ASCII punctuation ends nothing, and CR LF does not split because the pair is one character, not
// a line feed.
TEST(SplitSentences, Table) {
  const std::pair<const char*, QStringList> cases[] = {
      {"はい。そうです！本当？", list({"はい。", "そうです！", "本当？"})},
      {"一つ目\n\n二つ目", list({"一つ目", "二つ目"})},
      {"回答です。【要確認】", list({"回答です。", "【要確認】"})},
      {"  \nあ", list({"  ", "あ"})},
      {"end. no! why?", list({"end. no! why?"})},
      {"行\r\n続き", list({"行\r\n続き"})},
  };
  for (const auto& [text, sentences] : cases) {
    EXPECT_EQ(splitSentences(u8(text)), sentences) << text;
  }
  // Unlike the blank piece before a line feed, a blank tail after the last mark is dropped.
  EXPECT_EQ(splitSentences(u8("終わり。  ")), list({"終わり。"}));
}

// A note flags backwards only when nothing but the note is in its piece: "【要確認】先頭。" has text of
// its own and flags itself. "（※注）" alone has no sentence before it to flag, so the result is
// empty.
TEST(MarkedSentences, Table) {
  using M = MarkedSentence;
  const std::pair<const char*, QList<M>> cases[] = {
      {"回答です。【要確認】", {M{u8("回答です。"), true}}},
      {"売上は要确认です。次へ。", {M{u8("売上は要确认です。"), true}, M{u8("次へ。"), false}}},
      {"【要確認】先頭。", {M{u8("【要確認】先頭。"), true}}},
      {"（※注）", {}},
      {"一。\n\n二。", {M{u8("一。"), false}, M{u8("二。"), false}}},
      {" 余白 。", {M{u8(" 余白 。"), false}}},
  };
  for (const auto& [text, marked] : cases) {
    EXPECT_EQ(markedSentences(u8(text)), marked) << text;
  }
}

// 貴社 is a stop word and the single 感 is too short, which leaves 装置事業 and 魅力. A row with fewer than
// two anchors falls back to the sentence: the 35 numerals form one Han run, so they are cut to 34
// plus an ellipsis. Seven cities give six anchors.
TEST(AnchorSummary, Table) {
  const std::pair<const char*, const char*> cases[] = {
      {"貴社の装置事業に魅力を感じました。", "装置事業 · 魅力"},
      {"はい、そうです。", "はい、そうです。"},
      {"約3年間、マーケティングで売上20%増。", "約3年間 · マーケティング · 売上 · 20%"},
      {"「挑戦」と「成長」が大切です。", "「挑戦」 · 「成長」 · 大切"},
      {"経験と経験と仕事。", "経験と経験と仕事。"},
      {"一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五",
       "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四…"},
      {"東京 大阪 京都 横浜 神戸 札幌 福岡", "東京 · 大阪 · 京都 · 横浜 · 神戸 · 札幌"},
      {"東京と東京と大阪", "東京 · 大阪"},
  };
  for (const auto& [sentence, label] : cases) {
    EXPECT_EQ(anchorSummary(u8(sentence)), u8(label)) << sentence;
  }
}

// The summary as the regular expression it is scanned by would make it.
QString anchorSummaryByPattern(const QString& sentence) {
  // The order of the alternatives matters: the quote comes first, so 「挑戦」 is taken with its
  // brackets rather than as the bare Han run inside. An empty quote or one longer than 24
  // characters fails that branch, and the words in it are then matched on their own.
  static const Regex pattern(
      u8("「[^」]{1,24}」|約?[0-9][0-9,.]*[年月日名回件社万円時間か以上前後半歳%]*|"
         "[\\p{Katakana}ー]{3,}|[\\p{Han}々]{2,}"));
  // Compared with whole matches, so a longer run that merely contains a stop word stays. "客様" is
  // what the Han branch finds in お客様, as お is hiragana.
  static const QStringList stopWords =
      list({"本日", "現在", "以上", "場合", "自分", "今後", "貴社", "御社", "当社", "弊社", "一緒",
            "客様", "経験", "经验", "仕事", "理解"});
  QStringList anchors;
  for (const RegexMatch& match : pattern.findAll(sentence)) {
    const QString anchor = match.captured();
    // Repeats are dropped before counting, so the threshold of two below means two different
    // anchors.
    if (stopWords.contains(anchor) || anchors.contains(anchor)) continue;
    anchors.append(anchor);
  }
  if (anchors.size() >= 2) return anchors.mid(0, 6).join(QStringLiteral(" · "));
  return interview_text::cutWithEllipsis(interview_text::trimmedFully(sentence), 34);
}

// Random sentences over the characters where the pattern's classes begin and end: scripts that
// only share a reading mark, the iteration marks, digits and units, brackets, a lone surrogate,
// a Han character outside the Basic Multilingual Plane and half-width katakana.
TEST(AnchorSummary, ScanFindsWhatThePatternFinds) {
  const QStringList pieces =
      list({"「", "」", "約", "3",  "20", ",",  ".", "年", "時間", "%",  "前後",
            "ア", "ー", "ｱ",  "ヵ", "・", "゛", "゙",  "々", "〆",   "〇", "漢",
            "字", "𠀋", "の", "は", "、", "。", "A", " ",  "\n",   "한"});
  // The standard fixes the output of mt19937 for a seed, and taking remainders adds nothing that
  // varies by library, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    QString sentence;
    // Counts pieces, not characters: "時間" or "前後" adds two characters at once.
    const int length = 1 + static_cast<int>(random() % 40);
    for (int i = 0; i < length; ++i) {
      // A lone surrogate cannot be written as a UTF-8 literal, so it is appended as a code unit.
      // No piece begins with a low surrogate, so it stays unpaired.
      if (random() % 97 == 0) {
        sentence += QChar(static_cast<char16_t>(0xD800));
      } else {
        sentence += pieces[static_cast<qsizetype>(random() % pieces.size())];
      }
    }
    ASSERT_EQ(anchorSummary(sentence), anchorSummaryByPattern(sentence)) << sentence.toStdString();
  }
}

// The table-driven character boundaries agree with the foundation's on text that joins code
// points (marks, CR LF, emoji sequences, Hangul jamo, flags, a prepended sign) and on text
// that does not.
TEST(CharacterBoundaries, AgreeWithTheGraphemeClusters) {
  // Order matters here: the first nine entries, "あ" to the space, are the ones that never join a
  // neighbour, and the loop below picks them by index alone in every third round. A new joining
  // piece belongs after them.
  const QStringList pieces =
      list({"あ",     "ア",     "漢",     "ー", "。", "a",    "Z",      "1",     " ", "\r",
            "\n",     "゙",       "\u0301", "e",  "👍",  "🏽", "\u200d", "🇯",     "🇵", "\u1100",
            "\u1161", "\u0600", "한",     "ｶ",  "ﾞ",  "𠀋",   "、",     "\u3000"});
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    QString text;
    // Between 0 and 23 pieces, so the empty text is covered as well.
    const int length = static_cast<int>(random() % 24);
    // Every third text only of the pieces that stand alone, which the table alone decides.
    const qsizetype kinds = round % 3 == 0 ? 9 : pieces.size();
    for (int i = 0; i < length; ++i) {
      text += random() % 89 == 0 ? QString(QChar(static_cast<char16_t>(0xDC00)))
                                 : pieces[static_cast<qsizetype>(random() % kinds)];
    }
    ASSERT_EQ(interview_text::characterBoundaries(text), text::graphemeBoundaries(text))
        << text.toStdString();
    // Checked apart from the boundaries, because equal boundary lists prove nothing about a
    // separate counting function.
    ASSERT_EQ(interview_text::characterCount(text), text::graphemeCount(text))
        << text.toStdString();
  }
  // The tokenizer relies on this equality: it splits words with isWordCharacter but filters romaji
  // with isLetter and isNumeric.
  for (char32_t c :
       {U'あ', U'漢', U'a', U'7', U'ー', U'〇', U'。', U' ', U'、', U'𠀋', U'\u0301'}) {
    EXPECT_EQ(interview_text::isWordCharacter(c),
              interview_text::isLetter(c) || interview_text::isNumeric(c))
        << static_cast<int>(c);
  }
}

// In the second answer the note after the first sentence flags it, so only the second is left,
// without its "- " and "**". When all sentences are flagged the result is empty and not a flagged
// sentence.
TEST(BriefAnswer, FirstThreeUnflaggedSentencesRunTogether) {
  InterviewEntry entry;
  entry.answer = u8("一つ目です。二つ目です。三つ目です。四つ目です。");
  EXPECT_EQ(entry.briefAnswer(), u8("一つ目です。二つ目です。三つ目です。"));
  entry.answer = u8("> 年収は未定です。【要確認】\n- **強み**は粘り強さです。");
  EXPECT_EQ(entry.briefAnswer(), u8("強みは粘り強さです。"));
  entry.answer = u8("※ 未定です。");
  EXPECT_EQ(entry.briefAnswer(), QString());
}

// U+3000 counts as blank, yet text that passes is returned with its outer white space.
TEST(NonBlank, KeepsTheTextUntrimmedOrGivesNothing) {
  EXPECT_EQ(nonBlank(u8(" a \n")), std::optional<QString>(u8(" a \n")));
  EXPECT_EQ(nonBlank(u8(" \n\t\u3000")), std::nullopt);
  EXPECT_EQ(nonBlank(QString()), std::nullopt);
}

}  // namespace
}  // namespace orvane::interview_bank
