/*
 * Drives recognition results into a running store and checks the caption lines that come out. Most
 * results go straight to handleRecognizedText(); the first test takes the longer way through the
 * transcriber's delegate. Time moves only when a test advances the scheduler, which makes the
 * spacing of very long lines exact. Translations are held back for an hour in a running store, so
 * lines keep their placeholder and a revision count made by the caption code alone. The
 * presentation tests also set lines and parked captions by hand to reach single branches.
 */
#include <QTimeZone>

#include "foundation/latency_trace.h"
#include "model/text/ui_text_capture.h"
#include "session/translation_session_store_caption_fixture.h"
#include "support/qt_printing.h"
#include "support/stdout_capture.h"

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

class CaptionAssemblyTest : public CaptionRoadTest {};

// One UI language and the text a waiting line shows in it. The text is UTF-8, so the test has to
// read it with fromUtf8().
struct PlaceholderRow {
  const char* uiLanguage;
  const char* placeholder;
};

class CaptionPlaceholderTest : public CaptionRoadTest,
                               public ::testing::WithParamInterface<PlaceholderRow> {};

// Follows one segment through two partials and a final, then a second segment, and checks both
// lines and the maps kept beside them.
TEST_P(CaptionPlaceholderTest, SegmentsBecomeLinesThatCloseWhenFinal) {
  // Set before the first result, because a line takes its placeholder text when it opens.
  const UiLanguage ui(GetParam().uiLanguage);
  TranslationSessionStore& s = makeRunningStore();
  recognize(u"Good"_s, metadata("apple:en-US:0", 1, false));
  recognize(u"Good morning"_s, metadata("apple:en-US:0", 2, false));
  ASSERT_EQ(s.lines().size(), 1);
  // Kept as a copy, to prove further down that the final result rewrote this line and did not open
  // another.
  const QUuid a = s.lines()[0].id;
  EXPECT_EQ(s.lines()[0].revision, 2);
  EXPECT_FALSE(s.lines()[0].isFinal);
  EXPECT_EQ(s.currentLineId(), a);

  recognize(u"Good morning everyone."_s, metadata("apple:en-US:0", 3, true));
  EXPECT_EQ(s.currentLineId(), std::nullopt) << "a final segment closes its line";
  // The fixture derives audio times from the segment number: this result starts at 24001 s, far
  // after the final's 3 s, so it does not count as stale.
  recognize(u"Let's"_s, metadata("apple:en-US:2400", 1, false));

  ASSERT_EQ(s.lines().size(), 2);
  const CaptionLine& lineA = s.lines()[0];
  const CaptionLine& lineB = s.lines()[1];
  EXPECT_EQ(lineA.id, a);
  EXPECT_EQ(lineA.sourceText, u"Good morning everyone."_s);
  EXPECT_EQ(lineA.revision, 3);
  EXPECT_TRUE(lineA.isFinal);
  EXPECT_EQ(lineA.translatedText, QString::fromUtf8(GetParam().placeholder));
  EXPECT_EQ(lineA.speaker, Speaker::unknown);
  EXPECT_EQ(lineB.sourceText, u"Let's"_s);
  EXPECT_EQ(lineB.revision, 1);
  EXPECT_EQ(lineB.translatedText, QString::fromUtf8(GetParam().placeholder));
  EXPECT_EQ(s.currentLineId(), lineB.id);
  EXPECT_EQ(s.speechSegmentIdByLineId().value(a), u"apple:en-US:0"_s);
  EXPECT_EQ(s.speechRevisionByLineId().value(a), 3);
  EXPECT_EQ(s.sourceLanguageByLineId().value(lineB.id), language("en-US"));
  // Results with metadata fill the partial text only; even after a final segment the committed
  // text is empty.
  EXPECT_EQ(s.currentPartialText(), u"Let's"_s);
  EXPECT_EQ(s.committedSourceText(), QString());
}

INSTANTIATE_TEST_SUITE_P(UiLanguages, CaptionPlaceholderTest,
                         ::testing::Values(PlaceholderRow{"en-US", "Translating..."},
                                           PlaceholderRow{"ko-KR", "번역 중..."},
                                           PlaceholderRow{"ja-JP", "Translating..."},
                                           PlaceholderRow{"zh-CN", "正在翻译…"},
                                           PlaceholderRow{"zh-TW", "正在翻譯…"}));

// Pausing and stopping are tried one at a time, so each half of the guard has to hold by itself.
// The empty last text shows that nothing was recorded before the return.
TEST_F(CaptionAssemblyTest, NothingHappensWhileStoppedOrPaused) {
  TranslationSessionStore& s = makeRunningStore();
  s.setIsPaused(true);
  s.handleRecognizedText(u"Hello"_s, false, metadata("apple:en-US:0", 1, false));
  s.setIsPaused(false);
  s.setIsRunning(false);
  s.handleRecognizedText(u"Hello"_s, false, std::nullopt);
  EXPECT_TRUE(s.lines().isEmpty());
  EXPECT_EQ(s.lastRecognizedText(), QString());
}

TEST_F(CaptionAssemblyTest, RepeatsWithoutMetadataAreDroppedAndWithMetadataRewritten) {
  TranslationSessionStore& s = makeRunningStore();
  s.handleRecognizedText(u"Hello"_s, false, std::nullopt);
  s.handleRecognizedText(u"Hello"_s, false, std::nullopt);
  EXPECT_EQ(s.lines()[0].revision, 1);

  // Without a current line the next result opens a second one and does not rewrite "Hello".
  s.setCurrentLineId(std::nullopt);
  s.handleRecognizedText(u"Hi"_s, false, metadata("apple:en-US:0", 1, false));
  // Same words, newer revision: the metadata carries it past both checks for repeats, and the line
  // goes from revision 1 to 2.
  s.handleRecognizedText(u"Hi"_s, false, metadata("apple:en-US:0", 2, false));
  ASSERT_EQ(s.lines().size(), 2);
  EXPECT_EQ(s.lines()[1].revision, 2);
}

TEST_F(CaptionAssemblyTest, AResultOfAFinalizedSegmentIsIgnored) {
  TranslationSessionStore& s = makeRunningStore();
  RecognitionTranslationPolicy::State state;
  // The segment is final at revision 3, and the result below brings revision 4: a higher number
  // does not reopen a finished segment.
  state.finalizedRevisionBySegmentId.set(u"apple:en-US:0"_s, 3);
  s.setRecognitionTranslationState(state);
  s.handleRecognizedText(u"late"_s, false, metadata("apple:en-US:0", 4, false));
  EXPECT_TRUE(s.lines().isEmpty());
}

TEST_F(CaptionAssemblyTest, AWhitespaceResultWithMetadataLeavesTheSilenceGrowing) {
  TranslationSessionStore& s = makeRunningStore();
  s.handleRecognizedText(u"Hello"_s, false, metadata("apple:en-US:0", 1, false));
  const TimePoint at = s.lastRecognitionAt();
  // Moves the clock, so that an unchanged recognition time means it was not written, not that no
  // time had passed.
  advance(1);
  s.handleRecognizedText(u"  \n"_s, false, metadata("apple:en-US:0", 2, false));
  EXPECT_EQ(s.lastRecognitionAt(), at);
  EXPECT_EQ(s.lines()[0].revision, 1);
}

TEST_F(CaptionAssemblyTest, ASourceLanguageChangeKeepsTheSameTextUnwritten) {
  TranslationSessionStore& s = makeRunningStore();
  s.handleRecognizedText(u"Hello"_s, false, metadata("apple:en-US:0", 1, false));
  // A leftover value, so that the empty text at the end shows the language branch cleared it.
  s.setPendingTranslationSourceText(u"Hello"_s);
  s.setIsRunning(false);
  s.setSourceLanguage(language("fr-FR"));
  s.setIsRunning(true);
  // The words match the line, so its revision stays 1, while the recorded language moves from
  // English to French.
  s.handleRecognizedText(u"Hello"_s, false, metadata("apple:en-US:0", 2, false));
  EXPECT_EQ(s.lines()[0].revision, 1);
  EXPECT_EQ(s.pendingTranslationSourceText(), QString());
  EXPECT_EQ(s.sourceLanguageByLineId().value(s.lines()[0].id), language("fr-FR"));
}

// Counts the signals of three writes: two appends and one replacement, each paired with one change
// of the list.
TEST_F(CaptionAssemblyTest, EachWriteNamesItsLineBesideTheListChange) {
  TranslationSessionStore& s = makeRunningStore();
  std::vector<std::pair<QUuid, qsizetype>> appended;
  std::vector<std::pair<QUuid, qsizetype>> replaced;
  int listChanges = 0;
  QObject::connect(&s, &TranslationSessionStore::captionLineAppended,
                   [&](const QUuid& id, qsizetype index) { appended.emplace_back(id, index); });
  QObject::connect(&s, &TranslationSessionStore::captionLineReplaced,
                   [&](const QUuid& id, qsizetype index) { replaced.emplace_back(id, index); });
  QObject::connect(&s, &TranslationSessionStore::linesChanged, [&] { ++listChanges; });
  // Final, so the line closes and "Two" is appended; "Two words" then replaces that open line at
  // index 1.
  s.handleRecognizedText(u"One."_s, true, metadata("apple:en-US:0", 1, true));
  s.handleRecognizedText(u"Two"_s, false, metadata("apple:en-US:1", 1, false));
  s.handleRecognizedText(u"Two words"_s, false, metadata("apple:en-US:1", 2, false));
  ASSERT_EQ(appended.size(), 2u);
  EXPECT_EQ(appended[1], std::make_pair(s.lines()[1].id, qsizetype(1)));
  EXPECT_EQ(replaced, (std::vector<std::pair<QUuid, qsizetype>>{{s.lines()[1].id, 1}}));
  EXPECT_EQ(listChanges, 3);

  // The list set as a whole (a reset) is indexed again.
  s.setLines({});
  s.setCurrentLineId(std::nullopt);
  s.handleRecognizedText(u"Three"_s, false, metadata("apple:en-US:2", 1, false));
  ASSERT_EQ(s.lines().size(), 1);
  EXPECT_EQ(s.lineIndex(s.lines()[0].id), 0);
  // The old first line had index 0 as well, where "Three" now stands. The lookup compares ids and
  // must not return the new line for the old id.
  EXPECT_EQ(s.lineIndex(appended[0].first), std::nullopt);
}

class LongLineThrottleTest : public CaptionRoadTest {
 protected:
  // A very long open line, written just now.
  TranslationSessionStore& makeStoreWithLongLine(qsizetype units = 4000) {
    TranslationSessionStore& s = makeRunningStore();
    // Connected once the store exists and cleared again below, so that the opening append is not
    // counted among the writes of the test.
    recordWrites();
    s.handleRecognizedText(repeated(units), false, metadata("apple:en-US:0", 1, false));
    writes.clear();
    return s;
  }
};

// One update of an open line: its length in UTF-16 units, whether it is final, the seconds since
// the last write, and whether it is expected at once.
struct ThrottleRow {
  const char* name;
  qsizetype units;
  bool isFinal;
  double after;
  bool writtenAtOnce;
};

class LongLineThrottleRowsTest : public LongLineThrottleTest,
                                 public ::testing::WithParamInterface<ThrottleRow> {};

TEST_P(LongLineThrottleRowsTest, UpdatesOfVeryLongLinesAreSpaced) {
  const ThrottleRow& row = GetParam();
  // The open line is one unit shorter than the update, so the row with 4000 starts from 3999: the
  // length of the new text decides, not that of the old.
  TranslationSessionStore& s = makeStoreWithLongLine(row.units - 1);
  advance(row.after);
  const QString text = repeated(row.units, 'b');
  s.handleRecognizedText(text, row.isFinal, metadata("apple:en-US:0", 2, row.isFinal));
  EXPECT_EQ(writes.size(), row.writtenAtOnce ? 1u : 0u);
  EXPECT_EQ(s.pendingCaptionPresentation().has_value(), !row.writtenAtOnce);
  if (!row.writtenAtOnce) {
    // Stops 2 ms short of the spacing: after 0.2 s this advances 0.148 s, to 0.348 s in all. The
    // margin leaves room for the delay being rounded down to whole milliseconds.
    advance(0.35 - row.after - 0.002);
    EXPECT_EQ(writes.size(), 0u);
    advance(0.002);
    EXPECT_EQ(writes, std::vector<QString>{text});
  }
  // Holds for both ways of writing: a parked result keeps its finality until it is presented.
  EXPECT_EQ(s.lines()[0].isFinal, row.isFinal);
}

// The rows stand on both sides of each limit: 3999 and 4000 units, finals after 0.1 s and 0.2 s,
// and partials after 0.2 s and exactly 0.35 s, which is already late enough.
INSTANTIATE_TEST_SUITE_P(
    Rows, LongLineThrottleRowsTest,
    ::testing::Values(ThrottleRow{"ShortPartial", 3999, false, 0.2, true},
                      ThrottleRow{"LongPartialParked", 4000, false, 0.2, false},
                      ThrottleRow{"LongFinalAtOnce", 4000, true, 0.2, true},
                      ThrottleRow{"LongFinalTooSoon", 4000, true, 0.1, false},
                      ThrottleRow{"LongPartialLateEnough", 4000, false, 0.35, true}),
    [](const auto& row) { return std::string(row.param.name); });

// The partials come at 0.1, 0.2 and 0.3 s, and the write is due 0.35 s after the line opened. Were
// the delay counted from each result, the last would be written only at 0.65 s.
TEST_F(LongLineThrottleTest, ThreePartialsWithinTheSpacingWriteOnlyTheThird) {
  TranslationSessionStore& s = makeStoreWithLongLine();
  for (const char letter : {'b', 'c', 'd'}) {
    advance(0.1);
    s.handleRecognizedText(repeated(4000, letter), false, metadata("apple:en-US:0", 2, false));
  }
  advance(0.05);
  EXPECT_EQ(writes, std::vector<QString>{repeated(4000, 'd')});
  // Long enough for the tasks of the first two partials to fire, had they not been cancelled.
  advance(1);
  EXPECT_EQ(writes.size(), 1u);
}

TEST_F(LongLineThrottleTest, AParkedFinalIsWrittenBeforeTheNextSegmentOpensALine) {
  TranslationSessionStore& s = makeStoreWithLongLine();
  const QUuid a = s.lines()[0].id;
  // Too soon even for a final, so it is parked and its line is still open when the next segment
  // arrives.
  advance(0.1);
  const QString finalText = repeated(4001, 'z');
  s.handleRecognizedText(finalText, true, metadata("apple:en-US:0", 2, true));
  ASSERT_TRUE(s.pendingCaptionPresentation());
  advance(0.05);
  // At 0.15 s the parked write is not yet due. The final has to be written and its line closed
  // first, or "Next" would rewrite that line and the final text would be lost.
  s.handleRecognizedText(u"Next"_s, false, metadata("apple:en-US:9000", 1, false));

  ASSERT_EQ(s.lines().size(), 2);
  EXPECT_EQ(s.lines()[0].id, a);
  EXPECT_EQ(s.lines()[0].sourceText, finalText);
  EXPECT_TRUE(s.lines()[0].isFinal);
  // Still the final's revision: revision 1 of the next segment went to the new line.
  EXPECT_EQ(s.speechRevisionByLineId().value(a), 2);
  EXPECT_EQ(s.currentLineId(), s.lines()[1].id);
  EXPECT_EQ(s.lines()[1].sourceText, u"Next"_s);
  EXPECT_FALSE(s.pendingCaptionPresentation());
  // Passes the time at which the parked write was due, to show that nothing comes after it.
  advance(1);
  EXPECT_EQ(s.lines()[0].sourceText, finalText);
}

class CaptionPresentationTest : public CaptionRoadTest {
 protected:
  // The trace switch is not part of the fixture and would stay on for later tests. It goes off
  // before the base teardown, which still runs the late translations.
  void TearDown() override {
    latency_trace::setEnabledForTesting(false);
    CaptionRoadTest::TearDown();
  }

  // A finished line with a speaker, a label and revision 2, so a test can see which of them a
  // write clears or keeps and expects revision 3 after one write.
  static CaptionLine line(const QString& source, const QString& translated) {
    return {.id = QUuid::createUuid(),
            .sourceText = source,
            .sourceDisplayText = source,
            .translatedText = translated,
            .translatedDisplayText = translated,
            .translatedSourceText = QString(),
            .createdAt = QDateTime::fromSecsSinceEpoch(1000, QTimeZone::utc()),
            .isFinal = true,
            .revision = 2,
            .speakerLabel = u"对方"_s,
            .speaker = Speaker::other};
  }
};

TEST_F(CaptionPresentationTest, NothingPendingPresentsNothingAndMarksNothing) {
  TranslationSessionStore& s = makeRunningStore();
  // Switched on only after the store is running, so the captured output holds nothing but what the
  // call itself writes.
  latency_trace::setEnabledForTesting(true);
  StdoutCapture trace;
  s.presentPendingCaption();
  EXPECT_EQ(trace.finish(), QByteArray());
}

TEST_F(CaptionPresentationTest, APresentationForARemovedLineIsOnlyMarked) {
  TranslationSessionStore& s = makeRunningStore();
  // The id belongs to no line. The caption is still traced, because the mark comes before the
  // lookup, and then it is dropped without opening a line.
  s.setPendingCaptionPresentation(PendingCaptionPresentation{.lineId = QUuid::createUuid(),
                                                             .sourceText = u"gone"_s,
                                                             .isFinal = true,
                                                             .source = language("en-US"),
                                                             .target = language("ja-JP"),
                                                             .metadata = std::nullopt});
  latency_trace::setEnabledForTesting(true);
  StdoutCapture trace;
  s.presentPendingCaption();
  EXPECT_TRUE(trace.finish().contains("\"stage\":\"caption.present\""));
  EXPECT_FALSE(s.pendingCaptionPresentation());
  EXPECT_TRUE(s.lines().isEmpty());
}

TEST_F(CaptionPresentationTest, AnUnchangedPresentationWithoutMetadataKeepsTheRevision) {
  TranslationSessionStore& s = makeRunningStore();
  const CaptionLine existing = line(u"Same"_s, u"Pareil"_s);
  s.setLines({existing});
  s.setPendingCaptionPresentation(PendingCaptionPresentation{.lineId = existing.id,
                                                             .sourceText = u"Same"_s,
                                                             .isFinal = true,
                                                             .source = language("en-US"),
                                                             .target = language("ja-JP"),
                                                             .metadata = std::nullopt});
  // Same text, same finality and no metadata: the line is not written, so it stays equal in each
  // field, label included.
  s.presentPendingCaption();
  EXPECT_EQ(s.lines()[0], existing);

  // Only the metadata differs from the first presentation, and that alone brings revision 3,
  // clears the label and records speech revision 5.
  s.setPendingCaptionPresentation(
      PendingCaptionPresentation{.lineId = existing.id,
                                 .sourceText = u"Same"_s,
                                 .isFinal = true,
                                 .source = language("en-US"),
                                 .target = language("ja-JP"),
                                 .metadata = metadata("apple:en-US:0", 5, true)});
  s.presentPendingCaption();
  EXPECT_EQ(s.lines()[0].revision, 3);
  EXPECT_EQ(s.lines()[0].speakerLabel, std::nullopt);
  EXPECT_EQ(s.speechRevisionByLineId().value(existing.id), 5);
}

TEST_F(CaptionPresentationTest, LeftoverPlaceholdersShowTheGivenTextInTheUiLanguage) {
  for (const char* ui : {"en-US", "ko-KR"}) {
    // Chosen before the line is built, since the line's placeholder must be the one the store
    // looks for in this language.
    const UiLanguage interface(ui);
    TranslationSessionStore& s = makeStore();
    const CaptionLine waiting = line(u"Waiting"_s, UIText::translatingPlaceholder());
    const CaptionLine done = line(u"Done"_s, u"Fini"_s);
    s.setLines({waiting, done});
    s.replacePlaceholderTranslations(UIText::translationCancelled());
    const CaptionLine& replaced = s.lines()[0];
    EXPECT_EQ(replaced.translatedText, UIText::translationCancelled()) << ui;
    EXPECT_EQ(replaced.translatedDisplayText, UIText::translationCancelled());
    EXPECT_EQ(replaced.translatedSourceText, u"Waiting"_s);
    EXPECT_EQ(replaced.translationState, CaptionLine::TranslationState::notice);
    EXPECT_EQ(replaced.translation(), QString()) << "a cancelled translation is no translation";
    // One step up from the helper's revision 2, so observers can tell the notice from the
    // placeholder.
    EXPECT_EQ(replaced.revision, 3);
    EXPECT_EQ(replaced.createdAt, waiting.createdAt);
    // The label survives here, while a rewrite of the source text clears it.
    EXPECT_EQ(replaced.speakerLabel, waiting.speakerLabel);
    EXPECT_EQ(replaced.speaker, Speaker::unknown);
    EXPECT_EQ(s.lines()[1], done);
  }
}

TEST_F(CaptionPresentationTest, DisplayedLinesFollowTheDualTranscript) {
  TranslationSessionStore& s = makeStore();
  s.setLines({line(u"Mine"_s, u"x"_s)});
  // The two lists differ in length, so the size alone tells which one is shown. Filling the dual
  // list changes nothing until the flag is set, and clearing the flag brings the store's own lines
  // back.
  s.setDualLines({line(u"Dual"_s, u"y"_s), line(u"Other"_s, u"z"_s)});
  EXPECT_EQ(s.displayedLines().size(), 1);
  s.setHasDualTranscript(true);
  EXPECT_EQ(s.displayedLines().size(), 2);
  s.setHasDualTranscript(false);
  EXPECT_EQ(s.displayedLines()[0].sourceText, u"Mine"_s);
}

TEST_F(CaptionAssemblyTest, ConfirmingADetectedLanguageReplaysItsTextAsAPartial) {
  TranslationSessionStore& s = makeRunningStore();
  s.setPendingAutoDetectionLanguageChange(
      AutoDetectionLanguageChangeConfirmation{.currentLanguage = language("en-US"),
                                              .detectedLanguage = language("fr-FR"),
                                              .targetLanguage = language("ja-JP"),
                                              .sourceText = u"Bonjour à tous"_s,
                                              .confidence = 0.8});
  s.confirmAutoDetectedLanguage();
  EXPECT_TRUE(s.lines().isEmpty()) << "the replay runs as a task of its own";
  // Runs the replay queued by the confirmation. Its text arrives as a partial, so the line it
  // opens is not final.
  scheduler.runPending();
  ASSERT_EQ(s.lines().size(), 1);
  EXPECT_EQ(s.lines()[0].sourceText, u"Bonjour à tous"_s);
  EXPECT_FALSE(s.lines()[0].isFinal);
}

}  // namespace
}  // namespace orvane::test
