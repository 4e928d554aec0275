/*
 * Drives a real channel between a scripted transcriber and a fake audio source, with one manual
 * scheduler serving as main thread, session queue and clock. Audio delivered by the fake session
 * reaches the transcriber directly, while recognised texts and failures wait on the main-thread
 * queue until the scheduler runs. Tests therefore report something, run the scheduler and only
 * then look at what the owner's callbacks recorded. Held transcriber starts let a test place a
 * stop or a second start in the middle of a first one.
 */
#include "session/own_voice_channel.h"

#include <gtest/gtest.h>

#include "capture/capture_test_printing.h"
#include "core/dual_channel_merger.h"
#include "support/fake_audio_source.h"
#include "support/manual_scheduler_fixture.h"
#include "support/scheduler_main_thread_queue.h"

namespace orvane {
namespace {

using test::monoBuffer;
using Result = std::expected<void, OwnVoiceChannelError>;

// A transcriber that recognises what the test says it does.
class ScriptedTranscriber final : public LiveSpeechTranscriber {
 public:
  void setDelegate(std::weak_ptr<LiveSpeechTranscriberDelegate> delegate) override {
    // Held weakly, so hasDelegate() turns false once nobody owns the delegate any more; the tests
    // use this to see that a bridge is really gone.
    delegate_ = std::move(delegate);
  }
  void setContextualStrings(QStringList strings) override { contextualStrings = strings; }

  QCoro::Task<std::expected<void, TranscriberError>> start(QList<LanguageOption> languages,
                                                           bool reportsAlternatives,
                                                           CancellationToken) override {
    ++startCount;
    startedLanguages = languages;
    startedWithAlternatives = reportsAlternatives;
    // Taken before the wait so that a stop during it can be noticed: if stopCount goes from 0 to 1
    // while the start is held, the start ends as cancelled.
    const int stopsBefore = stopCount;
    co_await starts.wait();
    // Checked before startError, so a stopped start reports a cancellation even when a failure was
    // scripted as well.
    if (stopCount != stopsBefore) co_return std::unexpected(TranscriberError::cancelled());
    if (startError) co_return std::unexpected(*startError);
    running = true;
    co_return {};
  }
  void append(const platform::AudioSampleBuffer& buffer) override {
    // Audio that arrives before the start has completed, after a stop or during a pause is
    // dropped, not kept for later.
    if (running && !paused) appended.push_back(buffer.samples);
  }
  void setPaused(bool value) override { paused = value; }
  void stop() override {
    ++stopCount;
    running = false;
  }
  QCoro::Task<void> stopAndWait() override {
    stop();
    co_return;
  }

  bool hasDelegate() const { return !delegate_.expired(); }
  // Calls the delegate at once on the caller's stack; with no delegate left the text vanishes.
  // Reaching onRecognized takes a further run of the scheduler.
  void recognize(const QString& segmentId, const QString& text, bool isFinal) {
    RecognitionMetadata metadata;
    metadata.segmentId = segmentId;
    metadata.isFinal = isFinal;
    if (const auto delegate = delegate_.lock()) {
      delegate->didRecognize(*this, text, LanguageOption::english(), 0.9, metadata);
    }
  }
  void fail(const TranscriberError& error) {
    if (const auto delegate = delegate_.lock()) delegate->didFail(*this, error);
  }

  // Lets starts straight through unless hold() was called; then each waits here until release().
  test::HeldCalls starts;
  std::optional<TranscriberError> startError;
  QStringList contextualStrings;
  QList<LanguageOption> startedLanguages;
  // Begins as true so that a start asking for no alternatives leaves a visible change.
  bool startedWithAlternatives = true;
  int startCount = 0;
  int stopCount = 0;
  bool running = false;
  bool paused = false;
  std::vector<std::vector<float>> appended;

 private:
  std::weak_ptr<LiveSpeechTranscriberDelegate> delegate_;
};

struct Recognized {
  QUuid id;
  QString text;
  bool isFinal;
  QDateTime receivedAt;
};

class OwnVoiceChannelTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override {
    // A fixed wall clock lets the tests compare delivery times exactly.
    scheduler.setWallNow(QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
    source.devices = {{"builtin", "Built-in Microphone"}};
    source.defaultDeviceId = "builtin";
    channel->onRecognized = [this](const QUuid& id, const QString& text, bool isFinal,
                                   const QDateTime& at) {
      recognized.push_back({id, text, isFinal, at});
    };
    channel->onFailure = [this](const OwnVoiceChannelError& error) { failures.push_back(error); };
  }

  QCoro::Task<Result> startChannel() {
    // Without a device identifier the capture takes the source's default device, which SetUp()
    // makes "builtin".
    return channel->start({LanguageOption::english()}, std::nullopt, 16000, {"Orvane", "Kobe"});
  }
  // Runs the start until transcriber `index` waits in its held start.
  bool runUntilTranscriberWaits(std::size_t index) {
    // The bound turns a start that never reaches its transcriber into a failed assertion instead
    // of an endless loop.
    for (int step = 0; step < 100; ++step) {
      if (transcribers.size() > index && transcribers[index]->starts.waitingCount() == 1) {
        return true;
      }
      scheduler.runPending();
    }
    return false;
  }

  Result startNow() {
    auto result = test::runUntilDone(startChannel(), scheduler);
    // The outer result says whether the task finished at all, the inner one whether the channel
    // started. An unfinished task is reported here, because the fallback Result() below counts as
    // a success.
    EXPECT_TRUE(result);
    return result.value_or(Result());
  }
  void stopNow() { EXPECT_TRUE(test::runUntilDone(channel->stop(), scheduler)); }

  ScriptedTranscriber& transcriber(std::size_t index) { return *transcribers.at(index); }
  // Valid only once a microphone session has been opened, since back() needs a non-empty list.
  test::FakeMicrophoneSession& latestSession() { return *source.sessions().back(); }

  test::FakeAudioSource source;
  // Read by the factory for each new transcriber, so a test can hold the first start and let the
  // second one through.
  bool holdTranscriberStarts = false;
  std::vector<std::shared_ptr<ScriptedTranscriber>> transcribers;
  // Declared after the source and the transcribers: the channel refers to the source, and its
  // factory fills the list, so both must be built before it and outlive it.
  std::shared_ptr<OwnVoiceChannel> channel = OwnVoiceChannel::create(
      {.service = source,
       .mainThread = std::make_shared<test::SchedulerMainThreadQueue>(scheduler),
       .scheduler = scheduler,
       .makeTranscriber =
           [this] {
             transcribers.push_back(std::make_shared<ScriptedTranscriber>());
             // The hold has to be in place before the channel receives the transcriber, because
             // the channel starts it without returning to the test.
             if (holdTranscriberStarts) transcribers.back()->starts.hold();
             return transcribers.back();
           },
       .sessionQueue = std::make_shared<BackgroundPool>(scheduler)});
  std::vector<Recognized> recognized;
  std::vector<OwnVoiceChannelError> failures;
};

TEST_F(OwnVoiceChannelTest, StartsItsTranscriberThenItsMicrophone) {
  ASSERT_TRUE(startNow());
  EXPECT_TRUE(channel->isRunning());
  ASSERT_EQ(transcribers.size(), 1u);
  EXPECT_EQ(transcriber(0).contextualStrings, (QStringList{"Orvane", "Kobe"}));
  EXPECT_EQ(transcriber(0).startedLanguages, QList<LanguageOption>{LanguageOption::english()});
  EXPECT_FALSE(transcriber(0).startedWithAlternatives);
  EXPECT_TRUE(latestSession().isRunning());
  EXPECT_EQ(latestSession().device.uniqueId, "builtin");

  // No scheduler run is needed between delivery and check: audio does not pass through the
  // main-thread queue.
  latestSession().deliver(monoBuffer({0.25f, 0.5f}));
  EXPECT_EQ(transcriber(0).appended, (std::vector<std::vector<float>>{{0.25f, 0.5f}}));
}

TEST_F(OwnVoiceChannelTest, PausingDropsTheMicrophonesAudioUntilResumed) {
  channel->setPaused(true);  // nothing to pause yet
  ASSERT_TRUE(startNow());
  // The pause requested before the start is not remembered; the new transcriber begins unpaused.
  EXPECT_FALSE(transcriber(0).paused);
  channel->setPaused(true);
  EXPECT_TRUE(transcriber(0).paused);
  latestSession().deliver(monoBuffer({0.25f}));
  // The session goes on delivering during the pause, and the transcriber is what discards the 0.25
  // buffer. After resuming, only the 0.5 buffer is found in its list.
  EXPECT_TRUE(latestSession().isRunning());
  channel->setPaused(false);
  latestSession().deliver(monoBuffer({0.5f}));
  EXPECT_EQ(transcriber(0).appended, (std::vector<std::vector<float>>{{0.5f}}));
}

TEST_F(OwnVoiceChannelTest, ASegmentIsOneUtteranceFromItsFirstPartialToItsFinalText) {
  ASSERT_TRUE(startNow());
  transcriber(0).recognize("apple:en-US:0", "my", false);
  transcriber(0).recognize("apple:en-US:0", "my name", false);
  EXPECT_TRUE(recognized.empty()) << "texts reach the owner on the main thread";
  scheduler.runPending();
  // Moves the clock from 9:00:00 to 9:00:01 between the two deliveries, so the final text must
  // carry a later time than the first partial.
  advance(1);
  transcriber(0).recognize("apple:en-US:0", "my name is john", true);
  // The final text before it has closed the utterance, so the same segment identifier now has to
  // be given a fresh utterance identifier.
  transcriber(0).recognize("apple:en-US:0", "again", false);
  scheduler.runPending();

  ASSERT_EQ(recognized.size(), 4u);
  EXPECT_FALSE(recognized[0].id.isNull());
  EXPECT_EQ(recognized[1].id, recognized[0].id);
  EXPECT_EQ(recognized[2].id, recognized[0].id);
  EXPECT_NE(recognized[3].id, recognized[0].id) << "a reused segment starts a new utterance";
  EXPECT_EQ((std::vector<bool>{recognized[0].isFinal, recognized[1].isFinal, recognized[2].isFinal,
                               recognized[3].isFinal}),
            (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(recognized[2].text, "my name is john");
  EXPECT_EQ(recognized[0].receivedAt, QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC));
  EXPECT_EQ(recognized[2].receivedAt, QDateTime(QDate(2025, 3, 1), QTime(9, 0, 1), Qt::UTC))
      << "the time of delivery on the main thread";
}

TEST_F(OwnVoiceChannelTest, UtterancesMeetTheOtherPartyInTheTwoChannelMerger) {
  ASSERT_TRUE(startNow());
  DualChannelMerger merger(3.0, 0.8, true);
  // Replaces the fixture's callback on a running channel; the texts below go to the merger and not
  // to the recognized list.
  channel->onRecognized = [&](const QUuid& id, const QString& text, bool isFinal,
                              const QDateTime& at) {
    merger.update(Speaker::me, id, text, at, std::nullopt, isFinal);
  };
  merger.update(Speaker::other, QUuid::createUuid(), "what is your name", scheduler.wallNow(),
                std::nullopt, true);
  // The other party's line is stamped 9:00:00 and the user's texts 9:00:02, which puts the user's
  // utterance second in the merged list.
  advance(2);
  transcriber(0).recognize("apple:en-US:2000", "my name", false);
  transcriber(0).recognize("apple:en-US:2000", "my name is john", true);
  scheduler.runPending();
  const auto merged = merger.merged();
  // Two entries, not three: the partial and the final text share one identifier, so the second
  // update replaces the first.
  ASSERT_EQ(merged.size(), 2);
  EXPECT_EQ(merged[1].speaker, Speaker::me);
  EXPECT_EQ(merged[1].text, "my name is john");
  EXPECT_TRUE(merged[1].isFinal);
}

TEST_F(OwnVoiceChannelTest, ARefusedMicrophoneUndoesTheTranscriberAndLeavesNoBridge) {
  source.microphoneAccess = false;
  const auto result = startNow();
  ASSERT_FALSE(result);
  ASSERT_TRUE(result.error().as<CaptureFailure>());
  EXPECT_EQ(*result.error().as<CaptureFailure>(),
            CaptureFailure(CaptureError::microphoneNotGranted));
  // The transcriber had already started when the microphone was refused, so the failed start has
  // to stop it again, exactly once.
  EXPECT_EQ(transcriber(0).startCount, 1);
  EXPECT_EQ(transcriber(0).stopCount, 1);
  // An expired delegate shows that nothing keeps the bridge alive after the failed start.
  EXPECT_FALSE(transcriber(0).hasDelegate());
  EXPECT_FALSE(channel->capture().delegate());
  EXPECT_FALSE(channel->hasBridge());
  EXPECT_FALSE(channel->isRunning());
}

TEST_F(OwnVoiceChannelTest, ATranscriberThatCannotStartFailsTheStartUnchanged) {
  // The transcriber comes into being inside the channel's start, so the start is held to give the
  // test time to script a failure before it is read.
  holdTranscriberStarts = true;
  auto start = startChannel();
  ASSERT_TRUE(runUntilTranscriberWaits(0));
  transcriber(0).startError = TranscriberError(SpeechError::recognizerUnavailable);
  transcriber(0).starts.release();
  const auto result = test::runUntilDone(start, scheduler);
  ASSERT_TRUE(result && !*result);
  EXPECT_EQ(result->error(),
            OwnVoiceChannelError(TranscriberError(SpeechError::recognizerUnavailable)));
  EXPECT_FALSE(result->error().isCancelled());
  EXPECT_TRUE(source.sessions().empty()) << "the microphone was never opened";
  EXPECT_FALSE(channel->hasBridge());
}

TEST_F(OwnVoiceChannelTest, AStopWhileTheTranscriberStartsFailsTheStartAndDropsLaterTexts) {
  holdTranscriberStarts = true;
  auto start = startChannel();
  ASSERT_TRUE(runUntilTranscriberWaits(0));
  // The bridge is connected before the transcriber has finished starting, so this text is already
  // delivered.
  transcriber(0).recognize("apple:en-US:0", "early", false);
  scheduler.runPending();
  ASSERT_EQ(recognized.size(), 1u) << "texts of a starting channel are handled";

  EXPECT_TRUE(test::runUntilDone(channel->stop(), scheduler));
  // The first start is still suspended at this point; a text from its transcriber must not get
  // through although that start has not ended yet.
  transcriber(0).recognize("apple:en-US:0", "after the stop", false);
  // Only now does the held start go on; it finds stopCount raised by the stop and returns a
  // cancellation, which the channel passes on.
  transcriber(0).starts.release();
  const auto result = test::runUntilDone(start, scheduler);
  ASSERT_TRUE(result && !*result);
  EXPECT_TRUE(result->error().isCancelled());
  EXPECT_EQ(recognized.size(), 1u);
  EXPECT_TRUE(source.sessions().empty()) << "the microphone was never opened";
  EXPECT_FALSE(channel->isRunning());
  EXPECT_FALSE(channel->hasBridge());
}

TEST_F(OwnVoiceChannelTest, AnOvertakenStartLeavesTheNewerStartsMicrophoneAndBridgeAlone) {
  holdTranscriberStarts = true;
  auto first = startChannel();
  ASSERT_TRUE(runUntilTranscriberWaits(0));
  // Affects transcribers made from here on; transcriber 0 stays held until its own release().
  holdTranscriberStarts = false;
  ASSERT_TRUE(startNow());  // stops the first start's transcriber, then runs
  // The overtaken start resumes when the newer one is already running. This is the order in which
  // its clean-up could take away a capture delegate or bridge that is no longer its own.
  transcriber(0).starts.release();
  const auto overtaken = test::runUntilDone(first, scheduler);
  ASSERT_TRUE(overtaken && !*overtaken);
  EXPECT_TRUE(overtaken->error().isCancelled());

  EXPECT_TRUE(channel->isRunning());
  EXPECT_TRUE(channel->hasBridge());
  EXPECT_TRUE(channel->capture().delegate());
  EXPECT_TRUE(latestSession().isRunning());
  // One buffer must reach transcriber 1 alone, which shows that the microphone feeds the newer
  // bridge.
  latestSession().deliver(monoBuffer({0.5f}));
  EXPECT_EQ(transcriber(1).appended.size(), 1u);
  EXPECT_TRUE(transcriber(0).appended.empty());
  transcriber(1).recognize("apple:en-US:0", "still heard", true);
  scheduler.runPending();
  ASSERT_EQ(recognized.size(), 1u);
  EXPECT_EQ(recognized[0].text, "still heard");
}

TEST_F(OwnVoiceChannelTest, ATranscriberFailureWhileRunningReachesTheOwnerOnce) {
  ASSERT_TRUE(startNow());
  transcriber(0).fail(LiveSpeechTranscriberError::audioInputConversionFailed());
  scheduler.runPending();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(failures[0].as<TranscriberError>());
  EXPECT_TRUE(channel->isRunning()) << "the channel never stops itself";
}

TEST_F(OwnVoiceChannelTest, AnInterruptedMicrophoneReachesTheOwner) {
  ASSERT_TRUE(startNow());
  // Taking away the device in use interrupts the running session, which the capture reports as a
  // failure.
  source.removeInputDevice("builtin");
  scheduler.runPending();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], OwnVoiceChannelError(CaptureFailure(CaptureError::microphoneInterrupted)));
  EXPECT_TRUE(channel->isRunning());
}

TEST_F(OwnVoiceChannelTest, LevelReportsOfTheOwnMicrophoneGoNowhere) {
  ASSERT_TRUE(startNow());
  // Several buffers in a row give the capture the chance to report levels; each must still reach
  // the transcriber, and the owner must hear neither a text nor a failure.
  for (int i = 0; i < 8; ++i) latestSession().deliver(monoBuffer({0.5f}));
  scheduler.runPending();
  EXPECT_EQ(transcriber(0).appended.size(), 8u);
  EXPECT_TRUE(recognized.empty());
  EXPECT_TRUE(failures.empty());
}

TEST_F(OwnVoiceChannelTest, StoppingSilencesEverythingAndEveryStartMakesANewTranscriber) {
  ASSERT_TRUE(startNow());
  // The scheduler is not run before the stop, so this text is still queued when the stop begins.
  transcriber(0).recognize("apple:en-US:0", "held", false);
  stopNow();
  EXPECT_FALSE(channel->isRunning());
  EXPECT_FALSE(channel->hasBridge());
  EXPECT_FALSE(transcriber(0).hasDelegate());
  EXPECT_EQ(transcriber(0).stopCount, 1);
  EXPECT_EQ(source.runningSessionCount(), 0);
  EXPECT_TRUE(recognized.empty()) << "a text still on its way when the channel stopped is dropped";

  ASSERT_TRUE(startNow());
  ASSERT_EQ(transcribers.size(), 2u);
  // Uses the segment identifier of the first run again; just this text arrives, so nothing of the
  // stopped run has come through.
  transcriber(1).recognize("apple:en-US:0", "fresh", true);
  scheduler.runPending();
  ASSERT_EQ(recognized.size(), 1u);
  EXPECT_EQ(recognized[0].text, "fresh");
}

TEST_F(OwnVoiceChannelTest, AChannelThatIsGoneDropsWhatIsStillOnItsWay) {
  ASSERT_TRUE(startNow());
  transcriber(0).recognize("apple:en-US:0", "late", false);
  transcriber(0).fail(TranscriberError::cancelled());
  int delivered = 0;
  // Both callbacks are swapped for counters while the two deliveries are still queued. Since
  // callbacks are looked up on delivery, any that slipped through would be counted.
  channel->onRecognized = [&](auto&&...) { ++delivered; };
  channel->onFailure = [&](auto&&) { ++delivered; };
  // Gives up the fixture's reference before the queue runs, so the queued deliveries have to cope
  // with a channel that no longer exists.
  channel.reset();
  scheduler.runPending();
  EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace orvane
