/*
 * Checks how TranscriptTextProcessor merges recogniser text into a transcript. Table rows hold
 * inputs and expected answers; some tables become parameterized tests, others run in a loop inside
 * one test. The cases go from yes/no questions about two texts to functions that rebuild the
 * committed text or cut off the new tail. A randomised test compares the rebuilt text with
 * splitting by transcriptUnits and joining by transcriptText. The tests share only constant data,
 * so their order does not matter.
 */
#include "core/transcript_text_processor.h"

#include <gtest/gtest.h>

#include <random>

#include "support/qt_printing.h"

namespace orvane {
namespace {

using namespace Qt::StringLiterals;
using P = TranscriptTextProcessor;

// --- prefixes ---

struct PrefixCase {
  const char* name;
  QString candidate;
  QString text;
  // At most one of the two flags is set for a pair; both are false when candidate is empty or no
  // prefix.
  bool whole;
  bool insideToken;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PrefixCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class Prefixes : public testing::TestWithParam<PrefixCase> {};

TEST_P(Prefixes, WordBoundaryOrInsideWord) {
  const PrefixCase& c = GetParam();
  EXPECT_EQ(P::isWholeTextPrefix(c.candidate, c.text), c.whole);
  EXPECT_EQ(P::isPrefixEndingInsideToken(c.candidate, c.text), c.insideToken);
}

// Japanese has no spaces, so 今日は running on into 晴れ counts as a cut inside a token, while the
// comma after it makes a boundary. Punctuation does so without a following space too: "ok." is
// whole in "ok.yes". In half_a_cluster the e and U+0301 form one character, so "cafe" stops in the
// middle of it although its code units match.
INSTANTIATE_TEST_SUITE_P(
    Table, Prefixes,
    testing::Values(PrefixCase{"word_boundary", u"I think"_s, u"I think so"_s, true, false},
                    PrefixCase{"cuts_word", u"I thi"_s, u"I think so"_s, false, true},
                    PrefixCase{"japanese_runs_on", u"今日は"_s, u"今日は晴れ"_s, false, true},
                    PrefixCase{"japanese_comma", u"今日は、"_s, u"今日は、晴れ"_s, true, false},
                    PrefixCase{"itself", u"hello"_s, u"hello"_s, true, false},
                    PrefixCase{"empty_candidate", u""_s, u"hello"_s, false, false},
                    PrefixCase{"not_a_prefix", u"help"_s, u"hello"_s, false, false},
                    PrefixCase{"longer_candidate", u"hello there"_s, u"hello"_s, false, false},
                    // Half of a character is no prefix at all.
                    PrefixCase{"half_a_cluster", u"cafe"_s, u"cafe\u0301 au lait"_s, false, false},
                    PrefixCase{"punctuation_before_word", u"ok."_s, u"ok.yes"_s, true, false}));

// --- isLikelyRecentTranscriptRevision ---

struct RevisionCase {
  const char* name;
  QString candidate;
  QString reference;
  bool allowsExactRepeat;
  bool expected;
};

void PrintTo(const RevisionCase& c, std::ostream* os) { *os << c.name; }

class LikelyRevision : public testing::TestWithParam<RevisionCase> {};

TEST_P(LikelyRevision, Decides) {
  const RevisionCase& c = GetParam();
  EXPECT_EQ(P::isLikelyRecentTranscriptRevision(c.candidate, c.reference, c.allowsExactRepeat),
            c.expected);
}

// Long enough for a repeat of it to count as a replay, where a repeat of "yes" does not. The
// counted tokens are this, is, long, sentence and here.
const QString kLongSentence = u"this is a long sentence here"_s;  // 28 characters, 5 tokens

// An exact repeat needs the flag and enough text: "yes" and the three-token row are refused with
// the flag set. A prefix needs no flag and may stop inside a word, as "do" in "doing" does. The
// similar Japanese pair agrees for 10 characters, then two kana stand where the other has one.
INSTANTIATE_TEST_SUITE_P(
    Table, LikelyRevision,
    testing::Values(
        RevisionCase{"exact_repeat_allowed", kLongSentence, kLongSentence, true, true},
        RevisionCase{"exact_repeat_not_allowed", kLongSentence, kLongSentence, false, false},
        RevisionCase{"exact_repeat_whitespace_differs", u" this is a  long sentence here"_s,
                     kLongSentence, true, true},
        RevisionCase{"short_repeat", u"yes"_s, u"yes"_s, true, false},
        // 15 characters but only 3 tokens ("a" is no token).
        RevisionCase{"repeat_with_few_tokens", u"hello a there x"_s, u"hello a there x"_s, true,
                     false},
        RevisionCase{"empty", u""_s, u"hello"_s, false, false},
        RevisionCase{"whitespace", u"  "_s, u"hello"_s, false, false},
        RevisionCase{"prefix", u"How are you"_s, u"How are you doing?"_s, false, true},
        RevisionCase{"prefix_inside_word", u"How are you do"_s, u"How are you doing?"_s, false,
                     true},
        // Common prefix 13, all 7 tokens of the shorter list in common: the first row.
        RevisionCase{"token_rule_first_row", u"we will ship the new version next week"_s,
                     u"we will ship a new version next week"_s, false, true},
        RevisionCase{"unrelated", u"the weather is nice today in tokyo"_s,
                     u"please send me the report by friday"_s, false, false},
        // Differs early (common prefix 0) but shares 8 of 9 tokens at about the same length:
        // the second row.
        RevisionCase{"token_rule_second_row",
                     u"so we will ship the new build to every customer next week"_s,
                     u"and we will ship the new build to every customer next week"_s, false, true},
        RevisionCase{"too_short_for_tokens", u"short text"_s, u"other text"_s, false, false},
        // Two versions of one Japanese sentence: similar bigrams, same length.
        RevisionCase{"similar_cjk", u"明日の会議は午後三時から始まります"_s,
                     u"明日の会議は午後三時に始まります"_s, false, true},
        RevisionCase{"different_cjk", u"明日の会議は午後三時から始まります"_s,
                     u"昨日の夕食はとても美味しかったです"_s, false, false}));

// --- committedTranscriptAlreadyMatches ---

TEST(CommittedTranscriptAlreadyMatches, Table) {
  struct Case {
    QString text;
    QString committed;
    bool expected;
  };
  // Equality alone is not enough: "hello" against itself is false because it is a single short
  // unit, while two units suffice even when as short as "a." and "b.".
  const Case cases[] = {
      {u"a.\nb."_s, u"a.\nb."_s, true},                    // two units
      {u"a. b."_s, u"a.\nb."_s, true},                     // equal once collapsed
      {u"hello"_s, u"hello"_s, false},                     // one short unit
      {kLongSentence, kLongSentence, true},                // one long unit
      {u"hello there"_s, u"hello there friend"_s, false},  // differs
      {u"  "_s, u"a"_s, false},                            // whitespace
      {u"a"_s, u"  "_s, false},                            // empty committed
      {u""_s, u""_s, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(P::committedTranscriptAlreadyMatches(c.text, c.committed), c.expected)
        << c.text.toStdString() << " / " << c.committed.toStdString();
  }
}

// --- committedTextByReplacingRevision ---

TEST(CommittedTextByReplacingRevision, RevisesLastLine) {
  EXPECT_EQ(P::committedTextByReplacingRevision(u"How are you doing?"_s, u"Hello.\nHow are you"_s,
                                                u"en-US"_s, true),
            u"Hello.\nHow are you doing?"_s);
}

TEST(CommittedTextByReplacingRevision, BackfillsLineBeforeLast) {
  // "Thanks." has nothing in common with the incoming text, so the match can only come from the
  // line before it, and the last argument decides whether that line may be tried.
  const QString committed = u"We will ship the new version next week.\nThanks."_s;
  EXPECT_EQ(P::committedTextByReplacingRevision(u"We will ship a new version next week."_s,
                                                committed, u"en-US"_s, true),
            u"We will ship a new version next week.\nThanks."_s);
  EXPECT_EQ(P::committedTextByReplacingRevision(u"We will ship a new version next week."_s,
                                                committed, u"en-US"_s, false),
            std::nullopt);
}

TEST(CommittedTextByReplacingRevision, NoBackfillAcrossParagraphStart) {
  // The empty line makes "Thanks." the start of a new paragraph. Backfill must not reach over it,
  // so the revision that succeeds across a single line break gives nothing here.
  const QString committed = u"We will ship the new version next week.\n\nThanks."_s;
  EXPECT_EQ(P::committedTextByReplacingRevision(u"We will ship a new version next week."_s,
                                                committed, u"en-US"_s, true),
            std::nullopt);
}

// Here 7 characters stand against 23, about 30 %. The result differs from the committed input only
// in white space around the last line.
TEST(CommittedTextByReplacingRevision, MuchShorterRevisionKeepsCommittedText) {
  // "How are" is a prefix of the committed line but under 60 % of its length: the committed
  // line stays, yet the rebuilt transcript is returned (and tidied).
  EXPECT_EQ(P::committedTextByReplacingRevision(u"How are"_s, u"Hi.\n  How are you doing today  "_s,
                                                u"en-US"_s, true),
            u"Hi.\nHow are you doing today"_s);
}

TEST(CommittedTextByReplacingRevision, ExactRepeatOnlyOfLastLine) {
  const QString committed = u"this is a long sentence here\nok"_s;
  // The exact repeat is allowed against the last line only; against the one before, no.
  EXPECT_EQ(P::committedTextByReplacingRevision(kLongSentence, committed, u"en-US"_s, true),
            std::nullopt);
  EXPECT_EQ(P::committedTextByReplacingRevision(u"ok then"_s, u"x\nok"_s, u"en-US"_s, true),
            u"x\nok then"_s);
}

TEST(CommittedTextByReplacingRevision, SeveralUnitsAlignWithTheEnd) {
  const QString committed = u"Zero.\nOne two three.\nHow are you"_s;
  // The incoming line is first split after "three.", then its two units pair with the last two
  // committed ones, leaving "Zero." alone. The first pair is equal and the second a revision; the
  // call succeeds when each pair is one or the other and at least one is a revision.
  EXPECT_EQ(P::committedTextByReplacingRevision(u"One two three. How are you doing?"_s, committed,
                                                u"en-US"_s, true),
            u"Zero.\nOne two three.\nHow are you doing?"_s);
  // All equal: nothing to revise.
  EXPECT_EQ(P::committedTextByReplacingRevision(u"One two three. How are you"_s, committed,
                                                u"en-US"_s, true),
            std::nullopt);
  // More incoming units than committed ones.
  EXPECT_EQ(P::committedTextByReplacingRevision(u"A. B. C. D."_s, committed, u"en-US"_s, true),
            std::nullopt);
  // One pair neither equal nor a revision.
  EXPECT_EQ(P::committedTextByReplacingRevision(u"Something else. How are you doing?"_s, committed,
                                                u"en-US"_s, true),
            std::nullopt);
}

TEST(CommittedTextByReplacingRevision, BlankInputsAbsent) {
  EXPECT_EQ(P::committedTextByReplacingRevision(u"  "_s, u"a"_s, u"en-US"_s, true), std::nullopt);
  EXPECT_EQ(P::committedTextByReplacingRevision(u"a"_s, u" \n "_s, u"en-US"_s, true), std::nullopt);
}

// --- incomingTailAfterCommittedText ---

struct TailCase {
  const char* name;
  QString incoming;
  QString committed;
  bool allowsReplay;
  // Optional equality keeps an empty string apart from std::nullopt, so a row can tell a replay
  // with nothing new from text that does not continue.
  std::optional<QString> expected;
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class IncomingTail : public testing::TestWithParam<TailCase> {};

TEST_P(IncomingTail, Continues) {
  const TailCase& c = GetParam();
  EXPECT_EQ(P::incomingTailAfterCommittedText(c.incoming, c.committed, c.allowsReplay), c.expected);
}

// White space may differ: neither the double space in "Hello  there" nor the line break after
// "Hello." stops the match, and the tail comes back trimmed. An empty tail needs the flag and a
// repeat that is long or has two units. After "Hello." only spaces follow in the last row and the
// repeat is one short unit, so the result is absent.
INSTANTIATE_TEST_SUITE_P(
    Table, IncomingTail,
    testing::Values(
        TailCase{"continues", u"Hello  there how are you"_s, u"Hello there"_s, true,
                 u"how are you"_s},
        TailCase{"continues_across_line_break", u"Hello.\nThere we go"_s, u"Hello. There"_s, false,
                 u"we go"_s},
        TailCase{"short_repeat_no_flag", u"Hello there"_s, u"Hello there"_s, false, std::nullopt},
        TailCase{"short_repeat_flag", u"Hello there"_s, u"Hello there"_s, true, std::nullopt},
        TailCase{"long_repeat_flag", kLongSentence, kLongSentence, true, u""_s},
        TailCase{"two_unit_repeat_flag", u"A.\nB."_s, u"A. B."_s, true, u""_s},
        TailCase{"long_repeat_no_flag", kLongSentence, kLongSentence, false, std::nullopt},
        TailCase{"committed_cuts_word", u"Hello there"_s, u"Hello th"_s, true, std::nullopt},
        TailCase{"empty_committed", u"Hello"_s, u""_s, true, std::nullopt},
        TailCase{"whitespace_committed", u"Hello"_s, u" \n"_s, true, std::nullopt},
        TailCase{"whitespace_incoming", u"  "_s, u"Hello"_s, true, std::nullopt},
        TailCase{"japanese_punctuation", u"今日は晴れ。明日は雨"_s, u"今日は晴れ。"_s, true,
                 u"明日は雨"_s},
        TailCase{"nothing_after_punctuation", u"Hello.  "_s, u"Hello."_s, true, std::nullopt}));

// --- incomingTailAfterRecentCommittedReplay ---

TEST(RecentCommittedReplay, LargestPassingGroupWins) {
  // The first incoming sentences are paired with the last committed ones. A group of three would
  // pair B with A, C with B and D with C, and fails; a group of two pairs B with B and C with C,
  // which leaves D as the tail.
  const auto replay = P::incomingTailAfterRecentCommittedReplay(
      u"B two. C three. D four."_s, u"A one.\nB two.\nC three."_s, u"en-US"_s);
  ASSERT_TRUE(replay.has_value());
  EXPECT_EQ(replay->committedText, u"A one.\nB two.\nC three."_s);
  EXPECT_EQ(replay->tailText, u"D four."_s);
}

TEST(RecentCommittedReplay, RevisesReplayedSentences) {
  // The pairs need not be equal: the first differs by "a" and "the" and is taken as a revision.
  // The committed text gets the incoming wording but keeps its own line breaks.
  const auto replay = P::incomingTailAfterRecentCommittedReplay(
      u"We will ship a new version next week. Thanks a lot. See you."_s,
      u"Intro.\nWe will ship the new version next week.\nThanks a lot."_s, u"en-US"_s);
  ASSERT_TRUE(replay.has_value());
  EXPECT_EQ(replay->committedText,
            u"Intro.\nWe will ship a new version next week.\nThanks a lot."_s);
  EXPECT_EQ(replay->tailText, u"See you."_s);
}

TEST(RecentCommittedReplay, NeverAcrossAParagraphBreak) {
  // The two sentences that would match lie on either side of an empty line, so the last paragraph
  // offers no group of two.
  EXPECT_EQ(P::incomingTailAfterRecentCommittedReplay(u"B two. C three. D four."_s,
                                                      u"A one.\nB two.\n\nC three."_s, u"en-US"_s),
            std::nullopt);
}

TEST(RecentCommittedReplay, NeedsTwoUnitsEachSide) {
  EXPECT_EQ(P::incomingTailAfterRecentCommittedReplay(u"B two."_s, u"A one.\nB two."_s, u"en-US"_s),
            std::nullopt);
  EXPECT_EQ(
      P::incomingTailAfterRecentCommittedReplay(u"B two. C three."_s, u"B two."_s, u"en-US"_s),
      std::nullopt);
}

TEST(RecentCommittedReplay, WholeReplayLeavesEmptyTail) {
  // Both incoming sentences are used up by the group of two. The result is still present, so a
  // caller can tell a full replay from text that is no replay.
  const auto replay = P::incomingTailAfterRecentCommittedReplay(
      u"B two. C three."_s, u"A one.\nB two.\nC three."_s, u"en-US"_s);
  ASSERT_TRUE(replay.has_value());
  EXPECT_EQ(replay->tailText, u""_s);
}

// --- shouldAppendCommittedPartial ---

TEST(ShouldAppendCommittedPartial, Table) {
  struct Case {
    QString partial;
    QString committed;
    // Lifts the refusal of a repeated last line, but not that of the whole transcript repeated:
    // that row sets the flag and still expects false.
    bool pendingBreak;
    bool expected;
  };
  const Case cases[] = {
      {u"New line."_s, u"Old line."_s, false, true},
      // A long exact repeat of the last line is refused unless a paragraph break is pending.
      {kLongSentence, u"Before.\n"_s + kLongSentence, false, false},
      {kLongSentence, u"Before.\n"_s + kLongSentence, true, true},
      // Short repeats are ordinary speech.
      {u"はい"_s, u"質問です。\nはい"_s, false, true},
      // 15 characters but only 3 tokens.
      {u"hello a there x"_s, u"x\nhello a there x"_s, false, true},
      // The whole committed transcript again.
      {u"A.\nB."_s, u"A.\nB."_s, true, false},
      {u"A.\nB."_s, u"Z.\nB."_s, false, true},  // two partial units
      {u"A."_s, u""_s, false, true},            // nothing committed
      {u"  "_s, u"A."_s, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(P::shouldAppendCommittedPartial(c.partial, c.committed, c.pendingBreak), c.expected)
        << c.partial.toStdString() << " / " << c.committed.toStdString();
  }
}

// --- the current partial ---

TEST(IsRevisionOfCurrentPartial, Table) {
  struct Case {
    QString current;
    QString incoming;
    bool expected;
  };
  // Twice the 12 shared characters of "the meeting " is 24, which reaches the 24 of the shorter
  // text in the first pair but not the 25 in the second. Two blank texts are equal yet give false,
  // as there is no partial to revise.
  const Case cases[] = {
      {u"今日は"_s, u"今日は晴れです"_s, true},
      {u"hello there"_s, u"hello there"_s, true},
      {u"hello"_s, u"goodbye"_s, false},
      {u"  "_s, u"  "_s, false},
      {u""_s, u"a"_s, false},
      // The common start covers at least half of the shorter text: 12 of 24, and 12 of 25.
      {u"the meeting starts at 10"_s, u"the meeting begins at 11"_s, true},
      {u"the meeting starts at noon"_s, u"the meeting begins at one"_s, false},
      {u"we start at noon today"_s, u"they begin at one o'clock"_s, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(P::isRevisionOfCurrentPartial(c.current, c.incoming), c.expected)
        << c.current.toStdString() << " / " << c.incoming.toStdString();
  }
}

TEST(PreferredPartialText, DropOfMoreThanTwoKeepsCurrent) {
  // The current text is kept on a drop of three characters, 20 to 17, and given up on a drop of
  // two, 20 to 18. Longer text is taken as it comes.
  const QString current = u"abcdefghijklmnopqrst"_s;                             // 20
  EXPECT_EQ(P::preferredPartialText(current, u"abcdefghijklmnopq"_s), current);  // 17
  EXPECT_EQ(P::preferredPartialText(current, u"abcdefghijklmnopqr"_s),
            u"abcdefghijklmnopqr"_s);  // 18
  EXPECT_EQ(P::preferredPartialText(current, current + u"u"_s), current + u"u"_s);
  // Counted in characters: 20 flags against 17.
  const QString flags = u"🇯🇵"_s.repeated(20);
  // A flag is two code points and four UTF-16 units, so 20 flags have size() 80 but count as 20
  // characters, and losing three is the same drop as from 20 to 17 letters.
  EXPECT_EQ(P::preferredPartialText(flags, u"🇯🇵"_s.repeated(17)), flags);
}

TEST(IsVolatileFragmentSuperseded, Table) {
  struct Case {
    QString current;
    QString incoming;
    bool expected;
  };
  // The incoming text needs two characters more than the current one and at least five: for the
  // single え the first rule asks for 3, yet four characters fail and five pass. The current text
  // must also be short, contain kana and not end a sentence, and the incoming one must contain
  // CJK.
  const Case cases[] = {
      {u"えっと"_s, u"明日は雨です"_s, true},
      {u"はい。"_s, u"明日は雨です"_s, false},        // ends a sentence
      {u"えっと"_s, u"明日は雨"_s, false},            // 4 < 3 + 2
      {u"えっとですね"_s, u"明日は雨です"_s, false},  // 6 < 6 + 2
      {u"え"_s, u"明日は雨で"_s, true},               // 1 character: 5 needed
      {u"え"_s, u"明日は雨"_s, false},
      {u"えっとあのですねその"_s, u"明日は雨ですけれどもね"_s, false},  // 10 > 8
      {u"ok"_s, u"明日は雨です"_s, false},                              // no kana
      {u"えっと"_s, u"tomorrow rain"_s, false},                         // no CJK
  };
  for (const Case& c : cases) {
    EXPECT_EQ(P::isVolatileFragmentSuperseded(c.current, c.incoming), c.expected)
        << c.current.toStdString() << " / " << c.incoming.toStdString();
  }
}

// A revision returns the whole transcript rebuilt from its units, whatever the committed text
// looked like before: compare with splitting and joining it the long way.
TEST(RevisedTranscript, IsTheTidiedTranscriptWithTheRevisedTail) {
  const QString pieces[] = {u"Alpha one."_s, u" \t"_s,  u"\n"_s,       u"\r\n"_s,
                            u"\r"_s,         u"\n\n"_s, u"  beta  "_s, u"ガンマ"_s};
  // A fixed seed brings a failing round back on the next run with the same standard library; the
  // numbers uniform_int_distribution draws may differ between libraries.
  std::mt19937 random(5);
  std::uniform_int_distribution<int> pick(0, int(std::size(pieces)) - 1);
  for (int round = 0; round < 300; ++round) {
    QString prefix;
    for (int i = random() % 10; i > 0; --i) prefix += pieces[pick(random)];

    // Whatever the prefix holds, the last two units are "B two." and "How are you" with a single
    // line break between them. Both calls below depend on that: the first revises the last unit,
    // the second needs a group of two in one paragraph.
    const QString committed = prefix + u"\nB two.\n  How are you "_s;
    // The expected text is made by splitting, changing the last unit and joining. The separators
    // stay those of the committed text, so paragraph breaks in the prefix must survive the
    // revision.
    QList<TranscriptUnit> units = P::transcriptUnits(committed);
    units.last().text = u"How are you doing?"_s;
    ASSERT_EQ(
        P::committedTextByReplacingRevision(u"How are you doing?"_s, committed, u"en-US"_s, true),
        P::transcriptText(units))
        << committed.toStdString();

    const auto replay = P::incomingTailAfterRecentCommittedReplay(u"B two. How are you. D four."_s,
                                                                  committed, u"en-US"_s);
    ASSERT_TRUE(replay.has_value()) << committed.toStdString();
    units.last().text = u"How are you."_s;
    ASSERT_EQ(replay->committedText, P::transcriptText(units)) << committed.toStdString();
    ASSERT_EQ(replay->tailText, u"D four."_s);
  }
}

// Whitespace-only inputs never crash and give the "nothing" answers.
TEST(WhitespaceInputs, GiveNothing) {
  const QString blank = u" \n\t "_s;
  EXPECT_FALSE(P::committedTranscriptAlreadyMatches(blank, blank));
  EXPECT_FALSE(P::isRevisionOfCurrentPartial(blank, blank));
  // Only the partial is blank here; a pending paragraph break does not make it worth appending.
  EXPECT_FALSE(P::shouldAppendCommittedPartial(blank, u"a"_s, true));
  EXPECT_EQ(P::incomingTailAfterCommittedText(blank, blank, true), std::nullopt);
  EXPECT_EQ(P::committedTextByReplacingRevision(blank, blank, u"en-US"_s, true), std::nullopt);
  EXPECT_EQ(P::incomingTailAfterRecentCommittedReplay(blank, blank, u"en-US"_s), std::nullopt);
  EXPECT_FALSE(P::isVolatileFragmentSuperseded(blank, blank));
}

}  // namespace
}  // namespace orvane
