#pragma once

#include <QString>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_capture_service.h"

namespace orvane::test {

class FakeAudioSource;

// Calls of a fake that wait, while held, until the test lets them go on.
class HeldCalls {
 public:
  class Awaiter {
   public:
    explicit Awaiter(HeldCalls& calls) : calls_(calls) {}
    bool await_ready() const { return !calls_.holding_; }
    void await_suspend(std::coroutine_handle<> waiting) { calls_.waiting_.push_back(waiting); }
    void await_resume() const noexcept {}

   private:
    HeldCalls& calls_;
  };

  // Calls from now on wait.
  void hold() { holding_ = true; }
  // Lets every waiting call go on, in arrival order; later calls no longer wait.
  void release();
  std::size_t waitingCount() const { return waiting_.size(); }
  Awaiter wait() { return Awaiter(*this); }

 private:
  bool holding_ = false;
  std::vector<std::coroutine_handle<>> waiting_;
};

// A system audio stream that records only what the test delivers.
class FakeSystemAudioStream final : public platform::SystemAudioStream {
 public:
  FakeSystemAudioStream(FakeAudioSource& source, platform::AudioOutput output,
                        platform::AudioFormat format,
                        std::weak_ptr<platform::SystemAudioStreamDelegate> delegate);

  const platform::AudioOutput output;
  const platform::AudioFormat format;
  int startCount = 0;
  int stopCount = 0;

  bool isCapturing() const { return capturing_; }
  bool hasOutput() const { return hasOutput_; }

  // One buffer to the output, as the delivery thread would hand it; nothing without an output.
  void deliver(const platform::AudioSampleBuffer& buffer);
  // A buffer that was already on its way to the last output when that was removed.
  void deliverLate(const platform::AudioSampleBuffer& buffer);
  // The stream ends by itself, as when the device goes or the user stops it.
  void stopBySelf(const platform::AudioCaptureError& error);

  std::expected<void, platform::AudioCaptureError> addOutput(
      std::weak_ptr<platform::SystemAudioStreamOutput> output) override;
  void removeOutput() override;
  QCoro::Task<std::expected<void, platform::AudioCaptureError>> startCapture() override;
  QCoro::Task<std::expected<void, platform::AudioCaptureError>> stopCapture() override;

 private:
  FakeAudioSource& source_;
  std::weak_ptr<platform::SystemAudioStreamDelegate> delegate_;
  std::weak_ptr<platform::SystemAudioStreamOutput> output_;
  bool hasOutput_ = false;
  bool capturing_ = false;
  bool endedBySelf_ = false;
};

// A microphone session that records only what the test delivers.
class FakeMicrophoneSession final : public platform::MicrophoneSession {
 public:
  FakeMicrophoneSession(FakeAudioSource& source, platform::AudioInputDevice device);

  const platform::AudioInputDevice device;
  std::optional<platform::AudioFormat> format;  // once configured
  int startRunningCount = 0;
  int stopRunningCount = 0;

  bool hasDelegate() const { return !delegate_.expired(); }

  // One buffer to the delegate, as the delivery thread would hand it.
  void deliver(const platform::AudioSampleBuffer& buffer);
  // The running session fails, with or without the server's reason; or loses its device.
  void failAtRuntime(const std::optional<platform::AudioCaptureError>& error);
  void interrupt();

  bool configure(platform::AudioFormat format,
                 std::weak_ptr<platform::MicrophoneSessionDelegate> delegate) override;
  void removeDelegate() override;
  void startRunning() override;
  void stopRunning() override;
  bool isRunning() const override { return running_; }

 private:
  FakeAudioSource& source_;
  std::weak_ptr<platform::MicrophoneSessionDelegate> delegate_;
  bool running_ = false;
};

// A scripted sound system: outputs and microphones as the test lists them, streams and sessions
// that record only what the test delivers, and failures on demand. Everything runs on the
// test's thread; the fakes call back synchronously.
class FakeAudioSource final : public platform::AudioCaptureService {
 public:
  // The computer's audio outputs.
  std::vector<platform::AudioOutput> outputs{
      {.id = "fake_sink", .name = "Fake Output", .monitorSource = "fake_sink.monitor"}};
  std::optional<platform::AudioCaptureError> outputsError;
  HeldCalls outputQueries;
  int outputQueryCount = 0;
  std::optional<platform::AudioCaptureError> addOutputError;
  std::optional<platform::AudioCaptureError> startCaptureError;
  HeldCalls streamStarts;

  // Microphones.
  bool microphoneAccess = true;
  int accessRequestCount = 0;
  std::vector<platform::AudioInputDevice> devices;
  std::optional<QString> defaultDeviceId;
  std::optional<platform::AudioCaptureError> sessionError;  // the device cannot be opened
  bool refusesConfiguration = false;
  bool sessionsFailToRun = false;
  // Runs inside startRunning(), as the configuration would.
  std::function<void()> whileStartingSession;

  const std::vector<std::shared_ptr<FakeSystemAudioStream>>& streams() const { return streams_; }
  int capturingStreamCount() const;
  const std::vector<std::shared_ptr<FakeMicrophoneSession>>& sessions() const { return sessions_; }
  int runningSessionCount() const;
  // The device is unplugged: no longer listed, and the sessions recording it are interrupted.
  void removeInputDevice(const QString& uniqueId);

  QCoro::Task<std::expected<std::vector<platform::AudioOutput>, platform::AudioCaptureError>>
  shareableOutputs() override;
  std::shared_ptr<platform::SystemAudioStream> makeSystemAudioStream(
      const platform::AudioOutput& output, platform::AudioFormat format,
      std::weak_ptr<platform::SystemAudioStreamDelegate> delegate) override;
  QCoro::Task<bool> requestMicrophoneAccess() override;
  std::vector<platform::AudioInputDevice> inputDevices() override { return devices; }
  std::optional<platform::AudioInputDevice> defaultInputDevice() override;
  std::expected<std::shared_ptr<platform::MicrophoneSession>, platform::AudioCaptureError>
  makeMicrophoneSession(const platform::AudioInputDevice& device) override;

 private:
  std::vector<std::shared_ptr<FakeSystemAudioStream>> streams_;
  std::vector<std::shared_ptr<FakeMicrophoneSession>> sessions_;
};

// `samples` as a 16 kHz mono buffer.
platform::AudioSampleBuffer monoBuffer(std::vector<float> samples, double sampleRate = 16000);

}  // namespace orvane::test
