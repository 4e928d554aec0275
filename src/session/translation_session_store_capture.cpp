#include <algorithm>
#include <cmath>

#include "capture/microphone_input_device_list.h"
#include "foundation/main_thread.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_session.h"
#include "session/translation_session_store.h"

namespace orvane {

// Both captures report here. Buffers go from the sample thread straight to the registry, so a
// busy main thread never delays or drops audio; everything else reaches the store on the main
// thread. The captures hold this weakly, the store strongly.
class CaptureReportAdapter final : public SystemAudioCaptureDelegate,
                                   public MicrophoneAudioCaptureDelegate {
 public:
  CaptureReportAdapter(TranslationSessionStore& store,
                       std::shared_ptr<AudioSamplePipelineRegistry> registry)
      : store_(&store), registry_(std::move(registry)) {}

  void microphoneAudioCaptureDidOutput(MicrophoneAudioCapture& /*capture*/,
                                       const platform::AudioSampleBuffer& buffer,
                                       std::uint64_t generation) override {
    registry_->append(buffer, generation);
  }

  // Sample thread: one main-thread task per report (the 1st and every 8th buffer only).
  void microphoneAudioCaptureDidUpdateSampleCount(MicrophoneAudioCapture& capture,
                                                  std::int64_t sampleCount,
                                                  std::optional<float> level,
                                                  std::uint64_t generation) override {
    postToMainThread(
        [store = store_, weakCapture = capture.weak_from_this(), sampleCount, level, generation] {
          const auto reporter = weakCapture.lock();
          if (store && reporter)
            store->applyCaptureLevel(*reporter, generation, sampleCount, level);
        });
  }

  // A running microphone failed: the session stops with the error as its status.
  void microphoneAudioCaptureDidStop(MicrophoneAudioCapture& /*capture*/,
                                     const CaptureFailure& error,
                                     std::uint64_t generation) override {
    postToMainThread([store = store_, error, generation] {
      if (store) store->handleCaptureFailure(error.localizedDescription(), generation, true);
    });
  }

  void systemAudioCaptureDidOutput(SystemAudioCapture& /*capture*/,
                                   const platform::AudioSampleBuffer& buffer,
                                   std::uint64_t generation) override {
    registry_->append(buffer, generation);
  }

  // Already on the main thread.
  void systemAudioCaptureDidUpdateSampleCount(SystemAudioCapture& capture, std::int64_t sampleCount,
                                              std::optional<float> level,
                                              std::uint64_t generation) override {
    if (store_) store_->applyCaptureLevel(capture, generation, sampleCount, level);
  }

  // Posted even from the main thread, so that the stop never runs inside the capture's call.
  void systemAudioCaptureDidFail(SystemAudioCapture& /*capture*/, const CaptureFailure& error,
                                 std::uint64_t generation) override {
    postToMainThread([store = store_, error, generation] {
      if (store) store->handleCaptureFailure(error.localizedDescription(), generation, true);
    });
  }
  // The user ended the recording: a plain stop.
  void systemAudioCaptureDidEnd(SystemAudioCapture& /*capture*/,
                                std::uint64_t generation) override {
    postToMainThread([store = store_, generation] {
      if (store) store->handleCaptureEnded(generation);
    });
  }

 private:
  // Read on the main thread only; copied on the sample thread, which is safe.
  const QPointer<TranslationSessionStore> store_;
  const std::shared_ptr<AudioSamplePipelineRegistry> registry_;
};

void TranslationSessionStore::installCaptureReports() {
  captureReports_ = std::make_shared<CaptureReportAdapter>(*this, audioSamplePipelineRegistry_);
  systemAudioCapture_->setDelegate(captureReports_);
  microphoneAudioCapture_->setDelegate(captureReports_);
}

SystemAudioCaptureDelegate& TranslationSessionStore::systemAudioCaptureDelegate() const {
  return *captureReports_;
}

MicrophoneAudioCaptureDelegate& TranslationSessionStore::microphoneAudioCaptureDelegate() const {
  return *captureReports_;
}

void TranslationSessionStore::applyCaptureLevel(const SystemAudioCapture& capture,
                                                std::uint64_t generation, qint64 count,
                                                std::optional<float> level) {
  if (&capture != systemAudioCapture_.get()) return;
  applyCurrentCaptureLevel(generation, count, level);
}

void TranslationSessionStore::applyCaptureLevel(const MicrophoneAudioCapture& capture,
                                                std::uint64_t generation, qint64 count,
                                                std::optional<float> level) {
  if (&capture != microphoneAudioCapture_.get()) return;
  applyCurrentCaptureLevel(generation, count, level);
}

void TranslationSessionStore::applyCurrentCaptureLevel(std::uint64_t generation, qint64 count,
                                                       std::optional<float> level) {
  // A late report of an older or stopped capture.
  if (generation != pipelineLifecycle_.generation ||
      pipelineLifecycle_.phase != PipelineLifecyclePhase::running) {
    return;
  }
  setAudioSampleCount(count);
  setLatestAudioLevel(level);
  if (isPaused_) {
    setStatusMessage(UIText::paused());
    return;
  }
  const bool quiet = level && *level < -55.0f;
  if (!quiet) {
    quietSince_.reset();
  } else if (!quietSince_ || quietSince_->first != generation) {
    quietSince_.emplace(generation, scheduler_.now());
  }
  // Until the quiet has lasted, it is a wait for sound, not a fault to point at.
  const bool warns = quiet && scheduler_.now() - quietSince_->second >= kQuietBeforeWarning;
  const std::optional<float> shown = quiet && !warns ? std::nullopt : level;
  // Once captions are on screen they speak for themselves.
  if (isRunning_ && lines_.isEmpty()) setStatusMessage(captureLevelStatusText(shown));
  // A quiet room after the last words settles the line under construction.
  if (level && *level < -50.0f) scheduleSilenceFinalization();
}

QString TranslationSessionStore::captureLevelStatusText(std::optional<float> level) const {
  if (!level) return UIText::receivingAudioWaiting(audioInputSource_);
  if (*level < -55.0f) return UIText::receivingQuietAudio(audioInputSource_);
  return UIText::receivingAudioTranscribing(audioInputSource_);
}

void TranslationSessionStore::refreshMicrophoneInputDevices() {
  microphoneRefreshCancellation_.cancel();
  microphoneRefreshCancellation_ = CancellationToken();
  microphoneRefreshTask_.emplace(listMicrophoneInputDevices(QPointer<TranslationSessionStore>(this),
                                                            microphoneRefreshCancellation_));
}

QCoro::Task<> TranslationSessionStore::listMicrophoneInputDevices(
    QPointer<TranslationSessionStore> store, CancellationToken cancellation) {
  BackgroundPool& pool =
      store->deviceDiscoveryPool_ ? *store->deviceDiscoveryPool_ : BackgroundPool::general();
  platform::AudioCaptureService* service = &store->audioCaptureService_;
  // Discovery may block on the sound server.
  auto discover = [service] { return availableMicrophoneInputDevices(*service); };
  QList<MicrophoneInputDevice> devices = co_await runInBackground(pool, discover);
  // A newer listing or the store's end supersedes this one: the previous list stays.
  if (cancellation.isCancelled() || !store) co_return;
  // Still the current listing: its frame goes at the end of this run.
  store->microphoneRefreshTask_.reset();
  store->setMicrophoneInputDevices(devices);
  const QString& selected = store->selectedMicrophoneInputDeviceId_;
  const bool offered = std::ranges::any_of(
      devices, [&](const MicrophoneInputDevice& d) { return d.id == selected; });
  if (!offered) {
    store->setSelectedMicrophoneInputDeviceId(
        QString::fromLatin1(MicrophoneInputDevice::kSystemDefaultId));
  }
}

}  // namespace orvane
