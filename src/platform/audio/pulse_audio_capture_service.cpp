/*
 * Implements audio capture on PulseAudio: it lists outputs and microphones, and makes the streams
 * and sessions that record them. Each listing opens a connection of its own and drops it
 * afterwards, while a recording lives in a PulseRecorder held by its stream or session. The
 * recorder's handlers refer back weakly and pass buffers and errors on to a receiver or delegate
 * that is held weakly too. Work for outputs and their streams runs on the background pool and is
 * awaited; the microphone calls block their caller.
 */
#include "platform/audio/pulse_audio_capture_service.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "foundation/background.h"
#include "platform/audio/pulse_connection.h"
#include "platform/audio/pulse_recorder.h"

namespace orvane::platform {

namespace {

// Thread names (at most 15 characters).
constexpr const char* kQueryThread = "orvane-audio";
constexpr const char* kOutputThread = "orvane-output";
constexpr const char* kMicrophoneThread = "orvane-mic";

struct Microphones {
  std::vector<AudioInputDevice> devices;
  std::optional<AudioInputDevice> defaultDevice;
};

std::expected<Microphones, AudioCaptureError> listMicrophones(
    const std::optional<QString>& server) {
  auto connection = PulseConnection::open(server, kQueryThread);
  if (!connection) return std::unexpected(connection.error());
  auto sources = (*connection)->sources();
  if (!sources) return std::unexpected(sources.error());
  // A failure here is tolerated: the microphones are still listed, only without a default.
  auto defaults = (*connection)->defaults();
  Microphones microphones;
  for (const auto& source : *sources) {
    // A monitor source carries what an output plays and is no microphone. If the server's default
    // source is a monitor, no default is reported.
    if (source.isMonitor) continue;
    AudioInputDevice device{.uniqueId = source.name, .localizedName = source.description};
    if (device.localizedName.isEmpty()) device.localizedName = source.name;
    // Has to copy the device before the next line moves it away.
    if (defaults && source.name == defaults->source) microphones.defaultDevice = device;
    microphones.devices.push_back(std::move(device));
  }
  return microphones;
}

// A stream for a single recording: started_ and stopped_ only ever go from false to true, and
// recorder_ is set only between a successful start and the stop. It must be owned by a shared_ptr,
// or weak_from_this() gives an empty reference and the handlers deliver nothing.
class PulseSystemAudioStream final : public SystemAudioStream,
                                     public std::enable_shared_from_this<PulseSystemAudioStream> {
 public:
  PulseSystemAudioStream(std::optional<QString> server, AudioOutput output, AudioFormat format,
                         std::weak_ptr<SystemAudioStreamDelegate> delegate)
      : server_(std::move(server)),
        output_(std::move(output)),
        format_(format),
        delegate_(std::move(delegate)) {}

  std::expected<void, AudioCaptureError> addOutput(
      std::weak_ptr<SystemAudioStreamOutput> output) override {
    std::lock_guard lock(mutex_);
    // Replaces an earlier receiver. Only a weak reference is kept, so the caller has to keep the
    // receiver alive.
    receiver_ = std::move(output);
    return {};
  }

  void removeOutput() override {
    std::lock_guard lock(mutex_);
    receiver_.reset();
  }

  QCoro::Task<std::expected<void, AudioCaptureError>> startCapture() override {
    {
      std::lock_guard lock(mutex_);
      // started_ stays set when opening fails, so a failed start cannot be repeated on the same
      // stream; neither can one that follows stopCapture().
      if (started_ || stopped_) {
        co_return std::unexpected(
            AudioCaptureError{.code = AudioCaptureError::Code::streamFailed,
                              .detail = QStringLiteral("a stream is started only once")});
      }
      started_ = true;
    }
    // Runs on a pool thread, so it takes copies and reaches the stream only through the weak
    // reference. The handlers are set before start(), so that they are in place when the first
    // buffer arrives.
    auto open = [server = server_, source = output_.monitorSource, format = format_,
                 weak = weak_from_this()]() -> Opening {
      auto recorder = PulseRecorder::open(server, source, kOutputThread);
      if (!recorder) return {.recorder = nullptr, .error = recorder.error()};
      (*recorder)->setHandlers(
          [weak](const AudioSampleBuffer& buffer) {
            if (const auto self = weak.lock()) self->deliver(buffer);
          },
          [weak](const AudioCaptureError& error) {
            if (const auto self = weak.lock()) self->stoppedBySelf(error);
          });
      // On failure the local recorder is destroyed here, still on the pool thread and away from
      // the main thread.
      if (auto started = (*recorder)->start(format); !started) {
        return {.recorder = nullptr, .error = started.error()};
      }
      return {.recorder = std::move(*recorder), .error = std::nullopt};
    };
    // The mutex is free while this waits, so stopCapture() can run before the recorder is handed
    // over.
    Opening opened = co_await runInBackground(BackgroundPool::general(), std::move(open));
    if (opened.error) co_return std::unexpected(*opened.error);
    std::shared_ptr<PulseRecorder> recorder = std::move(opened.recorder);
    bool stopped = false;
    {
      // Testing stopped_ and storing the recorder under one lock leaves exactly one side to
      // release it. If the stop came first, it found no recorder and this start releases it; if it
      // comes later, it finds recorder_ and releases it itself.
      std::lock_guard lock(mutex_);
      stopped = stopped_;
      if (!stopped) recorder_ = recorder;
    }
    if (stopped) {
      co_await release(std::move(recorder));
      co_return std::unexpected(
          AudioCaptureError{.code = AudioCaptureError::Code::streamFailed,
                            .detail = QStringLiteral("the stream was stopped while it started")});
    }
    co_return {};
  }

  QCoro::Task<std::expected<void, AudioCaptureError>> stopCapture() override {
    std::shared_ptr<PulseRecorder> recorder;
    {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      // Taking the recorder out under the lock lets only one caller release it; a second stop
      // finds null and succeeds at once.
      recorder = std::exchange(recorder_, nullptr);
    }
    if (recorder) co_await release(std::move(recorder));
    co_return {};
  }

 private:
  // What the background start gives back (a struct: GCC 12 cannot await every std::expected).
  struct Opening {
    std::shared_ptr<PulseRecorder> recorder;
    std::optional<AudioCaptureError> error;
  };

  // Ending a recording joins its event thread: not on the main thread.
  static QCoro::Task<void> release(std::shared_ptr<PulseRecorder> recorder) {
    // The explicit reset drops this reference inside the pool task instead of whenever the closure
    // happens to be destroyed; the closure is mutable for that reason.
    auto end = [recorder = std::move(recorder)]() mutable { recorder.reset(); };
    co_await runInBackground(BackgroundPool::general(), std::move(end));
  }

  // The strong reference keeps the receiver alive during the call. The lock is released before it,
  // so the receiver may call removeOutput() from its callback without deadlocking on the mutex.
  void deliver(const AudioSampleBuffer& buffer) {
    std::shared_ptr<SystemAudioStreamOutput> receiver;
    {
      std::lock_guard lock(mutex_);
      receiver = receiver_.lock();
    }
    if (receiver) receiver->systemAudioStreamDidOutput(*this, buffer);
  }

  // Only reports the end: recorder_ stays until stopCapture() or the stream's destruction lets go
  // of it. delegate_ is const, so it is read without the mutex.
  void stoppedBySelf(const AudioCaptureError& error) {
    if (const auto delegate = delegate_.lock()) delegate->systemAudioStreamDidStop(*this, error);
  }

  const std::optional<QString> server_;
  const AudioOutput output_;
  const AudioFormat format_;
  const std::weak_ptr<SystemAudioStreamDelegate> delegate_;

  std::mutex mutex_;  // never held while calling out
  std::weak_ptr<SystemAudioStreamOutput> receiver_;
  std::shared_ptr<PulseRecorder> recorder_;
  bool started_ = false;
  bool stopped_ = false;
};

// Wraps a recorder that makeMicrophoneSession() has already opened, so a session always has its
// device. The mutex guards only delegate_, which the recorder's callbacks read as well; format_
// and configured_ rely on the rule that a session is used from one thread at a time.
class PulseMicrophoneSession final : public MicrophoneSession,
                                     public std::enable_shared_from_this<PulseMicrophoneSession> {
 public:
  explicit PulseMicrophoneSession(std::shared_ptr<PulseRecorder> recorder)
      : recorder_(std::move(recorder)) {}

  bool configure(AudioFormat format, std::weak_ptr<MicrophoneSessionDelegate> delegate) override {
    if (!PulseRecorder::supports(format)) return false;
    format_ = format;
    configured_ = true;
    {
      std::lock_guard lock(mutex_);
      delegate_ = std::move(delegate);
    }
    // The session owns the recorder and the recorder keeps the handlers, so a strong reference
    // here would form a cycle and neither would be freed.
    const std::weak_ptr<PulseMicrophoneSession> weak = weak_from_this();
    recorder_->setHandlers(
        [weak](const AudioSampleBuffer& buffer) {
          if (const auto self = weak.lock()) self->deliver(buffer);
        },
        [weak](const AudioCaptureError& error) {
          if (const auto self = weak.lock()) self->stoppedBySelf(error);
        });
    return true;
  }

  void removeDelegate() override {
    {
      std::lock_guard lock(mutex_);
      delegate_.reset();
    }
    // Clearing the delegate first makes later callbacks find none; this step is for a callback
    // that had already taken hold of it.
    recorder_->synchronize();
  }

  void startRunning() override {
    // Does nothing before a successful configure(). The result is dropped because the interface
    // returns none; callers ask isRunning() instead.
    if (configured_) (void)recorder_->start(format_);
  }

  void stopRunning() override { recorder_->stop(); }

  bool isRunning() const override { return recorder_->isRunning(); }

 private:
  // Gives a strong reference, so the delegate outlives the call made on it, and frees the mutex
  // before that call.
  std::shared_ptr<MicrophoneSessionDelegate> delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
  }

  void deliver(const AudioSampleBuffer& buffer) {
    if (const auto receiver = delegate()) receiver->microphoneSessionDidOutput(*this, buffer);
  }

  // A device that went away, or a recording someone ended by hand, interrupts the session;
  // everything else is a runtime error that carries the server's reason.
  void stoppedBySelf(const AudioCaptureError& error) {
    const auto receiver = delegate();
    if (!receiver) return;
    if (error.code == AudioCaptureError::Code::deviceRemoved ||
        error.code == AudioCaptureError::Code::stoppedByUser) {
      receiver->microphoneSessionWasInterrupted(*this);
    } else {
      receiver->microphoneSessionRuntimeError(*this, error);
    }
  }

  const std::shared_ptr<PulseRecorder> recorder_;
  AudioFormat format_;
  bool configured_ = false;
  mutable std::mutex mutex_;
  std::weak_ptr<MicrophoneSessionDelegate> delegate_;
};

}  // namespace

PulseAudioCaptureService::PulseAudioCaptureService(std::optional<QString> server)
    : server_(std::move(server)) {}

QCoro::Task<std::expected<std::vector<AudioOutput>, AudioCaptureError>>
PulseAudioCaptureService::shareableOutputs() {
  // Copies the server name instead of capturing the service, which may therefore be destroyed
  // while the listing runs.
  auto list = [server = server_]() -> std::expected<std::vector<AudioOutput>, AudioCaptureError> {
    auto connection = PulseConnection::open(server, kQueryThread);
    if (!connection) return std::unexpected(connection.error());
    auto defaults = (*connection)->defaults();
    // Unlike for microphones, this failure ends the listing, since the default output could not be
    // put first.
    if (!defaults) return std::unexpected(defaults.error());
    auto sinks = (*connection)->sinks();
    if (!sinks) return std::unexpected(sinks.error());
    std::vector<AudioOutput> outputs;
    for (const auto& sink : *sinks) {
      // Without a monitor source there is nothing to record from, so the output is left out.
      if (sink.monitorSource.isEmpty()) continue;
      AudioOutput output{.id = sink.name,
                         .name = sink.description.isEmpty() ? sink.name : sink.description,
                         .monitorSource = sink.monitorSource};
      // The others keep the server's order: A, B, C with B as the default becomes B, A, C.
      if (sink.name == defaults->sink) {
        outputs.insert(outputs.begin(), std::move(output));
      } else {
        outputs.push_back(std::move(output));
      }
    }
    return outputs;
  };
  co_return co_await runInBackground(BackgroundPool::general(), std::move(list));
}

std::shared_ptr<SystemAudioStream> PulseAudioCaptureService::makeSystemAudioStream(
    const AudioOutput& output, AudioFormat format,
    std::weak_ptr<SystemAudioStreamDelegate> delegate) {
  // Contacts no server yet; the device is opened in startCapture(), so a bad output shows up only
  // there.
  return std::make_shared<PulseSystemAudioStream>(server_, output, format, std::move(delegate));
}

QCoro::Task<bool> PulseAudioCaptureService::requestMicrophoneAccess() { co_return true; }

std::vector<AudioInputDevice> PulseAudioCaptureService::inputDevices() {
  auto microphones = listMicrophones(server_);
  return microphones ? std::move(microphones->devices) : std::vector<AudioInputDevice>{};
}

// Makes a full listing of its own, so its answer may differ from an inputDevices() list taken a
// moment earlier.
std::optional<AudioInputDevice> PulseAudioCaptureService::defaultInputDevice() {
  auto microphones = listMicrophones(server_);
  return microphones ? microphones->defaultDevice : std::nullopt;
}

std::expected<std::shared_ptr<MicrophoneSession>, AudioCaptureError>
PulseAudioCaptureService::makeMicrophoneSession(const AudioInputDevice& device) {
  // uniqueId is the source name that listMicrophones() filled in, so it can be opened without
  // another lookup. Opening happens now, recording only with startRunning().
  auto recorder = PulseRecorder::open(server_, device.uniqueId, kMicrophoneThread);
  if (!recorder) return std::unexpected(recorder.error());
  return std::make_shared<PulseMicrophoneSession>(std::move(*recorder));
}

}  // namespace orvane::platform
