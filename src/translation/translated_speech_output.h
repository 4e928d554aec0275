#pragma once

#include <QSet>
#include <QString>
#include <map>

#include "model/language_option.h"
#include "platform/synthesis/speech_synthesizer.h"

namespace orvane {

// Reads translated captions aloud without falling behind them: the same text is not queued
// twice, the rate rises a little while utterances wait, and a backlog of more than three is
// dropped at the next word. Main thread only, like the synthesizer's callbacks.
class TranslatedSpeechOutput : public platform::SpeechSynthesizerDelegate {
 public:
  static constexpr int kMaximumBacklog = 3;
  static constexpr float kRateStep = 0.05f;
  static constexpr float kMaximumRateIncrease = 0.12f;

  explicit TranslatedSpeechOutput(platform::SpeechSynthesizer& synthesizer);
  ~TranslatedSpeechOutput() override;
  TranslatedSpeechOutput(const TranslatedSpeechOutput&) = delete;
  TranslatedSpeechOutput& operator=(const TranslatedSpeechOutput&) = delete;

  // The same text in other capitals, without accents or with other punctuation and spacing
  // has the same key.
  static QString speechKey(const QString& text, const LanguageOption& language);

  void speak(const QString& text, const LanguageOption& language);
  // Silences the synthesizer at once and forgets what was queued.
  void stop();

  float speechVolume() const { return speechVolume_; }
  // Clamped to 0...1; applies to utterances queued afterwards.
  void setSpeechVolume(double volume);

  QSet<QString> queuedSpeechKeys() const;

  void didFinish(platform::UtteranceId id) override;
  void didCancel(platform::UtteranceId id) override;

 private:
  platform::SpeechSynthesizer& synthesizer_;
  float speechVolume_ = 1.0f;
  // The key of every utterance handed over and not yet ended, remembered when it is queued:
  // the ending removes exactly that key, and an utterance dropped by stop() no longer counts.
  std::map<platform::UtteranceId, QString> queued_;
  platform::UtteranceId nextId_ = 1;
};

}  // namespace orvane
