#pragma once

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>

#include "core/speaker.h"

namespace orvane {

// One utterance of a live session: its growing source text, the translation and their display
// forms. A revision builds a new value with the same id; only the speaker fields change in place.
struct CaptionLine {
  static constexpr int kDisplayMaxCharacters = 4000;

  // What `translatedText` holds. A notice (a failure, a skipped or cancelled translation) stands
  // in the translation's place on screen only: it is never kept, sent or copied as one.
  enum class TranslationState { translated, pending, notice };

  QUuid id;
  QString sourceText;
  QString sourceDisplayText;
  QString translatedText;  // or the placeholder shown while the translation is pending
  QString translatedDisplayText;
  QString translatedSourceText;  // the source the translation was made from; empty until then
  QDateTime createdAt;
  bool isFinal = false;
  int revision = 1;
  std::optional<QString> speakerLabel;
  Speaker speaker = Speaker::unknown;
  TranslationState translationState = TranslationState::translated;

  bool operator==(const CaptionLine&) const = default;

  // The translation to keep, send or copy: nothing while one is pending or a notice stands in
  // its place.
  QString translation() const {
    return translationState == TranslationState::translated ? translatedText : QString();
  }

  // A text of at most 4000 characters unchanged, a longer one as its tail after a "..." line.
  // Texts of at most 4000 UTF-8 bytes skip the character count unless `skipsLengthPrecheck`.
  static QString displayText(const QString& text, bool skipsLengthPrecheck = false);
};

}  // namespace orvane
