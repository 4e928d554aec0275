#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace orvane::platform {

using UtteranceId = std::uint64_t;

// Speech rates on one scale for every back-end: 0 slowest, 1 fastest.
inline constexpr float kMinimumSpeechRate = 0.0f;
inline constexpr float kDefaultSpeechRate = 0.5f;
inline constexpr float kMaximumSpeechRate = 1.0f;

struct SpeechUtterance {
  UtteranceId id = 0;
  QString text;
  // A voice language from SpeechSynthesizer::voiceLanguage(); none: the default voice.
  std::optional<QString> voiceLanguage;
  float volume = 1.0f;  // 0...1
  float rate = kDefaultSpeechRate;

  bool operator==(const SpeechUtterance&) const = default;
};

enum class SpeechBoundary { immediate, word };

// Told on the main thread about each utterance handed to the synthesizer: exactly one of
// didFinish and didCancel, after any word events.
class SpeechSynthesizerDelegate {
 public:
  virtual ~SpeechSynthesizerDelegate() = default;
  virtual void willSpeakWord(UtteranceId, qsizetype /*utf16Offset*/) {}
  virtual void didFinish(UtteranceId id) = 0;
  virtual void didCancel(UtteranceId id) = 0;
};

// Speaks utterances one after the other in the order given. Main thread only.
class SpeechSynthesizer {
 public:
  virtual ~SpeechSynthesizer() = default;

  virtual void setDelegate(SpeechSynthesizerDelegate* delegate) = 0;
  // The voice language to ask for to speak `languageId` ("ja-JP"), none when no voice speaks it.
  virtual std::optional<QString> voiceLanguage(const QString& languageId) const = 0;
  virtual void speak(const SpeechUtterance& utterance) = 0;
  // Stops the utterance being spoken (at once, or when its next word would start) and drops
  // the ones waiting; each is reported cancelled. Utterances given afterwards are spoken.
  virtual void stopSpeaking(SpeechBoundary boundary) = 0;
};

}  // namespace orvane::platform
