#pragma once

#include <QString>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "platform/audio/audio_capture_error.h"
#include "platform/audio/pulse_connection.h"
#include "platform/samples/audio_sample_buffer.h"

struct pa_stream;
struct pa_operation;

namespace orvane::platform {

// One recording of one source of the sound server, on a connection of its own. The source is
// never swapped for another one: when it goes away, the recording ends. Buffers and the end
// report run on the connection's event thread; the recorder stays alive while they run, and
// may be released from inside them.
class PulseRecorder : public std::enable_shared_from_this<PulseRecorder> {
 public:
  using BufferHandler = std::function<void(const AudioSampleBuffer&)>;
  // Once per recording, only after it ran.
  using FailureHandler = std::function<void(const AudioCaptureError&)>;

  // Connects and makes sure `source` is there. Blocking.
  static std::expected<std::shared_ptr<PulseRecorder>, AudioCaptureError> open(
      const std::optional<QString>& server, const QString& source, const char* threadName);
  ~PulseRecorder();
  PulseRecorder(const PulseRecorder&) = delete;
  PulseRecorder& operator=(const PulseRecorder&) = delete;

  // Whether the server can record in `format` at all.
  static bool supports(AudioFormat format);

  // Set before start(); not from inside a handler.
  void setHandlers(BufferHandler onBuffer, FailureHandler onFailure);
  // Returns once no handler is running any more (at once on the event thread).
  void synchronize();

  // Float samples in `format`, about a tenth of a second per buffer. Blocking: returns once the
  // recording runs or failed. Not on the event thread.
  std::expected<void, AudioCaptureError> start(AudioFormat format);
  // Ends the recording without a failure report. Harmless when it does not run.
  void stop();
  bool isRunning() const;

 private:
  explicit PulseRecorder(std::unique_ptr<PulseConnection> connection, QString source);

  static void streamStateChanged(pa_stream* stream, void* userdata);
  static void streamReadable(pa_stream* stream, std::size_t length, void* userdata);
  // With the lock held.
  void disconnectStream();
  void fail(AudioCaptureError error);
  void failAfterKill();
  AudioCaptureError streamError(AudioCaptureError::Code code) const;

  std::unique_ptr<PulseConnection> connection_;
  const QString source_;
  // Everything below: with the connection's lock held.
  pa_stream* stream_ = nullptr;
  pa_operation* pendingQuery_ = nullptr;
  AudioFormat format_;
  std::int64_t framesRecorded_ = 0;
  bool running_ = false;
  bool reported_ = false;
  bool sourceStillListed_ = false;
  BufferHandler onBuffer_;
  FailureHandler onFailure_;
};

}  // namespace orvane::platform
