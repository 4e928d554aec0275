/*
 * Checks the three label functions against exact strings in several interface languages. The
 * parameterized cases build a plain match from an entry and a confidence, and two further tests
 * fill in the follow-up, the compound parts and the second entry by hand. Each test creates a
 * UiLanguage object before it asks for a label, because the expected text depends on the language
 * in force.
 */
#include "interview/bank/bank_hit_labels.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

InterviewEntry entry(const char* source, qint64 ordinal, const char* question = "q") {
  InterviewEntry e;
  e.source = u8(source);
  e.ordinal = ordinal;
  e.question = u8(question);
  return e;
}

// A match of the given confidence: anchored with a score of 6, 4 or 0.
InterviewMatch matchOf(const InterviewEntry& e, int confidence) {
  InterviewMatch match;
  match.entry = e;
  match.anchored = true;
  match.score = confidence == 2 ? 6 : confidence == 1 ? 4 : 0;
  return match;
}

// Must equal the literal in isReverseQuestions, or the case that uses it would expect a label the
// code doesn't choose.
const char* const kReverse = "何か質問はありますか（逆質問）";

struct LabelCase {
  const char* language;
  InterviewEntry entry;
  int confidence;
  const char* source;
  const char* summary;
  const char* shortLabel;
};

class BankHitLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(BankHitLabels, SourceSummaryAndShortLabel) {
  const test::UiLanguage language(GetParam().language);
  const InterviewMatch match = matchOf(GetParam().entry, GetParam().confidence);
  // Guards the fixture: if the scores in matchOf no longer map to these levels, the test stops
  // here instead of failing on label text.
  ASSERT_EQ(match.confidence(), GetParam().confidence);
  EXPECT_EQ(sourceLabel(GetParam().entry), u8(GetParam().source));
  EXPECT_EQ(hitSummary(match), u8(GetParam().summary));
  EXPECT_EQ(shortLabel(match), u8(GetParam().shortLabel));
}

// The rows cover the branches by entry: general bank, numbered company question, reverse question,
// and company entries with ordinal 0, one name long enough to be cut and one not. The Korean 통용
// row shows that only the exact general source counts as general, since that entry gets a company
// bank name and "Q1". The reverse question row has ordinal 4, yet shows no "Q4", because that case
// is tested before the number.
INSTANTIATE_TEST_SUITE_P(
    Languages, BankHitLabels,
    testing::Values(
        LabelCase{"en", entry("通用", 2), 2, "General bank", "From: General bank · Confidence High",
                  "Gen·High"},
        LabelCase{"ja-JP", entry("A社", 3), 0, "A社の質問集 Q3",
                  "出典：A社の質問集 Q3 · 確度 低 · 同じ質問ではないかもしれません", "Q3·低?"},
        LabelCase{"ja-JP", entry("A社", 4, kReverse), 1, "A社の質問集 逆質問",
                  "出典：A社の質問集 逆質問 · 確度 中", "逆質問·中"},
        LabelCase{"en", entry("Northwind Trading", 0), 1, "Northwind Trading bank",
                  "From: Northwind Trading bank · Confidence Medium", "Northw…·Medium"},
        LabelCase{"en", entry("Acme", 0), 1, "Acme bank", "From: Acme bank · Confidence Medium",
                  "Acme·Medium"},
        LabelCase{"ko-KR", entry("통용", 1), 2, "통용 질문집 Q1",
                  "출처: 통용 질문집 Q1 · 확신도 높음", "Q1·높음"},
        LabelCase{"ko-KR", entry("A사", 2), 0, "A사 질문집 Q2",
                  "출처: A사 질문집 Q2 · 확신도 낮음 · 같은 질문이 아닐 수 있어요", "Q2·낮음?"},
        LabelCase{"en", entry("Acme", 2), 0, "Acme bank Q2",
                  "From: Acme bank Q2 · Confidence Low · May not be the same question", "Q2·Low?"},
        LabelCase{"zh-TW", entry("通用", 1), 0, "通用題庫",
                  "來自：通用題庫 · 把握度 低 · 可能不是同一道題", "通用·低?"},
        LabelCase{"zh-CN", entry("通用", 1), 0, "通用题库",
                  "来自：通用题库 · 把握度 低 · 可能不是同一道题", "通用·低?"}),
    [](const auto& row) { return "case" + std::to_string(row.index); });

TEST(BankHitLabelsFollowUp, OnlyTheFollowUpWordAndTheCutPreviousQuestion) {
  InterviewMatch match = matchOf(entry("通用", 1), 0);
  // The entry and its zero confidence are set too, so the test also proves that neither the source
  // nor the low-confidence warning leaks into a follow-up label.
  match.followUp =
      InterviewFollowUpContext{InterviewFollowUp::Kind::concrete,
                               u8("学生時代に力を入れたことを具体的に教えてください"), u8("答え")};
  {
    // The inner scope ends the English object before the next language object is created.
    const test::UiLanguage language("en");
    EXPECT_EQ(shortLabel(match), u8("Follow-up"));
    // The first 20 characters, up to 教えて, are kept and the ellipsis comes on top of them.
    EXPECT_EQ(hitSummary(match),
              u8("Follow-up · continues “学生時代に力を入れたことを具体的に教えて…”"));
  }
  const test::UiLanguage language("zh-TW");
  // The same match gives a new word under another language, so the text is worked out at the call
  // and not kept in the match.
  EXPECT_EQ(shortLabel(match), u8("追問"));
}

TEST(BankHitLabelsTwoPart, TwoPartLineFirstAndSecondEntryShortSource) {
  const test::UiLanguage language("ja-JP");
  InterviewMatch match = matchOf(entry("通用", 4), 2);
  match.compoundParts = {u8("強み"), u8("短所")};
  // Same bank but another ordinal, which is enough for the second source to be written.
  match.second = entry("通用", 5);
  EXPECT_EQ(hitSummary(match),
            u8("二つの質問：強み＋短所、両方に答えます · 出典：共通の質問集 ＋ 共通 · 確度 高"));
  EXPECT_EQ(shortLabel(match), u8("二問·高"));

  match.second = entry("A社", 2);
  EXPECT_EQ(hitSummary(match),
            u8("二つの質問：強み＋短所、両方に答えます · 出典：共通の質問集 ＋ Q2 · 確度 高"));
  // With ordinal 0 there is no number to show, so the bare source name follows the plus sign.
  match.second = entry("A社", 0);
  EXPECT_EQ(hitSummary(match),
            u8("二つの質問：強み＋短所、両方に答えます · 出典：共通の質問集 ＋ A社 · 確度 高"));
  // The same source and number as the first entry add nothing.
  match.second = entry("通用", 4, "other");
  EXPECT_EQ(hitSummary(match),
            u8("二つの質問：強み＋短所、両方に答えます · 出典：共通の質問集 · 確度 高"));
}

}  // namespace
}  // namespace orvane
