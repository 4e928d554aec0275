#pragma once

#include <QCoroTask>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "capture/capture_access_policy.h"
#include "capture/capture_failure.h"
#include "capture/capture_operation_gate.h"
#include "capture/main_thread_queue.h"
#include "capture/system_audio_capture_delegate.h"
#include "platform/audio/audio_capture_service.h"

namespace orvane {

// Records what the computer itself plays (a call, a lecture, a stream) as one channel at the
// rate the caller asks for, and hands every buffer to its delegate with the pipeline generation
// the caller started it with, so that reports of an earlier session can be told apart.
//
// Long-lived and reused for every session. Starts and stops may overlap: they pass the operation
// gate one at a time, and every start and stop bumps an operation counter, so a start that was
// overtaken gives up with a cancellation at its next check.
//
// Create with create() and keep by std::shared_ptr; start() and stop() on the main thread.
// Buffers arrive on the stream's delivery thread (the sample queue); the other reports on the
// main thread. The delegate is held weakly.
class SystemAudioCapture final : public platform::SystemAudioStreamOutput,
                                 public platform::SystemAudioStreamDelegate,
                                 public std::enable_shared_from_this<SystemAudioCapture> {
 public:
  struct Dependencies {
    platform::AudioCaptureService& service;
    std::shared_ptr<MainThreadQueue> mainThread;
    // Kept for the owner, which asks it before every start.
    std::shared_ptr<CaptureAccessPolicy> captureAccessPolicy;
  };

  static std::shared_ptr<SystemAudioCapture> create(Dependencies dependencies);
  SystemAudioCapture(const SystemAudioCapture&) = delete;
  SystemAudioCapture& operator=(const SystemAudioCapture&) = delete;

  void setDelegate(std::weak_ptr<SystemAudioCaptureDelegate> delegate);
  // The owner's permission check before a start; as given at creation.
  const std::shared_ptr<CaptureAccessPolicy>& captureAccessPolicy() const { return accessPolicy_; }

  // Completes once the stream records the default output. Fails with the service's error,
  // CaptureError::noDisplay when there is no output, a cancellation when a newer start or a
  // stop overtook it, or SystemAudioCaptureLifecycleOutcome::userStopped when the user ended the
  // recording while it started. A failed start leaves no stream running.
  QCoro::Task<std::expected<void, CaptureFailure>> start(int sampleRate, std::uint64_t generation);
  // Stops and forgets the running stream, and cancels a start in flight. Never fails.
  QCoro::Task<void> stop();

  // The outputs that can be recorded; for the settings views.
  static QCoro::Task<std::expected<std::vector<platform::AudioOutput>, platform::AudioCaptureError>>
  fetchShareableContent(platform::AudioCaptureService& service);
  // The start failed, or the stream ended, because the user stopped it.
  static bool isUserStoppedError(const CaptureFailure& error);

  void systemAudioStreamDidOutput(platform::SystemAudioStream& stream,
                                  const platform::AudioSampleBuffer& buffer) override;
  void systemAudioStreamDidStop(platform::SystemAudioStream& stream,
                                const platform::AudioCaptureError& error) override;

  // The operation counter, for tests.
  std::uint64_t operationGeneration() const;
  bool hasActiveStream() const;

 private:
  struct ActiveStream {
    std::shared_ptr<platform::SystemAudioStream> stream;
    std::uint64_t generation = 0;  // the caller's pipeline generation
    std::int64_t audioSampleCount = 0;
  };

  explicit SystemAudioCapture(Dependencies dependencies);

  bool isCurrent(std::uint64_t operation) const;
  QCoro::Task<std::expected<void, CaptureFailure>> startStream(std::uint64_t operation,
                                                               int sampleRate,
                                                               std::uint64_t generation);
  QCoro::Task<void> stopActiveStream();
  QCoro::Task<void> tearDown(std::shared_ptr<platform::SystemAudioStream> stream);

  platform::AudioCaptureService& service_;
  const std::shared_ptr<MainThreadQueue> mainThread_;
  const std::shared_ptr<CaptureAccessPolicy> accessPolicy_;
  CaptureOperationGate operationGate_;

  // Never held across a wait, nor while calling the delegate, the service or the gate.
  mutable std::mutex stateLock_;
  std::weak_ptr<SystemAudioCaptureDelegate> delegate_;
  std::uint64_t operationGeneration_ = 0;
  std::optional<std::uint64_t> userStoppedGeneration_;
  std::optional<ActiveStream> activeStream_;
};

}  // namespace orvane
