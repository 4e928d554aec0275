/*
 * Runs caption lines through the translation queue, the on-device and cloud paths, the apply step
 * and the voice, against fakes for engine, cloud backend and synthesizer. Time comes from a
 * scheduler that the tests move by hand, so delays and timeouts are checked to the millisecond
 * without waiting. A typical test starts a session, adds a line to the store, queues it, advances
 * the clock, and then reads the line, the fakes' recorded calls and the latency marks. The marks
 * are printed to standard output, which the fixture captures and parses. Lines are copied out of
 * the store, so a test must read a line again after each step that may change it.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <iostream>

#include "core/transcript_text_processor.h"
#include "foundation/latency_trace.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_capture.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/fake_cloud_translation_backend.h"
#include "support/qt_printing.h"
#include "support/stdout_capture.h"
#include "support/ui_language.h"

namespace orvane::test {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// One parsed latency mark. The stage and id are taken out for quick comparison; fields keeps the
// whole JSON object, these two included.
struct Mark {
  QString stage;
  QString id;
  QJsonObject fields;
};

// Base of the tests here. It owns the output capture and all output seen so far, and offers
// helpers that act on the store of the lifecycle fixture; that store must exist before a line is
// added or queued.
class TranslationRoadTest : public TranslationSessionStoreLifecycleTest {
 protected:
  // The trace is switched on before the capture starts, since the marks are read back from
  // standard output.
  void SetUp() override {
    latency_trace::setEnabledForTesting(true);
    capture = std::make_unique<StdoutCapture>();
  }
  void TearDown() override {
    // Engine replies a test left waiting come in, so that no call is left suspended.
    if (store) store->stopIfActive();
    // Far longer than the longest reply delay used here, which is 100 seconds, so each delayed
    // reply comes due.
    advance(seconds(300));
    // Called for its effect: it moves the remaining captured output into seenOutput, which the
    // loop below prints from.
    marks();
    capture.reset();
    // What else went to standard output (the failures of the test) is shown again.
    for (const QByteArray& raw : seenOutput.split('\n')) {
      if (!raw.startsWith("ORVANE_LATENCY ") && !raw.isEmpty())
        std::cerr << raw.toStdString() << '\n';
    }
    latency_trace::setEnabledForTesting(false);
    TranslationSessionStoreLifecycleTest::TearDown();
  }

  // Starts a session from English to the given target and fails the test if it does not run. Tests
  // that need other settings before the start, such as protected terms, call makeReadyStore
  // themselves and repeat these steps.
  TranslationSessionStore& run(const char* target = "es-ES") {
    TranslationSessionStore& s = makeReadyStore();
    s.setSourceLanguage(language("en-US"));
    s.setTargetLanguage(language(target));
    s.startSession();
    settle();
    EXPECT_TRUE(s.isRunning()) << s.statusMessage().toStdString();
    return s;
  }

  // Appends a line that still shows the placeholder, as a freshly recognised one does, and makes
  // it the current line. Nothing is queued. The returned copy keeps its state from now, which is
  // what a request would have seen.
  CaptionLine addLine(const QString& text, bool isFinal = false) {
    CaptionLine line;
    line.id = QUuid::createUuid();
    line.sourceText = text;
    line.sourceDisplayText = text;
    line.translatedText = UIText::translatingPlaceholder();
    line.translatedDisplayText = line.translatedText;
    line.isFinal = isFinal;
    QList<CaptionLine> lines = store->lines();
    lines.append(line);
    store->setLines(lines);
    store->setCurrentLineId(line.id);
    return line;
  }

  // The line as the store now has it.
  CaptionLine line(const QUuid& id) const {
    for (const CaptionLine& each : store->lines()) {
      if (each.id == id) return each;
    }
    ADD_FAILURE() << "no line";
    return {};
  }

  // Gives a line new source text as recognition would, raising its revision and leaving its
  // translation as it was. The copy returned is the one to queue; queuing an older copy would ask
  // for the old text.
  CaptionLine grow(const QUuid& id, const QString& text, bool isFinal = false) {
    QList<CaptionLine> lines = store->lines();
    for (CaptionLine& each : lines) {
      if (each.id != id) continue;
      each.sourceText = text;
      each.isFinal = isFinal;
      each.revision += 1;
      const CaptionLine grown = each;
      store->setLines(lines);
      return grown;
    }
    ADD_FAILURE() << "no line";
    return {};
  }

  // Queues a line from English to the store's target. The flags stand in this order: ordered for
  // finals, bypass to skip the debounce, force to accept a text that was already queued or
  // translated.
  void enqueue(const CaptionLine& l, bool ordered, bool bypass = false, bool force = false,
               std::optional<TranslationRequestIdentity> identity = std::nullopt) {
    store->enqueueTranslation(l, language("en-US"), store->targetLanguage(), ordered, bypass, force,
                              std::move(identity));
  }

  static TranslationRequestIdentity identityOf(const CaptionLine& l, const char* segment,
                                               bool isFinal) {
    // Revision 0 is also what the store reports for a line without a recorded revision, so the
    // identity matches as long as the segment does.
    return {.lineId = l.id,
            .sourceText = l.sourceText.trimmed(),
            .segmentId = QString::fromLatin1(segment),
            .revision = 0,
            .isFinal = isFinal};
  }

  void advance(Duration duration) {
    scheduler.advance(duration);
    settle();
  }

  QStringList translatedTexts() const {
    QStringList texts;
    for (const auto& call : engine.translateCalls) texts.append(call.text.text);
    return texts;
  }

  // Every mark so far; the capture goes on.
  std::vector<Mark> marks() {
    const QByteArray out = capture->finish();
    capture = std::make_unique<StdoutCapture>();
    seenOutput += out;
    std::vector<Mark> result;
    for (const QByteArray& raw : seenOutput.split('\n')) {
      if (!raw.startsWith("ORVANE_LATENCY ")) continue;
      // 15 is the length of the prefix with its space; the JSON object follows it.
      const QJsonObject object = QJsonDocument::fromJson(raw.mid(15)).object();
      result.push_back({object.value(QStringLiteral("stage")).toString(),
                        object.value(QStringLiteral("id")).toString(), object});
    }
    return result;
  }
  QStringList stages() {
    QStringList names;
    for (const Mark& mark : marks()) names.append(mark.stage);
    return names;
  }
  // Counts from the start of the test, so after two refused lines with two discards each the
  // result is 4, not 2.
  int count(const QString& stage) { return int(stages().count(stage)); }

  std::unique_ptr<StdoutCapture> capture;
  QByteArray seenOutput;
};

// The fake engine answers a text with its words in reverse order, which makes the expected
// translation of plain text computable.
QString reversed(const char* text) {
  return FakeTranslationEngine::reverseWords(QString::fromUtf8(text));
}

// --- the queue and the driver ---

TEST_F(TranslationRoadTest, BurstOfPartialsRunsOnlyTheNewest) {
  // Partials share one waiting place, so each newer text pushes out the one before it: three
  // requests leave two superseded marks, one engine call and one result.
  run();
  const CaptionLine first = addLine(QStringLiteral("one"));
  enqueue(first, false);
  enqueue(grow(first.id, QStringLiteral("one two")), false);
  enqueue(grow(first.id, QStringLiteral("one two three")), false);
  advance(seconds(1));
  EXPECT_EQ(translatedTexts(), QStringList{QStringLiteral("one two three")});
  EXPECT_EQ(line(first.id).translatedText, reversed("one two three"));
  EXPECT_EQ(count(QStringLiteral("translation.superseded")), 2);
  EXPECT_EQ(count(QStringLiteral("translation.result")), 1);
}

// Ordered requests wait in a list instead of replacing each other, so all three texts reach the
// engine in turn. At the end neither an active request nor a driver may remain.
TEST_F(TranslationRoadTest, FinalsRunInOrder) {
  run();
  const CaptionLine a = addLine(QStringLiteral("first line"), true);
  const CaptionLine b = addLine(QStringLiteral("second line"), true);
  const CaptionLine c = addLine(QStringLiteral("third line"), true);
  enqueue(a, true);
  enqueue(b, true);
  enqueue(c, true);
  advance(seconds(1));
  EXPECT_EQ(translatedTexts(),
            (QStringList{QStringLiteral("first line"), QStringLiteral("second line"),
                         QStringLiteral("third line")}));
  EXPECT_EQ(line(c.id).translatedText, reversed("third line"));
  EXPECT_FALSE(store->activeTranslationRequest());
  EXPECT_FALSE(store->translationDriverId());
}

TEST_F(TranslationRoadTest, FinalWithTheRunningTextFoldsIntoTheRunningPartial) {
  run();
  // A reply that takes one second keeps the first partial running while the others arrive.
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(seconds(1)); };
  const CaptionLine partial = addLine(QStringLiteral("good morning"));
  // The store must know the segment of the line, because the apply step compares it with the one
  // in the identity.
  store->setSpeechSegmentIdByLineId({{partial.id, QStringLiteral("s1")}});
  enqueue(partial, false, true, false, identityOf(partial, "s1", false));
  advance(milliseconds(10));
  ASSERT_TRUE(store->activeTranslationRequest());
  // A newer partial of the same segment waits, then the final arrives with the running text.
  CaptionLine newer = partial;
  newer.sourceText = QStringLiteral("good morning to");
  enqueue(newer, false, true, false, identityOf(newer, "s1", false));
  ASSERT_TRUE(store->latestTranslationRequest());
  // The final has exactly the text that is already being translated. It is folded into the running
  // request, and the waiting longer partial is dropped since the final made it obsolete.
  const CaptionLine final = grow(partial.id, QStringLiteral("good morning"), true);
  enqueue(final, true, true, true, identityOf(final, "s1", true));
  EXPECT_FALSE(store->latestTranslationRequest());
  EXPECT_TRUE(store->orderedTranslationRequests().isEmpty());
  EXPECT_TRUE(store->activeTranslationRequest()->hasCoalescedFinal);
  const std::vector<Mark> all = marks();
  const auto coalesced = std::find_if(all.begin(), all.end(), [](const Mark& m) {
    return m.stage == QLatin1String("translation.coalesced_final");
  });
  ASSERT_NE(coalesced, all.end());
  EXPECT_EQ(coalesced->fields.value(QStringLiteral("final")).toDouble(), 1);
  advance(seconds(2));
  // One engine call serves both the partial and the final.
  EXPECT_EQ(translatedTexts(), QStringList{QStringLiteral("good morning")});
  EXPECT_EQ(line(partial.id).translatedText, reversed("good morning"));
}

TEST_F(TranslationRoadTest, FinalOfTheSegmentSupersedesTheRunningPartialOfAnotherText) {
  run();
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(seconds(1)); };
  const CaptionLine partial = addLine(QStringLiteral("good"));
  store->setSpeechSegmentIdByLineId({{partial.id, QStringLiteral("s1")}});
  enqueue(partial, false, true, false, identityOf(partial, "s1", false));
  advance(milliseconds(10));
  // Here the final's text differs from the running one, so its translation cannot be reused: the
  // partial is superseded and the final gets a run of its own.
  const CaptionLine final = grow(partial.id, QStringLiteral("good evening"), true);
  enqueue(final, true, true, true, identityOf(final, "s1", true));
  advance(seconds(3));
  EXPECT_EQ(line(partial.id).translatedText, reversed("good evening"));
  EXPECT_EQ(count(QStringLiteral("translation.superseded")), 1);
}

// Checks the delay as a function of session mode, text length and age of the burst. A single
// request waits 45 ms and one inside a burst 70 ms; once a burst is 450 ms old the next request
// runs at once, so steady speech cannot push its translation back for ever. Long texts wait longer
// in the long session mode alone: 3999 characters still give 70 ms, 4000 give 450.
TEST_F(TranslationRoadTest, DebounceDelays) {
  TranslationSessionStore& s = run();
  struct Case {
    SessionDurationMode mode;
    int length;
    std::optional<Duration> burstAge;  // none: no burst
    int expected;
  };
  const Case cases[] = {
      {SessionDurationMode::standard, 10, std::nullopt, 45},
      {SessionDurationMode::standard, 10, milliseconds(0), 70},
      {SessionDurationMode::standard, 10, milliseconds(449), 70},
      {SessionDurationMode::standard, 10, milliseconds(450), 0},
      {SessionDurationMode::standard, 20000, milliseconds(0), 70},
      {SessionDurationMode::thirtyMinutesOrMore, 3999, milliseconds(0), 70},
      {SessionDurationMode::thirtyMinutesOrMore, 4000, milliseconds(0), 450},
      {SessionDurationMode::thirtyMinutesOrMore, 10000, std::nullopt, 900},
  };
  for (const Case& c : cases) {
    s.setSessionDurationMode(c.mode);
    // A start in the distant past stands for no burst at all, not for a very old one.
    s.setTranslationBurstStartedAt(c.burstAge ? scheduler.now() - *c.burstAge
                                              : TranslationSessionStore::kDistantPast);
    EXPECT_EQ(s.translationDebounceDelay(QString(c.length, QLatin1Char('a'))), c.expected)
        << c.length;
  }
}

TEST_F(TranslationRoadTest, RequestIntoAnEmptyQueueWaitsSeventyMilliseconds) {
  // The request itself starts the burst, so the burst delay of 70 ms applies and not the 45 ms of
  // the table above: nothing at 69 ms, one call at 71 ms.
  run();
  enqueue(addLine(QStringLiteral("hello there")), false);
  advance(milliseconds(69));
  EXPECT_TRUE(engine.translateCalls.empty());
  advance(milliseconds(2));
  EXPECT_EQ(engine.translateCalls.size(), 1u);
}

TEST_F(TranslationRoadTest, DroppedRequests) {
  TranslationSessionStore& s = run();
  // Text without a letter or digit is not worth a request and leaves the queue empty.
  enqueue(addLine(QStringLiteral(" ... !? ")), false);
  EXPECT_FALSE(s.latestTranslationRequest());
  const CaptionLine repeated = addLine(QStringLiteral("same words"));
  enqueue(repeated, false);
  const auto first = s.latestTranslationRequest();
  // The same text with the same languages keeps the waiting request as it is; with force set, a
  // new request takes its place.
  enqueue(repeated, false);
  EXPECT_EQ(s.latestTranslationRequest(), first);
  enqueue(repeated, false, false, true);
  EXPECT_NE(s.latestTranslationRequest(), first);
  // Same languages: the hint stands in the line and the status.
  const CaptionLine same = addLine(QStringLiteral("hello"));
  s.enqueueTranslation(same, language("es-ES"), language("es-ES"), false, false, false,
                       std::nullopt);
  EXPECT_EQ(line(same.id).translatedText, UIText::chooseDifferentLanguages());
  EXPECT_EQ(s.statusMessage(), UIText::chooseDifferentLanguages());
  EXPECT_EQ(line(same.id).translationState, CaptionLine::TranslationState::notice);
  // The hint stands in the line as text, but it is a notice, so translation() must not hand it out
  // as a translation.
  EXPECT_EQ(line(same.id).translation(), QString());
}

TEST_F(TranslationRoadTest, TranscribeOnlyShowsItsNoticeAndQueuesNothing) {
  // The mode is set before the start, so run() is not used. Even an ordered final is turned away,
  // with a status message as the only trace.
  TranslationSessionStore& s = makeReadyStore();
  s.setTranscribeOnlyMode(true);
  s.startSession();
  settle();
  ASSERT_TRUE(s.isRunning());
  enqueue(addLine(QStringLiteral("hello world"), true), true);
  EXPECT_TRUE(s.orderedTranslationRequests().isEmpty());
  EXPECT_EQ(s.statusMessage(), UIText::translationOffInTranscribeOnly());
}

// --- the stall watchdog ---

TEST_F(TranslationRoadTest, StalledFinalIsRetriedOnceThenSkipped) {
  TranslationSessionStore& s = run();
  // With a reply after 100 seconds, each attempt runs into the watchdog first.
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(seconds(100)); };
  const CaptionLine l = addLine(QStringLiteral("slow words"), true);
  enqueue(l, true, true);
  // The limit is 8 seconds without activity: at 7990 ms nothing has happened, at 8010 ms the
  // request has stalled once and its retry is already running.
  advance(milliseconds(7990));
  EXPECT_EQ(count(QStringLiteral("translation.stalled")), 0);
  advance(milliseconds(20));
  EXPECT_EQ(count(QStringLiteral("translation.stalled")), 1);
  EXPECT_EQ(count(QStringLiteral("translation.stall_recovered")), 1);
  EXPECT_EQ(engine.translateCalls.size(), 2u);  // the retry starts at once
  ASSERT_TRUE(s.activeTranslationRequest());
  EXPECT_TRUE(s.activeTranslationRequest()->request.isStallRetry);
  EXPECT_EQ(line(l.id).translatedText, UIText::translatingPlaceholder());
  // The retry has its own 8 seconds. When it stalls too there is no third call; the line gets a
  // notice in place of the placeholder, so it does not look as if it were still waiting.
  advance(seconds(8));
  EXPECT_EQ(count(QStringLiteral("translation.stalled")), 2);
  EXPECT_EQ(engine.translateCalls.size(), 2u);
  EXPECT_EQ(line(l.id).translatedText, UIText::translationSkippedTooSlow());
  EXPECT_EQ(s.statusMessage(), UIText::translationSkippedTooSlow());
  EXPECT_EQ(line(l.id).translationState, CaptionLine::TranslationState::notice);
}

TEST_F(TranslationRoadTest, StalledPartialIsNotRetried) {
  TranslationSessionStore& s = run();
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(seconds(100)); };
  const CaptionLine l = addLine(QStringLiteral("slow partial"));
  enqueue(l, false, true);
  // One stall, one call, and the placeholder stays: a partial is given up without a retry or a
  // notice, since newer text of the line is expected to follow.
  advance(seconds(9));
  EXPECT_EQ(count(QStringLiteral("translation.stalled")), 1);
  EXPECT_EQ(engine.translateCalls.size(), 1u);
  EXPECT_FALSE(s.activeTranslationRequest());
  EXPECT_EQ(line(l.id).translatedText, UIText::translatingPlaceholder());
}

TEST_F(TranslationRoadTest, ActivityEveryTwoSecondsNeverStalls) {
  TranslationSessionStore& s = run();
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(seconds(20)); };
  const CaptionLine l = addLine(QStringLiteral("long talk"), true);
  enqueue(l, true, true);
  // Ten steps of 2 seconds reach the reply at 20 seconds, far beyond the limit of 8, yet each
  // stamp starts the watchdog's count again.
  for (int step = 0; step < 10; ++step) {
    advance(seconds(2));
    s.setLastTranslationActivityAt(scheduler.now());
  }
  advance(milliseconds(100));
  EXPECT_EQ(count(QStringLiteral("translation.stalled")), 0);
  EXPECT_EQ(line(l.id).translatedText, reversed("long talk"));
}

TEST_F(TranslationRoadTest, StopEndsARunningOperationPromptly) {
  TranslationSessionStore& s = run();
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(seconds(100)); };
  enqueue(addLine(QStringLiteral("never answered"), true), true, true);
  advance(milliseconds(10));
  // The engine would answer after 100 seconds, but the run must end within 10 ms of the stop, and
  // as one cancellation rather than a stall.
  s.stopIfActive();
  advance(milliseconds(10));
  EXPECT_FALSE(s.activeTranslationRequest());
  EXPECT_FALSE(s.translationDriverId());
  EXPECT_EQ(count(QStringLiteral("translation.stalled")), 0);
  EXPECT_EQ(count(QStringLiteral("translation.cancelled")), 1);
}

TEST_F(TranslationRoadTest, UnservedDemandRebuildsThePipeline) {
  TranslationSessionStore& s = run();
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(seconds(100)); };
  const CaptionLine done = addLine(QStringLiteral("done line"), true);
  QList<CaptionLine> lines = s.lines();
  // Translated by hand, so the rebuild has one finished line to leave alone and one with the
  // placeholder to queue.
  lines[0].translatedText = reversed("done line");
  lines[0].translatedSourceText = QStringLiteral("done line");
  s.setLines(lines);
  const CaptionLine waiting = addLine(QStringLiteral("waiting line"), true);
  // Speech made of punctuation alone does not start the demand clock; the first real words do.
  s.checkTranslationStall(QStringLiteral("..."), scheduler.now());
  EXPECT_FALSE(s.translationDemandSince());
  s.checkTranslationStall(QStringLiteral("words"), scheduler.now());
  ASSERT_TRUE(s.translationDemandSince());
  // The clock runs from the first words, not from the latest: after 14 seconds nothing is rebuilt,
  // and at 15 the pipeline is, although the words have changed in between.
  advance(seconds(14));
  s.checkTranslationStall(QStringLiteral("more words"), scheduler.now());
  EXPECT_EQ(count(QStringLiteral("translation.pipeline_rebuilt")), 0);
  advance(seconds(1));
  s.checkTranslationStall(QStringLiteral("more words"), scheduler.now());
  EXPECT_EQ(count(QStringLiteral("translation.pipeline_rebuilt")), 1);
  // Only the line still showing the placeholder is queued again.
  ASSERT_TRUE(s.activeTranslationRequest());
  EXPECT_EQ(s.activeTranslationRequest()->request.line.id, waiting.id);
  EXPECT_TRUE(s.orderedTranslationRequests().isEmpty());
  EXPECT_NE(done.id, waiting.id);
}

TEST_F(TranslationRoadTest, PausedSessionStartsNoDemandClockAndResumeQueuesAgain) {
  TranslationSessionStore& s = run();
  addLine(QStringLiteral("waiting line"), true);
  // A finished line: the pause has no line under construction to settle.
  s.setCurrentLineId(std::nullopt);
  s.pauseSession();
  ASSERT_TRUE(s.isPaused());
  // While the session is paused no translation is expected, so waiting speech must not count as
  // unserved demand.
  s.checkTranslationStall(QStringLiteral("words"), scheduler.now());
  EXPECT_FALSE(s.translationDemandSince());
  s.resumeSession();
  // Resume rebuilds: the placeholder line is queued again.
  EXPECT_EQ(count(QStringLiteral("translation.pipeline_rebuilt")), 1);
  advance(seconds(1));
  EXPECT_EQ(s.lines().last().translatedText, reversed("waiting line"));
}

// --- the on-device path ---

TEST_F(TranslationRoadTest, GrowingLineTranslatesOnlyNewSegmentsWithProgressInOrder) {
  TranslationSessionStore& s = run();
  QStringList shown;
  // Records what the last line shows at each change, which makes both the progress steps and the
  // absence of changes visible.
  QObject::connect(&s, &TranslationSessionStore::linesChanged, [&] {
    if (!s.lines().isEmpty()) shown.append(s.lines().last().translatedText);
  });
  const CaptionLine l = addLine(QStringLiteral("alpha beta"), true);
  enqueue(l, true, true, true);
  advance(seconds(1));
  // The pieces translated earlier come from the segment cache, so each growth costs one engine
  // call for the new piece: three in all, not one plus two plus three.
  enqueue(grow(l.id, QStringLiteral("alpha beta\ngamma delta"), true), true, true, true);
  advance(seconds(1));
  enqueue(grow(l.id, QStringLiteral("alpha beta\ngamma delta\n\nepsilon"), true), true, true, true);
  advance(seconds(1));
  EXPECT_EQ(translatedTexts(),
            (QStringList{QStringLiteral("alpha beta"), QStringLiteral("gamma delta"),
                         QStringLiteral("epsilon")}));
  // The applied text is laid out one sentence per line.
  EXPECT_EQ(line(l.id).translatedText,
            TranscriptTextProcessor::organizeTranscript(
                reversed("alpha beta") + QLatin1Char('\n') + reversed("gamma delta") +
                    QStringLiteral("\n\n") + reversed("epsilon"),
                QStringLiteral("es-ES")));
  EXPECT_TRUE(shown.contains(reversed("alpha beta")));
  // The same text again: no engine call, no change of the line.
  shown.clear();
  // All three pieces are cache hits, so no progress is sent, and the result equals the text
  // already in the line, so the apply step leaves before it replaces anything.
  enqueue(line(l.id), true, true, true);
  advance(seconds(1));
  EXPECT_EQ(engine.translateCalls.size(), 3u);
  EXPECT_EQ(shown.size(), 0);
}

TEST_F(TranslationRoadTest, ProgressGrowsSegmentBySegmentBeforeTheResult) {
  TranslationSessionStore& s = run();
  QStringList shown;
  QObject::connect(&s, &TranslationSessionStore::linesChanged, [&] {
    if (!s.lines().isEmpty()) shown.append(s.lines().last().translatedText);
  });
  const CaptionLine l = addLine(QStringLiteral("one two\nthree four\n\nfive six"), true);
  // Adding the line was itself a change and recorded the placeholder, so the record is emptied
  // before the run.
  shown.clear();
  enqueue(l, true, true, true);
  advance(seconds(1));
  const auto tidy = [](const QString& text) {
    return TranscriptTextProcessor::organizeTranscript(text, QStringLiteral("es-ES"));
  };
  const QString first = reversed("one two");
  const QString second = first + QLatin1Char('\n') + reversed("three four");
  const QString third = second + QStringLiteral("\n\n") + reversed("five six");
  // Each newly translated segment shows at once; the result equals the last progress.
  EXPECT_EQ(shown, (QStringList{tidy(first), tidy(second), tidy(third)}));
}

TEST_F(TranslationRoadTest, ChangedProtectedTermFailsWithTheNotice) {
  TranslationSessionStore& s = makeReadyStore();
  s.setSourceLanguage(language("en-US"));
  s.setTargetLanguage(language("es-ES"));
  s.setProtectedTermsText(QStringLiteral("Orvane"));
  s.startSession();
  settle();
  // The reply has lost the protected term. The run must then fail and say so instead of showing a
  // translation in which the term is missing.
  engine.replyOverride = [](const platform::MarkedText&) {
    return std::optional(QStringLiteral("something else"));
  };
  const CaptionLine l = addLine(QStringLiteral("Orvane works"), true);
  enqueue(l, true, true);
  advance(seconds(1));
  EXPECT_TRUE(s.didKeepOriginalForProtectedTerms());
  EXPECT_EQ(s.statusMessage(), UIText::protectedTermKeptOriginal());
  // The line still had its placeholder, so the failure notice is written into it as well as into
  // the status.
  EXPECT_EQ(line(l.id).translatedText, UIText::protectedTermKeptOriginal());
  EXPECT_EQ(count(QStringLiteral("translation.failed")), 1);
}

TEST_F(TranslationRoadTest, LongLinesAreCutIntoSegmentsButNeverInsideAProtectedTerm) {
  struct Case {
    const char* name;
    QString text;
    size_t calls;
  };
  const QString sentence = QString(74, QLatin1Char('a')) + QStringLiteral(" uses Node.js now");
  // The limit is 240 units: 119 + 1 + 120 makes 240 and stays whole, 239 + 1 + 1 makes 241 and is
  // cut at the space. The third text is 292 units long and still goes out in one call, because its
  // full stop belongs to the protected term.
  const Case cases[] = {
      {"240 units", QString(119, QLatin1Char('b')) + QLatin1Char(' ') + QString(120, 'c'), 1},
      {"241 units", QString(239, QLatin1Char('b')) + QLatin1Char(' ') + QLatin1Char('c'), 2},
      {"term", sentence + QLatin1Char(' ') + QString(200, QLatin1Char('d')), 1},
  };
  TranslationSessionStore& s = makeReadyStore();
  s.setSourceLanguage(language("en-US"));
  s.setTargetLanguage(language("es-ES"));
  s.setProtectedTermsText(QStringLiteral("Node.js"));
  s.startSession();
  settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The engine is shared by all cases, so its record is emptied to count each case alone.
    engine.translateCalls.clear();
    enqueue(addLine(c.text, true), true, true, true);
    advance(seconds(1));
    EXPECT_EQ(engine.translateCalls.size(), c.calls);
    for (const QString& sent : translatedTexts()) {
      EXPECT_FALSE(sent.endsWith(QStringLiteral("Node.")));
    }
  }
}

TEST_F(TranslationRoadTest, TheNextKeyAfterTwoThousandEvictsTheLeastRecentlyUsed) {
  TranslationSessionStore& s = run();
  TranslationSegmentCache cache;
  // Fills the cache exactly to its capacity, so that one more key must push another out.
  for (int index = 0; index < TranslationSegmentCache::kStoreCapacity; ++index) {
    cache.storeTranslation(QStringLiteral("v%1").arg(index), QStringLiteral("k%1").arg(index));
  }
  s.setTranslationSegmentCache(cache);
  // The oldest key is answered from the cache, which makes "k1" the least recently used.
  const QString touched = s.segmentCacheKey(QStringLiteral("cached words"), language("en-US"),
                                            language("es-ES"), TranslationQuality::realtime, {});
  cache.entries.remove(QStringLiteral("k0"));
  cache.storeTranslation(QStringLiteral("desde la memoria"), touched);
  // An access time of 0 makes this the first entry to go. It can survive the later eviction only
  // if the cache hit in between renewed it.
  cache.entries[touched].lastAccess = 0;
  s.setTranslationSegmentCache(cache);
  enqueue(addLine(QStringLiteral("cached words"), true), true, true, true);
  advance(seconds(1));
  EXPECT_TRUE(engine.translateCalls.empty());
  // This text is not cached, so storing its translation goes one over the capacity and evicts k1,
  // by then the entry unused for longest. The size stays the same.
  enqueue(addLine(QStringLiteral("new words"), true), true, true, true);
  advance(seconds(1));
  EXPECT_EQ(engine.translateCalls.size(), 1u);
  const auto& entries = s.translationSegmentCache().entries;
  EXPECT_EQ(entries.size(), TranslationSegmentCache::kStoreCapacity);
  EXPECT_TRUE(entries.contains(touched));
  EXPECT_FALSE(entries.contains(QStringLiteral("k1")));
  EXPECT_TRUE(entries.contains(QStringLiteral("k2")));
}

// --- apply ---

TEST_F(TranslationRoadTest, RefusedAppliesLeaveADiscardMark) {
  run();
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(milliseconds(500)); };
  // The line's text changed under the request: not a continuation.
  const CaptionLine changed = addLine(QStringLiteral("first words"), true);
  enqueue(changed, true, true);
  advance(milliseconds(10));
  // The text is replaced while the reply is still 490 ms away, so the answer comes for words the
  // line no longer has.
  grow(changed.id, QStringLiteral("other words"), true);
  advance(seconds(1));
  EXPECT_EQ(line(changed.id).translatedText, UIText::translatingPlaceholder());
  // Both the progress and the result are refused.
  EXPECT_EQ(count(QStringLiteral("translation.discard")), 2);
  // The line now belongs to another speech segment: the identity refuses.
  const CaptionLine moved = addLine(QStringLiteral("moved words"), true);
  store->setSpeechSegmentIdByLineId({{moved.id, QStringLiteral("s2")}});
  // The text fits this time, but the identity names segment s1 while the store has the line under
  // s2. Progress and result are refused again, which brings the discards from 2 to 4.
  enqueue(moved, true, true, true, identityOf(moved, "s1", true));
  advance(seconds(1));
  EXPECT_EQ(line(moved.id).translatedText, UIText::translatingPlaceholder());
  EXPECT_EQ(count(QStringLiteral("translation.discard")), 4);
}

// Japanese and Chinese captions change U+0020 for U+3000 or U+00A0 as they grow.
TEST_F(TranslationRoadTest, ALineThatOnlyChangedItsSpacesTakesItsTranslation) {
  run();
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(milliseconds(500)); };
  const CaptionLine spaced = addLine(QStringLiteral("my name is Tanaka"), true);
  enqueue(spaced, true, true);
  advance(milliseconds(10));
  // The words are unchanged; one space became an ideographic one and another became two different
  // spaces. The comparison must see past that, or the line would keep its placeholder.
  grow(spaced.id, QString::fromUtf8("my\u3000name\u00A0\u2009is Tanaka"), true);
  advance(seconds(1));
  EXPECT_NE(line(spaced.id).translatedText, UIText::translatingPlaceholder());
  EXPECT_FALSE(line(spaced.id).translatedText.isEmpty());
  EXPECT_EQ(count(QStringLiteral("translation.discard")), 0);
}

TEST_F(TranslationRoadTest, TheApplyMarkComesBeforeObserversSeeTheTranslatedLine) {
  TranslationSessionStore& s = run();
  const CaptionLine waiting = addLine(QStringLiteral("waiting words"), true);
  // Marks as the caption board does when the line's shown translation changes.
  QObject board;
  // The context object ends this connection when the test body ends, before TearDown stops the
  // session and the lines may change again.
  QObject::connect(&s, &TranslationSessionStore::linesChanged, &board, [&] {
    for (const CaptionLine& each : s.lines()) {
      if (each.id == waiting.id && each.translatedText != UIText::translatingPlaceholder()) {
        latencyMark(QStringLiteral("board.translation"), each.id.toString());
      }
    }
  });
  enqueue(waiting, true, true);
  advance(seconds(1));
  const QStringList names = stages();
  const qsizetype apply = names.indexOf(QStringLiteral("translation.apply"));
  const qsizetype shown = names.indexOf(QStringLiteral("board.translation"));
  ASSERT_GE(apply, 0) << names.join(u' ').toStdString();
  ASSERT_GE(shown, 0) << names.join(u' ').toStdString();
  // The signal is handled directly while the line is being replaced. An apply mark written after
  // the replacement would therefore come behind the board's mark.
  EXPECT_LT(apply, shown) << names.join(u' ').toStdString();
}

TEST_F(TranslationRoadTest, FailureWritesIntoAPlaceholderLineAndOnlyTheStatusOtherwise) {
  TranslationSessionStore& s = run();
  // Both the default and the low-latency strategy are made to fail, so trying the other one cannot
  // rescue the request.
  for (const FakeTranslationEngine::Strategy strategy :
       {FakeTranslationEngine::Strategy(),
        FakeTranslationEngine::Strategy(platform::TranslationStrategy::lowLatency)}) {
    engine.setTranslateFailure(strategy, platform::TranslationEngineError{});
  }
  const CaptionLine waiting = addLine(QStringLiteral("waiting words"), true);
  const CaptionLine translated = addLine(QStringLiteral("shown words"), true);
  QList<CaptionLine> lines = s.lines();
  // The second line already shows a translation. Its failure must not overwrite that text with a
  // notice, so it reaches the status message alone.
  lines[1].translatedText = QStringLiteral("mostrado");
  lines[1].translatedSourceText = QStringLiteral("shown words");
  s.setLines(lines);
  enqueue(waiting, true, true);
  enqueue(translated, true, true);
  advance(seconds(1));
  EXPECT_NE(line(waiting.id).translatedText, UIText::translatingPlaceholder());
  EXPECT_EQ(line(waiting.id).translatedText, s.statusMessage());
  EXPECT_EQ(line(waiting.id).translationState, CaptionLine::TranslationState::notice);
  EXPECT_EQ(line(translated.id).translatedText, QStringLiteral("mostrado"));
  EXPECT_EQ(line(translated.id).translationState, CaptionLine::TranslationState::translated);
  EXPECT_EQ(count(QStringLiteral("translation.failed")), 2);
}

// --- the cloud path ---

class CloudTranslationRoadTest : public TranslationRoadTest {
 protected:
  FakeCloudTranslationBackend backend;
};

TEST_F(CloudTranslationRoadTest, JobFieldsFollowTheTier) {
  TranslationSessionStore& s = run();
  s.setCloudTranslationBackend(&backend);
  s.translationBackgroundProvider = [] {
    return TranslationBackground{.persona = QStringLiteral("engineer"),
                                 .company = QStringLiteral("Acme"),
                                 .terms = {QStringLiteral("Orvane")}};
  };
  // Twelve translated lines are two more than the history may hold, so the turns must run from
  // "earlier 2" to "antes 11", oldest first.
  for (int index = 0; index < 12; ++index) {
    const CaptionLine done = addLine(QStringLiteral("earlier %1").arg(index), true);
    QList<CaptionLine> lines = s.lines();
    lines.last().translatedText = QStringLiteral("antes %1").arg(index);
    lines.last().translatedSourceText = done.sourceText;
    s.setLines(lines);
  }
  addLine(QString(500, QLatin1Char('x')), true);  // stale translation: never history
  struct Case {
    TranslationTier tier;
    bool hasPersona;
    int history;
  };
  // Max first: the lines translated by each case become history of the next.
  for (const Case c : {Case{TranslationTier::max, true, 10}, Case{TranslationTier::high, true, 0},
                       Case{TranslationTier::mid, false, 0}}) {
    s.setTranslationTier(c.tier);
    const CaptionLine l = addLine(QStringLiteral("Hello there."), true);
    enqueue(l, true, true, true);
    advance(milliseconds(10));
    ASSERT_FALSE(backend.pending().empty());
    const CloudTranslationRequest request = backend.lastCall()->request;
    EXPECT_EQ(request.tier, c.tier);
    // The request names the store's own translation session, so the lines of one session can be
    // recognised as belonging together.
    EXPECT_EQ(request.session, s.translationSessionId());
    EXPECT_EQ(request.persona.has_value(), c.hasPersona);
    EXPECT_EQ(request.history.size(), c.history);
    if (c.history > 0) {
      EXPECT_EQ(request.history.first().source, QStringLiteral("earlier 2"));
      EXPECT_EQ(request.history.last().translation, QStringLiteral("antes 11"));
    }
    // The cloud fake answers when told to, so the request could be inspected above while it was
    // still waiting.
    backend.answerAll();
    advance(milliseconds(10));
    EXPECT_EQ(line(l.id).translatedText, QStringLiteral("T(Hello there.)"));
  }
}

TEST_F(CloudTranslationRoadTest, HistoryCutsLongTextsAndSkipsPlaceholdersAndItsOwnLine) {
  TranslationSessionStore& s = run();
  const CaptionLine own = addLine(QStringLiteral("own"), true);
  addLine(QStringLiteral("waiting"), true);
  const QString longText(500, QLatin1Char('y'));
  addLine(longText, true);
  QList<CaptionLine> lines = s.lines();
  // Of the three lines one is usable: the first is the line being translated, the second still
  // shows its placeholder, and the third is cut to 400 characters on both sides.
  lines[0].translatedText = QStringLiteral("propio");
  lines[0].translatedSourceText = QStringLiteral("own");
  lines[2].translatedText = longText;
  lines[2].translatedSourceText = longText;
  s.setLines(lines);
  const QList<CloudTranslationRequest::Turn> turns = s.cloudHistoryTurns(own.id);
  ASSERT_EQ(turns.size(), 1);
  EXPECT_EQ(turns[0].source.size(), 400);
  EXPECT_EQ(turns[0].translation.size(), 400);
}

TEST_F(CloudTranslationRoadTest, SkipEmptiesThePendingTextAndEndsCancelled) {
  TranslationSessionStore& s = run();
  s.setCloudTranslationBackend(&backend);
  s.setTranslationTier(TranslationTier::high);
  const CaptionLine l = addLine(QStringLiteral("Skip me."), true);
  enqueue(l, false, true);
  // Queuing records the text as pending at once, and that record is what would keep the same text
  // from being queued again after the skip.
  EXPECT_EQ(s.pendingTranslationSourceText(), l.sourceText);
  advance(milliseconds(10));
  ASSERT_FALSE(backend.pending().empty());
  backend.lastCall()->fail(CloudTranslationFailure(CloudTranslationError::skipped));
  advance(milliseconds(10));
  EXPECT_EQ(s.pendingTranslationSourceText(), QString());
  EXPECT_EQ(count(QStringLiteral("translation.cancelled")), 1);
  EXPECT_EQ(count(QStringLiteral("translation.failed")), 0);
}

// --- a cloud that will not come back by itself ---

CloudTranslationFailure transportFailure(platform::TransportError::Kind kind) {
  platform::TransportError error;
  error.kind = kind;
  return CloudFailure(error);
}

CloudTranslationFailure unreachableServer() {
  return transportFailure(platform::TransportError::Kind::cannotConnectToHost);
}

// One way for the cloud to fail, together with the state of the language pair at that moment and
// whether the device is expected to take over.
struct CloudFallbackCase {
  const char* name;
  CloudTranslationFailure failure;
  platform::LanguagePairStatus pair;
  bool translatedOnDevice;
};

// Lasting failures with an installed pair go to the device; every other failure stands in the
// line, as before.
TEST_F(CloudTranslationRoadTest, ALastingCloudFailureTranslatesOnTheDeviceWhenItCan) {
  // Both conditions are needed. A lasting failure without an installed pair stays a notice, and so
  // does a server error or a timeout with the pair installed, because the next request may well
  // succeed.
  const CloudFallbackCase cases[] = {
      {"no keyring", CloudError::credentialsUnavailable(false),
       platform::LanguagePairStatus::installed, true},
      {"unreachable", unreachableServer(), platform::LanguagePairStatus::installed, true},
      {"no account", CloudError::signInRequired(), platform::LanguagePairStatus::installed, true},
      {"no pair installed", unreachableServer(), platform::LanguagePairStatus::supported, false},
      {"server error", CloudError::http(503), platform::LanguagePairStatus::installed, false},
      {"timed out", transportFailure(platform::TransportError::Kind::timedOut),
       platform::LanguagePairStatus::installed, false},
  };
  for (const CloudFallbackCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before may have left the pair uninstalled, and the session could not start without
    // it.
    engine.setStatus(QStringLiteral("en-US"), QStringLiteral("es-ES"),
                     platform::LanguagePairStatus::installed);
    TranslationSessionStore& s = run();
    // As after the pair's package was removed while the session ran.
    engine.setStatus(QStringLiteral("en-US"), QStringLiteral("es-ES"), c.pair);
    s.setCloudTranslationBackend(&backend);
    s.setTranslationTier(TranslationTier::high);
    // The backend keeps its calls across the cases, so each case counts from what it found.
    const size_t callsBefore = backend.calls().size();
    const CaptionLine l = addLine(QStringLiteral("good morning everyone"), true);
    enqueue(l, true, true);
    advance(milliseconds(10));
    ASSERT_EQ(backend.calls().size(), callsBefore + 1);
    backend.lastCall()->fail(c.failure);
    advance(seconds(1));
    const CaptionLine shown = line(l.id);
    if (c.translatedOnDevice) {
      EXPECT_EQ(shown.translatedText, reversed("good morning everyone"));
      EXPECT_EQ(shown.translationState, CaptionLine::TranslationState::translated);
      // The device takes over for the session: the reason is kept, and the tier in use becomes
      // ultra although the chosen one is still high.
      EXPECT_EQ(s.cloudTranslationSetAside(), c.failure.localizedDescription());
      EXPECT_EQ(s.translatingTier(), TranslationTier::ultra);
      EXPECT_EQ(s.modeSummaryText(), "On-Device Mode · Ultra");
    } else {
      EXPECT_EQ(shown.translatedText, c.failure.localizedDescription());
      EXPECT_EQ(shown.translationState, CaptionLine::TranslationState::notice);
      EXPECT_EQ(shown.translation(), QString());
      EXPECT_EQ(s.cloudTranslationSetAside(), std::nullopt);
      EXPECT_EQ(s.modeSummaryText(), "On-Device Mode · High");
    }
    // Each case needs a session that has not yet set the cloud aside, so the store is stopped and
    // destroyed. Work it had posted then runs without it, before the next store is made.
    s.stopIfActive();
    settle();
    store.reset();
    scheduler.runPending();
  }
}

// The user hears of it once; the next lines go straight to the device; a new session tries the
// cloud again.
TEST_F(CloudTranslationRoadTest, ASetAsideCloudIsToldOnceAndTriedAgainByTheNextSession) {
  TranslationSessionStore& s = run();
  s.setCloudTranslationBackend(&backend);
  s.setTranslationTier(TranslationTier::high);
  QStringList toasts;
  QObject::connect(&s, &TranslationSessionStore::toastMessageChanged, [&] {
    // The signal also comes when the toast disappears, so empty messages are left out.
    if (s.toastMessage()) toasts.append(*s.toastMessage());
  });
  QSignalSpy setAside(&s, &TranslationSessionStore::cloudTranslationSetAsideChanged);
  const CaptionLine first = addLine(QStringLiteral("first words here"), true);
  enqueue(first, true, true);
  advance(milliseconds(10));
  const CloudTranslationFailure keyring = CloudError::credentialsUnavailable(false);
  backend.lastCall()->fail(keyring);
  advance(seconds(1));
  const QString notice = UIText::cloudTranslationSetAside(keyring.localizedDescription());
  EXPECT_TRUE(notice.contains(keyring.localizedDescription()));
  EXPECT_TRUE(notice.contains(QStringLiteral("Settings → Account")));
  EXPECT_EQ(toasts, QStringList{notice});
  EXPECT_EQ(s.statusMessage(), notice);
  EXPECT_EQ(setAside.count(), 1);
  // Long enough to be read.
  advance(seconds(8));
  EXPECT_EQ(s.toastMessage(), notice);
  advance(seconds(2));
  EXPECT_EQ(s.toastMessage(), std::nullopt);

  for (const char* text : {"second words here", "third words here"}) {
    const CaptionLine next = addLine(QString::fromUtf8(text), true);
    enqueue(next, true, true);
    advance(seconds(1));
    EXPECT_EQ(line(next.id).translatedText, reversed(text));
  }
  // Both later lines were translated by the engine, and the count of cloud calls stayed at the one
  // that failed.
  EXPECT_EQ(backend.calls().size(), 1u) << "the set-aside cloud is not asked again";
  EXPECT_EQ(toasts.size(), 1) << "told once";

  // Setting the cloud aside lasts for one session. Starting the same store again clears the
  // reason, and the next line makes the second cloud call.
  s.stopIfActive();
  settle();
  s.startSession();
  settle();
  ASSERT_TRUE(s.isRunning());
  EXPECT_EQ(s.cloudTranslationSetAside(), std::nullopt);
  EXPECT_EQ(s.modeSummaryText(), "On-Device Mode · High");
  const CaptionLine later = addLine(QStringLiteral("later words"), true);
  enqueue(later, true, true);
  advance(milliseconds(10));
  EXPECT_EQ(backend.calls().size(), 2u) << "a new session asks the cloud again";
}

// The history the cloud is sent holds translations only, never a notice.
TEST_F(CloudTranslationRoadTest, HistorySkipsLinesWhoseTranslationFailed) {
  TranslationSessionStore& s = run();
  const CaptionLine failed = addLine(QStringLiteral("failed words"), true);
  const CaptionLine done = addLine(QStringLiteral("done words"), true);
  QList<CaptionLine> lines = s.lines();
  // This line is final and its source text matches, so nothing but its notice state can keep it
  // out of the history.
  lines[0].translatedText = UIText::translationSkippedTooSlow();
  lines[0].translatedSourceText = failed.sourceText;
  lines[0].translationState = CaptionLine::TranslationState::notice;
  lines[1].translatedText = QStringLiteral("hecho");
  lines[1].translatedSourceText = done.sourceText;
  s.setLines(lines);
  // A new id belongs to no line, so none is left out for being the one in translation.
  const QList<CloudTranslationRequest::Turn> turns = s.cloudHistoryTurns(QUuid::createUuid());
  ASSERT_EQ(turns.size(), 1);
  EXPECT_EQ(turns[0].translation, QStringLiteral("hecho"));
}

// --- scheduling ---

RecognitionMetadata metadataOf(const char* segment, bool isFinal) {
  RecognitionMetadata metadata;
  metadata.segmentId = QString::fromLatin1(segment);
  metadata.isFinal = isFinal;
  return metadata;
}

TEST_F(TranslationRoadTest, ScheduleWithoutMetadataQueuesWithTheDebounce) {
  TranslationSessionStore& s = run();
  engine.replyDelay = [](const platform::MarkedText&) { return Duration(seconds(1)); };
  // With the driver busy, the request scheduled next stays in its waiting place, where its fields
  // can be read.
  const CaptionLine busy = addLine(QStringLiteral("keeps the driver busy"), true);
  enqueue(busy, true, true);
  const CaptionLine l = addLine(QStringLiteral("plain words"));
  s.scheduleTranslation(l, language("en-US"), s.targetLanguage(), std::nullopt);
  ASSERT_TRUE(s.latestTranslationRequest());
  // Without metadata there is no segment to hold the request to, so it has no identity and takes
  // the normal debounce.
  EXPECT_FALSE(s.latestTranslationRequest()->bypassesDebounce);
  EXPECT_FALSE(s.latestTranslationRequest()->identity);
}

TEST_F(TranslationRoadTest, ScheduleQueuesFinalsInOrderAndHoldsQuickPartials) {
  TranslationSessionStore& s = run();
  const CaptionLine l = addLine(QStringLiteral("this partial has quite a few words"));
  s.setSpeechSegmentIdByLineId({{l.id, QStringLiteral("s1")}});
  s.setSpeechRevisionByLineId({{l.id, 1}});
  // The first partial of the segment is long enough to be requested at once. The next, 100 ms
  // later, comes too soon and is held.
  s.scheduleTranslation(l, language("en-US"), s.targetLanguage(), metadataOf("s1", false));
  advance(milliseconds(100));
  const CaptionLine grown = grow(l.id, QStringLiteral("this partial has quite a few words more"));
  s.scheduleTranslation(grown, language("en-US"), s.targetLanguage(), metadataOf("s1", false));
  EXPECT_FALSE(s.latestTranslationRequest());  // held until 0.3 s after the first request
  // At 250 ms the held partial is still waiting, so the engine has one call; at 350 ms the limit
  // of 300 ms has passed and it has two.
  advance(milliseconds(150));
  EXPECT_EQ(engine.translateCalls.size(), 1u);
  advance(milliseconds(100));
  EXPECT_EQ(translatedTexts(),
            (QStringList{QStringLiteral("this partial has quite a few words"),
                         QStringLiteral("this partial has quite a few words more")}));
  const CaptionLine final = grow(l.id, grown.sourceText + QStringLiteral(" done"), true);
  s.scheduleTranslation(final, language("en-US"), s.targetLanguage(), metadataOf("s1", true));
  // The final is either waiting in order or already running, depending on how far the driver got;
  // both are right, being in neither place is not.
  ASSERT_FALSE(s.orderedTranslationRequests().isEmpty() && !s.activeTranslationRequest());
  advance(milliseconds(100));
  EXPECT_EQ(line(l.id).translatedText, reversed("this partial has quite a few words more done"));
}

TEST_F(TranslationRoadTest, HeldShortPartialIsQueuedByTheFlushUnlessItsLineMoved) {
  struct Case {
    const char* name;
    bool pauses;
    bool changesSegment;
    size_t calls;
  };
  // The three cases differ in what happens while the partial is held: nothing, a pause, or a move
  // of its line to another segment. The last two must make the flush drop it.
  for (const Case c : {Case{"unchanged", false, false, 1}, Case{"paused", true, false, 0},
                       Case{"other segment", false, true, 0}}) {
    SCOPED_TRACE(c.name);
    TranslationSessionStore& s = run();
    engine.translateCalls.clear();
    const CaptionLine l = addLine(QStringLiteral("hi there"));
    s.setSpeechSegmentIdByLineId({{l.id, QStringLiteral("s1")}});
    s.scheduleTranslation(l, language("en-US"), s.targetLanguage(), metadataOf("s1", false));
    EXPECT_FALSE(s.latestTranslationRequest());
    if (c.pauses) s.pauseSession();
    if (c.changesSegment) s.setSpeechSegmentIdByLineId({{l.id, QStringLiteral("s2")}});
    // Two words are too few to be requested at once, and 650 ms later the partial is still held.
    // It is the flush within the following second that queues the unchanged one.
    advance(milliseconds(650));
    EXPECT_TRUE(engine.translateCalls.empty());
    advance(seconds(1));
    EXPECT_EQ(engine.translateCalls.size(), c.calls);
    s.stopIfActive();
    settle();
  }
}

TEST_F(CloudTranslationRoadTest, EarlyCloudTranslationQueuesCompleteSentencesAtOnce) {
  TranslationSessionStore& s = run();
  s.setCloudTranslationBackend(&backend);
  // Max: the line's segmenter may still hold its sentence back, but any piece is queued.
  s.setTranslationTier(TranslationTier::max);
  const CaptionLine open = addLine(QStringLiteral("Hello there. And"));
  s.scheduleTranslation(open, language("en-US"), s.targetLanguage(), metadataOf("s1", false));
  const CaptionLine complete = addLine(QStringLiteral("Good morning."));
  s.scheduleTranslation(complete, language("en-US"), s.targetLanguage(), metadataOf("s2", false));
  // The open line went through the recognition policy; the complete one did not need it.
  EXPECT_TRUE(
      s.recognitionTranslationState().lastRequestedAtBySegmentId.contains(QStringLiteral("s1")));
  EXPECT_FALSE(
      s.recognitionTranslationState().lastRequestedAtBySegmentId.contains(QStringLiteral("s2")));
  // Both lines were queued (a partial's cloud run may end at once with what is known).
  EXPECT_EQ(count(QStringLiteral("translation.queued")), 2);
}

TEST_F(CloudTranslationRoadTest, RebuildKeepsCloudFlightsOnResumeAndCancelsThemWhenStalled) {
  TranslationSessionStore& s = run();
  s.setCloudTranslationBackend(&backend);
  s.setTranslationTier(TranslationTier::high);
  enqueue(addLine(QStringLiteral("Waiting for the cloud."), true), true, true);
  advance(milliseconds(10));
  ASSERT_EQ(backend.calls().size(), 1u);
  // Resuming rebuilds the pipeline, but the request under way at the cloud is still wanted, so its
  // token must stay uncancelled.
  s.pauseSession();
  s.resumeSession();
  advance(milliseconds(10));
  EXPECT_FALSE(backend.call(0)->cancellation.isCancelled());
  // Starts the demand clock. Sixteen seconds later it is past its limit of 15, and this second
  // rebuild treats the cloud as stuck and cancels the flight.
  s.checkTranslationStall(QStringLiteral("words"), scheduler.now());
  // A stamp 100 seconds ahead keeps the stall watchdog quiet, so the cancellation can come from
  // the demand check alone.
  s.setLastTranslationActivityAt(scheduler.now() + seconds(100));  // no stall meanwhile
  advance(seconds(16));
  s.checkTranslationStall(QStringLiteral("words"), scheduler.now());
  EXPECT_EQ(count(QStringLiteral("translation.pipeline_rebuilt")), 2);
  EXPECT_TRUE(backend.call(0)->cancellation.isCancelled());
}

TEST_F(CloudTranslationRoadTest, AFinalIdentityMakesTheCloudRequestFinal) {
  TranslationSessionStore& s = run();
  s.setCloudTranslationBackend(&backend);
  s.setTranslationTier(TranslationTier::high);
  // The line value is not final yet, the identity is: the request waits for the whole text.
  const CaptionLine l = addLine(QStringLiteral("Almost done."));
  s.setSpeechSegmentIdByLineId({{l.id, QStringLiteral("s1")}});
  enqueue(l, true, true, true, identityOf(l, "s1", true));
  advance(milliseconds(10));
  // A request taken for a partial could have ended already with what was known. Still being active
  // shows that the identity's final flag was used.
  ASSERT_TRUE(s.activeTranslationRequest());
  ASSERT_EQ(backend.pending().size(), 1u);
  backend.answerAll();
  advance(milliseconds(10));
  EXPECT_FALSE(s.activeTranslationRequest());
  EXPECT_EQ(line(l.id).translatedText, QStringLiteral("T(Almost done.)"));
  EXPECT_EQ(count(QStringLiteral("translation.result")), 1);
}

// --- the translated voice ---

TEST_F(TranslationRoadTest, VoiceSpeaksEachSentenceOnceAndOnlyWhileRunning) {
  TranslationSessionStore& s = run();
  s.setIsDubbingEnabled(true);
  const CaptionLine l = addLine(QStringLiteral("good day"), true);
  store->setSpeechSegmentIdByLineId({{l.id, QStringLiteral("s1")}});
  // The identity is what ties the voice to the line: with it the progress is kept per line,
  // without it the shared one would be used.
  enqueue(l, true, true, true, identityOf(l, "s1", true));
  advance(seconds(1));
  ASSERT_EQ(synthesizer.spoken.size(), 1u);
  EXPECT_EQ(synthesizer.spoken[0].text, reversed("good day"));
  // The same text is translated again and applied without a change. The line's progress already
  // covers it, so the voice stays silent.
  enqueue(line(l.id), true, true, true, identityOf(l, "s1", true));
  advance(seconds(1));
  EXPECT_EQ(synthesizer.spoken.size(), 1u);
  // Paused: translated, not spoken.
  s.pauseSession();
  const CaptionLine paused = addLine(QStringLiteral("quiet please"), true);
  enqueue(paused, true, true, true);
  advance(seconds(1));
  EXPECT_EQ(line(paused.id).translatedText, reversed("quiet please"));
  // Voice output off: translated, not spoken.
  s.resumeSession();
  s.setIsDubbingEnabled(false);
  const CaptionLine off = addLine(QStringLiteral("silent words"), true);
  enqueue(off, true, true, true);
  advance(seconds(1));
  EXPECT_EQ(line(off.id).translatedText, reversed("silent words"));
  EXPECT_EQ(synthesizer.spoken.size(), 1u);
}

TEST_F(TranslationRoadTest, NinthLineDropsTheFirstLinesProgress) {
  TranslationSessionStore& s = run();
  s.setIsDubbingEnabled(true);
  std::vector<QUuid> ids;
  for (int index = 0; index < 9; ++index) {
    const CaptionLine l = addLine(QStringLiteral("line number %1").arg(index), true);
    ids.push_back(l.id);
    // This replaces the whole map with the present line alone, which is enough because each line
    // is finished before the next is added.
    store->setSpeechSegmentIdByLineId({{l.id, QStringLiteral("s")}});
    enqueue(l, true, true, true, identityOf(l, "s", true));
    advance(milliseconds(100));
  }
  EXPECT_EQ(s.dubbingLineOrder().size(), 8);
  EXPECT_FALSE(s.dubbingProgressByLineId().contains(ids.front()));
  EXPECT_TRUE(s.dubbingProgressByLineId().contains(ids.back()));
}

}  // namespace
}  // namespace orvane::test
