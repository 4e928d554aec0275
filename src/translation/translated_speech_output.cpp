/*
 * Turns caption texts into utterances and remembers the unfinished ones by id and normalised key.
 * Speaking skips a text whose key is still queued, drops a backlog over the limit and derives the
 * rate from the number waiting; the synthesizer's callbacks then remove ended entries. The object
 * is the synthesizer's delegate from construction to destruction, so the synthesizer must outlive
 * it.
 */
#include "translation/translated_speech_output.h"

#include <algorithm>
#include <cmath>

#include "foundation/text.h"

namespace orvane {
namespace {

bool keepsInKey(char32_t c) {
  return text::isLetter(c) || text::isMark(c) || text::isDecimalDigit(c) || text::isWhitespace(c);
}

}  // namespace

TranslatedSpeechOutput::TranslatedSpeechOutput(platform::SpeechSynthesizer& synthesizer)
    : synthesizer_(synthesizer) {
  synthesizer_.setDelegate(this);
}

TranslatedSpeechOutput::~TranslatedSpeechOutput() { synthesizer_.setDelegate(nullptr); }

QString TranslatedSpeechOutput::speechKey(const QString& text, const LanguageOption&) {
  // The root locale folds every offered language the same way as its own locale would.
  const QString folded = text::folded(text);
  QString key;
  key.reserve(folded.size());
  bool pendingSpace = false;
  for (char32_t c : text::scalars(folded)) {
    if (!keepsInKey(c) || text::isWhitespace(c)) {
      // Separators only set a flag, so a run of them becomes one space, and those at either end
      // leave none: "au - lait!" gives "au lait".
      pendingSpace = true;
      continue;
    }
    if (pendingSpace && !key.isEmpty()) key += u' ';
    pendingSpace = false;
    key += QString::fromUcs4(&c, 1);
  }
  return key;
}

void TranslatedSpeechOutput::speak(const QString& text, const LanguageOption& language) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return;
  const QString key = speechKey(trimmed, language);
  if (std::any_of(queued_.begin(), queued_.end(),
                  [&](const auto& entry) { return entry.second == key; })) {
    return;
  }
  std::size_t waiting = queued_.size();
  // The count includes the utterance being spoken, so the fifth text is the first to get here,
  // with 4 > 3.
  if (waiting > std::size_t(kMaximumBacklog)) {
    synthesizer_.stopSpeaking(platform::SpeechBoundary::word);
    // Endings of the dropped utterances may still arrive; ids are not reused, so erasing them then
    // does nothing.
    queued_.clear();
    waiting = 0;
  }
  const platform::UtteranceId id = nextId_++;
  // Entered before the synthesizer gets the utterance, so that an ending reported during that call
  // finds its entry.
  queued_.emplace(id, key);
  // Two waiting add 0.05 × 2 = 0.10 to the rate; three would add 0.15 and are held to 0.12.
  const platform::SpeechUtterance utterance{
      .id = id,
      .text = trimmed,
      .voiceLanguage = synthesizer_.voiceLanguage(language.id),
      .volume = speechVolume_,
      .rate =
          platform::kDefaultSpeechRate + std::min(kMaximumRateIncrease, kRateStep * float(waiting)),
  };
  synthesizer_.speak(utterance);
}

void TranslatedSpeechOutput::stop() {
  synthesizer_.stopSpeaking(platform::SpeechBoundary::immediate);
  queued_.clear();
}

void TranslatedSpeechOutput::setSpeechVolume(double volume) {
  // NaN compares false with both limits and would pass through the clamp, so the earlier volume is
  // kept.
  if (std::isnan(volume)) return;
  speechVolume_ = float(std::clamp(volume, 0.0, 1.0));
}

QSet<QString> TranslatedSpeechOutput::queuedSpeechKeys() const {
  QSet<QString> keys;
  for (const auto& entry : queued_) keys.insert(entry.second);
  return keys;
}

void TranslatedSpeechOutput::didFinish(platform::UtteranceId id) { queued_.erase(id); }

void TranslatedSpeechOutput::didCancel(platform::UtteranceId id) { queued_.erase(id); }

}  // namespace orvane
