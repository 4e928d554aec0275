/*
 * Drives a system audio capture against a fake sound source and a hand-run scheduler, and compares
 * what its delegate hears with what was done to the stream. startNow() and stopNow() run one
 * operation to its end, while the overlap tests hold the fake's output query or stream start,
 * issue further calls, then release it and collect the results. Buffers reach the recorder during
 * delivery; counts, failures and ends go by way of the main thread, so they show once the
 * scheduler has run. A parameterized test at the end checks which errors count as a stop by the
 * user.
 */
#include "capture/system_audio_capture.h"

#include <gtest/gtest.h>

#include "capture/capture_test_printing.h"
#include "foundation/user_defaults.h"
#include "support/fake_audio_source.h"
#include "support/manual_scheduler_fixture.h"
#include "support/scheduler_main_thread_queue.h"

namespace orvane {
namespace {

using platform::AudioCaptureError;
using test::monoBuffer;
using Result = std::expected<void, CaptureFailure>;

// What the live session store would see.
class Recorder final : public SystemAudioCaptureDelegate {
 public:
  // One count report. The defaulted comparison matches the level exactly, which suits -120 and 0
  // dBFS; a level such as -6.02 has to be compared with a tolerance instead.
  struct Count {
    std::int64_t count;
    std::optional<float> level;
    std::uint64_t generation;
    bool operator==(const Count&) const = default;
  };

  void systemAudioCaptureDidOutput(SystemAudioCapture&, const platform::AudioSampleBuffer&,
                                   std::uint64_t generation) override {
    outputs.push_back(generation);
  }
  void systemAudioCaptureDidUpdateSampleCount(SystemAudioCapture&, std::int64_t count,
                                              std::optional<float> level,
                                              std::uint64_t generation) override {
    counts.push_back({count, level, generation});
  }
  void systemAudioCaptureDidFail(SystemAudioCapture&, const CaptureFailure& error,
                                 std::uint64_t generation) override {
    failures.emplace_back(error, generation);
  }
  void systemAudioCaptureDidEnd(SystemAudioCapture&, std::uint64_t generation) override {
    ends.push_back(generation);
  }

  std::vector<std::uint64_t> outputs;
  std::vector<Count> counts;
  std::vector<std::pair<CaptureFailure, std::uint64_t>> failures;
  std::vector<std::uint64_t> ends;
};

class SystemAudioCaptureTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override { capture->setDelegate(recorder); }

  // The outer optional is empty when the task did not finish, and that case is turned into a
  // failure, so a start that hangs cannot pass for a success.
  Result startNow(std::uint64_t generation) {
    auto result = test::runUntilDone(capture->start(16000, generation), scheduler);
    return result.value_or(std::unexpected(CaptureFailure(CaptureError::noDisplay)));
  }
  void stopNow() { EXPECT_TRUE(test::runUntilDone(capture->stop(), scheduler)); }

  test::FakeSystemAudioStream& latestStream() { return *source.streams().back(); }

  // Each buffer holds 160 equal samples, 10 ms at the 16000 Hz that startNow() asks for. The
  // scheduler runs once after the whole batch, which is when the count reports posted to the main
  // thread arrive.
  void deliver(int buffers, float sample = 0.0f) {
    for (int i = 0; i < buffers; ++i) {
      latestStream().deliver(monoBuffer(std::vector<float>(160, sample)));
    }
    scheduler.runPending();
  }

  static bool isCancellation(const Result& result) {
    return !result && result.error().isCancelled();
  }

  // Declared before the capture, which keeps a reference to it: members are destroyed in reverse
  // order, so the source outlives the capture.
  test::FakeAudioSource source;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  std::shared_ptr<SystemAudioCapture> capture = SystemAudioCapture::create(
      {.service = source,
       .mainThread = std::make_shared<test::SchedulerMainThreadQueue>(scheduler),
       .captureAccessPolicy =
           std::make_shared<CaptureAccessPolicy>(CaptureAccessRequestStore(*defaults))});
  // The capture holds its delegate weakly, so this pointer is what keeps the recorder alive during
  // a test.
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(SystemAudioCaptureTest, StartsAMonoStreamOnTheDefaultOutputAtTheAskedRate) {
  // With a second output present, the id check below shows that the default is chosen and not
  // simply the latest in the list.
  source.outputs.push_back({.id = "second", .name = "Second", .monitorSource = "second.monitor"});
  ASSERT_TRUE(startNow(4));
  ASSERT_EQ(source.streams().size(), 1u);
  EXPECT_EQ(latestStream().output.id, "fake_sink");
  EXPECT_EQ(latestStream().format, (platform::AudioFormat{16000, 1}));
  EXPECT_TRUE(latestStream().isCapturing());
  EXPECT_TRUE(latestStream().hasOutput());
  EXPECT_TRUE(capture->captureAccessPolicy()->ensureAccess());
}

// The 17 buffers give reports at 1, 8 and 16, and none for the 17th. Each level is that of the
// reported buffer alone: the 8th, at full scale, gives 0 dBFS although the six before it were at
// half scale. For the 16th, 20 * log10(0.5) is about -6.02.
TEST_F(SystemAudioCaptureTest, CountsComeForTheFirstAndEveryEighthBufferWithTheirLevels) {
  ASSERT_TRUE(startNow(3));
  deliver(1, 0.0f);
  deliver(6, 0.5f);
  deliver(1, 1.0f);  // the 8th
  deliver(8, 0.5f);  // up to the 16th
  deliver(1, 0.5f);
  EXPECT_EQ(recorder->outputs, std::vector<std::uint64_t>(17, 3));
  ASSERT_EQ(recorder->counts.size(), 3u);
  EXPECT_EQ(recorder->counts[0], (Recorder::Count{1, -120.0f, 3}));
  EXPECT_EQ(recorder->counts[1], (Recorder::Count{8, 0.0f, 3}));
  EXPECT_EQ(recorder->counts[2].count, 16);
  EXPECT_NEAR(*recorder->counts[2].level, -6.02f, 0.01f);
}

TEST_F(SystemAudioCaptureTest, ABufferWithoutALevelIsStillCounted) {
  ASSERT_TRUE(startNow(1));
  // A buffer with no samples has no loudness to measure, so the level is absent instead of the
  // -120 that silence gives.
  latestStream().deliver(monoBuffer({}));
  scheduler.runPending();
  ASSERT_EQ(recorder->counts.size(), 1u);
  EXPECT_EQ(recorder->counts[0], (Recorder::Count{1, std::nullopt, 1}));
}

TEST_F(SystemAudioCaptureTest, TheCountStartsAgainForTheNextStream) {
  ASSERT_TRUE(startNow(1));
  deliver(8);
  stopNow();
  ASSERT_TRUE(startNow(2));
  deliver(1);
  // The first stream reported its 1st and 8th buffers, so the third report is the new stream's
  // first. Had the count run on, that buffer would have been the 9th and gone unreported.
  ASSERT_EQ(recorder->counts.size(), 3u);
  EXPECT_EQ(recorder->counts[2], (Recorder::Count{1, -120.0f, 2}));
}

TEST_F(SystemAudioCaptureTest, BuffersOfAStreamNoLongerActiveAreDroppedUncounted) {
  ASSERT_TRUE(startNow(1));
  // Refers to the stream itself and not to "the latest", which will be another one after the next
  // start.
  auto& first = latestStream();
  ASSERT_TRUE(startNow(2));
  EXPECT_FALSE(first.isCapturing()) << "a start stops the stream before it";
  first.deliverLate(monoBuffer({0.1f}));
  deliver(1);
  EXPECT_EQ(recorder->outputs, std::vector<std::uint64_t>{2});
  ASSERT_EQ(recorder->counts.size(), 1u);
  // A count of 1 shows that the late buffer of the old stream did not advance the new stream's
  // count either.
  EXPECT_EQ(recorder->counts[0].count, 1);
}

TEST_F(SystemAudioCaptureTest, OverlappingStartsAndStopsLeaveExactlyOneStream) {
  ASSERT_TRUE(startNow(1));
  // Holding the output query keeps the second start inside the gate while the three later calls
  // queue behind it. Each call bumps the operation counter, so by the release only the fourth
  // start is still current.
  source.outputQueries.hold();
  auto second = capture->start(16000, 2);
  auto stop = capture->stop();
  auto third = capture->start(16000, 3);
  auto fourth = capture->start(16000, 4);
  source.outputQueries.release();
  EXPECT_TRUE(isCancellation(*test::runUntilDone(second, scheduler)));
  EXPECT_TRUE(test::runUntilDone(stop, scheduler));
  EXPECT_TRUE(isCancellation(*test::runUntilDone(third, scheduler)));
  EXPECT_TRUE(*test::runUntilDone(fourth, scheduler));
  EXPECT_EQ(source.capturingStreamCount(), 1);
  // The two streams are those of the first and the fourth start. The second and third gave up
  // before making one.
  EXPECT_EQ(source.streams().size(), 2u) << "the overtaken starts made no stream";
  deliver(1);
  EXPECT_EQ(recorder->outputs, std::vector<std::uint64_t>{4});
}

TEST_F(SystemAudioCaptureTest, AStopWhileTheOutputsAreQueriedCancelsTheStartAndRunsAfterIt) {
  source.outputQueries.hold();
  auto start = capture->start(16000, 1);
  auto stop = capture->stop();
  EXPECT_FALSE(stop.isReady()) << "the stop waits for the start at the gate";
  source.outputQueries.release();
  EXPECT_TRUE(isCancellation(*test::runUntilDone(start, scheduler)));
  EXPECT_TRUE(test::runUntilDone(stop, scheduler));
  // The start checks whether it is still current after the query and before it makes a stream, so
  // there is nothing to tear down.
  EXPECT_TRUE(source.streams().empty());
  EXPECT_FALSE(capture->hasActiveStream());
}

TEST_F(SystemAudioCaptureTest, AStopWhileTheStreamStartsLeavesNothingRunning) {
  // Held one step later than in the test before: the stream exists already, so the cancelled start
  // has to stop it and remove its output.
  source.streamStarts.hold();
  auto start = capture->start(16000, 1);
  auto stop = capture->stop();
  source.streamStarts.release();
  EXPECT_TRUE(isCancellation(*test::runUntilDone(start, scheduler)));
  EXPECT_TRUE(test::runUntilDone(stop, scheduler));
  EXPECT_EQ(source.capturingStreamCount(), 0);
  EXPECT_FALSE(latestStream().hasOutput());
  EXPECT_FALSE(capture->hasActiveStream());
}

TEST_F(SystemAudioCaptureTest, WithoutAnOutputTheStartFailsAndTheGateIsFreeAgain) {
  source.outputs.clear();
  const auto failed = startNow(1);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), CaptureFailure(CaptureError::noDisplay));
  source.outputs.push_back({.id = "back", .name = "Back", .monitorSource = "back.monitor"});
  // A failed start that kept the gate would leave this one waiting for good.
  EXPECT_TRUE(startNow(2));
}

// Fails the three steps of a start in turn: querying the outputs, adding the output, starting the
// stream. Each error is reset before the next step, so one fault is active at a time.
TEST_F(SystemAudioCaptureTest, PlatformFailuresOfTheStartArePassedOnUnchanged) {
  const AudioCaptureError refused{.code = AudioCaptureError::Code::serverUnavailable,
                                  .detail = "no server"};
  source.outputsError = refused;
  EXPECT_EQ(startNow(1), Result(std::unexpected(CaptureFailure(refused))));
  source.outputsError.reset();

  source.addOutputError = refused;
  EXPECT_EQ(startNow(2), Result(std::unexpected(CaptureFailure(refused))));
  EXPECT_EQ(latestStream().startCount, 0) << "nothing was started";
  source.addOutputError.reset();

  source.startCaptureError = refused;
  EXPECT_EQ(startNow(3), Result(std::unexpected(CaptureFailure(refused))));
  EXPECT_EQ(latestStream().stopCount, 1) << "the failed stream is torn down";
  EXPECT_FALSE(latestStream().hasOutput());
  EXPECT_FALSE(capture->hasActiveStream());
  source.startCaptureError.reset();
  EXPECT_TRUE(startNow(4));
}

TEST_F(SystemAudioCaptureTest, TheUserStoppingTheRecordingEndsTheSessionWithoutAnError) {
  ASSERT_TRUE(startNow(5));
  latestStream().stopBySelf({.code = AudioCaptureError::Code::stoppedByUser, .detail = ""});
  scheduler.runPending();
  EXPECT_EQ(recorder->ends, std::vector<std::uint64_t>{5});
  EXPECT_TRUE(recorder->failures.empty());
  EXPECT_FALSE(capture->hasActiveStream());
  EXPECT_FALSE(latestStream().hasOutput());
  // The recorded user stop is cleared by the next start of the same generation.
  EXPECT_TRUE(startNow(5));
}

TEST_F(SystemAudioCaptureTest, AUserStopWhileTheStreamStartsFailsTheStartAsUserStopped) {
  source.streamStarts.hold();
  auto start = capture->start(16000, 7);
  // The stream is already made while its start is held, so it can report the user's stop before
  // the start has completed.
  latestStream().stopBySelf({.code = AudioCaptureError::Code::stoppedByUser, .detail = ""});
  source.streamStarts.release();
  const auto result = test::runUntilDone(start, scheduler);
  // Checks that the task finished at all; the outcome of the start is the value inside.
  ASSERT_TRUE(result);
  EXPECT_EQ(
      *result,
      Result(std::unexpected(CaptureFailure(SystemAudioCaptureLifecycleOutcome::userStopped))));
  scheduler.runPending();
  EXPECT_EQ(recorder->ends, std::vector<std::uint64_t>{7}) << "the delegate hears the end too";
  EXPECT_FALSE(capture->hasActiveStream());
}

TEST_F(SystemAudioCaptureTest, AStreamStartRefusedAsAUserStopFailsAsUserStopped) {
  // The same injection point as for a refused start, but this code is translated to the lifecycle
  // outcome instead of being passed on as it came.
  source.startCaptureError = {.code = AudioCaptureError::Code::stoppedByUser, .detail = ""};
  EXPECT_EQ(
      startNow(1),
      Result(std::unexpected(CaptureFailure(SystemAudioCaptureLifecycleOutcome::userStopped))));
}

TEST_F(SystemAudioCaptureTest, AStreamThatFailsIsReportedWithItsErrorAndGeneration) {
  ASSERT_TRUE(startNow(9));
  const AudioCaptureError removed{.code = AudioCaptureError::Code::deviceRemoved,
                                  .detail = "unplugged"};
  const auto before = capture->operationGeneration();
  latestStream().stopBySelf(removed);
  scheduler.runPending();
  ASSERT_EQ(recorder->failures.size(), 1u);
  EXPECT_EQ(recorder->failures[0].first, CaptureFailure(removed));
  EXPECT_EQ(recorder->failures[0].second, 9u);
  EXPECT_TRUE(recorder->ends.empty());
  // A stream that ends by itself counts as an operation too, so a start that was in flight at that
  // moment would be overtaken.
  EXPECT_EQ(capture->operationGeneration(), before + 1);
  // A second report of the same stream finds nothing to take.
  latestStream().stopBySelf(removed);
  scheduler.runPending();
  EXPECT_EQ(recorder->failures.size(), 1u);
}

TEST_F(SystemAudioCaptureTest, NothingIsReportedWithoutADelegate) {
  // An empty weak pointer stands for an owner that has gone. The capture must still forget the
  // stream when it fails, though there is nobody to tell.
  capture->setDelegate({});
  ASSERT_TRUE(startNow(1));
  deliver(8);
  latestStream().stopBySelf({.code = AudioCaptureError::Code::streamFailed, .detail = ""});
  scheduler.runPending();
  EXPECT_TRUE(recorder->outputs.empty());
  EXPECT_TRUE(recorder->counts.empty());
  EXPECT_TRUE(recorder->failures.empty());
  EXPECT_FALSE(capture->hasActiveStream());
}

// One error and the expected verdict. The name becomes part of the test's name, so it may hold
// letters and digits but no spaces.
struct UserStopCase {
  const char* name;
  CaptureFailure error;
  bool isUserStop;
};

class IsUserStoppedErrorTest : public ::testing::TestWithParam<UserStopCase> {};

TEST_P(IsUserStoppedErrorTest, TellsAUserStopFromARealFailure) {
  EXPECT_EQ(SystemAudioCapture::isUserStoppedError(GetParam().error), GetParam().isUserStop);
}

// A user stop comes in two forms, the outcome of a failed start and the platform's own code, and
// both must be recognized. A cancellation is not one of them: it comes from a newer start or a
// stop of the capture.
INSTANTIATE_TEST_SUITE_P(
    Errors, IsUserStoppedErrorTest,
    ::testing::Values(
        UserStopCase{"Outcome", SystemAudioCaptureLifecycleOutcome::userStopped, true},
        UserStopCase{"StoppedInTheSoundSettings",
                     AudioCaptureError{AudioCaptureError::Code::stoppedByUser, ""}, true},
        UserStopCase{"DeviceRemoved", AudioCaptureError{AudioCaptureError::Code::deviceRemoved, ""},
                     false},
        UserStopCase{"ServerLost", AudioCaptureError{AudioCaptureError::Code::serverLost, ""},
                     false},
        UserStopCase{"NoDisplay", CaptureError::noDisplay, false},
        UserStopCase{"Cancellation", CaptureFailure::cancelled(), false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace orvane
