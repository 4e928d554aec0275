/*
 * Runs the request-based transcriber against a fake speech service and a hand-driven scheduler, so
 * the tests choose when results, errors and delays happen. A test starts the transcriber, picks up
 * a recognition the service has made, delivers text or an error to it, and advances the scheduler
 * to let pause checks and restarts run. The recording delegate shows what the transcriber
 * reported, while the number of recognitions made shows how many requests have begun. A few tests
 * hold back the permission answer to place a stop or a second start in the middle of a start.
 */
#include "speech/recognizer_speech_transcriber.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "support/fake_speech_service.h"
#include "support/manual_scheduler_fixture.h"
#include "support/recording_transcriber_delegate.h"

namespace orvane {
namespace {

using platform::AudioSampleBuffer;
using test::FakeHold;
using test::FakeRecognition;

// The fake service has a usable recogniser for English and Japanese only; a start that names
// Korean or German fails.
const LanguageOption kEnglish{"en-US", "English", QLocale("en_US")};
const LanguageOption kJapanese{"ja-JP", "Japanese", QLocale("ja_JP")};
const LanguageOption kKorean{"ko-KR", "Korean", QLocale("ko_KR")};
const LanguageOption kGerman{"de-DE", "German", QLocale("de_DE")};

// The length comes from the sample count: 0.25 s at 48000 Hz gives 12000 samples. The constant
// level of 0.1 doesn't matter, since the tests supply the recognised text themselves.
AudioSampleBuffer seconds(double duration, double sampleRate = 16000) {
  AudioSampleBuffer buffer;
  buffer.sampleRate = sampleRate;
  buffer.samples.assign(static_cast<size_t>(duration * sampleRate), 0.1f);
  return buffer;
}

// Takes the hold by value, so the suspended coroutine keeps it alive until it is opened.
QCoro::Task<bool> grantWhenOpened(std::shared_ptr<FakeHold> hold) {
  co_await FakeHold::wait(hold);
  co_return true;
}

// The service is declared before the transcriber, which keeps a reference to it: members are built
// in this order and destroyed in reverse. The transcriber holds the delegate only weakly, so the
// fixture's own pointer keeps it alive.
class RecognizerSpeechTranscriberTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override { transcriber->setDelegate(delegate); }

  // Stops and releases the transcriber first, then runs what is still due while the service and
  // the scheduler exist.
  void TearDown() override {
    transcriber->stop();
    transcriber.reset();
    scheduler.runPending();
  }

  // value() throws if the start never finished, so a hanging start can't pass for a refused one.
  // Alternatives are asked for here, which this transcriber ignores.
  std::expected<void, TranscriberError> start(QList<LanguageOption> languages) {
    return test::runUntilDone(transcriber->start(std::move(languages), true), scheduler).value();
  }

  // A failed ASSERT leaves only this helper; the calling test carries on.
  void startEnglish() { ASSERT_TRUE(start({kEnglish})); }

  // The newest recognition of any runner. It changes with each restart, so a test that needs the
  // older request must keep its pointer beforehand.
  std::shared_ptr<FakeRecognition> current() const { return service.lastRecognition(); }
  // Counts ended and cancelled recognitions too, so a restart shows as one more.
  std::size_t taskCount() const { return service.recognitions->size(); }

  test::FakeSpeechService service;
  std::shared_ptr<RecognizerSpeechTranscriber> transcriber =
      RecognizerSpeechTranscriber::create({.service = service, .scheduler = scheduler});
  std::shared_ptr<test::RecordingTranscriberDelegate> delegate =
      std::make_shared<test::RecordingTranscriberDelegate>();
};

// ---------------------------------------------------------------------------------------------
// Start and stop

TEST_F(RecognizerSpeechTranscriberTest, ARepeatedLanguageMakesOneRunnerWithOneRequest) {
  // Set before the start, because the request begun by that start is the one inspected below.
  transcriber->setContextualStrings({"Orvane", "Kubernetes"});
  ASSERT_TRUE(start({kJapanese, kJapanese}));
  EXPECT_EQ(transcriber->runnerCount(), 1u);
  ASSERT_EQ(taskCount(), 1u);
  EXPECT_EQ(current()->localeIdentifier, "ja-JP");
  const platform::SpeechRecognitionRequestOptions& options = current()->request->options();
  EXPECT_TRUE(options.shouldReportPartialResults);
  EXPECT_EQ(options.taskHint, platform::SpeechRecognitionTaskHint::dictation);
  EXPECT_EQ(options.contextualStrings, QStringList({"Orvane", "Kubernetes"}));
  EXPECT_TRUE(options.requiresOnDeviceRecognition);
  EXPECT_TRUE(options.addsPunctuation);
}

TEST_F(RecognizerSpeechTranscriberTest, AnEmptyListStartsAndRecognisesNothing) {
  ASSERT_TRUE(start({}));
  EXPECT_EQ(transcriber->runnerCount(), 0u);
  // With no runner there is nobody to take the audio, and appending it must not begin a request.
  transcriber->append(seconds(1));
  EXPECT_EQ(taskCount(), 0u);
  EXPECT_TRUE(delegate->recognized.empty());
}

TEST_F(RecognizerSpeechTranscriberTest, ALanguageWithoutAUsableRecognizerFailsTheStart) {
  for (const LanguageOption& missing : {kKorean /* not installed */, kGerman /* no model */}) {
    // The usable language comes first, so starting runners one by one while still looking for
    // recognisers would already have begun an English request when the second language fails.
    const auto started = start({kEnglish, missing});
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), TranscriberError(SpeechError::recognizerUnavailable));
    EXPECT_EQ(transcriber->runnerCount(), 0u);
    EXPECT_EQ(taskCount(), 0u) << "no request starts before every language has a recogniser";
  }
}

TEST_F(RecognizerSpeechTranscriberTest, RefusedPermissionFailsTheStart) {
  // This transcriber was created without a requester of its own, so the service's answer decides.
  service.authorized = false;
  const auto started = start({kEnglish});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(), TranscriberError(SpeechError::notAuthorized));
  EXPECT_EQ(transcriber->runnerCount(), 0u);
}

TEST_F(RecognizerSpeechTranscriberTest, ANewerStartOrAStopOvertakesOneAwaitingPermission) {
  const auto hold = std::make_shared<FakeHold>();
  transcriber = RecognizerSpeechTranscriber::create(
      {.service = service, .scheduler = scheduler, .authorizationRequester = [hold] {
         return grantWhenOpened(hold);
       }});
  // Both starts are waiting on the same hold when it opens. The earlier one must end as cancelled
  // and not add an English runner beside the Japanese one.
  auto first = transcriber->start({kEnglish}, false);
  auto second = transcriber->start({kJapanese}, false);
  hold->open();
  const auto firstResult = test::runUntilDone(first, scheduler).value();
  const auto secondResult = test::runUntilDone(second, scheduler).value();
  ASSERT_FALSE(firstResult);
  EXPECT_TRUE(firstResult.error().isCancelled());
  EXPECT_TRUE(secondResult);
  EXPECT_EQ(transcriber->runnerCount(), 1u);
  ASSERT_EQ(taskCount(), 1u);
  EXPECT_EQ(current()->localeIdentifier, "ja-JP");

  // A fresh hold is needed because the first is already open and would no longer keep the start
  // waiting.
  const auto later = std::make_shared<FakeHold>();
  transcriber = RecognizerSpeechTranscriber::create(
      {.service = service, .scheduler = scheduler, .authorizationRequester = [later] {
         return grantWhenOpened(later);
       }});
  auto stopped = transcriber->start({kEnglish}, false);
  transcriber->stop();
  later->open();
  const auto stoppedResult = test::runUntilDone(stopped, scheduler).value();
  ASSERT_FALSE(stoppedResult);
  EXPECT_TRUE(stoppedResult.error().isCancelled());
  // Only runners are counted here: the service is shared with the first half and still lists its
  // Japanese request.
  EXPECT_EQ(transcriber->runnerCount(), 0u);
}

// A start stopped while it waits for permission may go on after the owner has ended the
// scheduler: it then makes no recogniser, which would run on that scheduler.
TEST(RecognizerSpeechTranscriberEndTest, AStoppedStartMayEndAfterTheScheduler) {
  test::FakeSpeechService service;
  // Owned by the test and not by a fixture, so that it can be destroyed while the start is
  // suspended.
  auto scheduler = std::make_unique<ManualScheduler>();
  const auto hold = std::make_shared<FakeHold>();
  auto transcriber = RecognizerSpeechTranscriber::create(
      {.service = service, .scheduler = *scheduler, .authorizationRequester = [hold] {
         return grantWhenOpened(hold);
       }});
  auto stopped = transcriber->start({kEnglish}, false);
  transcriber->stop();
  // The transcriber's reference to the scheduler dangles from here on, so nothing that runs after
  // the hold opens may use it.
  scheduler.reset();
  hold->open();
  // Opening the hold has to finish the start on the spot, as no scheduler is left to drive it. The
  // result is therefore collected directly and not through runUntilDone().
  ASSERT_TRUE(stopped.isReady());
  std::optional<std::expected<void, TranscriberError>> outcome;
  test::fixture_detail::collect(stopped, outcome);
  ASSERT_TRUE(outcome);
  ASSERT_FALSE(*outcome);
  EXPECT_TRUE(outcome->error().isCancelled());
  EXPECT_TRUE(service.recognizersMade.isEmpty());
  transcriber.reset();
}

TEST_F(RecognizerSpeechTranscriberTest, ACancelledCallerGetsACancellation) {
  CancellationToken cancellation;
  // Cancelled before the call, so the start must fail although the service would grant permission.
  cancellation.cancel();
  const auto started =
      test::runUntilDone(transcriber->start({kEnglish}, false, cancellation), scheduler).value();
  ASSERT_FALSE(started);
  EXPECT_TRUE(started.error().isCancelled());
  EXPECT_EQ(transcriber->runnerCount(), 0u);
}

TEST_F(RecognizerSpeechTranscriberTest, StopEndsTheRequestCancelsTheTaskAndIgnoresLateCallbacks) {
  startEnglish();
  // Kept because the stop drops the runner, while the test goes on to deliver to this recognition.
  const auto recognition = current();
  const std::uint64_t before = transcriber->generation();
  EXPECT_TRUE(test::runUntilDone(transcriber->stopAndWait(), scheduler));
  EXPECT_GT(transcriber->generation(), before);
  EXPECT_EQ(transcriber->runnerCount(), 0u);
  EXPECT_TRUE(recognition->audioEnded());
  EXPECT_TRUE(recognition->cancelled);

  // A final result and an error would each normally cause a restart. Five seconds cover the
  // restart delays of 20 and 400 ms and the pause check of 1400 ms, so an unchanged task count
  // shows that none was scheduled.
  recognition->deliverText("too late", true);
  recognition->fail(test::recognitionError());
  scheduler.advance(std::chrono::seconds(5));
  EXPECT_TRUE(delegate->recognized.empty());
  EXPECT_TRUE(delegate->failures.empty());
  EXPECT_EQ(taskCount(), 1u);
}

TEST_F(RecognizerSpeechTranscriberTest, PauseSurvivesStopAndStartAndKeepsAudioOut) {
  transcriber->append(seconds(1));  // before start: nowhere to go
  transcriber->setPaused(true);
  startEnglish();
  transcriber->append(seconds(1));
  // Paused audio is neither passed on nor counted, so result times don't move during a pause.
  EXPECT_EQ(transcriber->runnerAudioSeconds(), std::vector<double>{0});
  EXPECT_TRUE(current()->takeAudio().empty());

  // The stop discards the runner but not the pause. The next start makes a new runner whose audio
  // counts from zero, hence exactly 0.5 s below.
  transcriber->stop();
  startEnglish();
  EXPECT_TRUE(transcriber->isPaused());
  transcriber->setPaused(false);
  transcriber->append(seconds(0.5));
  transcriber->append(AudioSampleBuffer{});  // no samples
  EXPECT_EQ(transcriber->runnerAudioSeconds(), std::vector<double>{0.5});
  EXPECT_EQ(current()->takeAudio().size(), 1u);
}

TEST_F(RecognizerSpeechTranscriberTest, EveryRunnerGetsTheSameAudio) {
  ASSERT_TRUE(start({kEnglish, kJapanese}));
  ASSERT_EQ(taskCount(), 2u);
  // 12000 samples at 48000 Hz are 0.25 s; counted at 16000 Hz they would be 0.75 s. The buffer
  // must also reach each request with its own rate unchanged.
  transcriber->append(seconds(0.25, 48000));
  EXPECT_EQ(transcriber->runnerAudioSeconds(), std::vector<double>({0.25, 0.25}));
  for (const auto& recognition : *service.recognitions) {
    const auto audio = recognition->takeAudio();
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_EQ(audio.front().sampleRate, 48000);
  }
}

// ---------------------------------------------------------------------------------------------
// Results

TEST_F(RecognizerSpeechTranscriberTest, ResultsAreTimedOnTheRunnersAudioAndScoredBySegments) {
  startEnglish();
  // Starts at 0.5 s and lasts 1.0 s, so the range ends at 1.5 s. The score of 0 counts as none,
  // which leaves the unknown confidence of 0.5.
  current()->deliverText("hello there", false, 0.5, 1.0, 0);
  ASSERT_EQ(delegate->recognized.size(), 1u);
  const auto& partial = delegate->recognized.front();
  EXPECT_EQ(partial.text, "hello there");
  EXPECT_EQ(partial.language, "en-US");
  EXPECT_FALSE(partial.metadata.isFinal);
  EXPECT_DOUBLE_EQ(partial.confidence, RecognizerSpeechTranscriber::kUnknownConfidence);
  EXPECT_EQ(partial.metadata.audioRange.start.timescale, RecognizerSpeechTranscriber::kTimescale);
  EXPECT_DOUBLE_EQ(partial.metadata.audioRange.start.seconds(), 0.5);
  EXPECT_DOUBLE_EQ(partial.metadata.audioRange.end().seconds(), 1.5);

  platform::SpeechRecognitionTaskResult final;
  final.isFinal = true;
  final.bestTranscription.formattedString = "  hello there.\n";
  // The scores 0.6 and 0.8 average to 0.7. Including the zero would give about 0.47, so it must be
  // left out of both the sum and the count; the segment without text still counts.
  final.bestTranscription.segments = {
      {"hello", 0.5, 0.4, 0.6f}, {"there", 0.9, 0.6, 0.0f}, {"", 1.5, 0, 0.8f}};
  current()->deliver(final);
  const auto finals = delegate->finals();
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_EQ(finals.front().text, "hello there.");
  EXPECT_NEAR(finals.front().confidence, (0.6 + 0.8) / 2, 1e-6) << "zero scores count as none";
}

TEST_F(RecognizerSpeechTranscriberTest, AnEmptyTranscriptionOnlyFlushesOnFinalOrError) {
  startEnglish();
  // Trims to nothing, so it is treated like an empty text.
  current()->deliverText("   ", false);
  EXPECT_TRUE(delegate->recognized.empty());
  // Longer than the 1400 ms pause check, which would have begun a second request had one been
  // scheduled.
  scheduler.advance(std::chrono::seconds(3));
  EXPECT_EQ(taskCount(), 1u) << "an empty partial schedules no pause check";

  current()->deliverText("good morning", false);
  ASSERT_EQ(delegate->recognized.size(), 1u);
  current()->deliverText("", true);
  const auto finals = delegate->finals();
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_EQ(finals.front().text, "good morning") << "the pending partial is made final";
}

TEST_F(RecognizerSpeechTranscriberTest, AFinalResultRestartsTheRequestAfterTwentyMilliseconds) {
  startEnglish();
  current()->deliverText("one two", true);
  // One step short of the 20 ms delay and then exactly on it, to pin the moment of the restart.
  scheduler.advance(RecognizerSpeechTranscriber::kRestartDelay - std::chrono::milliseconds(1));
  EXPECT_EQ(taskCount(), 1u);
  scheduler.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(taskCount(), 2u);
  EXPECT_TRUE(delegate->failures.empty());
}

// ---------------------------------------------------------------------------------------------
// Request rotation

TEST_F(RecognizerSpeechTranscriberTest, OneHundredFortyCharactersEndTheRequestAtOnce) {
  startEnglish();
  // These 2 s become the offset of the next request's times.
  transcriber->append(seconds(2));
  const auto first = current();
  // The limit is 139 and only a longer text ends the request, so 139 stays and 140 rotates.
  first->deliverText(QString(139, u'a'), false, 0, 2);
  EXPECT_EQ(taskCount(), 1u) << "139 characters keep the request";
  // 140 characters of two UTF-16 units each.
  const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(140);
  first->deliverText(QString(140, u'b'), false, 0, 2);
  // No time has passed on the scheduler: the length ends the request while the result is being
  // handled, without the restart delay.
  ASSERT_EQ(taskCount(), 2u);
  EXPECT_TRUE(first->audioEnded());
  EXPECT_FALSE(first->cancelled) << "the old task still delivers its final result";
  const auto second = current();
  EXPECT_FALSE(second->audioEnded());

  // The old request's final arrives late: delivered as final, timed on its own audio.
  first->deliverText(QString(140, u'b'), true, 0, 2);
  auto finals = delegate->finals();
  ASSERT_EQ(finals.size(), 1u);
  EXPECT_DOUBLE_EQ(finals.front().metadata.audioRange.start.seconds(), 0);
  EXPECT_DOUBLE_EQ(finals.front().metadata.audioRange.end().seconds(), 2);
  // Well past the 20 ms after which a current request's final would have begun another one.
  scheduler.advance(std::chrono::seconds(1));
  EXPECT_EQ(taskCount(), 2u) << "a replaced request's final does not restart";

  // The next request's times continue after the old request's audio.
  transcriber->append(seconds(1));
  // 2 s of the first request plus 0.25 s within the second give 2.25 s.
  second->deliverText("next words", false, 0.25, 0.5);
  EXPECT_DOUBLE_EQ(delegate->recognized.back().metadata.audioRange.start.seconds(), 2.25);

  // Length counts graphemes, not UTF-16 units.
  second->deliverText(faces.left(139 * 2), false, 0, 1);
  EXPECT_EQ(taskCount(), 2u);
  second->deliverText(faces, false, 0, 1);
  EXPECT_EQ(taskCount(), 3u);
}

TEST_F(RecognizerSpeechTranscriberTest, FiftySecondsOfAudioEndTheRequest) {
  startEnglish();
  // 49.9 s is under the limit of 50 s, and the further 0.1 s reaches it exactly, which is enough
  // to end the request.
  transcriber->append(seconds(49.9));
  current()->deliverText("still talking", false);
  EXPECT_EQ(taskCount(), 1u);
  transcriber->append(seconds(0.1));
  current()->deliverText("still talking on", false);
  EXPECT_EQ(taskCount(), 2u);
  // Audio is counted per request from here.
  transcriber->append(seconds(1));
  // The runner has now taken 51 s in all, but this request only 1 s; a limit on the total would
  // rotate again.
  current()->deliverText("new request", false);
  EXPECT_EQ(taskCount(), 2u);
}

TEST_F(RecognizerSpeechTranscriberTest, APauseInTheResultsEndsTheRequest) {
  startEnglish();
  current()->deliverText("hello", false);
  // The first result's check was due at 1400 ms. The second result arrives at 1000 ms and moves it
  // to 2400 ms, so nothing may happen at 2399 ms.
  scheduler.advance(std::chrono::seconds(1));
  current()->deliverText("hello world", false);  // replaces the pending check
  scheduler.advance(std::chrono::milliseconds(1399));
  EXPECT_EQ(taskCount(), 1u);
  scheduler.advance(std::chrono::milliseconds(1));
  ASSERT_EQ(taskCount(), 2u);
  EXPECT_TRUE((*service.recognitions)[0]->audioEnded());

  // A late partial of the replaced request is shown but schedules no check of its own.
  (*service.recognitions)[0]->deliverText("hello world again", false);
  EXPECT_EQ(delegate->recognized.back().text, "hello world again");
  scheduler.advance(std::chrono::seconds(5));
  EXPECT_EQ(taskCount(), 2u);
  // Nothing is left waiting: neither the moved check nor one from the late partial.
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(RecognizerSpeechTranscriberTest, ALateErrorOfAReplacedRequestIsNeitherReportedNorCounted) {
  startEnglish();
  // 140 characters replace the request at once, so the errors below belong to an old one.
  current()->deliverText(QString(140, u'x'), false);
  ASSERT_EQ(taskCount(), 2u);
  // One more than the limit of five, so counting them would end the runner and report a failure.
  for (int i = 0; i < 6; ++i) (*service.recognitions)[0]->fail(test::recognitionError());
  scheduler.advance(std::chrono::seconds(1));
  EXPECT_TRUE(delegate->failures.empty());
  EXPECT_EQ(taskCount(), 2u);
  EXPECT_EQ(transcriber->runnerCount(), 1u);
  // The current request's quick failures start from zero: the next restart is the short one.
  scheduler.advance(std::chrono::seconds(2));
  // This request began 3 s ago, outside the quick-failure window of 1 s.
  current()->fail(test::recognitionError());
  scheduler.advance(RecognizerSpeechTranscriber::kRestartDelay);
  EXPECT_EQ(taskCount(), 3u) << "an error after a second is not a quick failure";
}

// ---------------------------------------------------------------------------------------------
// Failures

TEST_F(RecognizerSpeechTranscriberTest, FiveQuickFailuresAreReportedOnce) {
  startEnglish();
  // Each error comes 100 ms after its request began and without a result, so it is quick. Four of
  // them stay under the limit of five.
  for (int failure = 1; failure <= 4; ++failure) {
    scheduler.advance(std::chrono::milliseconds(100));
    current()->fail(test::recognitionError(QString::number(failure)));
    const std::size_t tasks = taskCount();
    // Stops 1 ms before the restart, which tells the 400 ms delay from the usual 20 ms.
    scheduler.advance(RecognizerSpeechTranscriber::kRestartDelayAfterQuickFailure -
                      std::chrono::milliseconds(1));
    EXPECT_EQ(taskCount(), tasks) << "quick failure " << failure << " waits 400 ms";
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(taskCount(), tasks + 1);
  }
  EXPECT_TRUE(delegate->failures.empty());
  // The first request and four restarts make this the fifth. Its failure is reported at once,
  // without advancing the scheduler.
  const auto fifth = current();
  fifth->fail(test::recognitionError("fifth"));
  ASSERT_EQ(delegate->failures.size(), 1u);
  // The delegate receives the recogniser's own error, that of the last failure and not of an
  // earlier one.
  const auto* reported = delegate->failures.front().as<platform::SpeechPlatformError>();
  ASSERT_NE(reported, nullptr);
  EXPECT_EQ(reported->detail, "fifth");
  EXPECT_EQ(transcriber->runnerCount(), 0u);
  EXPECT_TRUE(fifth->cancelled);

  // The runner has given up, so a repeated error must neither report again nor begin a sixth
  // request.
  fifth->fail(test::recognitionError("again"));
  scheduler.advance(std::chrono::seconds(2));
  EXPECT_EQ(delegate->failures.size(), 1u);
  EXPECT_EQ(taskCount(), 5u);
}

TEST_F(RecognizerSpeechTranscriberTest, SpeechInBetweenResetsTheQuickFailures) {
  startEnglish();
  // Three rounds of four make twelve quick failures, but never five in a row. Without the reset,
  // the first failure of the second round would be the fifth.
  for (int round = 0; round < 3; ++round) {
    for (int failure = 0; failure < 4; ++failure) {
      current()->fail(test::recognitionError());
      scheduler.advance(RecognizerSpeechTranscriber::kRestartDelayAfterQuickFailure);
    }
    current()->deliverText("words", false);
    current()->deliverText("words", true);
    scheduler.advance(RecognizerSpeechTranscriber::kRestartDelay);
  }
  EXPECT_TRUE(delegate->failures.empty());
  EXPECT_EQ(transcriber->runnerCount(), 1u);
}

TEST_F(RecognizerSpeechTranscriberTest, SlowErrorsRestartQuicklyAndNeverReport) {
  startEnglish();
  // Eight errors exceed the limit of five, but each comes 2 s after its request began, so none
  // counts as quick and the restart takes 20 ms.
  for (int i = 0; i < 8; ++i) {
    scheduler.advance(std::chrono::seconds(2));
    const std::size_t tasks = taskCount();
    current()->fail(test::recognitionError());
    scheduler.advance(RecognizerSpeechTranscriber::kRestartDelay);
    EXPECT_EQ(taskCount(), tasks + 1);
  }
  EXPECT_TRUE(delegate->failures.empty());
}

TEST_F(RecognizerSpeechTranscriberTest, AnErrorAfterAResultOfItsRequestIsNotQuick) {
  startEnglish();
  // No time passes between a request's beginning and its error; only the delivered result keeps it
  // from being quick. Six rounds would otherwise pass the limit of five.
  for (int i = 0; i < 6; ++i) {
    current()->deliverText("hi", false);
    current()->fail(test::recognitionError());
    scheduler.advance(RecognizerSpeechTranscriber::kRestartDelay);
  }
  EXPECT_TRUE(delegate->failures.empty());
  EXPECT_EQ(transcriber->runnerCount(), 1u);
}

}  // namespace
}  // namespace orvane
