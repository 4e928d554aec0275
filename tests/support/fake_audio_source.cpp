/*
 * Plays the sound system for a test: the test sets fields on FakeAudioSource, the code under test
 * asks it for streams and sessions, and the source keeps a shared pointer to each so the test can
 * drive it. Buffers and failures then go synchronously to receivers held by weak pointers; one
 * that has gone is skipped. Streams and sessions read the scripted failures through a reference at
 * the time of the call, so the source must outlive their use.
 */
#include "fake_audio_source.h"

#include <algorithm>

namespace orvane::test {

// Clears the flag and takes the list before resuming anyone, because a resumed coroutine may call
// wait() again at once. It then passes straight through or, if hold() was called meanwhile, joins
// the fresh list instead of changing the one being walked.
void HeldCalls::release() {
  holding_ = false;
  auto waiting = std::exchange(waiting_, {});
  for (const auto handle : waiting) handle.resume();
}

FakeSystemAudioStream::FakeSystemAudioStream(
    FakeAudioSource& source, platform::AudioOutput output, platform::AudioFormat format,
    std::weak_ptr<platform::SystemAudioStreamDelegate> delegate)
    : output(std::move(output)), format(format), source_(source), delegate_(std::move(delegate)) {}

void FakeSystemAudioStream::deliver(const platform::AudioSampleBuffer& buffer) {
  if (!hasOutput_) return;
  if (const auto receiver = output_.lock()) receiver->systemAudioStreamDidOutput(*this, buffer);
}

// Skips the hasOutput_ check of deliver(): removeOutput() clears the flag but keeps the weak
// pointer, so the buffer still reaches the removed output while that object lives.
void FakeSystemAudioStream::deliverLate(const platform::AudioSampleBuffer& buffer) {
  if (const auto receiver = output_.lock()) receiver->systemAudioStreamDidOutput(*this, buffer);
}

void FakeSystemAudioStream::stopBySelf(const platform::AudioCaptureError& error) {
  capturing_ = false;
  // Stays set for good, so a startCapture() still held at this point cannot mark the ended stream
  // as capturing. Both flags change before the delegate is told.
  endedBySelf_ = true;
  if (const auto delegate = delegate_.lock()) delegate->systemAudioStreamDidStop(*this, error);
}

std::expected<void, platform::AudioCaptureError> FakeSystemAudioStream::addOutput(
    std::weak_ptr<platform::SystemAudioStreamOutput> output) {
  if (source_.addOutputError) return std::unexpected(*source_.addOutputError);
  output_ = std::move(output);
  hasOutput_ = true;
  return {};
}

void FakeSystemAudioStream::removeOutput() { hasOutput_ = false; }

QCoro::Task<std::expected<void, platform::AudioCaptureError>>
FakeSystemAudioStream::startCapture() {
  // Counted before the wait, so a test can see the start while streamStarts holds it.
  ++startCount;
  co_await source_.streamStarts.wait();
  // Read after the wait: an error set while the call is held still fails it.
  if (source_.startCaptureError) co_return std::unexpected(*source_.startCaptureError);
  capturing_ = !endedBySelf_;
  co_return {};
}

QCoro::Task<std::expected<void, platform::AudioCaptureError>> FakeSystemAudioStream::stopCapture() {
  ++stopCount;
  capturing_ = false;
  co_return {};
}

FakeMicrophoneSession::FakeMicrophoneSession(FakeAudioSource& source,
                                             platform::AudioInputDevice device)
    : device(std::move(device)), source_(source) {}

void FakeMicrophoneSession::deliver(const platform::AudioSampleBuffer& buffer) {
  if (const auto delegate = delegate_.lock()) delegate->microphoneSessionDidOutput(*this, buffer);
}

void FakeMicrophoneSession::failAtRuntime(const std::optional<platform::AudioCaptureError>& error) {
  running_ = false;
  if (const auto delegate = delegate_.lock()) delegate->microphoneSessionRuntimeError(*this, error);
}

void FakeMicrophoneSession::interrupt() {
  running_ = false;
  if (const auto delegate = delegate_.lock()) delegate->microphoneSessionWasInterrupted(*this);
}

bool FakeMicrophoneSession::configure(platform::AudioFormat format,
                                      std::weak_ptr<platform::MicrophoneSessionDelegate> delegate) {
  if (source_.refusesConfiguration) return false;
  this->format = format;
  delegate_ = std::move(delegate);
  return true;
}

void FakeMicrophoneSession::removeDelegate() { delegate_.reset(); }

void FakeMicrophoneSession::startRunning() {
  ++startRunningCount;
  // Runs before running_ is set, so the hook sees the earlier state, and a sessionsFailToRun it
  // changes decides this very start.
  if (source_.whileStartingSession) source_.whileStartingSession();
  running_ = !source_.sessionsFailToRun;
}

void FakeMicrophoneSession::stopRunning() {
  ++stopRunningCount;
  running_ = false;
}

int FakeAudioSource::capturingStreamCount() const {
  return static_cast<int>(std::count_if(streams_.begin(), streams_.end(),
                                        [](const auto& stream) { return stream->isCapturing(); }));
}

int FakeAudioSource::runningSessionCount() const {
  return static_cast<int>(std::count_if(sessions_.begin(), sessions_.end(),
                                        [](const auto& session) { return session->isRunning(); }));
}

void FakeAudioSource::removeInputDevice(const QString& uniqueId) {
  // The list shrinks first, so a delegate asking for inputDevices() during the interruption no
  // longer finds the device. defaultDeviceId is left alone; if it names this device,
  // defaultInputDevice() finds nothing.
  std::erase_if(devices, [&](const auto& device) { return device.uniqueId == uniqueId; });
  for (const auto& session : sessions_) {
    if (session->device.uniqueId == uniqueId && session->isRunning()) session->interrupt();
  }
}

QCoro::Task<std::expected<std::vector<platform::AudioOutput>, platform::AudioCaptureError>>
FakeAudioSource::shareableOutputs() {
  ++outputQueryCount;
  co_await outputQueries.wait();
  if (outputsError) co_return std::unexpected(*outputsError);
  // A copy: QCoro's co_return moves from an lvalue of a convertible type.
  co_return std::vector<platform::AudioOutput>(outputs);
}

std::shared_ptr<platform::SystemAudioStream> FakeAudioSource::makeSystemAudioStream(
    const platform::AudioOutput& output, platform::AudioFormat format,
    std::weak_ptr<platform::SystemAudioStreamDelegate> delegate) {
  auto stream = std::make_shared<FakeSystemAudioStream>(*this, output, format, std::move(delegate));
  streams_.push_back(stream);
  return stream;
}

QCoro::Task<bool> FakeAudioSource::requestMicrophoneAccess() {
  ++accessRequestCount;
  co_return microphoneAccess;
}

std::optional<platform::AudioInputDevice> FakeAudioSource::defaultInputDevice() {
  if (!defaultDeviceId) return std::nullopt;
  const auto found = std::find_if(devices.begin(), devices.end(), [&](const auto& device) {
    return device.uniqueId == *defaultDeviceId;
  });
  if (found == devices.end()) return std::nullopt;
  return *found;
}

std::expected<std::shared_ptr<platform::MicrophoneSession>, platform::AudioCaptureError>
FakeAudioSource::makeMicrophoneSession(const platform::AudioInputDevice& device) {
  if (sessionError) return std::unexpected(*sessionError);
  auto session = std::make_shared<FakeMicrophoneSession>(*this, device);
  sessions_.push_back(session);
  return session;
}

// With one channel a sample is a whole frame: 1600 samples at the default 16000 Hz last 100 ms.
platform::AudioSampleBuffer monoBuffer(std::vector<float> samples, double sampleRate) {
  platform::AudioSampleBuffer buffer;
  buffer.sampleRate = sampleRate;
  buffer.channelCount = 1;
  buffer.samples = std::move(samples);
  return buffer;
}

}  // namespace orvane::test
