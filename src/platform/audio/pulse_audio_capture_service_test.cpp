// The PulseAudio back-end against a private PulseAudio server with a null sink: outputs and
// microphones as the server lists them, recordings of a monitor and of a (null) microphone,
// and the ways a recording ends by itself.

#include "platform/audio/pulse_audio_capture_service.h"

#include <gtest/gtest.h>
#include <pulse/pulseaudio.h>

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "platform/audio/pulse_connection.h"
#include "support/event_pump.h"
#include "support/manual_scheduler_fixture.h"
#include "support/private_sound_server.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

using namespace std::chrono_literals;
using Code = AudioCaptureError::Code;

// How long a test waits for the server at most; the waits end as soon as the server answers.
constexpr auto kServerWait = 10s;

// Collects what a recording delivers, from the recording's own thread.
class Recording final : public SystemAudioStreamOutput,
                        public SystemAudioStreamDelegate,
                        public MicrophoneSessionDelegate {
 public:
  // The callbacks for output streams and for microphones fill the same list, so the tests read
  // what was recorded in one way whichever kind of recording delivered it.
  void systemAudioStreamDidOutput(SystemAudioStream&, const AudioSampleBuffer& buffer) override {
    add([&] { buffers.push_back(buffer); });
  }
  void systemAudioStreamDidStop(SystemAudioStream&, const AudioCaptureError& error) override {
    add([&] { stops.push_back(error); });
  }
  void microphoneSessionDidOutput(MicrophoneSession&, const AudioSampleBuffer& buffer) override {
    add([&] { buffers.push_back(buffer); });
  }
  void microphoneSessionRuntimeError(MicrophoneSession&,
                                     const std::optional<AudioCaptureError>& error) override {
    add([&] { runtimeErrors.push_back(error); });
  }
  void microphoneSessionWasInterrupted(MicrophoneSession&) override {
    add([&] { ++interruptions; });
  }

  // Waits until `done` holds for the collected reports; false after kServerWait.
  template <class Done>
  bool waitFor(Done done) {
    // `done` runs with the mutex held, so it must read the fields directly. A predicate that locks
    // the mutex again, as bufferCount() does, would deadlock.
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kServerWait, [&] { return done(); });
  }

  // Guards the four fields below, which the recording's thread writes while the test thread reads
  // them.
  std::mutex mutex;
  std::vector<AudioSampleBuffer> buffers;
  std::vector<AudioCaptureError> stops;
  std::vector<std::optional<AudioCaptureError>> runtimeErrors;
  int interruptions = 0;

 private:
  template <class Change>
  void add(Change change) {
    // The change and the wake-up happen under the mutex, so a waiter cannot check its condition,
    // miss the change and then sleep through the notification.
    std::lock_guard lock(mutex);
    change();
    changed.notify_all();
  }

  std::condition_variable changed;
};

// Gives each test a sound server of its own, started in SetUp(), and a service that talks to that
// server alone. Streams and sessions started through the helpers report into the one `recording`,
// and await() drives the service's tasks from the test thread.
class PulseAudioCaptureServiceTest : public test::TempDirTest {
 protected:
  // What the sound settings do when someone ends a recording by hand (pactl cannot).
  bool killSourceOutput(std::uint32_t index) {
    // This is a second connection, apart from the one that records, so the recording sees its end
    // come from outside.
    auto connection = PulseConnection::open(server->address(), "test-kill");
    if (!connection) return false;
    // Lives on this stack frame and is filled in by the callback on the connection's event thread.
    // `succeeded` stays false when no answer comes, so a timeout counts as a failed kill.
    struct Kill {
      PulseConnection* connection;
      bool done = false;
      bool succeeded = false;
    } kill{connection->get()};
    // Needed for the context call and for waitUntil(), which gives the lock up while it sleeps.
    // Declared after `connection`, it is released before the connection is torn down.
    PulseConnection::Lock lock(**connection);
    pa_operation* operation =
        pa_context_kill_source_output((*connection)->context(), index,
                                      [](pa_context*, int success, void* userdata) {
                                        auto* state = static_cast<Kill*>(userdata);
                                        state->done = true;
                                        state->succeeded = success != 0;
                                        state->connection->signal();
                                      },
                                      &kill);
    if (!operation) return false;
    (*connection)->waitUntil([&] { return kill.done; });
    pa_operation_unref(operation);
    return kill.succeeded;
  }

  void SetUp() override {
    auto started = test::PrivateSoundServer::start(path());
    // A fatal failure here makes GoogleTest skip the test body, so the tests can use `server` and
    // `service` without checking them.
    ASSERT_TRUE(started) << started.error().toStdString();
    server = std::move(*started);
    service = std::make_unique<PulseAudioCaptureService>(server->address());
  }

  // An empty result means the task was not ready within kServerWait. That is different from a task
  // that finished with an error, so for an expected result callers check both layers, as in
  // `listed && *listed`. The task is taken by reference and has to stay alive in the caller while
  // events are pumped.
  template <class T>
  std::optional<T> await(QCoro::Task<T>& task) {
    std::optional<T> result;
    if (test::pumpEventsUntil([&] { return task.isReady(); }, kServerWait)) {
      test::fixture_detail::collect(task, result);
    }
    return result;
  }

  std::vector<AudioOutput> outputs() {
    auto task = service->shareableOutputs();
    auto listed = await(task);
    EXPECT_TRUE(listed && *listed);
    return listed && *listed ? **listed : std::vector<AudioOutput>{};
  }

  // A stream on the default output, recording into `recording`.
  std::shared_ptr<SystemAudioStream> startOutputStream(const AudioOutput& output) {
    // The same object is the stream's delegate and its output, so stops and buffers land in one
    // place. The service takes the delegate as a weak pointer; the fixture's shared pointer is
    // what keeps it alive.
    auto stream = service->makeSystemAudioStream(output, {16000, 1}, recording);
    EXPECT_TRUE(stream->addOutput(recording));
    auto task = stream->startCapture();
    auto started = await(task);
    EXPECT_TRUE(started && *started)
        << (started && !*started ? started->error().detail.toStdString()
                                 : std::string("no answer"));
    return stream;
  }

  void stopStream(const std::shared_ptr<SystemAudioStream>& stream) {
    auto task = stream->stopCapture();
    EXPECT_TRUE(await(task));
  }

  // A microphone the server lists: a null source.
  AudioInputDevice addMicrophone(const QString& name) {
    // A null source stands on its own and is not the monitor of a sink, so the service has to
    // count it as a microphone. Its source_name comes back as the device's uniqueId.
    EXPECT_TRUE(server->pactl({"load-module", "module-null-source", "source_name=" + name}));
    const auto devices = service->inputDevices();
    const auto found = std::find_if(devices.begin(), devices.end(),
                                    [&](const auto& device) { return device.uniqueId == name; });
    EXPECT_NE(found, devices.end());
    return found != devices.end() ? *found : AudioInputDevice{};
  }

  std::shared_ptr<MicrophoneSession> startMicrophone(const AudioInputDevice& device) {
    auto session = service->makeMicrophoneSession(device);
    EXPECT_TRUE(session) << (session ? "" : session.error().detail.toStdString());
    if (!session) return nullptr;
    // Configuring comes before starting: a session without an accepted format does not run.
    EXPECT_TRUE((*session)->configure({16000, 1}, recording));
    (*session)->startRunning();
    EXPECT_TRUE((*session)->isRunning());
    return *session;
  }

  std::size_t bufferCount() {
    // Takes the mutex itself, so it must not be called while the test holds it.
    std::lock_guard lock(recording->mutex);
    return recording->buffers.size();
  }

  // Members are destroyed in reverse order, so the service goes before the server it points at.
  std::unique_ptr<test::PrivateSoundServer> server;
  std::unique_ptr<PulseAudioCaptureService> service;
  std::shared_ptr<Recording> recording = std::make_shared<Recording>();
};

TEST_F(PulseAudioCaptureServiceTest, OutputsListTheDefaultSinkFirstWithItsMonitor) {
  // The name sorts before "orvane_test", so a list that was merely alphabetical would put the
  // wrong sink first and fail below.
  ASSERT_TRUE(server->pactl({"load-module", "module-null-sink", "sink_name=aaa_other"}));
  const auto listed = outputs();
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0].id, "orvane_test");
  EXPECT_EQ(listed[0].monitorSource, "orvane_test.monitor");
  EXPECT_FALSE(listed[0].name.isEmpty());
  EXPECT_EQ(listed[1].id, "aaa_other");

  ASSERT_TRUE(server->pactl({"set-default-sink", "aaa_other"}));
  EXPECT_EQ(outputs().front().id, "aaa_other");
}

TEST_F(PulseAudioCaptureServiceTest, MicrophonesAreTheSourcesThatAreNotMonitors) {
  EXPECT_TRUE(service->inputDevices().empty()) << "only the sink's monitor is there";
  EXPECT_FALSE(service->defaultInputDevice()) << "a monitor is no microphone";

  const auto microphone = addMicrophone("orvane_mic");
  EXPECT_FALSE(microphone.localizedName.isEmpty());
  ASSERT_EQ(service->inputDevices().size(), 1u);
  ASSERT_TRUE(server->pactl({"set-default-source", "orvane_mic"}));
  EXPECT_EQ(service->defaultInputDevice(), microphone);
  // A microphone still exists at this point, so this also shows that the service does not fall
  // back to it when the default source is a monitor.
  ASSERT_TRUE(server->pactl({"set-default-source", "orvane_test.monitor"}));
  EXPECT_FALSE(service->defaultInputDevice());
}

TEST_F(PulseAudioCaptureServiceTest, WhatTheOutputPlaysIsRecordedAsContinuousMonoFloatBuffers) {
  const auto stream = startOutputStream(outputs().front());
  // A 440 Hz tone at half scale for half a second.
  std::vector<float> tone(8000);
  for (std::size_t i = 0; i < tone.size(); ++i) {
    tone[i] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * static_cast<double>(i) / 16000));
  }
  const auto player = server->play(tone, 16000);
  ASSERT_TRUE(player);
  // The tone peaks at 0.5 and silence is 0, so a sample beyond 0.3 can only come from the tone.
  // One period is about 36 samples (16000 / 440), so even a short piece of it crosses the
  // threshold. waitFor() calls this with the mutex held.
  const auto heard = [&] {
    return std::any_of(recording->buffers.begin(), recording->buffers.end(), [](const auto& b) {
      return std::any_of(b.samples.begin(), b.samples.end(),
                         [](float sample) { return std::abs(sample) > 0.3f; });
    });
  };
  ASSERT_TRUE(recording->waitFor(heard)) << "the tone never reached the recording";
  stopStream(stream);
  player->kill();
  player->waitForFinished();
  std::lock_guard lock(recording->mutex);
  // Counts the frames of the buffers seen so far, which is where the next buffer has to begin. If
  // the first holds 1600 frames, the second must be stamped 1600/16000, a tenth of a second; a gap
  // or an overlap breaks the equality.
  std::int64_t frames = 0;
  for (const auto& buffer : recording->buffers) {
    EXPECT_EQ(buffer.sampleRate, 16000);
    EXPECT_EQ(buffer.channelCount, 1);
    EXPECT_GT(buffer.frameCount(), 0);
    // The bound is a full second, while a tenth of a second would be 1600 frames, so the server
    // has room to deliver larger pieces.
    EXPECT_LE(buffer.frameCount(), 16000) << "about a tenth of a second per buffer";
    EXPECT_EQ(MediaTime::compare(buffer.presentationTime, MediaTime::make(frames, 16000)), 0);
    frames += buffer.frameCount();
  }
  EXPECT_TRUE(recording->stops.empty()) << "a stop asked for is not reported";
}

TEST_F(PulseAudioCaptureServiceTest, EndingTheRecordingInTheSoundSettingsIsAUserStop) {
  const auto stream = startOutputStream(outputs().front());
  // The short listing has one line per recording with tab-separated fields, the index first. The
  // server is private and one stream is running, so the text before the first tab is that stream's
  // index.
  const auto listed = server->pactl({"list", "short", "source-outputs"});
  ASSERT_TRUE(listed);
  bool isNumber = false;
  const auto index = listed->section('\t', 0, 0).trimmed().toUInt(&isNumber);
  ASSERT_TRUE(isNumber) << listed->toStdString();
  // The monitor source remains after the kill, which is what tells this case from a device that
  // went away.
  ASSERT_TRUE(killSourceOutput(index));
  ASSERT_TRUE(recording->waitFor([&] { return !recording->stops.empty(); }));
  std::lock_guard lock(recording->mutex);
  ASSERT_EQ(recording->stops.size(), 1u);
  EXPECT_EQ(recording->stops.front().code, Code::stoppedByUser);
}

TEST_F(PulseAudioCaptureServiceTest, AnOutputThatGoesAwayEndsItsStreamAsRemoved) {
  // pactl prints the index of the module it loaded; that number is what unloads the sink again
  // further down.
  const auto loaded = server->pactl({"load-module", "module-null-sink", "sink_name=unplugged"});
  ASSERT_TRUE(loaded);
  const auto listed = outputs();
  const auto unplugged = std::find_if(listed.begin(), listed.end(),
                                      [](const auto& output) { return output.id == "unplugged"; });
  ASSERT_NE(unplugged, listed.end());
  // This sink is not the default one, so its removal leaves the server and the default output in
  // place, and only this recording loses its source.
  const auto stream = startOutputStream(*unplugged);
  ASSERT_TRUE(server->pactl({"unload-module", loaded->trimmed()}));
  ASSERT_TRUE(recording->waitFor([&] { return !recording->stops.empty(); }));
  std::lock_guard lock(recording->mutex);
  ASSERT_EQ(recording->stops.size(), 1u);
  EXPECT_EQ(recording->stops.front().code, Code::deviceRemoved);
}

TEST_F(PulseAudioCaptureServiceTest, AMicrophoneThatGoesAwayInterruptsItsSession) {
  const auto microphone = addMicrophone("orvane_mic");
  const auto session = startMicrophone(microphone);
  ASSERT_TRUE(session);
  // Waiting for a first buffer makes sure the microphone is really delivering before its source is
  // taken away.
  ASSERT_TRUE(recording->waitFor([&] { return !recording->buffers.empty(); }));
  {
    // The block ends the lock before the next waitFor(), which takes the same mutex.
    std::lock_guard lock(recording->mutex);
    EXPECT_EQ(recording->buffers.front().sampleRate, 16000);
    EXPECT_EQ(recording->buffers.front().channelCount, 1);
  }
  const auto modules = server->pactl({"list", "short", "modules"});
  ASSERT_TRUE(modules);
  QString module;
  // addMicrophone() does not hand back the module's index, so it is looked up by module name; only
  // one null source is loaded in this test.
  for (const QString& line : modules->split('\n')) {
    if (line.contains("module-null-source")) module = line.section('\t', 0, 0);
  }
  ASSERT_TRUE(server->pactl({"unload-module", module}));
  ASSERT_TRUE(recording->waitFor([&] { return recording->interruptions > 0; }));
  // Asked before the mutex is taken. The callbacks take that mutex on the recording's thread, so
  // calling into the session while holding it could leave the two threads waiting for each other.
  EXPECT_FALSE(session->isRunning());
  std::lock_guard lock(recording->mutex);
  EXPECT_EQ(recording->interruptions, 1);
  EXPECT_TRUE(recording->runtimeErrors.empty());
}

TEST_F(PulseAudioCaptureServiceTest, LosingTheServerIsARuntimeErrorWithItsReason) {
  const auto session = startMicrophone(addMicrophone("orvane_mic"));
  ASSERT_TRUE(session);
  // Ends the whole server rather than one source, so the session has to report a runtime error and
  // not an interruption.
  server->stop();
  ASSERT_TRUE(recording->waitFor([&] { return !recording->runtimeErrors.empty(); }));
  EXPECT_FALSE(session->isRunning());
  std::lock_guard lock(recording->mutex);
  ASSERT_EQ(recording->runtimeErrors.size(), 1u);
  // The delegate's error is optional, so its presence is asserted before it is dereferenced.
  ASSERT_TRUE(recording->runtimeErrors.front());
  EXPECT_EQ(recording->runtimeErrors.front()->code, Code::serverLost);
  EXPECT_EQ(recording->interruptions, 0);
}

TEST_F(PulseAudioCaptureServiceTest, ARemovedDeviceReportsNothingOnceItsDelegateIsRemoved) {
  const auto microphone = addMicrophone("orvane_mic");
  const auto session = startMicrophone(microphone);
  ASSERT_TRUE(session);
  session->removeDelegate();
  // Counted after removeDelegate() has returned, so the comparison at the end fails if even one
  // buffer is delivered from then on, the stop included.
  const std::size_t buffersBefore = bufferCount();
  session->stopRunning();
  EXPECT_FALSE(session->isRunning());
  EXPECT_EQ(bufferCount(), buffersBefore);
}

TEST_F(PulseAudioCaptureServiceTest, SessionsRefuseWhatTheServerCannotDo) {
  // An unknown source is refused when the session is made, not later when it starts.
  const auto missing = service->makeMicrophoneSession({"no_such_source", "Nothing"});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, Code::deviceNotFound);

  const auto microphone = addMicrophone("orvane_mic");
  auto session = service->makeMicrophoneSession(microphone);
  ASSERT_TRUE(session);
  // The three formats break one rule each: no sample rate, no channels, and a rate that is not a
  // whole number. None is accepted, so the session below is still unconfigured when it is started.
  EXPECT_FALSE((*session)->configure({0, 1}, recording));
  EXPECT_FALSE((*session)->configure({16000, 0}, recording));
  EXPECT_FALSE((*session)->configure({16000.5, 1}, recording));
  (*session)->startRunning();
  EXPECT_FALSE((*session)->isRunning()) << "an unconfigured session does not run";
}

TEST_F(PulseAudioCaptureServiceTest, WithoutAServerNothingIsListedAndNothingOpens) {
  // The socket path lies inside the test's own directory, where no server listens, so the user's
  // real server cannot answer by accident.
  PulseAudioCaptureService nowhere(QStringLiteral("unix:") + path("no-server/native"));
  auto task = nowhere.shareableOutputs();
  const auto listed = await(task);
  ASSERT_TRUE(listed);
  ASSERT_FALSE(*listed);
  EXPECT_EQ(listed->error().code, Code::serverUnavailable);
  // These two calls have no way to return an error: a server out of reach looks the same as one
  // without microphones. The outputs and the session carry the code instead.
  EXPECT_TRUE(nowhere.inputDevices().empty());
  EXPECT_FALSE(nowhere.defaultInputDevice());
  const auto session = nowhere.makeMicrophoneSession({"orvane_mic", "Mic"});
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error().code, Code::serverUnavailable);
}

}  // namespace
}  // namespace orvane::platform
