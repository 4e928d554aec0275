/*
 * Checks the follow-up rules on short Japanese texts: which kind is detected, when a match stays
 * on topic, which pair a two-part question gives, where its answer is cut, and how the intent sets
 * relate. Detection and pairs are driven by tables of literals, so a new case is one more row.
 * Many rows sit next to a limit or differ from a neighbour in a single point, which shows the rule
 * that decides.
 */
#include "interview/bank/interview_follow_up.h"

#include <gtest/gtest.h>

#include "interview/bank/interview_match.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

using Kind = InterviewFollowUp::Kind;

// No expected kind means the text should be taken as a question of its own.
struct DetectCase {
  const char* text;
  std::optional<Kind> expected;
};

class FollowUpDetect : public testing::TestWithParam<DetectCase> {};

TEST_P(FollowUpDetect, Kind) {
  // The text is streamed out so that a failing row can be told from the others.
  EXPECT_EQ(InterviewFollowUp::detect(u8(GetParam().text)), GetParam().expected) << GetParam().text;
}

// "では次の質問です" is refused as a change of topic, and the row of blanks squeezes to an empty text. The
// last two rows differ by one character and stand on either side of the limit of 40.
INSTANTIATE_TEST_SUITE_P(
    Texts, FollowUpDetect,
    testing::Values(
        DetectCase{"具体的には？", Kind::concrete},
        DetectCase{"もう少し 詳しく お願いします", Kind::concrete},
        DetectCase{"では次の質問です", std::nullopt},
        DetectCase{"なるほど、それはなぜですか", Kind::continuation},
        DetectCase{"その時はどうしましたか", Kind::continuation},
        DetectCase{"その会社を選んだ理由は", Kind::continuation},
        DetectCase{"はい、それって大変でしたか", Kind::continuation},
        DetectCase{"自己紹介をお願いします", std::nullopt}, DetectCase{"   ", std::nullopt},
        // 41 characters with a concrete word: too long for a follow-up.
        DetectCase{
            "具体的にはああああああああああああああああああああああああああああああああああああ",
            std::nullopt},
        DetectCase{
            "具体的にはあああああああああああああああああああああああああああああああああああ",
            Kind::concrete}));

TEST(FollowUpKind, RawValues) {
  EXPECT_EQ(InterviewFollowUp::toRaw(Kind::concrete), QStringLiteral("concrete"));
  EXPECT_EQ(InterviewFollowUp::toRaw(Kind::continuation), QStringLiteral("continuation"));
  EXPECT_EQ(InterviewFollowUp::fromRaw(u"continuation"), Kind::continuation);
  // Raw names are compared with case, so a capital letter gives no kind.
  EXPECT_EQ(InterviewFollowUp::fromRaw(u"Concrete"), std::nullopt);
}

TEST(FollowUpStaysOnTopic, NoMatchSameEntryOrNoIntent) {
  InterviewEntry previous;
  previous.id = 3;
  previous.question = u8("志望動機を教えてください");
  InterviewMatch other;
  other.entry.id = 4;
  other.hasIntent = true;

  EXPECT_TRUE(InterviewFollowUp::staysOnTopic(std::nullopt, std::nullopt));
  // With no earlier entry to compare, a match that has an intent counts as a new question.
  EXPECT_FALSE(InterviewFollowUp::staysOnTopic(other, std::nullopt));
  EXPECT_FALSE(InterviewFollowUp::staysOnTopic(other, previous));
  // The entry still differs from the previous one; the missing intent alone now keeps the topic.
  other.hasIntent = false;
  EXPECT_TRUE(InterviewFollowUp::staysOnTopic(other, previous));
  InterviewMatch same;
  same.entry = previous;
  same.hasIntent = true;
  EXPECT_TRUE(InterviewFollowUp::staysOnTopic(same, previous));
  same.entry.ordinal = 9;  // every field counts
  EXPECT_FALSE(InterviewFollowUp::staysOnTopic(same, previous));
}

// `intents` plays the part of the heard intents in table order; an empty `expected` means that no
// pair is found.
struct PairCase {
  const char* text;
  QList<const char*> intents;
  QList<const char*> expected;
};

class FollowUpCompoundPair : public testing::TestWithParam<PairCase> {};

TEST_P(FollowUpCompoundPair, Pair) {
  QStringList intents;
  for (const char* intent : GetParam().intents) intents.append(u8(intent));
  QStringList expected;
  for (const char* intent : GetParam().expected) expected.append(u8(intent));
  EXPECT_EQ(InterviewFollowUp::compoundIntentPair(u8(GetParam().text), intents), expected);
}

// "強みと長所" names one intent by two words, which makes a single candidate and so no pair. "志望動機の強み"
// has two candidates, but "の" is not a connector. The gap in "志望動機を教えて。それから入社後のことも" has 9
// characters and passes.
INSTANTIATE_TEST_SUITE_P(
    Texts, FollowUpCompoundPair,
    testing::Values(
        PairCase{"志望動機と強みを教えてください", {"志望動機", "強み"}, {"志望動機", "強み"}},
        // Asked order, not table order.
        PairCase{"長所 や 志望理由 は？", {"志望動機", "強み"}, {"強み", "志望動機"}},
        // 13 characters between 志望動機 and 入社後.
        PairCase{"志望動機を教えてください。それから入社後のことも", {"志望動機", "入社後"}, {}},
        PairCase{"志望動機を教えて。それから入社後のことも",
                 {"志望動機", "入社後"},
                 {"志望動機", "入社後"}},
        PairCase{"強みと長所", {"強み"}, {}},
        // 大阪 is not a compound intent.
        PairCase{"大阪と志望動機", {"志望動機", "大阪"}, {}},
        PairCase{"志望動機の強み", {"志望動機", "強み"}, {}}));

TEST(FollowUpSplitAnswer, SplitsAtTheFirstLaterSentenceNamingTheSecondPart) {
  const QStringList parts{u8("志望動機"), u8("強み")};
  // The third sentence is the first later one to name 強み, so the cut falls before it. The blank at
  // the cut is trimmed, while the one inside the first paragraph and the reading in brackets stay.
  EXPECT_EQ(
      InterviewFollowUp::splitCompoundAnswer(
          u8("貴社の事業に惹かれました。 経験を生かせます。 私の強み(つよみ)は粘り強さです。"),
          parts),
      u8("貴社の事業に惹かれました。 経験を生かせます。\n私の強み(つよみ)は粘り強さです。"));
  const QString withBreak = u8("志望理由です。\n強みは粘りです。");
  EXPECT_EQ(InterviewFollowUp::splitCompoundAnswer(withBreak, parts), withBreak);
  // The only sentence names the second part, but nothing stands before it to form a first
  // paragraph.
  EXPECT_EQ(InterviewFollowUp::splitCompoundAnswer(u8("強みは粘りです。"), parts),
            u8("強みは粘りです。"));
  const QString noSecond = u8("志望理由です。経験を生かせます。");
  EXPECT_EQ(InterviewFollowUp::splitCompoundAnswer(noSecond, parts), noSecond);
  // One part instead of two leaves the answer unchanged.
  EXPECT_EQ(InterviewFollowUp::splitCompoundAnswer(u8("一。強み。"), {u8("強み")}),
            u8("一。強み。"));
  // A second part that is no key of the intent table has no search terms, so there is nothing to
  // cut at.
  EXPECT_EQ(InterviewFollowUp::splitCompoundAnswer(u8("一。強み。"), {u8("強み"), u8("未知")}),
            u8("一。強み。"));
}

TEST(FollowUpSets, CompoundAndAnchorIntents) {
  // A set drops duplicates, so the sizes also prove that no key is listed twice.
  EXPECT_EQ(InterviewFollowUp::compoundIntents().size(), 12);
  EXPECT_EQ(InterviewFollowUp::anchorIntents().size(), 18);
  // Given a set, contains() asks whether all its members are present.
  EXPECT_TRUE(InterviewFollowUp::anchorIntents().contains(InterviewFollowUp::compoundIntents()));
  EXPECT_TRUE(InterviewFollowUp::anchorIntents().contains(u8("コンサル")));
  EXPECT_FALSE(InterviewFollowUp::compoundIntents().contains(u8("自己紹介")));
}

}  // namespace
}  // namespace orvane
