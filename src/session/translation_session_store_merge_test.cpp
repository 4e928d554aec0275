/*
 * Drives the store with scripted recognition results on a simulated clock and checks the caption
 * lines that come out. Each result is preceded by a time step, and a step of more than five
 * seconds acts as a paragraph break. The cases follow text from the growing partial into the
 * committed text, then over a rollover into a finished line and its replay guard. Sentences of
 * exact length put the rollover limits to the test on both sides.
 */
#include "session/translation_session_store_caption_fixture.h"
#include "support/qt_printing.h"

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

// Results without recognition metadata (the replay of a confirmed language change, recognisers
// without segments) take the merge road.
class CaptionMergeTest : public CaptionRoadTest {
 protected:
  struct Step {
    QString text;
    bool isFinal = false;
    double after = 0.5;  // seconds since the previous result; over 5 starts a paragraph
  };

  // The clock moves before each result, so the pause of a step lies in front of its own text. A
  // second call carries on from the state the first one left.
  void run(const std::vector<Step>& script) {
    for (const Step& step : script) {
      advance(step.after);
      store->handleRecognizedText(step.text, step.isFinal, std::nullopt);
    }
  }

  // Words of their own, so that sentences never pass for revisions of each other.
  static QString sentence(const QString& word, qsizetype units) {
    // Builds exactly the asked number of UTF-16 units: numbered words are added until there is
    // enough, the text is cut to one less and the full stop fills the last place.
    QString text = word;
    for (int i = 1; text.size() + 1 < units; ++i) text += u' ' + word + QString::number(i % 10);
    text.truncate(units - 1);
    // A cut right after a word would leave a space before the full stop; a letter takes its place
    // and the length stays the same.
    if (text.endsWith(u' ')) text.back() = u'x';
    return text + u'.';
  }
};

// Starting from -1 lets the first piece stand at index 0, while a missing piece, also -1, fails
// both checks.
void expectEachOnce(const QString& transcript, const QStringList& sentences) {
  qsizetype previous = -1;
  for (const QString& piece : sentences) {
    EXPECT_EQ(transcript.count(piece), 1) << piece.toStdString() << " in\n"
                                          << transcript.toStdString();
    const qsizetype at = transcript.indexOf(piece);
    EXPECT_GT(at, previous) << piece.toStdString() << " out of order in\n"
                            << transcript.toStdString();
    previous = at;
  }
}

// The six seconds commit the greeting and leave a blank line pending, with "How are you" as the
// partial. The third result is cut to "Who are they", which is no revision of that partial, so the
// partial is committed and the new words follow after a single newline.
TEST_F(CaptionMergeTest, AChangedTailAfterCommittedTextIsNotDoubled) {
  TranslationSessionStore& s = makeRunningStore();
  run({{u"Hello there."_s, true},
       {u"Hello there. How are you"_s, false, 6},
       {u"Hello there. Who are they"_s}});
  ASSERT_EQ(s.lines().size(), 1);
  EXPECT_EQ(s.lines()[0].sourceText, u"Hello there.\n\nHow are you\nWho are they"_s);
  EXPECT_EQ(s.composedSourceText(), s.lines()[0].sourceText);
}

// One recognition run: the results arrive half a second apart, so no paragraph break comes between
// them.
struct MergeScript {
  const char* name;
  const char* languageId;
  std::vector<std::pair<const char*, bool>> results;  // text, final
  QStringList sentences;                              // each once, in this order
};

class CaptionMergeScriptTest : public CaptionMergeTest,
                               public ::testing::WithParamInterface<MergeScript> {};

TEST_P(CaptionMergeScriptTest, CommittedTextIsNeverLostOrRepeated) {
  const MergeScript& script = GetParam();
  TranslationSessionStore& s = makeRunningStore();
  s.setIsRunning(false);
  s.setSourceLanguage(language(script.languageId));
  s.setIsRunning(true);
  for (const auto& [text, isFinal] : script.results) {
    advance(0.5);
    s.handleRecognizedText(QString::fromUtf8(text), isFinal, std::nullopt);
  }
  // The last result is still a partial, so it is committed before the committed text is searched.
  // Passing nullopt keeps this commit from rolling the line over.
  s.commitPartialText(std::nullopt);
  ASSERT_EQ(s.lines().size(), 1);
  expectEachOnce(s.committedSourceText(), script.sentences);
  expectEachOnce(s.lines()[0].sourceText, script.sentences);
}

// The last English result replays from the second committed sentence, not from the start of the
// line. The Japanese one repeats both sentences with no space after the full stop, and only the
// words behind them may be added.
INSTANTIATE_TEST_SUITE_P(
    Scripts, CaptionMergeScriptTest,
    ::testing::Values(
        MergeScript{"GrowingEnglish",
                    "en-US",
                    {{"Good morning", false},
                     {"Good morning everyone", false},
                     {"Good morning everyone. Thanks for join", false},
                     {"Good morning everyone. Thanks for joining the call today.", true},
                     {"Let's look at", false},
                     {"Let's look at the results from the last quarter.", true},
                     {"Thanks for joining the call today. Let's look at the results from the "
                      "last quarter. Revenue grew",
                      false}},
                    {u"Good morning everyone."_s, u"Thanks for joining the call today."_s,
                     u"Let's look at the results from the last quarter."_s, u"Revenue grew"_s}},
        MergeScript{
            "JapaneseReplayWithoutSpace",
            "ja-JP",
            {{"明日の会議は", false},
             {"明日の会議は午後三時からです。", true},
             {"資料は事前に", false},
             {"資料は事前に送ります。", true},
             {"明日の会議は午後三時からです。資料は事前に送ります。次の議題です", false}},
            {u"明日の会議は午後三時からです。"_s, u"資料は事前に送ります。"_s, u"次の議題です"_s}}),
    [](const auto& row) { return std::string(row.param.name); });

// A pause of 5.01 seconds commits the first text and leaves the break pending. The continued
// sentence then revises the partial without a commit, so the pending blank line stays in front of
// it.
TEST_F(CaptionMergeTest, ASilenceCommitsThePartialAtAParagraphBreak) {
  TranslationSessionStore& s = makeRunningStore();
  run({{u"First thought."_s}, {u"Second idea here"_s, false, 5.01}});
  EXPECT_EQ(s.committedSourceText(), u"First thought."_s);
  EXPECT_TRUE(s.pendingParagraphBreakBeforePartial());
  EXPECT_EQ(s.lines()[0].sourceText, u"First thought.\n\nSecond idea here"_s);

  // Exactly the interval is no paragraph break.
  run({{u"Second idea here, continued"_s, false, 5.0}});
  EXPECT_EQ(s.lines()[0].sourceText, u"First thought.\n\nSecond idea here, continued"_s);
}

// The two lengths and the newline between them make up the committed size when the third result
// arrives. The pause before that result decides which limit applies.
struct RolloverRow {
  const char* name;
  qsizetype firstUnits;
  qsizetype secondUnits;
  double pauseBeforeThird;
  bool rollsOver;
};

class CaptionRolloverTest : public CaptionMergeTest,
                            public ::testing::WithParamInterface<RolloverRow> {};

TEST_P(CaptionRolloverTest, LongCommittedTextBecomesAFinishedLine) {
  const RolloverRow& row = GetParam();
  TranslationSessionStore& s = makeRunningStore();
  const QString first = sentence(u"alpha"_s, row.firstUnits);
  const QString second = sentence(u"bravo"_s, row.secondUnits);
  const QString third = sentence(u"charlie"_s, 40);
  // The second result commits the first, so only one unit is committed here and the second is
  // still the partial.
  run({{first}, {second}});
  ASSERT_EQ(s.lines().size(), 1) << "one committed unit never rolls over";
  // This result commits the second sentence, and that commit is what may roll over. Its own 40
  // units become the partial and do not count.
  run({{third, false, row.pauseBeforeThird}});
  if (!row.rollsOver) {
    ASSERT_EQ(s.lines().size(), 1);
    return;
  }
  ASSERT_EQ(s.lines().size(), 2);
  EXPECT_EQ(s.lines()[0].sourceText, first + u'\n' + second);
  EXPECT_TRUE(s.lines()[0].isFinal);
  EXPECT_EQ(s.lines()[1].sourceText, third);
  EXPECT_EQ(s.currentLineId(), s.lines()[1].id);
  ASSERT_TRUE(s.rolloverReplayGuard());
  EXPECT_EQ(s.rolloverReplayGuard()->lineId, s.lines()[0].id);
  EXPECT_EQ(s.rolloverReplayGuard()->units,
            (QList<TranscriptUnit>{{QString(), first}, {u"\n"_s, second}}));
}

// Each limit is met exactly and missed by one: 300 + 1 + 299 is 600, and 80 + 1 + 79 is 160. The
// last row has the same 160 units without a long pause, where the limit of 600 holds.
INSTANTIATE_TEST_SUITE_P(Rows, CaptionRolloverTest,
                         ::testing::Values(RolloverRow{"SixHundredUnits", 300, 299, 0.5, true},
                                           RolloverRow{"BelowSixHundred", 300, 298, 0.5, false},
                                           RolloverRow{"OneLongUnitThenMore", 700, 40, 0.5, true},
                                           RolloverRow{"ParagraphBreakAt160", 80, 79, 6, true},
                                           RolloverRow{"ParagraphBreakBelow160", 80, 78, 6, false},
                                           RolloverRow{"NoParagraphBreak", 80, 79, 0.5, false}),
                         [](const auto& row) { return std::string(row.param.name); });

// The text reaches 400 + 1 + 400 = 801 units, well over the limit, yet a commit with nullopt
// leaves it on one line.
TEST_F(CaptionMergeTest, CommitsFromThePauseOrAFinalSegmentNeverRollOver) {
  TranslationSessionStore& s = makeRunningStore();
  run({{sentence(u"alpha"_s, 400)}, {sentence(u"bravo"_s, 400)}});
  s.commitPartialText(std::nullopt);
  EXPECT_EQ(s.lines().size(), 1);
  EXPECT_EQ(s.currentPartialText(), QString());
  EXPECT_EQ(s.committedSourceText().size(), 801);
  EXPECT_FALSE(s.rolloverReplayGuard());
}

// The third result rolls over 300 + 1 + 300 = 601 units and leaves both sentences in the guard.
// The replay then patches the finished line, and its tail revises the partial "Charlie speaks". No
// unit lies beyond the guard, so the committed text stays empty.
TEST_F(CaptionMergeTest, AReplayOfTheFinishedLinePatchesItAndKeepsOnlyTheNewWords) {
  TranslationSessionStore& s = makeRunningStore();
  const QString first = sentence(u"alpha"_s, 300);
  const QString second = sentence(u"bravo"_s, 300);
  run({{first}, {second}, {u"Charlie speaks"_s}});
  ASSERT_EQ(s.lines().size(), 2);
  // A copy, since the replay replaces the line in the store and the old revision is needed for
  // comparison.
  const CaptionLine finished = s.lines()[0];

  // The recogniser restarts its utterance: both finished sentences again, the second revised.
  QString revised = second;
  // The word numbers repeat every ten words, so this changes each "bravo2" in the sentence, not
  // just one.
  revised.replace(u"bravo2"_s, u"bravado2"_s);
  run({{first + u' ' + revised + u" Charlie speaks up"_s}});
  ASSERT_EQ(s.lines().size(), 2);
  EXPECT_EQ(s.lines()[0].id, finished.id);
  EXPECT_EQ(s.lines()[0].sourceText, first + u'\n' + revised);
  EXPECT_EQ(s.lines()[0].revision, finished.revision + 1);
  EXPECT_EQ(s.lines()[1].sourceText, u"Charlie speaks up"_s);
  EXPECT_EQ(s.committedSourceText(), QString());
}

// The guard names a line whose text is empty, so there are no units to replace. The revised words
// go into the guard alone, and the line keeps its revision of 4.
TEST_F(CaptionMergeTest, AGuardLineWithoutUnitsStaysAsItIs) {
  TranslationSessionStore& s = makeRunningStore();
  const QString first = sentence(u"alpha"_s, 300);
  const QString second = sentence(u"bravo"_s, 300);
  CaptionLine empty;
  empty.id = QUuid::createUuid();
  empty.revision = 4;
  s.setLines({empty});
  s.setRolloverReplayGuard(
      RolloverReplayGuard{.lineId = empty.id, .units = {{QString(), first}, {u"\n"_s, second}}});
  s.setLastRecognitionAt(scheduler.now());  // no paragraph break: the replay test applies

  QString revised = second;
  revised.replace(u"bravo2"_s, u"bravado2"_s);
  run({{first + u' ' + revised + u" Charlie speaks up"_s}});
  EXPECT_EQ(s.lines()[0], empty);
  ASSERT_TRUE(s.rolloverReplayGuard()) << "the replay went through the guard";
  EXPECT_EQ(s.rolloverReplayGuard()->units,
            (QList<TranscriptUnit>{{QString(), first}, {u"\n"_s, revised}}));
  // No line was current, so the tail opens a second one.
  ASSERT_EQ(s.lines().size(), 2);
  EXPECT_EQ(s.lines()[1].sourceText, u"Charlie speaks up"_s);
}

}  // namespace
}  // namespace orvane::test
