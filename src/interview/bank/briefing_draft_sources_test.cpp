/*
 * Runs draftSources() on small banks built in memory: one bank covers a confirmed answer, an entry
 * with points only and a kind without a match, the other is empty.
 */
#include "interview/bank/briefing_draft_sources.h"

#include <gtest/gtest.h>

#include "interview/bank/bank_text.h"
#include "support/fake_reading_service.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

InterviewEntry entry(qint64 id, const char* question, const char* answer, QStringList points = {}) {
  InterviewEntry e;
  e.id = id;
  e.source = u8("通用");
  e.question = u8(question);
  e.answer = u8(answer);
  e.points = std::move(points);
  // Ids count from 0 here and ordinals from 1.
  e.ordinal = id + 1;
  return e;
}

TEST(BriefingDraftSourcesTest, ThreeKindsWithAnUnmatchedThird) {
  static const test::FakeReadingService readings;
  const InterviewBank bank({entry(0, "志望動機を教えてください", "御社の技術に惹かれました。"),
                            entry(1, "自己PRをお願いします", "",
                                  {u8("粘り強い"), u8("⚠ 数字を確認"), u8("英語が話せる")})},
                           {}, readings);
  const auto sources = draftSources(bank);
  ASSERT_EQ(sources.size(), 3);
  EXPECT_EQ(sources[0].kind, u8("志望動機"));
  EXPECT_EQ(sources[0].text, u8("御社の技術に惹かれました。"));
  EXPECT_EQ(sources[1].kind, u8("自己PR"));
  // The ⚠ point is gone and the other two keep their order. The expectation uses the same cleaner,
  // so this checks which points are chosen, not how they are cleaned.
  EXPECT_EQ(sources[1].text, interview_bank::cleanAnswerLine(u8("粘り強い\n英語が話せる")));
  EXPECT_EQ(sources[2], (BriefingDraftSource{.kind = u8("逆質問"), .text = {}}));
}

TEST(BriefingDraftSourcesTest, AnEmptyBankStillGivesTheThreeKinds) {
  const auto sources = draftSources(InterviewBank::empty());
  ASSERT_EQ(sources.size(), 3);
  for (const auto& source : sources) EXPECT_TRUE(source.text.isEmpty());
}

}  // namespace
}  // namespace orvane
