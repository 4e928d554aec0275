#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/synthesis/speech_synthesizer.h"

namespace orvane::test {

// A synthesizer that speaks nothing and records everything. Utterances wait in a queue; the test
// moves speech on with reachNextWord() and finishCurrent(). A stop at a word takes effect at the
// next reachNextWord(), as it would when the next word starts; callbacks run synchronously.
class RecordingSynthesizer : public platform::SpeechSynthesizer {
 public:
  // Voices exist for these language ids (exact match); others get none.
  std::vector<QString> voices{QStringLiteral("en-US"), QStringLiteral("ja-JP"),
                              QStringLiteral("es-ES")};

  std::vector<platform::SpeechUtterance> spoken;  // every utterance handed over, in order
  std::vector<platform::SpeechBoundary> stops;    // every stopSpeaking() call
  std::vector<platform::UtteranceId> finished;
  std::vector<platform::UtteranceId> cancelled;

  // The utterance being spoken and those waiting behind it.
  const std::deque<platform::SpeechUtterance>& queue() const { return queue_; }
  bool stopAtWordPending() const { return stopAtWord_; }

  // The current utterance reaches its next word: a pending stop at a word ends it here.
  void reachNextWord();
  // The current utterance ends normally.
  void finishCurrent();

  void setDelegate(platform::SpeechSynthesizerDelegate* delegate) override { delegate_ = delegate; }
  std::optional<QString> voiceLanguage(const QString& languageId) const override;
  void speak(const platform::SpeechUtterance& utterance) override;
  void stopSpeaking(platform::SpeechBoundary boundary) override;

 private:
  void cancelFront();

  platform::SpeechSynthesizerDelegate* delegate_ = nullptr;
  std::deque<platform::SpeechUtterance> queue_;
  bool stopAtWord_ = false;
};

}  // namespace orvane::test
