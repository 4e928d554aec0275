#pragma once

// The tokens the bank is searched by: overlapping character pairs of the normalised words, and
// the same pairs over the words' hiragana readings. Pure functions, any thread (the reading
// service is thread-safe).

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

#include "platform/reading/reading_service.h"

namespace orvane {

// Receives tokens as views that stay valid only during the call.
using BankTokenSink = std::function<void(QStringView)>;

// The pairs of adjacent characters of each normalised word; a one-character word is its own
// token.
QStringList bigramTokens(const QString& text);
// The same tokens handed over one by one, without a list.
void forEachBigramToken(const QString& text, const BankTokenSink& add);
// As above for a text already normalised (interview_text::normalized), which is not again.
void forEachBigramTokenOfNormalized(const QString& normalized, const BankTokenSink& add);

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
// The same tokens handed over one by one, without a list.
void forEachReadingToken(const QString& text, const platform::ReadingService& readings,
                         const BankTokenSink& add);
void forEachReadingTokenOfNormalized(const QString& normalized,
                                     const platform::ReadingService& readings,
                                     const BankTokenSink& add);

}  // namespace orvane
