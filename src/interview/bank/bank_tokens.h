#pragma once

// The tokens the bank is searched by: overlapping character pairs of the normalised words, and
// the same pairs over the words' hiragana readings. Pure functions, any thread (the reading
// service is thread-safe).

#include <QSet>
#include <QString>
#include <QStringList>

#include "platform/reading/reading_service.h"

namespace orvane {

// The pairs of adjacent characters of each normalised word; a one-character word is its own
// token.
QStringList bigramTokens(const QString& text);

// A romanised reading with the character offsets where its words end (0 always included).
struct RomajiReading {
  QString reading;
  QSet<int> boundaries;

  bool operator==(const RomajiReading&) const = default;
};

RomajiReading romajiReading(const QString& text, const platform::ReadingService& readings);

// The hiragana pairs of one word's reading; none when its reading cannot be written in kana.
QStringList readingBigrams(const QString& word, const platform::ReadingService& readings);

// The reading pairs of every normalised word of the text.
QStringList readingTokens(const QString& text, const platform::ReadingService& readings);

}  // namespace orvane
