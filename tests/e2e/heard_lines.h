#pragma once

#include <QList>
#include <optional>

#include "model/caption_line.h"
#include "session/translation_session_store.h"
#include "support/on_device_spanish.h"

// What a session did with the speech it heard. A speech test checks this, never the words it
// played: a busy machine may starve the sound server, and the recogniser then hears other words.
namespace orvane::test {

// The final caption lines that hold text: the sentences the session heard, in order.
inline QList<CaptionLine> heardLines(const TranslationSessionStore& session) {
  QList<CaptionLine> heard;
  for (const CaptionLine& line : session.lines()) {
    if (line.isFinal && !line.sourceText.trimmed().isEmpty()) heard.append(line);
  }
  return heard;
}

// Whether `line` holds the on-device pair's Spanish of its whole final text.
inline bool isTranslatedOnTheDevice(const CaptionLine& line) {
  if (!line.isFinal || line.translatedSourceText != line.sourceText) return false;
  const auto spanish = onDeviceSpanish(line.sourceText);
  return spanish && !spanish->isEmpty() && line.translation().trimmed() == *spanish;
}

// The first heard line that holds the on-device pair's Spanish of its text, once it does.
inline std::optional<CaptionLine> translatedLine(const TranslationSessionStore& session) {
  for (const CaptionLine& line : heardLines(session)) {
    if (isTranslatedOnTheDevice(line)) return line;
  }
  return std::nullopt;
}

}  // namespace orvane::test
