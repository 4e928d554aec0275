/*
 * Pins down how a caption line is cut into segments, through the two builders and the joiner used
 * when texts are merged. The pair tests feed recorded sentence pairs and check how text that no
 * pair covers is handed out: it joins a neighbour when it holds no words, or becomes a segment
 * without translation. The aligned tests pass whole texts and check when sentence counts are close
 * enough to pair in order. In both groups std::nullopt means that no split could be made, which
 * differs from a list with untranslated segments.
 */
#include "model/caption_segment.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Segments = QList<CaptionSegment>;

// The last character that is not white space decides. "안녕 \n" ends in Hangul and gets nothing,
// while "3 " ends in a digit and gets a space although one is already there. "Café」" is Latin
// text, but its last character 」 is U+300D, above the U+2E80 limit.
TEST(CaptionJoinerTest, SpaceOnlyAfterNarrowText) {
  const std::pair<QString, QString> cases[] = {
      {"Hello.", " "}, {"はい。", ""}, {"好的", ""}, {"안녕 \n", ""}, {"ＡＢＣ", ""},
      {"  \n ", ""},   {"", ""},       {"3 ", " "},  {"Café」", ""},
  };
  for (const auto& [text, joiner] : cases) {
    EXPECT_EQ(captionJoiner(text), joiner) << text.toStdString();
  }
}

// --- sentence pairs ---

TEST(CaptionSegmentPairsTest, EnglishSentencesPairOneByOne) {
  // The recorded translation " Bonjour. " has blanks at both ends; the segment must hold it
  // trimmed.
  const auto segments = CaptionSegment::fromSentencePairs(
      "Hello there. How are you doing today?",
      {{"Hello there.", " Bonjour. "}, {"How are you doing today?", "Comment allez-vous ?"}});
  EXPECT_EQ(segments, (Segments{{"Hello there.", "Bonjour."},
                                {"How are you doing today?", "Comment allez-vous ?"}}));
}

TEST(CaptionSegmentPairsTest, JapaneseShortReplyMergesWithoutSpace) {
  const auto segments = CaptionSegment::fromSentencePairs(
      "はい。そうです。私は田中です。",
      {{"はい。", "是。"}, {"そうです。", "是的。"}, {"私は田中です。", "我是田中。"}});
  // "はい。" (3 characters) absorbs "そうです。"; the merged source is long enough to stop there.
  EXPECT_EQ(segments,
            (Segments{{"はい。そうです。", "是。是的。"}, {"私は田中です。", "我是田中。"}}));
}

TEST(CaptionSegmentPairsTest, EnglishShortReplyMergesWithSpace) {
  // "OK." has three characters, so it takes in the next sentence. Source and translation are each
  // joined with a space, because both first parts end in a Latin full stop.
  const auto segments = CaptionSegment::fromSentencePairs(
      "OK. I am Tanaka from Tokyo.",
      {{"OK.", "Vale."}, {"I am Tanaka from Tokyo.", "Soy Tanaka de Tokio."}});
  EXPECT_EQ(segments, (Segments{{"OK. I am Tanaka from Tokyo.", "Vale. Soy Tanaka de Tokio."}}));
}

// The lower edge of the merge rule: "Yes." has four characters with its full stop and stands
// alone, where the three of "OK." or "はい。" do not.
TEST(CaptionSegmentPairsTest, FourCharacterSourceIsNotMerged) {
  const auto segments = CaptionSegment::fromSentencePairs(
      "Yes. I am Tanaka.", {{"Yes.", "Sí."}, {"I am Tanaka.", "Soy Tanaka."}});
  EXPECT_EQ(segments, (Segments{{"Yes.", "Sí."}, {"I am Tanaka.", "Soy Tanaka."}}));
}

// Text before the first located sentence becomes a segment of its own when it contains letters,
// here the 笑 between the brackets.
TEST(CaptionSegmentPairsTest, ChineseLeadingClauseWithLettersBecomesOwnSegment) {
  const auto segments = CaptionSegment::fromSentencePairs(
      "（笑）我们开始吧。今天讨论预算。",
      {{"我们开始吧。", "Let's begin."}, {"今天讨论预算。", "Today we discuss the budget."}});
  // The untranslated "（笑）" is short but has no translation, so it is not merged.
  EXPECT_EQ(segments, (Segments{{"（笑）", ""},
                                {"我们开始吧。", "Let's begin."},
                                {"今天讨论预算。", "Today we discuss the budget."}}));
}

// Brackets alone hold no letters, so they never form a segment: 「 goes to the sentence after it
// and 」 to the one before it. Joining the segment sources again gives the whole line.
TEST(CaptionSegmentPairsTest, OpeningBracketJoinsFirstSentenceAndClosingOneTheLast) {
  const auto segments = CaptionSegment::fromSentencePairs(
      "「はじめまして。よろしくお願いします。」",
      {{"はじめまして。", "Nice to meet you."},
       {"よろしくお願いします。", "I look forward to working with you."}});
  EXPECT_EQ(segments,
            (Segments{{"「はじめまして。", "Nice to meet you."},
                      {"よろしくお願いします。」", "I look forward to working with you."}}));
}

// Words after the last located sentence are still shown, with an empty translation, so a line that
// is still growing loses no text.
TEST(CaptionSegmentPairsTest, TrailingWordsBecomeUntranslatedSegment) {
  const auto segments = CaptionSegment::fromSentencePairs("我叫李明。我来自上海，然后",
                                                          {{"我叫李明。", "My name is Li Ming."}});
  EXPECT_EQ(segments, (Segments{{"我叫李明。", "My name is Li Ming."}, {"我来自上海，然后", ""}}));
}

TEST(CaptionSegmentPairsTest, TrailingPunctuationJoinsLastSegment) {
  // The recorded sentence ends before "!!!", and the rest has no letters, so it is added to the
  // segment instead of standing as an untranslated one.
  const auto segments = CaptionSegment::fromSentencePairs(
      "Thank you very much!!!", {{"Thank you very much", "Merci beaucoup"}});
  EXPECT_EQ(segments, (Segments{{"Thank you very much!!!", "Merci beaucoup"}}));
}

TEST(CaptionSegmentPairsTest, GapBetweenSentencesJoinsPreviousSegmentUntrimmed) {
  // The gap " (laughs) " contains letters but lies between two located sentences, so it goes to
  // the first of them. The space before "How" stays at the end of that segment.
  const auto segments = CaptionSegment::fromSentencePairs(
      "Hello there. (laughs) How are you?",
      {{"Hello there.", "Bonjour."}, {"How are you?", "Ça va ?"}});
  EXPECT_EQ(segments,
            (Segments{{"Hello there. (laughs) ", "Bonjour."}, {"How are you?", "Ça va ?"}}));
}

TEST(CaptionSegmentPairsTest, MissingFirstPairIsSkippedButMissingLaterPairGivesNothing) {
  // Until a first sentence has been located, pairs that cannot be used are passed over: "Not
  // said." is not in the source and " " is blank. "Hello there." then matches, and the rest is
  // trimmed to "Bye.".
  EXPECT_EQ(
      CaptionSegment::fromSentencePairs(
          "Hello there. Bye.", {{"Not said.", "X"}, {" ", "blank"}, {"Hello there.", "Hola."}}),
      (Segments{{"Hello there.", "Hola."}, {"Bye.", ""}}));
  // Once "Hello there." has matched, a sentence that cannot be found means the pairs no longer fit
  // this source, so the whole result is dropped.
  EXPECT_EQ(CaptionSegment::fromSentencePairs("Hello there. Bye.",
                                              {{"Hello there.", "Hola."}, {"Not said.", "X"}}),
            std::nullopt);
}

TEST(CaptionSegmentPairsTest, SearchContinuesAfterPreviousMatch) {
  // The second "はい。" must be found after the first one, not at the start again.
  const auto segments = CaptionSegment::fromSentencePairs(
      "はい。わかりました。はい。",
      {{"はい。", "好。"}, {"わかりました。", "明白了。"}, {"はい。", "好。"}});
  // The first "はい。" merges with the sentence after it. The last one is just as short, but nothing
  // follows that it could take in.
  EXPECT_EQ(segments, (Segments{{"はい。わかりました。", "好。明白了。"}, {"はい。", "好。"}}));
}

TEST(CaptionSegmentPairsTest, NoTranslationGivesNothing) {
  // Both sentences are found here, yet a blank translation counts as none, so there would be
  // nothing to show beside the source.
  EXPECT_EQ(CaptionSegment::fromSentencePairs("Hello. Bye.", {{"Hello.", ""}, {"Bye.", "  "}}),
            std::nullopt);
  EXPECT_EQ(CaptionSegment::fromSentencePairs("Hello.", {}), std::nullopt);
}

// --- aligned sentences ---

TEST(CaptionSegmentAlignedTest, EqualCountsPairInOrder) {
  // Equal counts pair whether or not the line is final; this call passes false and the next one
  // true.
  EXPECT_EQ(CaptionSegment::aligned("お待たせしました。本日はよろしくお願いします。",
                                    "Sorry to keep you waiting. Thank you for today.", false),
            (Segments{{"お待たせしました。", "Sorry to keep you waiting."},
                      {"本日はよろしくお願いします。", "Thank you for today."}}));
  EXPECT_EQ(
      CaptionSegment::aligned("今天很冷。明天会下雪。", "It is cold today. Snow tomorrow.", true),
      (Segments{{"今天很冷。", "It is cold today."}, {"明天会下雪。", "Snow tomorrow."}}));
}

TEST(CaptionSegmentAlignedTest, OpenLastSentenceStaysUntranslated) {
  const QString source = "I studied economics. Then I joined a bank. Now I want to";
  EXPECT_EQ(CaptionSegment::aligned(source, "我学过经济学。然后进了银行。", false),
            (Segments{{"I studied economics.", "我学过经济学。"},
                      {"Then I joined a bank.", "然后进了银行。"},
                      {"Now I want to", ""}}));
  // Setting the open part aside leaves two source sentences against one translation, which still
  // does not match.
  EXPECT_EQ(CaptionSegment::aligned(source, "我学过经济学。", false), std::nullopt);
  // Final: the last sentence is complete, so three against two no longer matches.
  EXPECT_EQ(CaptionSegment::aligned(source, "我学过经济学。然后进了银行。", true), std::nullopt);
}

TEST(CaptionSegmentAlignedTest, TooLittleToPairGivesNothing) {
  // One sentence on each side has equal counts but gives no split, since a single segment would
  // only repeat the line.
  EXPECT_EQ(CaptionSegment::aligned("One sentence only.", "Une seule phrase.", true), std::nullopt);
  EXPECT_EQ(CaptionSegment::aligned("First. Second.", "", true), std::nullopt);
  // A translation made of punctuation alone is as little use for pairing as an empty one.
  EXPECT_EQ(CaptionSegment::aligned("First. Second.", " 。 ", true), std::nullopt);
}

}  // namespace
}  // namespace orvane
