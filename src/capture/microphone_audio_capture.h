#pragma once

#include <QCoroTask>
#include <QString>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "capture/capture_failure.h"
#include "capture/capture_operation_gate.h"
#include "capture/main_thread_queue.h"
#include "capture/microphone_audio_capture_delegate.h"
#include "foundation/background.h"
#include "platform/audio/audio_capture_service.h"

namespace orvane {

// Records one microphone as one channel at the rate the caller asks for, and hands every buffer
// to its delegate with the generation the caller started it with.
//
// Long-lived and reused for every session. Starts and stops pass the operation gate one at a
// time and bump an operation counter, so a start that was overtaken gives up with a
// cancellation. All work on the platform session runs on one serial session queue.
//
// Create with create() and keep by std::shared_ptr; start() and stop() on the main thread.
// Buffers and count reports come on the session's delivery thread (the sample queue), failures
// on a thread of the sound system. The delegate is held weakly.
class MicrophoneAudioCapture final : public platform::MicrophoneSessionDelegate,
                                     public std::enable_shared_from_this<MicrophoneAudioCapture> {
 public:
  struct Dependencies {
    platform::AudioCaptureService& service;
    std::shared_ptr<MainThreadQueue> mainThread;
    // Must run one work item at a time. Empty: a queue of the capture's own.
    std::shared_ptr<BackgroundPool> sessionQueue = nullptr;
  };

  static std::shared_ptr<MicrophoneAudioCapture> create(Dependencies dependencies);
  MicrophoneAudioCapture(const MicrophoneAudioCapture&) = delete;
  MicrophoneAudioCapture& operator=(const MicrophoneAudioCapture&) = delete;

  void setDelegate(std::weak_ptr<MicrophoneAudioCaptureDelegate> delegate);
  std::shared_ptr<MicrophoneAudioCaptureDelegate> delegate() const;

  // Completes once the session runs. `deviceUniqueId`: none for the default input; an
  // identifier that is no longer present does not fall back to the default. Fails with
  // CaptureError::microphoneNotGranted (without entering the gate), microphoneUnavailable,
  // microphoneRuntimeFailure, the service's error, or a cancellation when a newer start or a
  // stop overtook it. A failed start leaves nothing running.
  QCoro::Task<std::expected<void, CaptureFailure>> start(int sampleRate,
                                                         std::optional<QString> deviceUniqueId,
                                                         std::uint64_t generation);
  // Stops and forgets the session and cancels a start in flight. Never fails.
  QCoro::Task<void> stop();

  // The microphones of the computer, in the sound system's order. Blocking.
  static std::vector<platform::AudioInputDevice> discoverInputDevices(
      platform::AudioCaptureService& service);

  void microphoneSessionDidOutput(platform::MicrophoneSession& session,
                                  const platform::AudioSampleBuffer& buffer) override;
  void microphoneSessionRuntimeError(
      platform::MicrophoneSession& session,
      const std::optional<platform::AudioCaptureError>& error) override;
  void microphoneSessionWasInterrupted(platform::MicrophoneSession& session) override;

  // For tests.
  std::uint64_t operationGeneration() const;
  bool hasActiveSession() const;

 private:
  struct ActiveSession {
    const platform::MicrophoneSession* session = nullptr;  // identity
    std::weak_ptr<platform::MicrophoneSession> handle;     // retains nothing
    std::uint64_t generation = 0;
    std::int64_t audioSampleCount = 0;
  };
  // What the session queue gives back (a struct: GCC 12 cannot await every std::expected).
  struct Outcome {
    std::optional<CaptureFailure> failure;
  };

  explicit MicrophoneAudioCapture(Dependencies dependencies);

  bool isCurrent(std::uint64_t operation) const;
  // On the session queue.
  Outcome configureAndStart(int sampleRate, const std::optional<QString>& deviceUniqueId,
                            std::uint64_t generation, std::uint64_t operation);
  Outcome failAfterTearDown(CaptureFailure failure);
  void tearDown();
  void sessionFailed(platform::MicrophoneSession& session, const CaptureFailure& error);

  platform::AudioCaptureService& service_;
  const std::shared_ptr<MainThreadQueue> mainThread_;
  const std::shared_ptr<BackgroundPool> sessionQueue_;
  CaptureOperationGate operationGate_;

  // Never held across a wait or a delegate call.
  mutable std::mutex stateLock_;
  std::weak_ptr<MicrophoneAudioCaptureDelegate> delegate_;
  std::uint64_t operationGeneration_ = 0;
  std::optional<ActiveSession> activeSession_;

  // Session queue only.
  std::shared_ptr<platform::MicrophoneSession> session_;
};

}  // namespace orvane
