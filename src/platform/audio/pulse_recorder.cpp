/*
 * Records one named source through a connection of its own and hands out timed float buffers until
 * it is stopped or fails. start() blocks until the stream is ready; from then on the event thread
 * calls the buffer handler, and the failure handler at most once per recording. The connection's
 * lock guards the shared state: public calls take it, callbacks already hold it. Callbacks reach
 * the recorder through a weak pointer, so it has to be owned by a shared_ptr, and the last
 * reference may be dropped inside a callback, which the destructor handles separately.
 */
#include "platform/audio/pulse_recorder.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>

namespace orvane::platform {

namespace {

// At 16000 Hz this is 1600 frames.
constexpr pa_usec_t kBufferDuration = 100'000;  // microseconds of audio per buffer

// The casts narrow without checking, so a format has to be within the ranges supports() tests: 257
// channels would turn into 1.
pa_sample_spec sampleSpec(AudioFormat format) {
  pa_sample_spec sampleFormat{};
  sampleFormat.format = PA_SAMPLE_FLOAT32NE;
  sampleFormat.rate = static_cast<std::uint32_t>(format.sampleRate);
  sampleFormat.channels = static_cast<std::uint8_t>(format.channelCount);
  return sampleFormat;
}

}  // namespace

PulseRecorder::PulseRecorder(std::unique_ptr<PulseConnection> connection, QString source)
    : connection_(std::move(connection)), source_(std::move(source)) {
  // The handler captures a bare `this`, and the destructor removes it first. The strong reference
  // keeps the recorder alive while the failure handler runs, even if that handler drops the last
  // one outside.
  connection_->setOnLost([this] {
    const auto keep = weak_from_this().lock();
    if (keep)
      fail({.code = AudioCaptureError::Code::serverLost,
            .detail = QStringLiteral("the connection to the sound server broke")});
  });
}

std::expected<std::shared_ptr<PulseRecorder>, AudioCaptureError> PulseRecorder::open(
    const std::optional<QString>& server, const QString& source, const char* threadName) {
  auto connection = PulseConnection::open(server, threadName);
  if (!connection) return std::unexpected(connection.error());
  auto sources = (*connection)->sources();
  if (!sources) return std::unexpected(sources.error());
  // The name has to match exactly. A source that disappears between this check and start() shows
  // up as an error from start().
  const bool present =
      std::any_of(sources->begin(), sources->end(),
                  [&](const PulseConnection::Source& s) { return s.name == source; });
  if (!present) {
    return std::unexpected(AudioCaptureError{
        .code = AudioCaptureError::Code::deviceNotFound,
        .detail = QStringLiteral("the sound server has no source named ") + source});
  }
  return std::shared_ptr<PulseRecorder>(new PulseRecorder(std::move(*connection), source));
}

PulseRecorder::~PulseRecorder() {
  connection_->setOnLost(nullptr);
  if (!pa_threaded_mainloop_in_thread(connection_->mainloop())) {
    // Released when the body ends and before the connection member is destroyed, as that joins the
    // event thread.
    PulseConnection::Lock lock(*connection_);
    disconnectStream();
    return;
  }
  // Released by the last callback on the event thread: silence the stream now, and free it and
  // the connection once that callback has returned.
  if (pendingQuery_) {
    // The query's callback has this recorder as its userdata, so it must not run any more.
    pa_operation_cancel(pendingQuery_);
    pa_operation_unref(std::exchange(pendingQuery_, nullptr));
  }
  if (stream_) {
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_read_callback(stream_, nullptr, nullptr);
  }
  // The closure owns the connection, so its destructor runs on this thread, where it can join the
  // event thread. The inner block gives the lock back before that happens.
  std::thread([stream = stream_, connection = std::move(connection_)] {
    if (stream) {
      PulseConnection::Lock lock(*connection);
      pa_stream_disconnect(stream);
      pa_stream_unref(stream);
    }
  }).detach();
}

bool PulseRecorder::supports(AudioFormat format) {
  // Written as a negated range so that NaN, for which every comparison is false, is refused too.
  // The rate must also be whole, because it becomes an integer in the sample spec and the time
  // scale of the buffers: 16000.5 is refused.
  if (!(format.sampleRate >= 1 && format.sampleRate <= PA_RATE_MAX) ||
      format.sampleRate != std::floor(format.sampleRate) || format.channelCount < 1 ||
      format.channelCount > static_cast<int>(PA_CHANNELS_MAX)) {
    return false;
  }
  const pa_sample_spec sampleFormat = sampleSpec(format);
  return pa_sample_spec_valid(&sampleFormat) != 0;
}

void PulseRecorder::setHandlers(BufferHandler onBuffer, FailureHandler onFailure) {
  PulseConnection::Lock lock(*connection_);
  onBuffer_ = std::move(onBuffer);
  onFailure_ = std::move(onFailure);
}

// Taking the lock waits for a callback in progress on the event thread to return. Called on that
// thread itself, it returns at once.
void PulseRecorder::synchronize() { PulseConnection::Lock lock(*connection_); }

AudioCaptureError PulseRecorder::streamError(AudioCaptureError::Code code) const {
  const QString system = connection_->lastErrorText();
  return {.code = code,
          .detail = QStringLiteral("recording ") + source_ + QStringLiteral(": ") + system,
          .systemMessage = system};
}

std::expected<void, AudioCaptureError> PulseRecorder::start(AudioFormat format) {
  if (!supports(format)) {
    return std::unexpected(AudioCaptureError{
        .code = AudioCaptureError::Code::streamFailed,
        .detail = QStringLiteral("the sound server cannot record %1 Hz with %2 channels")
                      .arg(format.sampleRate)
                      .arg(format.channelCount)});
  }
  PulseConnection::Lock lock(*connection_);
  // A recording that failed by itself keeps its stream until stop() is called, so starting again
  // needs a stop() first.
  if (stream_) {
    return std::unexpected(AudioCaptureError{.code = AudioCaptureError::Code::streamFailed,
                                             .detail = QStringLiteral("already recording")});
  }
  const pa_sample_spec sampleFormat = sampleSpec(format);
  stream_ = pa_stream_new(connection_->context(), "Orvane audio capture", &sampleFormat, nullptr);
  if (!stream_) return std::unexpected(streamError(AudioCaptureError::Code::streamFailed));
  pa_stream_set_state_callback(stream_, &PulseRecorder::streamStateChanged, this);
  pa_stream_set_read_callback(stream_, &PulseRecorder::streamReadable, this);

  pa_buffer_attr attributes{};
  // The largest value asks the server for its default. Only maxlength and fragsize matter for
  // recording; the other three belong to playback.
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  attributes.tlength = static_cast<std::uint32_t>(-1);
  attributes.prebuf = static_cast<std::uint32_t>(-1);
  attributes.minreq = static_cast<std::uint32_t>(-1);
  // The size of one delivery in bytes: 16000 Hz mono float gives 1600 frames of 4 bytes, 6400 in
  // all.
  attributes.fragsize =
      static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferDuration, &sampleFormat));
  // Never moved to another source: a recording of the wrong device is worse than none.
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
  const QByteArray source = source_.toUtf8();
  if (pa_stream_connect_record(stream_, source.constData(), &attributes, flags) < 0) {
    // Built before disconnecting, because its text is the context's last error and further calls
    // may replace that.
    const AudioCaptureError error = streamError(AudioCaptureError::Code::streamFailed);
    disconnectStream();
    return std::unexpected(error);
  }
  pa_stream* stream = stream_;
  connection_->waitUntil([stream] {
    const pa_stream_state_t state = pa_stream_get_state(stream);
    return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
  });
  // Covers both a stream that failed and one that was still connecting when the wait ran out. With
  // the connection intact, either is a failure of the stream.
  if (pa_stream_get_state(stream) != PA_STREAM_READY) {
    const bool connected = pa_context_get_state(connection_->context()) == PA_CONTEXT_READY;
    const AudioCaptureError error = streamError(connected ? AudioCaptureError::Code::streamFailed
                                                          : AudioCaptureError::Code::serverLost);
    disconnectStream();
    return std::unexpected(error);
  }
  // Set only once the stream is ready, and with the lock held. While `running_` was false,
  // streamStateChanged() reported nothing, so a failed start reaches the caller once, as the
  // return value. The frame count restarts, so each recording begins at time zero.
  format_ = format;
  framesRecorded_ = 0;
  running_ = true;
  reported_ = false;
  sourceStillListed_ = false;
  return {};
}

void PulseRecorder::stop() {
  PulseConnection::Lock lock(*connection_);
  // Cleared without calling the failure handler: a stop that was asked for is not a failure.
  // Stopping twice, or before a start, changes nothing more.
  running_ = false;
  disconnectStream();
}

bool PulseRecorder::isRunning() const {
  PulseConnection::Lock lock(*connection_);
  // The stream's state counts as well: while failAfterKill() waits for its answer, `running_` is
  // still true although the stream has ended.
  return running_ && stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY;
}

// Needs the lock held. The callbacks go first, so that the disconnect is not taken for a stream
// that ended by itself.
void PulseRecorder::disconnectStream() {
  if (pendingQuery_) {
    pa_operation_cancel(pendingQuery_);
    pa_operation_unref(pendingQuery_);
    pendingQuery_ = nullptr;
  }
  if (!stream_) return;
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_set_read_callback(stream_, nullptr, nullptr);
  pa_stream_disconnect(stream_);
  pa_stream_unref(stream_);
  stream_ = nullptr;
}

void PulseRecorder::fail(AudioCaptureError error) {
  // A lost server can be noticed both by the connection's handler and by the stream's callback;
  // the first report wins. `running_` is cleared before the handler runs, so the handler already
  // sees a stopped recorder.
  if (!running_ || reported_) return;
  reported_ = true;
  running_ = false;
  if (onFailure_) onFailure_(error);
}

void PulseRecorder::streamStateChanged(pa_stream* stream, void* userdata) {
  const auto self = static_cast<PulseRecorder*>(userdata)->weak_from_this().lock();
  if (!self) return;
  // Wakes start(), which waits for the stream to become ready or to fail.
  self->connection_->signal();
  const pa_stream_state_t state = pa_stream_get_state(stream);
  if (PA_STREAM_IS_GOOD(state) || !self->running_) return;
  pa_context* context = self->connection_->context();
  // Checked first, since a broken connection ends its streams too and the stream's own error would
  // hide the real cause.
  if (pa_context_get_state(context) != PA_CONTEXT_READY) {
    self->fail({.code = AudioCaptureError::Code::serverLost,
                .detail = QStringLiteral("the connection to the sound server broke")});
  } else if (pa_context_errno(context) == PA_ERR_KILLED) {
    self->failAfterKill();
  } else {
    self->fail(self->streamError(AudioCaptureError::Code::streamFailed));
  }
}

// The server ends a recording when its source goes away, and when someone ends it by hand; the
// source is still listed only in the second case.
void PulseRecorder::failAfterKill() {
  if (pendingQuery_) return;
  // Asked without waiting, because this runs on the event thread and the answer can only arrive
  // there after this callback returns. A source that exists gives one call with its info and then
  // one that ends the list, hence stoppedByUser; a missing one gives only the ending call, hence
  // deviceRemoved.
  pendingQuery_ = pa_context_get_source_info_by_name(
      connection_->context(), source_.toUtf8().constData(),
      [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
        const auto self = static_cast<PulseRecorder*>(userdata)->weak_from_this().lock();
        if (!self) return;
        if (eol == 0 && info) {
          self->sourceStillListed_ = true;
          return;
        }
        // Cleared before fail(), whose handler may stop or release the recorder;
        // disconnectStream() would otherwise cancel and release the same operation again.
        pa_operation_unref(std::exchange(self->pendingQuery_, nullptr));
        if (self->sourceStillListed_) {
          self->fail({.code = AudioCaptureError::Code::stoppedByUser,
                      .detail = QStringLiteral("the recording of ") + self->source_ +
                                QStringLiteral(" was ended in the sound settings")});
        } else {
          self->fail({.code = AudioCaptureError::Code::deviceRemoved,
                      .detail = self->source_ + QStringLiteral(" was removed")});
        }
      },
      this);
  if (!pendingQuery_) fail(streamError(AudioCaptureError::Code::streamFailed));
}

void PulseRecorder::streamReadable(pa_stream* stream, std::size_t, void* userdata) {
  const auto self = static_cast<PulseRecorder*>(userdata)->weak_from_this().lock();
  if (!self) return;
  // format_ is filled in only at the end of start(), so the lower limit of 1 keeps the division
  // below from dividing by zero whatever it holds until then.
  const auto channels = static_cast<std::size_t>(std::max(1, self->format_.channelCount));
  while (pa_stream_readable_size(stream) > 0) {
    const void* data = nullptr;
    std::size_t bytes = 0;
    // No bytes means that nothing is queued, and then there is nothing to drop either.
    if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0) break;
    const std::size_t frames = bytes / (sizeof(float) * channels);
    AudioSampleBuffer buffer;
    // No data with a size above zero is a hole in the recording. It is not delivered but still
    // counts: after 1600 frames and a hole of 800, the next buffer is stamped 2400/16000, or 0.15
    // seconds.
    const bool deliver = data != nullptr && frames > 0 && self->running_;
    if (deliver) {
      const auto* samples = static_cast<const float*>(data);
      buffer.sampleRate = self->format_.sampleRate;
      buffer.channelCount = self->format_.channelCount;
      // Copied, because the peeked memory is valid only until pa_stream_drop().
      buffer.samples.assign(samples, samples + frames * channels);
      buffer.presentationTime = MediaTime::make(
          self->framesRecorded_, static_cast<std::int32_t>(self->format_.sampleRate));
    }
    // A hole (no data) still advances the time of what follows.
    self->framesRecorded_ += static_cast<std::int64_t>(frames);
    // Holes have to be dropped as well, or the next peek would return the same one again. The
    // handler runs after this, on its own copy of the samples.
    pa_stream_drop(stream);
    if (deliver && self->onBuffer_) self->onBuffer_(buffer);
  }
}

}  // namespace orvane::platform
