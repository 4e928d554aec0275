#pragma once

#include <QStringList>
#include <atomic>
#include <cstddef>
#include <optional>

#include "foundation/buffered_stream.h"
#include "platform/samples/audio_sample_buffer.h"

namespace orvane::platform {

// What the recogniser is told about the speech it will hear.
enum class SpeechRecognitionTaskHint { unspecified, dictation, search, confirmation };

struct SpeechRecognitionRequestOptions {
  bool shouldReportPartialResults = true;
  SpeechRecognitionTaskHint taskHint = SpeechRecognitionTaskHint::unspecified;
  // Hint phrases (names, jargon); a recogniser that cannot use them ignores them.
  QStringList contextualStrings;
  bool requiresOnDeviceRecognition = false;
  bool addsPunctuation = false;
};

// The audio of one recognition task, appended as it is captured until endAudio(). Any format of
// float audio; the recogniser converts it. append() and endAudio() from any thread; the reading
// side belongs to the recogniser.
class SpeechAudioBufferRecognitionRequest {
 public:
  // Far more than a task ever holds unread; past it the oldest audio would be lost.
  static constexpr std::size_t kBufferLimit = 100'000;

  explicit SpeechAudioBufferRecognitionRequest(SpeechRecognitionRequestOptions options = {})
      : options_(std::move(options)), audio_(kBufferLimit) {}
  SpeechAudioBufferRecognitionRequest(const SpeechAudioBufferRecognitionRequest&) = delete;
  SpeechAudioBufferRecognitionRequest& operator=(const SpeechAudioBufferRecognitionRequest&) =
      delete;

  const SpeechRecognitionRequestOptions& options() const { return options_; }

  // Ignored after endAudio().
  void append(const AudioSampleBuffer& buffer) { audio_.yield(buffer); }
  // No more audio follows; the recogniser finishes with what it has. Idempotent.
  void endAudio() {
    audioEnded_ = true;
    audio_.finish();
  }
  bool isAudioEnded() const { return audioEnded_; }

  // Reading side: the next buffer, waiting for one; nothing once the audio ended and was read,
  // or after interrupt().
  std::optional<AudioSampleBuffer> nextBuffer() { return audio_.next(); }
  std::optional<AudioSampleBuffer> tryNextBuffer() { return audio_.tryNext(); }
  // The reader gives up: unread audio is dropped, later audio refused.
  void interrupt() { audio_.terminate(); }
  // Ended (or interrupted) and nothing left to read.
  bool isAtEnd() const { return audio_.isAtEnd(); }

 private:
  const SpeechRecognitionRequestOptions options_;
  BufferedStream<AudioSampleBuffer> audio_;
  std::atomic<bool> audioEnded_ = false;
};

}  // namespace orvane::platform
