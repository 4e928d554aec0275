/*
 * Captures the computer's sound output as one channel and passes it to a delegate with the
 * caller's generation. Starts and stops take a new operation number at once, then go through the
 * gate one by one; after a wait, a start compares its number with the current one and gives up if
 * it was overtaken. Buffers go to the delegate on the thread that delivers them, while counts and
 * endings are posted to the main thread. The state lock guards the active stream, the operation
 * number, the delegate and the mark of a user's stop, and is released before any wait or delegate
 * call.
 */
#include "capture/system_audio_capture.h"

#include "capture/audio_level.h"

namespace orvane {

namespace {

// True for 1, 8, 16, 24 and so on; the first buffer is included so that a report comes right away.
bool reportsCount(std::int64_t count) { return count == 1 || count % 8 == 0; }

}  // namespace

std::shared_ptr<SystemAudioCapture> SystemAudioCapture::create(Dependencies dependencies) {
  return std::shared_ptr<SystemAudioCapture>(new SystemAudioCapture(std::move(dependencies)));
}

SystemAudioCapture::SystemAudioCapture(Dependencies dependencies)
    : service_(dependencies.service),
      mainThread_(std::move(dependencies.mainThread)),
      accessPolicy_(std::move(dependencies.captureAccessPolicy)),
      operationGate_(mainThread_) {}

void SystemAudioCapture::setDelegate(std::weak_ptr<SystemAudioCaptureDelegate> delegate) {
  std::lock_guard lock(stateLock_);
  delegate_ = std::move(delegate);
}

std::uint64_t SystemAudioCapture::operationGeneration() const {
  std::lock_guard lock(stateLock_);
  return operationGeneration_;
}

bool SystemAudioCapture::hasActiveStream() const {
  std::lock_guard lock(stateLock_);
  return activeStream_.has_value();
}

bool SystemAudioCapture::isCurrent(std::uint64_t operation) const {
  std::lock_guard lock(stateLock_);
  return operationGeneration_ == operation;
}

QCoro::Task<std::expected<std::vector<platform::AudioOutput>, platform::AudioCaptureError>>
SystemAudioCapture::fetchShareableContent(platform::AudioCaptureService& service) {
  co_return co_await service.shareableOutputs();
}

// The user's stop has two forms: the outcome that startStream() itself returns, and the platform's
// stoppedByUser code.
bool SystemAudioCapture::isUserStoppedError(const CaptureFailure& error) {
  if (error.as<SystemAudioCaptureLifecycleOutcome>()) return true;
  const auto* platformError = error.as<platform::AudioCaptureError>();
  return platformError && platformError->code == platform::AudioCaptureError::Code::stoppedByUser;
}

QCoro::Task<std::expected<void, CaptureFailure>> SystemAudioCapture::start(
    int sampleRate, std::uint64_t generation) {
  // Keeps the capture alive across the waits, even if the caller lets go of it.
  const auto self = shared_from_this();
  std::uint64_t operation = 0;
  {
    std::lock_guard lock(stateLock_);
    // Taken before the gate, so a start still waiting there is already outdated when a newer call
    // arrives.
    operation = ++operationGeneration_;
    // A mark left from an earlier stream must not be taken for a stop of this one.
    userStoppedGeneration_.reset();
  }
  co_await operationGate_.enter();
  std::expected<void, CaptureFailure> result =
      co_await startStream(operation, sampleRate, generation);
  operationGate_.leave();
  co_return result;
}

QCoro::Task<std::expected<void, CaptureFailure>> SystemAudioCapture::startStream(
    std::uint64_t operation, int sampleRate, std::uint64_t generation) {
  // Done even if this start has been overtaken, so the previous stream ends in any case.
  co_await stopActiveStream();
  if (!isCurrent(operation)) co_return std::unexpected(CaptureFailure::cancelled());

  auto outputs = co_await service_.shareableOutputs();
  if (!outputs) co_return std::unexpected(CaptureFailure(outputs.error()));
  // Listing the outputs is a wait, during which a stop or a newer start may have come in.
  if (!isCurrent(operation)) co_return std::unexpected(CaptureFailure::cancelled());
  if (outputs->empty()) co_return std::unexpected(CaptureFailure(CaptureError::noDisplay));

  const platform::AudioFormat format{.sampleRate = static_cast<double>(sampleRate),
                                     .channelCount = 1};
  std::shared_ptr<platform::SystemAudioStream> stream =
      service_.makeSystemAudioStream(outputs->front(), format, weak_from_this());
  if (auto added = stream->addOutput(weak_from_this()); !added) {
    co_return std::unexpected(CaptureFailure(added.error()));
  }
  bool current = false;
  {
    // The check and the store share one lock, so a stop cannot slip between them and miss the new
    // stream.
    std::lock_guard lock(stateLock_);
    current = operationGeneration_ == operation;
    if (current) activeStream_ = ActiveStream{.stream = stream, .generation = generation};
  }
  if (!current) {
    stream->removeOutput();
    co_return std::unexpected(CaptureFailure::cancelled());
  }

  auto started = co_await stream->startCapture();
  std::optional<CaptureFailure> failure;
  bool userStopped = false;
  if (started) {
    {
      std::lock_guard lock(stateLock_);
      // The stream can end while startCapture() is awaited. systemAudioStreamDidStop() then raises
      // the operation number, say from 5 to 6, which alone would look like a cancellation; the
      // mark with this generation tells that the user ended it.
      if (userStoppedGeneration_ == generation) {
        userStoppedGeneration_.reset();
        userStopped = true;
      }
      current =
          operationGeneration_ == operation && activeStream_ && activeStream_->stream == stream;
    }
    if (!userStopped && current) co_return {};
    failure = userStopped ? CaptureFailure(SystemAudioCaptureLifecycleOutcome::userStopped)
                          : CaptureFailure::cancelled();
  } else {
    failure = CaptureFailure(started.error());
  }

  {
    std::lock_guard lock(stateLock_);
    // Looked at again because a failed startCapture() skips the branch above, and a user's stop
    // may also arrive after that branch has read the mark.
    if (userStoppedGeneration_ == generation) {
      userStoppedGeneration_.reset();
      userStopped = true;
    }
  }
  co_await tearDown(stream);
  // A stop by the user wins over the error or cancellation that came with it.
  if (userStopped || isUserStoppedError(*failure)) {
    co_return std::unexpected(CaptureFailure(SystemAudioCaptureLifecycleOutcome::userStopped));
  }
  co_return std::unexpected(*failure);
}

QCoro::Task<void> SystemAudioCapture::stop() {
  const auto self = shared_from_this();
  {
    std::lock_guard lock(stateLock_);
    // Raised before waiting at the gate, which is what makes a start in flight give up at its next
    // check.
    ++operationGeneration_;
  }
  co_await operationGate_.enter();
  co_await stopActiveStream();
  operationGate_.leave();
}

QCoro::Task<void> SystemAudioCapture::stopActiveStream() {
  std::optional<ActiveStream> active;
  {
    std::lock_guard lock(stateLock_);
    // Taking the stream out under the lock leaves it with one owner; buffers that still arrive no
    // longer match and are dropped.
    active = std::exchange(activeStream_, std::nullopt);
  }
  if (!active) co_return;
  // The output goes first, then the capture; the result of stopping is ignored because a stop has
  // no failure to report.
  active->stream->removeOutput();
  (void)co_await active->stream->stopCapture();
}

QCoro::Task<void> SystemAudioCapture::tearDown(
    std::shared_ptr<platform::SystemAudioStream> stream) {
  {
    std::lock_guard lock(stateLock_);
    // Cleared only if it is still this stream, as the entry may be gone already after the stream
    // ended by itself.
    if (activeStream_ && activeStream_->stream == stream) activeStream_.reset();
  }
  stream->removeOutput();
  (void)co_await stream->stopCapture();
}

void SystemAudioCapture::systemAudioStreamDidOutput(platform::SystemAudioStream& stream,
                                                    const platform::AudioSampleBuffer& buffer) {
  std::int64_t count = 0;
  std::uint64_t generation = 0;
  std::shared_ptr<SystemAudioCaptureDelegate> delegate;
  {
    std::lock_guard lock(stateLock_);
    // Drops late buffers of a stream that was stopped or replaced.
    if (!activeStream_ || activeStream_->stream.get() != &stream) return;
    count = ++activeStream_->audioSampleCount;
    generation = activeStream_->generation;
    // A strong reference taken under the lock keeps the delegate alive for the calls made after it
    // is released.
    delegate = delegate_.lock();
  }
  if (!delegate) return;
  delegate->systemAudioCaptureDidOutput(*this, buffer, generation);
  if (!reportsCount(count)) return;
  const std::optional<float> level = audioLevel(buffer);
  // The posted work needs an owning pointer, and there is none to get once the capture is being
  // destroyed.
  const auto self = weak_from_this().lock();
  if (!self) return;
  mainThread_->post([self, delegate, count, level, generation] {
    delegate->systemAudioCaptureDidUpdateSampleCount(*self, count, level, generation);
  });
}

void SystemAudioCapture::systemAudioStreamDidStop(platform::SystemAudioStream& stream,
                                                  const platform::AudioCaptureError& error) {
  const CaptureFailure failure(error);
  const bool userStopped = isUserStoppedError(failure);
  std::optional<ActiveStream> taken;
  std::shared_ptr<SystemAudioCaptureDelegate> delegate;
  {
    std::lock_guard lock(stateLock_);
    if (activeStream_ && activeStream_->stream.get() == &stream) {
      // The first report takes the stream, so a second one finds nothing and the delegate hears of
      // the end once. The raised number makes a start still in progress give up.
      taken = std::exchange(activeStream_, std::nullopt);
      ++operationGeneration_;
      if (userStopped) userStoppedGeneration_ = taken->generation;
      delegate = delegate_.lock();
    }
  }
  stream.removeOutput();
  const auto self = weak_from_this().lock();
  // A stream that was already stopped or replaced ends quietly.
  if (!taken || !self) return;
  // The stream is released on the main thread, never on its own delivery thread.
  mainThread_->post([self, delegate, failure, userStopped, stream = std::move(taken->stream),
                     generation = taken->generation] {
    // Checked here and not before posting, because the stream has to travel to the main thread
    // even with no delegate to tell.
    if (!delegate) return;
    if (userStopped) {
      delegate->systemAudioCaptureDidEnd(*self, generation);
    } else {
      delegate->systemAudioCaptureDidFail(*self, failure, generation);
    }
  });
}

}  // namespace orvane
