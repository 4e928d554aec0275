/*
 * Drives the microphone capture through starts, stops, device loss and errors, with a fake sound
 * source in place of the platform and a manual scheduler for the queued work. What the capture
 * queues waits until a test runs the scheduler, so the moment between an event and its teardown
 * can be inspected. The fixture wires source, capture and recorder together; a test sets the
 * source's switches first, starts, then makes the newest fake session deliver, interrupt or fail.
 * The recorder holds the reports in the order they came, while the fake sessions show what was
 * opened, run and released.
 */
#include "capture/microphone_audio_capture.h"

#include <gtest/gtest.h>

#include "capture/capture_test_printing.h"
#include "support/fake_audio_source.h"
#include "support/manual_scheduler_fixture.h"
#include "support/scheduler_main_thread_queue.h"

namespace orvane {
namespace {

using platform::AudioCaptureError;
using test::monoBuffer;
using Result = std::expected<void, CaptureFailure>;

// The reports arrive synchronously in these tests, so the vectors can be read right after
// deliver() or interrupt(), without running the scheduler.
class Recorder final : public MicrophoneAudioCaptureDelegate {
 public:
  struct Count {
    std::int64_t count;
    std::optional<float> level;
    std::uint64_t generation;
    bool operator==(const Count&) const = default;
  };

  void microphoneAudioCaptureDidOutput(MicrophoneAudioCapture&, const platform::AudioSampleBuffer&,
                                       std::uint64_t generation) override {
    outputs.push_back(generation);
  }
  void microphoneAudioCaptureDidUpdateSampleCount(MicrophoneAudioCapture&, std::int64_t count,
                                                  std::optional<float> level,
                                                  std::uint64_t generation) override {
    // Right after the output report of the same buffer.
    counts.push_back({count, level, generation});
    outputsAtCount.push_back(outputs.size());
  }
  void microphoneAudioCaptureDidStop(MicrophoneAudioCapture&, const CaptureFailure& error,
                                     std::uint64_t generation) override {
    stops.emplace_back(error, generation);
  }

  std::vector<std::uint64_t> outputs;
  std::vector<Count> counts;
  // Size of outputs at the moment of each count report; an 8 here for count 8 proves that the
  // eighth buffer had already been handed over.
  std::vector<std::size_t> outputsAtCount;
  std::vector<std::pair<CaptureFailure, std::uint64_t>> stops;
};

class MicrophoneAudioCaptureTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override {
    // The default device is deliberately not the first one, so a capture that simply took the
    // first entry would be noticed.
    source.devices = {{"usb", "USB Mic"}, {"builtin", "Built-in Microphone"}};
    source.defaultDeviceId = "builtin";
    capture->setDelegate(recorder);
  }

  // Runs the scheduler until the start completes. The EXPECT checks that it finished, not that it
  // succeeded; the fallback Result() is a success value, so without the check a start that hangs
  // would look like a good one.
  Result startNow(std::optional<QString> device, std::uint64_t generation) {
    auto result = test::runUntilDone(capture->start(16000, device, generation), scheduler);
    EXPECT_TRUE(result);
    return result.value_or(Result());
  }
  void stopNow() { EXPECT_TRUE(test::runUntilDone(capture->stop(), scheduler)); }

  // The source keeps torn-down sessions in its list, so this also reaches a session that has
  // already ended. At least one must have been made, since back() needs a non-empty list.
  test::FakeMicrophoneSession& latestSession() { return *source.sessions().back(); }

  static Result failedWith(CaptureFailure failure) { return std::unexpected(std::move(failure)); }
  // Kept apart from failedWith() because a cancellation is recognised by isCancelled(), not by
  // comparing with a particular error.
  static bool isCancellation(const Result& result) {
    return !result && result.error().isCancelled();
  }

  // Declared before the capture, which holds a reference to its service: members are destroyed in
  // reverse order, so the source outlives the fixture's own hold on the capture.
  test::FakeAudioSource source;
  // The main-thread queue and the session queue share one scheduler, which lets a test decide when
  // hops between them run.
  std::shared_ptr<MicrophoneAudioCapture> capture = MicrophoneAudioCapture::create(
      {.service = source,
       .mainThread = std::make_shared<test::SchedulerMainThreadQueue>(scheduler),
       .sessionQueue = std::make_shared<BackgroundPool>(scheduler)});
  // The capture holds its delegate weakly, so this pointer is what keeps the recorder alive during
  // a test.
  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(MicrophoneAudioCaptureTest, RecordsTheDefaultOrTheChosenDeviceAsMonoAtTheAskedRate) {
  ASSERT_TRUE(startNow(std::nullopt, 2));
  EXPECT_EQ(latestSession().device.uniqueId, "builtin");
  EXPECT_EQ(latestSession().format, (platform::AudioFormat{16000, 1}));
  EXPECT_TRUE(latestSession().isRunning());
  // Started without a stop in between: the second start itself has to release the "builtin"
  // session, which is still the front entry of the list.
  ASSERT_TRUE(startNow("usb", 3));
  EXPECT_EQ(latestSession().device.uniqueId, "usb");
  EXPECT_EQ(source.runningSessionCount(), 1) << "the session before is torn down";
  EXPECT_FALSE(source.sessions().front()->hasDelegate());
}

TEST_F(MicrophoneAudioCaptureTest, WithoutPermissionTheStartFailsBeforeTheGateAndTheQueue) {
  source.microphoneAccess = false;
  auto start = capture->start(16000, std::nullopt, 1);
  // Ready before the scheduler has run at all, so the permission check happens in the call itself.
  ASSERT_TRUE(start.isReady()) << "no gate, no session queue";
  EXPECT_EQ(*test::runUntilDone(start, scheduler), failedWith(CaptureError::microphoneNotGranted));
  EXPECT_TRUE(source.sessions().empty());
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(MicrophoneAudioCaptureTest, ADeviceThatIsNotThereIsUnavailableEvenWithADefault) {
  // "builtin" is still the default here, so a silent fallback would make this start succeed.
  EXPECT_EQ(startNow("gone", 1), failedWith(CaptureError::microphoneUnavailable));
  source.defaultDeviceId.reset();
  EXPECT_EQ(startNow(std::nullopt, 2), failedWith(CaptureError::microphoneUnavailable));
  EXPECT_TRUE(source.sessions().empty());
}

TEST_F(MicrophoneAudioCaptureTest, ADeviceThatCannotBeOpenedGivesThePlatformsError) {
  const AudioCaptureError busy{.code = AudioCaptureError::Code::streamFailed, .detail = "busy"};
  source.sessionError = busy;
  // The whole error is compared, detail text included, so it must be passed on unchanged instead
  // of being mapped to a CaptureError.
  EXPECT_EQ(startNow(std::nullopt, 1), failedWith(busy));
}

TEST_F(MicrophoneAudioCaptureTest, ARefusedConfigurationIsUnavailableAndLeavesNoDelegate) {
  source.refusesConfiguration = true;
  EXPECT_EQ(startNow(std::nullopt, 1), failedWith(CaptureError::microphoneUnavailable));
  EXPECT_FALSE(latestSession().hasDelegate());
  // The session object exists but was never asked to run: the refusal ends the start before that
  // step.
  EXPECT_EQ(latestSession().startRunningCount, 0);
  EXPECT_FALSE(capture->hasActiveSession());
}

TEST_F(MicrophoneAudioCaptureTest, ASessionThatDoesNotRunIsARuntimeFailure) {
  source.sessionsFailToRun = true;
  EXPECT_EQ(startNow(std::nullopt, 1), failedWith(CaptureError::microphoneRuntimeFailure));
  EXPECT_FALSE(latestSession().hasDelegate());
  EXPECT_FALSE(capture->hasActiveSession());
  source.sessionsFailToRun = false;
  // A failed start that kept the gate would leave this one waiting for ever, and startNow() would
  // report it as unfinished.
  EXPECT_TRUE(startNow(std::nullopt, 2)) << "the gate is free again";
}

TEST_F(MicrophoneAudioCaptureTest, AStopDuringTheConfigurationCancelsTheStartAfterItRan) {
  std::optional<QCoro::Task<void>> stop;
  // The hook calls stop() while the session is starting. That stop overtakes the start at once but
  // has to wait for the gate, so its task is kept and finished below.
  source.whileStartingSession = [&] { stop.emplace(capture->stop()); };
  EXPECT_TRUE(isCancellation(startNow(std::nullopt, 1)));
  ASSERT_TRUE(stop);
  EXPECT_TRUE(test::runUntilDone(*stop, scheduler));
  // The session did run once; the start notices the stop only afterwards and must undo its own
  // work.
  EXPECT_EQ(latestSession().startRunningCount, 1);
  EXPECT_FALSE(latestSession().isRunning()) << "torn down";
  EXPECT_FALSE(latestSession().hasDelegate());
  EXPECT_FALSE(capture->hasActiveSession());
}

TEST_F(MicrophoneAudioCaptureTest, OverlappingStartsAndStopsLeaveExactlyOneSession) {
  // The tasks begin running when called, so all four operations are registered before the
  // scheduler moves. By the time the first start gets to work it is already outdated, and of the
  // four just the third start is still current.
  auto first = capture->start(16000, std::nullopt, 1);
  auto stop = capture->stop();
  auto second = capture->start(16000, "usb", 2);
  auto third = capture->start(16000, std::nullopt, 3);
  EXPECT_TRUE(isCancellation(*test::runUntilDone(first, scheduler)));
  EXPECT_TRUE(test::runUntilDone(stop, scheduler));
  EXPECT_TRUE(isCancellation(*test::runUntilDone(second, scheduler)));
  EXPECT_TRUE(*test::runUntilDone(third, scheduler));
  EXPECT_EQ(source.runningSessionCount(), 1);
  EXPECT_EQ(source.sessions().size(), 1u) << "the overtaken starts opened nothing";
  latestSession().deliver(monoBuffer({0.0f}));
  // The generation passed by the caller comes back with the buffer, here 3 from the surviving
  // start.
  EXPECT_EQ(recorder->outputs, std::vector<std::uint64_t>{3});
}

TEST_F(MicrophoneAudioCaptureTest, CountsComeWithEveryFirstAndEighthBufferAndStartAgain) {
  ASSERT_TRUE(startNow(std::nullopt, 4));
  for (int i = 0; i < 16; ++i) latestSession().deliver(monoBuffer({0.5f, -0.5f}));
  EXPECT_EQ(recorder->outputs, std::vector<std::uint64_t>(16, 4));
  ASSERT_EQ(recorder->counts.size(), 3u);
  EXPECT_EQ(recorder->counts[0].count, 1);
  EXPECT_EQ(recorder->counts[1].count, 8);
  EXPECT_EQ(recorder->counts[2].count, 16);
  // Both samples have the magnitude 0.5, and 20 * log10(0.5) is about -6.02 dBFS.
  EXPECT_NEAR(*recorder->counts[2].level, -6.02f, 0.01f);
  EXPECT_EQ(recorder->outputsAtCount, (std::vector<std::size_t>{1, 8, 16}))
      << "synchronously, right after the buffer's own output";
  ASSERT_TRUE(startNow(std::nullopt, 5));
  // A new session counts from 1 again, and a buffer without samples has no level to report, though
  // it still counts.
  latestSession().deliver(monoBuffer({}));
  EXPECT_EQ(recorder->counts.back(), (Recorder::Count{1, std::nullopt, 5}));
}

TEST_F(MicrophoneAudioCaptureTest, AnInterruptionIsReportedOnceAndTheSessionTornDown) {
  ASSERT_TRUE(startNow(std::nullopt, 6));
  auto& session = latestSession();
  session.interrupt();
  // The second interruption and the late buffer find the session already given up, so neither
  // reaches the recorder.
  session.interrupt();
  session.deliver(monoBuffer({0.1f}));  // still on its way before the teardown
  ASSERT_EQ(recorder->stops.size(), 1u);
  EXPECT_EQ(recorder->stops[0],
            std::make_pair(CaptureFailure(CaptureError::microphoneInterrupted), std::uint64_t{6}));
  EXPECT_TRUE(recorder->outputs.empty()) << "buffers of the interrupted session are dropped";
  EXPECT_TRUE(session.hasDelegate()) << "the teardown is still queued";
  // Runs the hop to the main thread and the teardown on the session queue that follows it.
  scheduler.runPending();
  EXPECT_FALSE(session.hasDelegate());
  EXPECT_FALSE(capture->hasActiveSession());
}

TEST_F(MicrophoneAudioCaptureTest, ARemovedMicrophoneReportsAnInterruption) {
  ASSERT_TRUE(startNow("usb", 7));
  // Taking the device away ends the running session without any call on the capture.
  source.removeInputDevice("usb");
  ASSERT_EQ(recorder->stops.size(), 1u);
  EXPECT_EQ(recorder->stops[0].first, CaptureFailure(CaptureError::microphoneInterrupted));
  EXPECT_EQ(recorder->stops[0].second, 7u);
  EXPECT_EQ(startNow("usb", 8), failedWith(CaptureError::microphoneUnavailable))
      << "and it cannot be started again";
}

TEST_F(MicrophoneAudioCaptureTest, RuntimeErrorsPassTheServersReasonOrSayRuntimeFailure) {
  const AudioCaptureError lost{.code = AudioCaptureError::Code::serverLost, .detail = "gone"};
  ASSERT_TRUE(startNow(std::nullopt, 1));
  latestSession().failAtRuntime(lost);
  ASSERT_TRUE(startNow(std::nullopt, 2));
  latestSession().failAtRuntime(std::nullopt);
  ASSERT_EQ(recorder->stops.size(), 2u);
  EXPECT_EQ(recorder->stops[0], std::make_pair(CaptureFailure(lost), std::uint64_t{1}));
  EXPECT_EQ(
      recorder->stops[1],
      std::make_pair(CaptureFailure(CaptureError::microphoneRuntimeFailure), std::uint64_t{2}));
}

TEST_F(MicrophoneAudioCaptureTest, AFailedSessionIsTornDownEvenWithoutADelegate) {
  ASSERT_TRUE(startNow(std::nullopt, 1));
  // Clears the delegate while the session runs; the cleanup must not depend on having someone to
  // report to.
  capture->setDelegate({});
  latestSession().interrupt();
  scheduler.runPending();
  EXPECT_FALSE(latestSession().hasDelegate());
  EXPECT_FALSE(capture->hasActiveSession());
  EXPECT_TRUE(recorder->stops.empty());
}

TEST_F(MicrophoneAudioCaptureTest, AQueuedTeardownLeavesANewerSessionAlone) {
  ASSERT_TRUE(startNow(std::nullopt, 1));
  latestSession().interrupt();  // its teardown goes to the main thread, then the session queue
  auto restart = capture->start(16000, std::nullopt, 2);
  EXPECT_TRUE(*test::runUntilDone(restart, scheduler));
  // Lets anything left of the first session's teardown run. It must recognise that the session now
  // held is a different one.
  scheduler.runPending();
  EXPECT_EQ(source.sessions().size(), 2u);
  EXPECT_TRUE(latestSession().isRunning());
  EXPECT_TRUE(latestSession().hasDelegate());
  EXPECT_TRUE(capture->hasActiveSession());
}

TEST_F(MicrophoneAudioCaptureTest, DiscoveryListsTheDevicesInTheSoundSystemsOrder) {
  // "USB Mic" comes before "Built-in Microphone" in the source, so any sorting inside the
  // discovery would show.
  EXPECT_EQ(MicrophoneAudioCapture::discoverInputDevices(source), source.devices);
}

}  // namespace
}  // namespace orvane
