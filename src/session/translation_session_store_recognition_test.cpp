/*
 * Drives recognition results into a store on a manual clock and checks which become caption lines,
 * when they are written and how a selected candidate rewrites a finished line. The tests build on
 * the CaptionRoadTest fixture: they make a running store, send results through recognize and move
 * time with advance, so delays are exact and need no real waiting. Results come from the store's
 * own transcriber unless another is passed. The latency trace is a process-wide switch, so tests
 * that turn it on also have to turn it off, and they finish capturing standard output before they
 * check anything.
 */
#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/latency_trace.h"
#include "session/translation_session_store_caption_fixture.h"
#include "support/qt_printing.h"
#include "support/recording_transcriber.h"
#include "support/stdout_capture.h"

namespace orvane::test {
namespace {

using namespace Qt::StringLiterals;

class RecognitionIntakeTest : public CaptionRoadTest {};

// No time is advanced between the result and the checks: outside coalescing, the line is written
// within the delivery itself.
TEST_F(RecognitionIntakeTest, ResultsOfTheStoresTranscriberBecomeCaptionLines) {
  TranslationSessionStore& s = makeRunningStore();
  recognize(u"Hello"_s, metadata("apple:en-US:0", 1, false));
  ASSERT_EQ(s.lines().size(), 1);
  EXPECT_EQ(s.lines()[0].sourceText, u"Hello"_s);
  EXPECT_EQ(s.lastRecognizedCaptionDeliveryAt(), scheduler.now());
  EXPECT_FALSE(s.isLargeTranscriptRecognitionCoalescingActive());
}

// One combination of store state and sender with the expected verdict. An empty
// captionerGeneration means that no captioner is active; the rows count on the pipeline's own
// generation, kGeneration, being 4.
struct AcceptanceRow {
  const char* name;
  std::optional<std::uint64_t> captionerGeneration;
  PipelineLifecyclePhase phase;
  bool isRunning;
  bool fromStoresTranscriber;
  bool accepted;
};

class RecognitionAcceptanceTest : public CaptionRoadTest,
                                  public ::testing::WithParamInterface<AcceptanceRow> {};

// Starts from a running store and then overwrites the captioner generation, the lifecycle and the
// running flag, so each row sets exactly the state that the acceptance check reads.
TEST_P(RecognitionAcceptanceTest, OnlyTheCurrentTranscriberOfARunningPipelineIsHeard) {
  const AcceptanceRow& row = GetParam();
  TranslationSessionStore& s = makeRunningStore();
  s.setActiveCaptionerGeneration(row.captionerGeneration);
  s.setPipelineLifecycle(
      {.generation = kGeneration, .phase = row.phase, .startConfiguration = std::nullopt});
  s.setIsRunning(row.isRunning);
  RecordingTranscriber other;
  recognize(u"Hello"_s, metadata("apple:en-US:0", 1, false),
            row.fromStoresTranscriber ? nullptr : &other);
  // A running flag is needed to write a line at all; the rows that accept without it cannot.
  EXPECT_EQ(s.lines().size(), row.accepted && row.isRunning ? 1 : 0);
  // The delivery time is a second witness beside the line count. It is stamped before the text is
  // handled, so it shows that a result was let in even if no line comes of it.
  EXPECT_EQ(s.lastRecognizedCaptionDeliveryAt() == scheduler.now(), row.accepted);
}

// Most rows change one condition of the accepted first row. NoCaptionerWhileRunningAndStopped is
// accepted although another transcriber sends it, because the sender is not compared when no
// captioner is active.
INSTANTIATE_TEST_SUITE_P(
    Rows, RecognitionAcceptanceTest,
    ::testing::Values(
        AcceptanceRow{"Current", 4, PipelineLifecyclePhase::running, true, true, true},
        AcceptanceRow{"ReplacedTranscriberSameGeneration", 4, PipelineLifecyclePhase::running, true,
                      false, false},
        AcceptanceRow{"StaleGeneration", 3, PipelineLifecyclePhase::running, true, true, false},
        AcceptanceRow{"Starting", 4, PipelineLifecyclePhase::starting, true, true, false},
        AcceptanceRow{"Stopped", 4, PipelineLifecyclePhase::stopped, true, true, false},
        AcceptanceRow{"NoCaptionerWhileRunningAndStopped", std::nullopt,
                      PipelineLifecyclePhase::stopped, true, false, true},
        AcceptanceRow{"NoCaptionerInARunningPipeline", std::nullopt,
                      PipelineLifecyclePhase::running, true, true, false},
        AcceptanceRow{"NoCaptionerNotRunning", std::nullopt, PipelineLifecyclePhase::stopped, false,
                      true, false}),
    [](const auto& row) { return std::string(row.param.name); });

// The result comes from a foreign transcriber, so it is dropped, yet its speech.received stage
// must appear in the trace.
TEST_F(RecognitionIntakeTest, EveryResultIsTracedBeforeTheGenerationCheck) {
  makeRunningStore();
  RecordingTranscriber other;
  latency_trace::setEnabledForTesting(true);
  StdoutCapture trace;
  recognize(u"Dropped"_s, metadata("apple:en-US:0", 1, true), &other);
  const QByteArray output = trace.finish();
  latency_trace::setEnabledForTesting(false);
  EXPECT_TRUE(output.contains("\"stage\":\"speech.received\"")) << output.toStdString();
  EXPECT_TRUE(output.contains("\"final\":1")) << output.toStdString();
  EXPECT_TRUE(store->lines().isEmpty());
}

class CoalescingTest : public CaptionRoadTest {
 protected:
  // Setting the duration mode does not turn coalescing on by itself; the first result that arrives
  // afterwards does.
  TranslationSessionStore& makeLongSessionStore() {
    TranslationSessionStore& s = makeRunningStore();
    s.setSessionDurationMode(SessionDurationMode::thirtyMinutesOrMore);
    recordWrites();
    return s;
  }
};

// The first result is written at 0 s. The second arrives at 0.1 s and is parked for the remaining
// 150 ms: at 0.249 s nothing has been written, at 0.25 s it is.
TEST_F(CoalescingTest, ThirtyMinuteSessionsDeliverAtMostOnceAQuarterSecond) {
  TranslationSessionStore& s = makeLongSessionStore();
  recognize(u"one"_s, metadata("apple:en-US:0", 1, false));
  EXPECT_TRUE(s.isLargeTranscriptRecognitionCoalescingActive());
  EXPECT_EQ(writes, (std::vector<QString>{u"one"_s})) << "the first result goes at once";

  advance(0.1);
  recognize(u"one two"_s, metadata("apple:en-US:0", 2, false));
  EXPECT_EQ(writes.size(), 1u);
  ASSERT_TRUE(s.pendingRecognizedCaption());
  EXPECT_EQ(s.pendingRecognizedCaption()->sourceText, u"one two"_s);
  advance(0.149);
  EXPECT_EQ(writes.size(), 1u);
  advance(0.001);
  EXPECT_EQ(writes, (std::vector<QString>{u"one"_s, u"one two"_s}));
  EXPECT_FALSE(s.pendingRecognizedCaption());

  // Three within the window: only the third is ever written.
  advance(0.05);
  // This result at 0.30 s starts a 200 ms timer that ends at 0.50 s. Those at 0.35 s and 0.40 s
  // replace the parked text without moving the deadline, and the last advance goes past it to 0.60
  // s.
  recognize(u"one two three"_s, metadata("apple:en-US:0", 3, false));
  advance(0.05);
  recognize(u"one two three four"_s, metadata("apple:en-US:0", 4, false));
  advance(0.05);
  recognize(u"one two three four five"_s, metadata("apple:en-US:0", 5, false));
  advance(0.2);
  EXPECT_EQ(writes, (std::vector<QString>{u"one"_s, u"one two"_s, u"one two three four five"_s}));
}

// At 0.1 s a partial is parked and the final follows at the same instant. Both are written without
// any advance, the partial first.
TEST_F(CoalescingTest, AFinalDeliversTheParkedPartialFirst) {
  TranslationSessionStore& s = makeLongSessionStore();
  recognize(u"one"_s, metadata("apple:en-US:0", 1, false));
  advance(0.1);
  recognize(u"one two"_s, metadata("apple:en-US:0", 2, false));
  recognize(u"one two three."_s, metadata("apple:en-US:0", 3, true));
  EXPECT_EQ(writes, (std::vector<QString>{u"one"_s, u"one two"_s, u"one two three."_s}));
  EXPECT_TRUE(s.lines()[0].isFinal);
  EXPECT_FALSE(s.pendingRecognizedCaption());
  // Goes well past the 0.25 s at which the cancelled timer would have fired.
  advance(1);
  EXPECT_EQ(writes.size(), 3u) << "the delivery timer went with the parked partial";
}

TEST_F(CoalescingTest, VeryLongTextTurnsCoalescingOnFromFourThousandUnits) {
  for (const qsizetype units : {qsizetype(3999), qsizetype(4000)}) {
    TranslationSessionStore& s = makeRunningStore();
    recognize(repeated(units), metadata("apple:en-US:0", 1, false));
    EXPECT_EQ(s.isLargeTranscriptRecognitionCoalescingActive(), units >= 4000) << units;
    // Coalescing stays on once it is on, so each length gets a fresh store.
    store.reset();
  }
}

// The selector's transport is replaced by a coroutine lambda without captures. It reaches the
// clock and records its arguments through static members, because captures would live in the
// lambda object and not in the coroutine's frame.
class CandidateCorrectionTest : public CaptionRoadTest {
 protected:
  void SetUp() override {
    // Each test has its own scheduler, so the static pointer is set anew before every test.
    clock = &scheduler;
    candidateSelectorTransport = [](const QStringList&, const QStringList& context,
                                    const QString& language, const CancellationToken&)
        -> QCoro::Task<std::expected<CandidateSelectionResult, CloudFailure>> {
      seenContext = context;
      seenLanguage = language;
      // Sleeps on the manual clock, so a selection stays open until the test advances by at least
      // 100 ms. That leaves room to change the store in between.
      co_await clock->sleep(std::chrono::milliseconds(100));
      // In the tests below, index 1 picks the single alternative over the recognised text.
      co_return CandidateSelectionResult{.index = 1, .probability = 0.9, .fallback = false};
    };
  }
  // Switches the trace off even when a test leaves early; the switch would otherwise stay on for
  // the tests that follow.
  void TearDown() override {
    latency_trace::setEnabledForTesting(false);
    CaptionRoadTest::TearDown();
  }

  static inline Scheduler* clock = nullptr;
  static inline QStringList seenContext;
  static inline QString seenLanguage;
};

// Collects the stage names in the order they were printed. The prefix with its trailing space is
// 15 characters long, so mid(15) leaves the JSON object; other output is skipped.
QStringList stages(const QByteArray& trace) {
  QStringList out;
  for (const QByteArray& line : trace.split('\n')) {
    if (!line.startsWith("ORVANE_LATENCY ")) continue;
    out.append(QJsonDocument::fromJson(line.mid(15)).object().value(u"stage"_s).toString());
  }
  return out;
}

TEST_F(CandidateCorrectionTest, ASelectedCandidateCorrectsTheFinishedLineInPlace) {
  TranslationSessionStore& s = makeRunningStore();
  // Has no alternatives, so it starts no selection and merely serves as context for the next
  // result. It is sent before the trace is enabled, which leaves a single speech.received in the
  // output.
  recognize(u"It is fine."_s, metadata("apple:en-US:0", 1, true));
  latency_trace::setEnabledForTesting(true);
  StdoutCapture trace;
  recognize(u"I scream."_s, metadata("apple:en-US:2", 3, true, {u"Ice cream."_s}));
  // A copy taken before the selector answers, to compare the line before and after its correction.
  const QList<CaptionLine> recognizedLines = s.lines();
  advance(2);
  // Test failures go to the standard output too: nothing is checked while it is captured.
  const QByteArray output = trace.finish();

  ASSERT_EQ(recognizedLines.size(), 2);
  const CaptionLine& recognized = recognizedLines[1];
  EXPECT_EQ(recognized.sourceText, u"I scream."_s);
  const CaptionLine corrected = s.lines()[1];
  // The correction has to keep the line's identity and creation time, so that it counts as the
  // same line with one more revision.
  EXPECT_EQ(corrected.id, recognized.id);
  EXPECT_EQ(corrected.createdAt, recognized.createdAt);
  EXPECT_EQ(corrected.translatedText, recognized.translatedText);
  EXPECT_EQ(corrected.sourceText, u"Ice cream."_s);
  EXPECT_EQ(corrected.sourceDisplayText, u"Ice cream."_s);
  EXPECT_EQ(corrected.revision, recognized.revision + 1);
  EXPECT_TRUE(corrected.isFinal);
  // The re-translation is made for revision 4: the line records it, so its result fits.
  EXPECT_EQ(s.speechRevisionByLineId().value(corrected.id), 4);
  EXPECT_EQ(seenContext, QStringList{u"It is fine."_s});
  EXPECT_EQ(seenLanguage, u"en-US"_s);
  // The translation's own stages interleave; the caption road's come in this order.
  const QStringList captionStages =
      stages(output).filter(QRegularExpression(QStringLiteral("^(speech|caption|jev)\\.")));
  EXPECT_EQ(captionStages,
            (QStringList{u"speech.received"_s, u"caption.present"_s, u"jev.corrected"_s}));
}

TEST_F(CandidateCorrectionTest, TheCorrectedLineEndsWithTheTranslationOfItsNewText) {
  TranslationSessionStore& s = makeRunningStore();
  // The engine answers at once, while the selector still takes its 100 ms.
  engine.replyDelay = [](const platform::MarkedText&) { return Duration::zero(); };
  recognize(u"I scream."_s, metadata("apple:en-US:0", 1, true, {u"Ice cream."_s}));
  advance(2);
  ASSERT_EQ(s.lines().size(), 1);
  const CaptionLine corrected = s.lines()[0];
  EXPECT_EQ(corrected.sourceText, u"Ice cream."_s);
  EXPECT_EQ(corrected.translatedText, FakeTranslationEngine::reverseWords(u"Ice cream."_s));
  EXPECT_EQ(corrected.translatedDisplayText, corrected.translatedText);
  // No request may be left open, or a late result could still change the line after these checks.
  EXPECT_FALSE(s.activeTranslationRequest());
  QStringList asked;
  for (const auto& call : engine.translateCalls) asked.append(call.text.text);
  // The recognised text was translated first; its result did not outlive the correction.
  EXPECT_EQ(asked, (QStringList{u"I scream."_s, u"Ice cream."_s}))
      << asked.join(u'|').toStdString();
}

// Covers two ways to end up without a correction: a final without alternatives asks for no
// selection, and a selection that was started is discarded when its pipeline has ended.
TEST_F(CandidateCorrectionTest, NoSelectionWithoutAlternativesOrOnceThePipelineEnded) {
  TranslationSessionStore& s = makeRunningStore();
  recognize(u"I scream."_s, metadata("apple:en-US:0", 1, true));
  advance(2);
  EXPECT_EQ(s.lines()[0].sourceText, u"I scream."_s);
  EXPECT_EQ(s.lines()[0].revision, 1);

  // This result is accepted and its selection starts. The new generation and stopped phase set
  // below make the check after the selector's answer fail, so the recognised text stays.
  recognize(u"I scream too."_s, metadata("apple:en-US:2", 1, true, {u"Ice cream too."_s}));
  // The pipeline ends while the selector is asked.
  s.setPipelineLifecycle({.generation = kGeneration + 1,
                          .phase = PipelineLifecyclePhase::stopped,
                          .startConfiguration = std::nullopt});
  advance(2);
  EXPECT_EQ(s.lines()[1].sourceText, u"I scream too."_s);
}

}  // namespace
}  // namespace orvane::test
