/*
 * Drives AnalyzerSpeechTranscriber against a fake speech service and a scheduler that moves only
 * when a test runs it, so timers and asynchronous steps happen at chosen moments. Input goes in
 * two ways: audio through append(), read back from the fake analysis with drainInputs(), and
 * recognition results emitted on that analysis, which end up in the recording delegate. Within a
 * fixture test, service, coordinator and scheduler are shared by the transcribers made there, so
 * reservations and releases can be counted across sessions. A start must have made an analysis
 * before results can be delivered or inputs drained.
 */
#include "speech/analyzer_speech_transcriber.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "foundation/latency_trace.h"
#include "speech/recognition_metadata_builder.h"
#include "support/fake_speech_service.h"
#include "support/manual_scheduler_fixture.h"
#include "support/recording_transcriber_delegate.h"
#include "support/stdout_capture.h"

namespace orvane {
namespace {

using platform::AudioSampleBuffer;
using platform::SpeechPlatformError;
using test::makeResult;

const LanguageOption kEnglish{"en-US", "English", QLocale("en_US")};
const LanguageOption kJapanese{"ja-JP", "Japanese", QLocale("ja_JP")};
const LanguageOption kKorean{"ko-KR", "Korean", QLocale("ko_KR")};
const LanguageOption kGerman{"de-DE", "German", QLocale("de_DE")};

// Gives all samples one value, so any sample tells which buffer it came from. Rate and channel
// count keep the buffer's defaults; the timing checks below count 160 frames as 0.01 s, that is 16
// kHz.
AudioSampleBuffer mono(int frames, float value, double presentationTime = 0) {
  AudioSampleBuffer buffer;
  buffer.samples.assign(static_cast<size_t>(frames), value);
  buffer.presentationTime = platform::MediaTime::fromSeconds(presentationTime);
  return buffer;
}

class AnalyzerSpeechTranscriberTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override { transcriber->setDelegate(delegate); }

  void TearDown() override {
    // Cleared before the stop, which would otherwise report held text to the delegate as a final
    // sentence.
    transcriber->setDelegate({});
    stopAndWait();
    transcriber.reset();  // its own teardown runs on the scheduler too
    // Runs that teardown while service and coordinator still exist; as members they go only after
    // TearDown has returned.
    scheduler.runPending();
  }

  // The requester stays empty, and permission then follows the fake service's authorized flag.
  std::shared_ptr<AnalyzerSpeechTranscriber> make(bool usesInputAdapter = true) {
    return AnalyzerSpeechTranscriber::create({.service = service,
                                              .coordinator = coordinator,
                                              .scheduler = scheduler,
                                              .authorizationRequester = {},
                                              .usesInputAdapter = usesInputAdapter});
  }

  // Drives the scheduler until the start is over. The value() unwraps the wait; what is returned
  // is the start's own outcome, so a refused start comes back as an error for the test to inspect.
  std::expected<void, TranscriberError> start(QList<LanguageOption> languages = {kEnglish},
                                              bool alternatives = false) {
    return test::runUntilDone(transcriber->start(languages, alternatives), scheduler).value();
  }

  void stopAndWait() { EXPECT_TRUE(test::runUntilDone(transcriber->stopAndWait(), scheduler)); }

  // Refers to the newest analysis only. A test that starts twice must keep the earlier one itself,
  // and calling this before a start has made an analysis is not allowed.
  test::FakeAnalysis& analysis() { return *service.lastAnalysis(); }
  void deliver(std::size_t module, platform::SpeechRecognitionResult result) {
    analysis().emitResult(module, std::move(result));
  }

  test::FakeSpeechService service;
  std::shared_ptr<SpeechAssetReservationCoordinator> coordinator =
      SpeechAssetReservationCoordinator::forService(service);
  // make() reads service and coordinator, so this must stay below them. The delegate is declared
  // further down and does not exist yet at this point, which is why SetUp hands it over.
  std::shared_ptr<AnalyzerSpeechTranscriber> transcriber = make();
  std::shared_ptr<test::RecordingTranscriberDelegate> delegate =
      std::make_shared<test::RecordingTranscriberDelegate>();
};

// ---------------------------------------------------------------------------------------------
// Starting

TEST_F(AnalyzerSpeechTranscriberTest, StartReservesPreparesAndRuns) {
  transcriber->setContextualStrings({"Orvane", "Kubernetes"});
  // English is named twice but reserved once and given one module, in order of first mention: en,
  // ja, en becomes en-US, ja-JP.
  ASSERT_TRUE(start({kEnglish, kJapanese, kEnglish}, true));
  EXPECT_TRUE(transcriber->hasAnalyzer());
  EXPECT_EQ(service.reserveCalls, (QStringList{"en-US", "ja-JP"}));
  EXPECT_EQ(transcriber->assetReservations().size(), 2u);
  ASSERT_EQ(analysis().modules.size(), 2u) << "a repeated language counts once";
  EXPECT_EQ(analysis().modules[0].localeIdentifier, "en-US");
  EXPECT_TRUE(analysis().modules[0].reportsVolatileResults);
  EXPECT_TRUE(analysis().modules[0].reportsAlternatives);
  EXPECT_TRUE(analysis().modules[0].reportsConfidence);
  EXPECT_EQ(analysis().prepareCount, 1);
  EXPECT_EQ(analysis().contextualStrings, (QStringList{"Orvane", "Kubernetes"}));
  EXPECT_TRUE(analysis().input) << "the analysis reads the input queue";
}

TEST_F(AnalyzerSpeechTranscriberTest, ARefusedPermissionLeavesItIdle) {
  service.authorized = false;
  const auto started = start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), TranscriberError(SpeechError::notAuthorized));
  EXPECT_FALSE(transcriber->hasAnalyzer());
  // Permission is settled before the first reservation, so a refusal has nothing to give back.
  EXPECT_TRUE(service.reserveCalls.isEmpty());
}

TEST_F(AnalyzerSpeechTranscriberTest, ALanguageWithoutRecogniserFailsAndLeavesNoReservation) {
  // English is reserved before German turns out to have no recogniser, so the failure has to undo
  // a start that was half done.
  const auto started = start({kEnglish, kGerman});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), TranscriberError(SpeechError::recognizerUnavailable));
  EXPECT_EQ(service.releaseCalls, QStringList{"en-US"});
  EXPECT_TRUE(service.reservedNow.isEmpty());
  EXPECT_TRUE(coordinator->ownersByLocaleIdentifier().isEmpty());
  // The failure comes before an analysis is made, unlike a failed preparation, which leaves one to
  // cancel.
  EXPECT_TRUE(service.analyses.empty());
}

TEST_F(AnalyzerSpeechTranscriberTest, APreparationFailureFailsTheStartAndReleases) {
  const SpeechPlatformError failure{
      .code = SpeechPlatformError::Code::modelLoadFailed, .detail = "broken model", .package = {}};
  // The hook changes the fake analysis before the transcriber prepares it. It captures by
  // reference, so failure has to live until the start is over.
  service.prepareAnalysis = [&](test::FakeAnalysis& a) {
    a.prepareResult = std::unexpected(failure);
  };
  const auto started = start();
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), TranscriberError(failure));
  EXPECT_FALSE(transcriber->hasAnalyzer());
  // The analysis already existed when its preparation failed, so it is cancelled and the
  // reservation released with it.
  EXPECT_EQ(analysis().cancelCount, 1);
  EXPECT_TRUE(service.reservedNow.isEmpty());
}

TEST_F(AnalyzerSpeechTranscriberTest, RefusedHintsDoNotFailTheStart) {
  service.prepareAnalysis = [](test::FakeAnalysis& a) {
    a.contextResult = std::unexpected(SpeechPlatformError{
        .code = SpeechPlatformError::Code::contextUnsupported, .detail = {}, .package = {}});
  };
  transcriber->setContextualStrings({"Orvane"});
  EXPECT_TRUE(start());
  // The hints were offered and turned down, and the start went on without them.
  EXPECT_EQ(analysis().contextualStrings, QStringList{"Orvane"});
}

TEST_F(AnalyzerSpeechTranscriberTest, WithoutHintsNoContextIsSet) {
  ASSERT_TRUE(start());
  // An unset optional rather than an empty list: without hints the analysis is not given a context
  // at all.
  EXPECT_FALSE(analysis().contextualStrings);
}

TEST_F(AnalyzerSpeechTranscriberTest, AStartOvertakenByAnotherFailsWithCancellation) {
  // The hold stops the first start in the middle of its preparation until the test opens it.
  service.prepareAnalysis = [](test::FakeAnalysis& a) {
    a.holdPreparation = std::make_shared<test::FakeHold>();
  };
  auto first = transcriber->start({kEnglish}, false);
  // The first start must have made its analysis and be waiting in the hold before the second one
  // is called; otherwise there would be no analysis to cancel.
  test::fixture_detail::driveUntil([&] { return service.analyses.size() == 1; }, scheduler, 100);
  // Without this reset the second analysis would get a hold of its own, which nobody opens, and
  // its start would not finish.
  service.prepareAnalysis = nullptr;
  auto second = transcriber->start({kEnglish}, false);
  service.analyses[0]->holdPreparation->open();
  const auto firstResult = test::runUntilDone(first, scheduler).value();
  const auto secondResult = test::runUntilDone(second, scheduler).value();
  ASSERT_FALSE(firstResult);
  EXPECT_TRUE(firstResult.error().isCancelled());
  EXPECT_TRUE(secondResult);
  ASSERT_EQ(service.analyses.size(), 2u);
  EXPECT_EQ(service.analyses[0]->cancelCount, 1);
  EXPECT_TRUE(transcriber->hasAnalyzer());
  // Both starts wanted en-US. Exactly one reservation may remain, and it belongs to the second
  // start; the overtaken one must not release it on its way out.
  EXPECT_EQ(service.reservedNow, QStringList{"en-US"});
  EXPECT_EQ(transcriber->assetReservations().size(), 1u);
}

TEST_F(AnalyzerSpeechTranscriberTest, CancellingTheCallerEndsTheStart) {
  service.prepareAnalysis = [](test::FakeAnalysis& a) {
    a.holdPreparation = std::make_shared<test::FakeHold>();
  };
  CancellationToken caller;
  auto pending = transcriber->start({kEnglish}, false, caller);
  test::fixture_detail::driveUntil([&] { return !service.analyses.empty(); }, scheduler, 100);
  caller.cancel();
  // Opened only after the cancellation, so the preparation returns into a start that its caller
  // has already given up.
  analysis().holdPreparation->open();
  const auto result = test::runUntilDone(pending, scheduler).value();
  ASSERT_FALSE(result);
  EXPECT_TRUE(result.error().isCancelled());
  EXPECT_FALSE(transcriber->hasAnalyzer());
  // The future may be done while the release of the assets is still queued, hence one more run
  // before checking.
  scheduler.runPending();
  EXPECT_TRUE(service.reservedNow.isEmpty());
}

// The owner ends its scheduler once the session is stopped, and a start cancelled while its
// recogniser still loads ends only after that, its caller then giving up on the transcriber.
// Nothing is left to finish then, so nothing may reach for the scheduler any more.
TEST(AnalyzerSpeechTranscriberEndTest, AStartCancelledWhileLoadingMayEndAfterTheScheduler) {
  // Both ways to abandon a start, the caller's token and stop(), have to lead to the same end.
  for (const bool cancelledByStop : {false, true}) {
    SCOPED_TRACE(cancelledByStop ? "stopped" : "cancelled by the caller");
    test::FakeSpeechService service;
    service.prepareAnalysis = [](test::FakeAnalysis& a) {
      a.holdPreparation = std::make_shared<test::FakeHold>();
    };
    const auto coordinator = SpeechAssetReservationCoordinator::forService(service);
    // Held by pointer so that it can be destroyed in the middle of the test, which the fixture's
    // scheduler does not allow.
    auto scheduler = std::make_unique<ManualScheduler>();
    auto transcriber = AnalyzerSpeechTranscriber::create(
        {.service = service, .coordinator = coordinator, .scheduler = *scheduler});
    CancellationToken caller;
    auto pending = transcriber->start({kEnglish}, false, caller);
    ASSERT_TRUE(test::fixture_detail::driveUntil([&] { return !service.analyses.empty(); },
                                                 *scheduler, 100));
    const std::shared_ptr<test::FakeAnalysis> loading = service.lastAnalysis();
    if (cancelledByStop) {
      transcriber->stop();
    } else {
      caller.cancel();
    }
    // Cancelling the analysis and releasing the assets take scheduled steps, so they have to run
    // before the scheduler goes.
    scheduler->runPending();
    EXPECT_TRUE(service.reservedNow.isEmpty()) << "the stop gave the assets back";
    EXPECT_EQ(loading->cancelCount, 1);

    scheduler.reset();
    // Nothing can drive the start from here on, so opening the hold has to complete it on the
    // spot; that is why isReady() is checked directly afterwards.
    loading->holdPreparation->open();
    ASSERT_TRUE(pending.isReady());
    std::optional<std::expected<void, TranscriberError>> outcome;
    // runUntilDone would need a scheduler, so the finished future is read directly.
    test::fixture_detail::collect(pending, outcome);
    ASSERT_TRUE(outcome);
    ASSERT_FALSE(*outcome);
    EXPECT_TRUE(outcome->error().isCancelled());
    // Stopping and destroying after the end must not give the assets back again: the single
    // release counted below is the one from before the scheduler went.
    transcriber->stop();
    transcriber.reset();
    EXPECT_TRUE(service.reservedNow.isEmpty());
    EXPECT_EQ(service.releaseCalls, QStringList{"en-US"});
  }
}

// The lifecycle the live session goes through: a start, a stop while the speech assets are
// still being reserved, and a new start. Reservations and releases balance, and nothing of the
// stopped session reaches the new one.
TEST_F(AnalyzerSpeechTranscriberTest, StopDuringReservationThenStartAgain) {
  // Reservations wait in this hold, so the first start is caught after its reserve call has been
  // counted but before it has the assets.
  service.holdReservations = std::make_shared<test::FakeHold>();
  auto first = transcriber->start({kEnglish}, false);
  test::fixture_detail::driveUntil([&] { return service.reserveCalls.size() == 1; }, scheduler,
                                   100);
  // Read while the first start is waiting, so the comparison shows that stop() itself moves the
  // generation on.
  const auto staleGeneration = transcriber->lifecycleGeneration();
  transcriber->stop();
  EXPECT_GT(transcriber->lifecycleGeneration(), staleGeneration);
  auto second = transcriber->start({kEnglish}, false);
  // One hold serves both starts. Opening it lets the stale reservation complete too, and that one
  // then has to be handed back.
  service.holdReservations->open();
  const auto firstResult = test::runUntilDone(first, scheduler).value();
  ASSERT_FALSE(firstResult);
  EXPECT_TRUE(firstResult.error().isCancelled());
  ASSERT_TRUE(test::runUntilDone(second, scheduler).value());

  // The stale reservation was handed back at once, the new one holds.
  EXPECT_EQ(service.reserveCalls, (QStringList{"en-US", "en-US"}));
  EXPECT_EQ(service.releaseCalls, QStringList{"en-US"});
  EXPECT_EQ(service.reservedNow, QStringList{"en-US"});
  ASSERT_EQ(service.analyses.size(), 1u) << "the stopped start never made an analyzer";

  transcriber->append(mono(160, 0.5f));
  EXPECT_EQ(analysis().drainInputs().size(), 1u);
  deliver(0, makeResult("Hello again.", true, 0, 1, 0.9));
  EXPECT_EQ(delegate->texts(), QStringList{"Hello again."});

  stopAndWait();
  // Two reservations and two releases: one pair from the stopped start, one from the session that
  // just ended.
  EXPECT_EQ(service.reserveCalls.size(), 2);
  EXPECT_EQ(service.releaseCalls.size(), 2);
  EXPECT_TRUE(service.reservedNow.isEmpty());
  EXPECT_TRUE(coordinator->ownersByLocaleIdentifier().isEmpty());
}

TEST_F(AnalyzerSpeechTranscriberTest, ResultsOfAStoppedSessionNeverReachTheNextOne) {
  ASSERT_TRUE(start());
  // Kept here because analysis() means the second session's analysis after the next start.
  const auto old = service.lastAnalysis();
  // Final for the recogniser, but without closing punctuation, so it is reported as not final and
  // held for more text.
  deliver(0, makeResult("Held text", true, 0, 1, 0.9));
  ASSERT_TRUE(start());
  // The teardown emitted what was held, as a final sentence of the old session.
  EXPECT_EQ(delegate->texts(), (QStringList{"Held text", "Held text"}));
  EXPECT_TRUE(delegate->recognized.back().metadata.isFinal);
  // Taken after the teardown's final sentence; from here on the old session must not add anything.
  const int before = delegate->notifications();
  old->emitResult(0, makeResult("late", false, 5, 6, 0.5));
  transcriber->append(mono(160, 0.1f));
  EXPECT_EQ(delegate->notifications(), before);
  EXPECT_TRUE(old->drainInputs().empty());
  EXPECT_EQ(analysis().drainInputs().size(), 1u);
  // Longer than both flush delays, 1.2 s and 3 s, so a timer surviving from the old session would
  // have fired by now.
  advance(5);
  EXPECT_EQ(delegate->notifications(), before) << "no timed flush of the old session";
}

TEST_F(AnalyzerSpeechTranscriberTest, StopAndWaitReturnsAfterTheAnalyzerAndTheAssets) {
  ASSERT_TRUE(start({kEnglish, kJapanese}));
  auto stopping = transcriber->stopAndWait();
  // Must not be ready before the scheduler has run, or a caller would go on while the assets are
  // still reserved.
  EXPECT_FALSE(stopping.isReady());
  EXPECT_TRUE(test::runUntilDone(stopping, scheduler));
  EXPECT_EQ(analysis().cancelCount, 1);
  EXPECT_EQ(service.releaseCalls, (QStringList{"en-US", "ja-JP"}));
  // Another transcriber can take the same locale now.
  auto other = make();
  EXPECT_TRUE(test::runUntilDone(other->start({kEnglish}, false), scheduler).value());
  EXPECT_EQ(service.reservedNow, QStringList{"en-US"});
  // TearDown stops only the fixture's own transcriber, so this one is stopped here.
  EXPECT_TRUE(test::runUntilDone(other->stopAndWait(), scheduler));
}

TEST_F(AnalyzerSpeechTranscriberTest, StoppingAnIdleTranscriberIsHarmless) {
  const auto before = transcriber->lifecycleGeneration();
  transcriber->stop();
  // The generation goes up by one even when there is nothing to stop.
  EXPECT_EQ(transcriber->lifecycleGeneration(), before + 1);
  stopAndWait();
  EXPECT_FALSE(transcriber->hasAnalyzer());
  EXPECT_EQ(delegate->notifications(), 0);
}

TEST_F(AnalyzerSpeechTranscriberTest, ANewSessionIsNotPaused) {
  ASSERT_TRUE(start());
  transcriber->setPaused(true);
  transcriber->stop();
  EXPECT_FALSE(transcriber->isPaused());
  // Set while idle, so this time it is the start that has to clear the pause, not the stop.
  transcriber->setPaused(true);
  ASSERT_TRUE(start());
  EXPECT_FALSE(transcriber->isPaused());
  transcriber->append(mono(160, 0.1f));
  EXPECT_EQ(analysis().drainInputs().size(), 1u);
}

TEST_F(AnalyzerSpeechTranscriberTest, ReleasingARunningTranscriberGivesItsAssetsBack) {
  ASSERT_TRUE(start());
  // Held text would be emitted as final by a restart; destroying the transcriber must drop it
  // without a word.
  deliver(0, makeResult("held", true, 0, 1, 0.5));
  const int before = delegate->notifications();
  const auto analysisOfIt = service.lastAnalysis();
  transcriber.reset();
  scheduler.runPending();
  EXPECT_EQ(analysisOfIt->cancelCount, 1);
  EXPECT_TRUE(service.reservedNow.isEmpty());
  EXPECT_EQ(delegate->notifications(), before) << "nobody left to report for";
  // TearDown calls through this pointer, so it must not be left null.
  transcriber = make();
}

// ---------------------------------------------------------------------------------------------
// Results

TEST_F(AnalyzerSpeechTranscriberTest, SegmentsKeepTheirIdentityWhileRevised) {
  ASSERT_TRUE(start());
  deliver(0, makeResult("my name", false, 0.25, 0.8, std::nullopt));
  deliver(0, makeResult("my name is", false, 0.25, 1.2, std::nullopt));
  // The recogniser calls this fragment final, but it ends no sentence. It is reported as not final
  // and held until "John." completes it.
  deliver(0, makeResult("my name is", true, 0.25, 1.2, 0.8, 1.2));
  deliver(0, makeResult("John.", true, 1.2, 1.6, 0.6, 1.6));
  ASSERT_EQ(delegate->recognized.size(), 4u);
  const auto& r = delegate->recognized;
  EXPECT_EQ(delegate->texts(),
            (QStringList{"my name", "my name is", "my name is", "my name is John."}));
  for (const auto& emission : r) {
    // The id is made of the locale and the sentence's start in milliseconds: 0.25 s gives 250. The
    // start stays put while the sentence grows, so all revisions share one id.
    EXPECT_EQ(emission.metadata.segmentId, "apple:en-US:250");
    EXPECT_EQ(emission.language, "en-US");
    EXPECT_EQ(emission.sender, transcriber.get());
  }
  // Revisions count from 1 within a segment, one for each emission, and start over with the next
  // segment.
  for (size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].metadata.revision, static_cast<int>(i) + 1);
  EXPECT_DOUBLE_EQ(r[0].confidence, 0.5) << "no confidence attribute";
  EXPECT_FALSE(r[2].metadata.isFinal);
  EXPECT_TRUE(r[3].metadata.isFinal);
  // The mean of the two held fragments, (0.8 + 0.6) / 2. The volatile results before them do not
  // count.
  EXPECT_DOUBLE_EQ(r[3].confidence, 0.7);
  // The range is the union of the fragments: from the start of the first to the end of the last.
  EXPECT_DOUBLE_EQ(r[3].metadata.audioRange.start.seconds(), 0.25);
  EXPECT_DOUBLE_EQ(r[3].metadata.audioRange.end().seconds(), 1.6);
  EXPECT_EQ(r[3].metadata.sourceTextFingerprint,
            RecognitionMetadataBuilder::fingerprint("my name is John."));
  // The next sentence is a new segment.
  deliver(0, makeResult("Next", false, 2.0, 2.4, std::nullopt));
  EXPECT_EQ(delegate->recognized.back().metadata.segmentId, "apple:en-US:2000");
  EXPECT_EQ(delegate->recognized.back().metadata.revision, 1);
}

TEST_F(AnalyzerSpeechTranscriberTest, AHeldSentenceIsFlushedAfterOnePointTwoSeconds) {
  ASSERT_TRUE(start());
  deliver(0, makeResult("Hello there", true, 0, 1, 0.9));
  ASSERT_EQ(delegate->recognized.size(), 1u);
  EXPECT_FALSE(delegate->recognized[0].metadata.isFinal);
  // The two steps bracket the deadline: nothing yet at 1.19 s, the flush at 1.20 s.
  advance(1.19);
  EXPECT_EQ(delegate->recognized.size(), 1u);
  advance(0.01);
  ASSERT_EQ(delegate->recognized.size(), 2u);
  EXPECT_EQ(delegate->recognized[1].text, "Hello there");
  EXPECT_TRUE(delegate->recognized[1].metadata.isFinal);
  EXPECT_DOUBLE_EQ(delegate->recognized[1].confidence, 0.9);
  // The flush leaves nothing held, so it must not repeat.
  advance(10);
  EXPECT_EQ(delegate->recognized.size(), 2u);
}

TEST_F(AnalyzerSpeechTranscriberTest, WithAPendingVolatileTheFlushWaitsThreeSeconds) {
  ASSERT_TRUE(start());
  deliver(0, makeResult("Hello", true, 0, 1, 0.9));
  // Leaves 0.2 s on the first flush. The volatile result replaces it with one 3 s later, which
  // comes 4 s after "Hello" was delivered.
  advance(1.0);
  deliver(0, makeResult("there", false, 1, 1.5, std::nullopt));  // cancels the first flush
  advance(2.99);
  EXPECT_EQ(delegate->recognized.size(), 2u);
  advance(0.01);
  ASSERT_EQ(delegate->recognized.size(), 3u);
  // A timed flush takes the held text alone. "there" is still volatile and may be revised, so it
  // stays out, unlike at the end of a stream.
  EXPECT_EQ(delegate->recognized[2].text, "Hello");
  EXPECT_TRUE(delegate->recognized[2].metadata.isFinal);
}

TEST_F(AnalyzerSpeechTranscriberTest, AWhitespaceResultChangesNothing) {
  ASSERT_TRUE(start());
  deliver(0, makeResult("Hello", true, 0, 1, 0.9));
  advance(0.6);
  latency_trace::setEnabledForTesting(true);
  test::StdoutCapture capture;
  deliver(0, makeResult(" \n ", false, 1, 2, 0.5));
  // Finished before the assertions, because GoogleTest prints its failures to stdout as well.
  const QByteArray trace = capture.finish();
  latency_trace::setEnabledForTesting(false);
  EXPECT_FALSE(trace.contains("speech.result"));
  EXPECT_EQ(delegate->recognized.size(), 1u);
  // 0.6 s and 0.6 s make 1.2 s: the blank result neither restarted the delay nor stretched it to
  // the 3 s of a pending volatile.
  advance(0.6);  // the flush scheduled before still fires at 1.2 s
  ASSERT_EQ(delegate->recognized.size(), 2u);
  EXPECT_TRUE(delegate->recognized[1].metadata.isFinal);
}

TEST_F(AnalyzerSpeechTranscriberTest, UpToThreeTrimmedAlternativesWhenAskedFor) {
  ASSERT_TRUE(start({kEnglish}, true));
  deliver(0, makeResult("Yes.", true, 0, 1, 0.9, 1, {" Yeah. ", "Yes!", "  ", "Yep.", "Yup."}));
  ASSERT_EQ(delegate->recognized.size(), 1u);
  // The list is cut to three before blanks are looked at. " Yeah. ", "Yes!" and "  " are taken and
  // trimmed, so the third stays as an empty string and "Yep." does not move up.
  EXPECT_EQ(delegate->recognized[0].metadata.alternatives, (QStringList{"Yeah.", "Yes!", ""}));
}

TEST_F(AnalyzerSpeechTranscriberTest, NoAlternativesUnlessAskedFor) {
  ASSERT_TRUE(start({kEnglish}, false));
  EXPECT_FALSE(analysis().modules[0].reportsAlternatives);
  // The fake sends an alternative although the module was not asked for any; the transcriber has
  // to leave it out itself.
  deliver(0, makeResult("Yes.", true, 0, 1, 0.9, 1, {"Yeah."}));
  EXPECT_TRUE(delegate->recognized[0].metadata.alternatives.isEmpty());
}

TEST_F(AnalyzerSpeechTranscriberTest, TheEndOfTheStreamMakesTheHeldTextFinal) {
  ASSERT_TRUE(start());
  deliver(0, makeResult("unfinished", true, 0, 1, 0.6));
  deliver(0, makeResult("thought", false, 1, 2, 0.4));
  // No revision can follow any more, so the pending volatile text is joined to the held text
  // instead of being lost.
  analysis().finishResults(0);
  ASSERT_EQ(delegate->recognized.size(), 3u);
  EXPECT_EQ(delegate->recognized[2].text, "unfinished thought");
  EXPECT_TRUE(delegate->recognized[2].metadata.isFinal);
  // The confidence of the held fragment alone; averaging in the volatile 0.4 would give 0.5.
  EXPECT_DOUBLE_EQ(delegate->recognized[2].confidence, 0.6);
  advance(5);
  EXPECT_EQ(delegate->recognized.size(), 3u) << "the pending flush went with the stream";
}

TEST_F(AnalyzerSpeechTranscriberTest, AFailedStreamIsReportedAndTheOtherLanguageGoesOn) {
  ASSERT_TRUE(start({kEnglish, kJapanese}));
  const SpeechPlatformError failure{
      .code = SpeechPlatformError::Code::analysisFailed, .detail = "decoder", .package = {}};
  // Modules are numbered in the order of the languages: 0 is English, 1 is Japanese.
  analysis().failResults(0, failure);
  ASSERT_EQ(delegate->failures.size(), 1u);
  EXPECT_EQ(delegate->failures[0], TranscriberError(failure));
  deliver(1, makeResult("はい。", true, 0, 1, 0.8));
  ASSERT_EQ(delegate->recognized.size(), 1u);
  EXPECT_EQ(delegate->recognized[0].language, "ja-JP");
  EXPECT_EQ(delegate->recognized[0].metadata.segmentId, "apple:ja-JP:0");
}

TEST_F(AnalyzerSpeechTranscriberTest, AFailedAnalysisStartIsReported) {
  const SpeechPlatformError failure{
      .code = SpeechPlatformError::Code::analysisFailed, .detail = "no start", .package = {}};
  service.prepareAnalysis = [&](test::FakeAnalysis& a) {
    // Preparation succeeds here and only the analysis's own start fails. The transcriber's start
    // has then already succeeded, so the error can reach the owner only through the delegate.
    a.startResult = std::unexpected(failure);
  };
  ASSERT_TRUE(start());
  scheduler.runPending();
  ASSERT_EQ(delegate->failures.size(), 1u);
  EXPECT_EQ(delegate->failures[0], TranscriberError(failure));
}

TEST_F(AnalyzerSpeechTranscriberTest, ClearingTheDelegateBeforeStoppingSilencesEverything) {
  ASSERT_TRUE(start());
  deliver(0, makeResult("held back", true, 0, 1, 0.5));
  const int before = delegate->notifications();
  transcriber->setDelegate({});
  stopAndWait();
  // Runs past both flush delays, so neither the stop nor a leftover timer may report the held
  // text.
  advance(5);
  EXPECT_EQ(delegate->notifications(), before);
}

TEST_F(AnalyzerSpeechTranscriberTest, ConfidencesThatAreNotNumbersAreIgnored) {
  ASSERT_TRUE(start());
  auto result = makeResult("a b", true, 0, 1, 0.8);
  // Only the first run loses its number. The 0.8 expected below comes from what remains; with no
  // usable confidence left it would be 0.5.
  result.runs[0].confidence = std::numeric_limits<double>::quiet_NaN();
  deliver(0, std::move(result));
  ASSERT_EQ(delegate->recognized.size(), 1u);
  EXPECT_DOUBLE_EQ(delegate->recognized[0].confidence, 0.8);
}

TEST(MeanTranscriptionConfidenceTest, RunsCountEquallyWhateverTheirLength) {
  using platform::TranscriptionRun;
  // (0.9 + 0.3) / 2 = 0.6. The run without a confidence is left out of the divisor too, and the
  // long run weighs no more than the short one.
  EXPECT_DOUBLE_EQ(AnalyzerSpeechTranscriber::meanTranscriptionConfidence(
                       {{"a very long run", 0.9}, {" ", std::nullopt}, {"b", 0.3}}),
                   0.6);
  // With no finite confidence to average, whether missing, infinite or for want of runs, the
  // result is 0.5.
  EXPECT_DOUBLE_EQ(AnalyzerSpeechTranscriber::meanTranscriptionConfidence({{"x", std::nullopt}}),
                   0.5);
  EXPECT_DOUBLE_EQ(AnalyzerSpeechTranscriber::meanTranscriptionConfidence({}), 0.5);
  EXPECT_DOUBLE_EQ(AnalyzerSpeechTranscriber::meanTranscriptionConfidence(
                       {{"x", std::numeric_limits<double>::infinity()}}),
                   0.5);
}

// ---------------------------------------------------------------------------------------------
// Audio feed

TEST_F(AnalyzerSpeechTranscriberTest, AudioIsQueuedOnlyWhileRunningAndNotPaused) {
  transcriber->append(mono(160, 0.1f));  // before the start: lost
  ASSERT_TRUE(start());
  transcriber->append(mono(160, 0.2f));
  transcriber->setPaused(true);
  transcriber->append(mono(160, 0.3f));
  transcriber->setPaused(false);
  transcriber->append(mono(160, 0.4f));
  const auto inputs = analysis().drainInputs();
  ASSERT_EQ(inputs.size(), 2u);
  EXPECT_EQ(inputs[0].buffer->samples()[0], platform::pcm16FromFloat(0.2f));
  EXPECT_EQ(inputs[1].buffer->samples()[0], platform::pcm16FromFloat(0.4f));
  // 160 frames were queued before this buffer, hence 0.01 s. The buffer dropped during the pause
  // does not move the clock; counting it would give 0.02 s.
  EXPECT_DOUBLE_EQ(inputs[1].bufferStartTime->seconds(), 0.01) << "time runs on the audio fed";
  transcriber->stop();
  transcriber->append(mono(160, 0.5f));
  EXPECT_TRUE(analysis().drainInputs().empty());
}

TEST_F(AnalyzerSpeechTranscriberTest, CaptureAudioOfAnotherFormatIsConverted) {
  ASSERT_TRUE(start());
  AudioSampleBuffer stereo;
  stereo.sampleRate = 48000;
  stereo.channelCount = 2;
  // Two channels of 9600 frames at 48 kHz last 0.2 s, which makes 3200 mono frames at 16 kHz.
  stereo.samples.assign(9600 * 2, 0.25f);
  transcriber->append(stereo);
  std::uint32_t frames = 0;
  for (const auto& input : analysis().drainInputs()) frames += input.buffer->frameLength();
  // A loose bound, since the converter keeps back some frames until it is flushed.
  EXPECT_GT(frames, 3000u);
  transcriber->stop();  // the converter's rest goes to the analyzer before the end
  for (const auto& input : analysis().drainInputs()) frames += input.buffer->frameLength();
  EXPECT_EQ(frames, 3200u);
}

// The analyzer stalls: the queue keeps the newest 256 inputs, every one of them intact, and
// the overflow is reported once.
TEST_F(AnalyzerSpeechTranscriberTest, AnOverloadedQueueKeepsTheNewestInputsIntact) {
  latency_trace::setEnabledForTesting(true);
  test::StdoutCapture capture;
  ASSERT_TRUE(start());
  constexpr int kBuffers = 300;
  // Each buffer carries its own number as its value, so an input that was dropped, swapped or
  // overwritten shows.
  for (int i = 0; i < kBuffers; ++i)
    transcriber->append(mono(160, static_cast<float>(i) / 1000.0f));
  const QByteArray trace = capture.finish();
  latency_trace::setEnabledForTesting(false);

  const auto inputs = analysis().drainInputs();
  ASSERT_EQ(inputs.size(), 256u);
  for (size_t k = 0; k < inputs.size(); ++k) {
    // 300 buffers for 256 places: the oldest 44 fall out, so input 0 is buffer 44.
    const int appended = kBuffers - 256 + static_cast<int>(k);
    const auto samples = inputs[k].buffer->samples();
    ASSERT_EQ(samples.size(), 160u);
    for (std::int16_t s : samples) {
      ASSERT_EQ(s, platform::pcm16FromFloat(static_cast<float>(appended) / 1000.0f))
          << "input " << k << " was overwritten";
    }
    // Dropped buffers still count as time passed: input 0 starts at 0.44 s, not at 0.
    EXPECT_DOUBLE_EQ(inputs[k].bufferStartTime->seconds(), appended * 0.01);
  }
  EXPECT_EQ(delegate->backpressure, std::vector<std::int64_t>{256});
  EXPECT_EQ(trace.count("\"stage\":\"speech.backpressure\""), 1);
  EXPECT_TRUE(trace.contains("\"buffer_limit\":256"));
  // Audio is traced for each appended buffer, including the 44 that later fell out of the queue.
  EXPECT_EQ(trace.count("\"stage\":\"speech.audio\""), kBuffers);

  // A new session may report again.
  ASSERT_TRUE(start());
  // 257 is one more than the queue holds, the smallest number that overflows it.
  for (int i = 0; i < 257; ++i) transcriber->append(mono(160, 0.1f));
  EXPECT_EQ(delegate->backpressure, (std::vector<std::int64_t>{256, 256}));
}

TEST_F(AnalyzerSpeechTranscriberTest, WithoutTheAdapterAudioIsCopiedUnconverted) {
  transcriber = make(false);
  // SetUp gave the delegate to the transcriber just replaced, so the new one needs it again.
  transcriber->setDelegate(delegate);
  ASSERT_TRUE(start());
  for (int i = 0; i < 300; ++i) transcriber->append(mono(160, static_cast<float>(i) / 1000.0f));
  const auto inputs = analysis().drainInputs();
  ASSERT_EQ(inputs.size(), 256u);
  for (size_t k = 0; k < inputs.size(); ++k) {
    // The start time comes from the adapter's frame count; without the adapter the inputs carry
    // none.
    EXPECT_FALSE(inputs[k].bufferStartTime);
    ASSERT_EQ(
        inputs[k].buffer->samples()[159],
        platform::pcm16FromFloat(static_cast<float>(300 - 256 + static_cast<int>(k)) / 1000.0f));
  }
  EXPECT_EQ(delegate->backpressure, std::vector<std::int64_t>{256});
  // The queue was drained just before, so an input found below could only come from this buffer.
  transcriber->append(mono(0, 0));  // an empty buffer is dropped quietly
  EXPECT_TRUE(analysis().drainInputs().empty());
  EXPECT_TRUE(delegate->failures.empty());
}

TEST_F(AnalyzerSpeechTranscriberTest, AnUnconvertibleBufferIsReportedOnce) {
  ASSERT_TRUE(start());
  AudioSampleBuffer broken = mono(160, 0.1f);
  broken.sampleRate = std::numeric_limits<double>::quiet_NaN();
  transcriber->append(broken);
  ASSERT_EQ(delegate->failures.size(), 1u);
  EXPECT_EQ(delegate->failures[0],
            TranscriberError(LiveSpeechTranscriberError::audioInputConversionFailed()));
  // A second broken buffer must not report again, and the good one after it shows that the failure
  // lasts for the whole session.
  transcriber->append(broken);
  transcriber->append(mono(160, 0.1f));
  EXPECT_EQ(delegate->failures.size(), 1u);
  EXPECT_TRUE(analysis().drainInputs().empty()) << "the session gets no more audio";
}

TEST_F(AnalyzerSpeechTranscriberTest, TraceLinesOfAudioAndResults) {
  latency_trace::setEnabledForTesting(true);
  test::StdoutCapture capture;
  ASSERT_TRUE(start());
  transcriber->append(mono(320, 0.1f, 12.5));
  // The time that is not a number must not reach the JSON, while the duration, worked out from the
  // frames, is still written.
  transcriber->append(mono(160, 0.1f, std::numeric_limits<double>::quiet_NaN()));
  deliver(0, makeResult("日本語 です", true, 0.5, 1.25, 0.9));
  const QList<QByteArray> lines = capture.finish().split('\n');
  latency_trace::setEnabledForTesting(false);

  std::vector<QJsonObject> marks;
  for (const QByteArray& line : lines) {
    if (!line.startsWith("ORVANE_LATENCY ")) continue;
    // The prefix is 15 characters long with its space, so the JSON object starts right behind it.
    marks.push_back(QJsonDocument::fromJson(line.mid(15)).object());
  }
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0]["stage"].toString(), "speech.audio");
  EXPECT_DOUBLE_EQ(marks[0]["duration"].toDouble(), 0.02);
  EXPECT_DOUBLE_EQ(marks[0]["capture_time"].toDouble(), 12.5);
  EXPECT_FALSE(marks[0].contains("id"));
  EXPECT_FALSE(marks[1].contains("capture_time")) << "a time that is not a number is left out";
  EXPECT_DOUBLE_EQ(marks[1]["duration"].toDouble(), 0.01);
  EXPECT_EQ(marks[2]["stage"].toString(), "speech.result");
  // Three characters, a space and two more: the space counts.
  EXPECT_EQ(marks[2]["characters"].toDouble(), 6);
  EXPECT_EQ(marks[2]["final"].toDouble(), 1);
  EXPECT_DOUBLE_EQ(marks[2]["audio_start"].toDouble(), 0.5);
  EXPECT_DOUBLE_EQ(marks[2]["audio_end"].toDouble(), 1.25);
}

}  // namespace
}  // namespace orvane
