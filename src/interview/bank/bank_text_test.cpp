#include "interview/bank/bank_text.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

#include "interview/bank/interview_entry.h"

namespace orvane::interview_bank {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

QStringList list(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* item : items) out.append(u8(item));
  return out;
}

TEST(ConfirmationMarker, AnyOfTheFiveMarkersFlagsAText) {
  for (const char* text : {"※ 年収", "要確認", "要确认です", "待核实", "（待確認）"}) {
    EXPECT_TRUE(containsConfirmationMarker(u8(text))) << text;
  }
  EXPECT_FALSE(containsConfirmationMarker(u8("確認済みです")));
  EXPECT_FALSE(containsConfirmationMarker(QString()));
}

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
  const QString longNote = u8("【要確認：") + QString(70, QLatin1Char('x')) + u8("】");
  const QStringList cut = cautionNotes(longNote);
  ASSERT_EQ(cut.size(), 1);
  EXPECT_EQ(cut[0], u8("要確認：") + QString(56, QLatin1Char('x')) + u8("…"));
}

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
  EXPECT_EQ(splitSentences(u8("終わり。  ")), list({"終わり。"}));
}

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

TEST(BriefAnswer, FirstThreeUnflaggedSentencesRunTogether) {
  InterviewEntry entry;
  entry.answer = u8("一つ目です。二つ目です。三つ目です。四つ目です。");
  EXPECT_EQ(entry.briefAnswer(), u8("一つ目です。二つ目です。三つ目です。"));
  entry.answer = u8("> 年収は未定です。【要確認】\n- **強み**は粘り強さです。");
  EXPECT_EQ(entry.briefAnswer(), u8("強みは粘り強さです。"));
  entry.answer = u8("※ 未定です。");
  EXPECT_EQ(entry.briefAnswer(), QString());
}

TEST(NonBlank, KeepsTheTextUntrimmedOrGivesNothing) {
  EXPECT_EQ(nonBlank(u8(" a \n")), std::optional<QString>(u8(" a \n")));
  EXPECT_EQ(nonBlank(u8(" \n\t\u3000")), std::nullopt);
  EXPECT_EQ(nonBlank(QString()), std::nullopt);
}

}  // namespace
}  // namespace orvane::interview_bank
