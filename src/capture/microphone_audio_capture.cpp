/*
 * Runs a microphone session and passes its buffers and failures to a delegate. start and stop
 * raise an operation counter, take turns at the gate and do the session work on the session queue,
 * where configureAndStart replaces the old session. session_ belongs to that queue, while the
 * state under stateLock_ is shared with the callbacks, which drop anything from a session that is
 * no longer active. The counter lets an overtaken start notice it and end as cancelled; the
 * caller's generation is only handed back to the delegate.
 */
#include "capture/microphone_audio_capture.h"

#include <algorithm>

#include "capture/audio_level.h"

namespace orvane {

std::shared_ptr<MicrophoneAudioCapture> MicrophoneAudioCapture::create(Dependencies dependencies) {
  return std::shared_ptr<MicrophoneAudioCapture>(
      new MicrophoneAudioCapture(std::move(dependencies)));
}

// A supplied sessionQueue must run its work one piece at a time: configureAndStart and tearDown
// use session_ without a lock.
MicrophoneAudioCapture::MicrophoneAudioCapture(Dependencies dependencies)
    : service_(dependencies.service),
      mainThread_(std::move(dependencies.mainThread)),
      sessionQueue_(dependencies.sessionQueue ? std::move(dependencies.sessionQueue)
                                              : std::make_shared<BackgroundPool>(1)),
      operationGate_(mainThread_) {}

void MicrophoneAudioCapture::setDelegate(std::weak_ptr<MicrophoneAudioCaptureDelegate> delegate) {
  std::lock_guard lock(stateLock_);
  delegate_ = std::move(delegate);
}

std::shared_ptr<MicrophoneAudioCaptureDelegate> MicrophoneAudioCapture::delegate() const {
  std::lock_guard lock(stateLock_);
  return delegate_.lock();
}

std::uint64_t MicrophoneAudioCapture::operationGeneration() const {
  std::lock_guard lock(stateLock_);
  return operationGeneration_;
}

bool MicrophoneAudioCapture::hasActiveSession() const {
  std::lock_guard lock(stateLock_);
  return activeSession_.has_value();
}

bool MicrophoneAudioCapture::isCurrent(std::uint64_t operation) const {
  std::lock_guard lock(stateLock_);
  return operationGeneration_ == operation;
}

std::vector<platform::AudioInputDevice> MicrophoneAudioCapture::discoverInputDevices(
    platform::AudioCaptureService& service) {
  return service.inputDevices();
}

QCoro::Task<std::expected<void, CaptureFailure>> MicrophoneAudioCapture::start(
    int sampleRate, std::optional<QString> deviceUniqueId, std::uint64_t generation) {
  const auto self = shared_from_this();
  std::uint64_t operation = 0;
  {
    std::lock_guard lock(stateLock_);
    operation = ++operationGeneration_;
  }
  // Asked before the gate is entered, so an unanswered permission request does not hold up a stop.
  // If this start drew 5 and another draws 6 meanwhile, the check below finds 6 and cancels this
  // one without touching the session.
  if (!co_await service_.requestMicrophoneAccess()) {
    co_return std::unexpected(CaptureFailure(CaptureError::microphoneNotGranted));
  }
  if (!isCurrent(operation)) co_return std::unexpected(CaptureFailure::cancelled());

  co_await operationGate_.enter();
  auto body = [self, sampleRate, deviceUniqueId, generation, operation] {
    return self->configureAndStart(sampleRate, deviceUniqueId, generation, operation);
  };
  const Outcome outcome = co_await runInBackground(*sessionQueue_, std::move(body));
  // Reached on failure too, as configureAndStart returns its failure in the Outcome; a skipped
  // leave would block later starts and stops for good.
  operationGate_.leave();
  if (outcome.failure) co_return std::unexpected(*outcome.failure);
  co_return {};
}

MicrophoneAudioCapture::Outcome MicrophoneAudioCapture::configureAndStart(
    int sampleRate, const std::optional<QString>& deviceUniqueId, std::uint64_t generation,
    std::uint64_t operation) {
  // The previous session goes first, even when this start turns out to be overtaken and opens
  // nothing.
  tearDown();
  if (!isCurrent(operation)) return failAfterTearDown(CaptureFailure::cancelled());

  std::optional<platform::AudioInputDevice> device;
  if (deviceUniqueId) {
    const auto devices = discoverInputDevices(service_);
    const auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& candidate) {
      return candidate.uniqueId == *deviceUniqueId;
    });
    // A named device that is not found leaves this empty and the start fails; it does not fall
    // back to the default.
    if (found != devices.end()) device = *found;
  } else {
    device = service_.defaultInputDevice();
  }
  if (!device) return failAfterTearDown(CaptureError::microphoneUnavailable);

  auto made = service_.makeMicrophoneSession(*device);
  if (!made) return failAfterTearDown(CaptureFailure(made.error()));
  std::shared_ptr<platform::MicrophoneSession> session = std::move(*made);
  const platform::AudioFormat format{.sampleRate = static_cast<double>(sampleRate),
                                     .channelCount = 1};
  if (!session->configure(format, weak_from_this())) {
    // session_ is not set yet, so the tearDown in failAfterTearDown would not reach this session.
    session->removeDelegate();
    return failAfterTearDown(CaptureError::microphoneUnavailable);
  }

  session_ = session;
  {
    // Published before startRunning, since buffers and errors from a session that is not the
    // active one are dropped.
    std::lock_guard lock(stateLock_);
    activeSession_ =
        ActiveSession{.session = session.get(), .handle = session, .generation = generation};
  }
  session->startRunning();

  bool stale = false;
  bool active = false;
  {
    std::lock_guard lock(stateLock_);
    stale = operationGeneration_ != operation;
    active = activeSession_ && activeSession_->session == session.get();
  }
  // Checked first: a newer start, a stop and a failure of the active session all raise the
  // counter, so each of them ends this start as cancelled.
  if (stale) return failAfterTearDown(CaptureFailure::cancelled());
  if (!session->isRunning() || !active) {
    return failAfterTearDown(CaptureError::microphoneRuntimeFailure);
  }
  return {};
}

MicrophoneAudioCapture::Outcome MicrophoneAudioCapture::failAfterTearDown(CaptureFailure failure) {
  tearDown();
  return {.failure = std::move(failure)};
}

// Does nothing when no session is held, so it can be called repeatedly. stopRunning runs without
// stateLock_, because the session's callbacks take that lock.
void MicrophoneAudioCapture::tearDown() {
  std::shared_ptr<platform::MicrophoneSession> session = std::exchange(session_, nullptr);
  if (!session) return;
  session->removeDelegate();
  if (session->isRunning()) session->stopRunning();
  std::lock_guard lock(stateLock_);
  if (activeSession_ && activeSession_->session == session.get()) activeSession_.reset();
}

QCoro::Task<void> MicrophoneAudioCapture::stop() {
  const auto self = shared_from_this();
  {
    std::lock_guard lock(stateLock_);
    // Raised before waiting for the gate, so a start that is still under way ahead of this stop
    // sees it and gives up.
    ++operationGeneration_;
  }
  co_await operationGate_.enter();
  auto body = [self] { self->tearDown(); };
  co_await runInBackground(*sessionQueue_, std::move(body));
  operationGate_.leave();
}

void MicrophoneAudioCapture::microphoneSessionDidOutput(platform::MicrophoneSession& session,
                                                        const platform::AudioSampleBuffer& buffer) {
  std::int64_t count = 0;
  std::uint64_t generation = 0;
  std::shared_ptr<MicrophoneAudioCaptureDelegate> delegate;
  {
    std::lock_guard lock(stateLock_);
    if (!activeSession_ || activeSession_->session != &session) return;
    count = ++activeSession_->audioSampleCount;
    generation = activeSession_->generation;
    delegate = delegate_.lock();
  }
  // The delegate is called outside the lock, so it may call methods here that take it.
  if (!delegate) return;
  delegate->microphoneAudioCaptureDidOutput(*this, buffer, generation);
  // Reports at counts 1, 8, 16, 24 and so on: the first buffer at once, then every eighth.
  if (count == 1 || count % 8 == 0) {
    delegate->microphoneAudioCaptureDidUpdateSampleCount(*this, count, audioLevel(buffer),
                                                         generation);
  }
}

void MicrophoneAudioCapture::microphoneSessionRuntimeError(
    platform::MicrophoneSession& session, const std::optional<platform::AudioCaptureError>& error) {
  sessionFailed(session, error ? CaptureFailure(*error)
                               : CaptureFailure(CaptureError::microphoneRuntimeFailure));
}

void MicrophoneAudioCapture::microphoneSessionWasInterrupted(platform::MicrophoneSession& session) {
  sessionFailed(session, CaptureError::microphoneInterrupted);
}

void MicrophoneAudioCapture::sessionFailed(platform::MicrophoneSession& session,
                                           const CaptureFailure& error) {
  std::uint64_t generation = 0;
  std::weak_ptr<platform::MicrophoneSession> failed;
  std::shared_ptr<MicrophoneAudioCaptureDelegate> delegate;
  {
    std::lock_guard lock(stateLock_);
    if (!activeSession_ || activeSession_->session != &session) return;
    generation = activeSession_->generation;
    failed = activeSession_->handle;
    ++operationGeneration_;
    // Makes a second report from this session return at the check above, so the delegate hears of
    // at most one stop per session.
    activeSession_.reset();
    delegate = delegate_.lock();
  }
  if (delegate) delegate->microphoneAudioCaptureDidStop(*this, error, generation);
  // The failed session is torn down even without a delegate to tell: it still holds the device.
  // Work reaches the session queue from the main thread only.
  // A weak handle, not the address: a later session may live at the same one.
  const std::weak_ptr<MicrophoneAudioCapture> weak = weak_from_this();
  mainThread_->post([weak, failed] {
    const auto self = weak.lock();
    if (!self) return;
    self->sessionQueue_->dispatch(
        [weak, failed] {
          const auto capture = weak.lock();
          const auto failedSession = failed.lock();
          // A start or stop may have run on this queue first; then session_ no longer matches and
          // a newer session is left alone.
          if (capture && failedSession && capture->session_ == failedSession) capture->tearDown();
        },
        [] {});
  });
}

}  // namespace orvane
