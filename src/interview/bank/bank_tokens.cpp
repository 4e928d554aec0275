#include "interview/bank/bank_tokens.h"

#include <span>

#include "foundation/text.h"
#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

char32_t codePointAt(QStringView s, qsizetype i) {
  if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
    return QChar::surrogateToUcs4(s[i], s[i + 1]);
  }
  return s[i].unicode();
}

// The pairs of adjacent characters of a word, or the word itself when it is one character.
// `bounds` are the word's character boundaries, relative to `text`.
void appendPairs(QStringView text, std::span<const qsizetype> bounds, const BankTokenSink& add) {
  const qsizetype characters = static_cast<qsizetype>(bounds.size()) - 1;
  if (characters < 2) {
    if (characters == 1) add(text.sliced(bounds[0], bounds[1] - bounds[0]));
    return;
  }
  for (std::size_t i = 0; i + 2 < bounds.size(); ++i) {
    add(text.sliced(bounds[i], bounds[i + 2] - bounds[i]));
  }
}

void appendPairs(const QString& word, const BankTokenSink& add) {
  const QList<qsizetype> bounds = interview_text::characterBoundaries(word);
  appendPairs(word, std::span(bounds.constData(), static_cast<std::size_t>(bounds.size())), add);
}

// The non-empty pieces of `s` between characters that are neither letters nor digits, as
// interview_text::splitWords cuts them, each with its character boundaries (a slice of `bounds`,
// the boundaries of `s`; a word's own boundaries are the same, as it begins and ends on one).
template <class Word>
void forEachWord(const QString& s, const QList<qsizetype>& bounds, Word&& word) {
  const std::span<const qsizetype> all(bounds.constData(), static_cast<std::size_t>(bounds.size()));
  std::size_t pieceStart = 0;
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    if (interview_text::isWordCharacter(codePointAt(s, all[i]))) continue;
    if (i > pieceStart) word(all.subspan(pieceStart, i - pieceStart + 1));
    pieceStart = i + 1;
  }
  if (pieceStart + 1 < all.size()) word(all.subspan(pieceStart));
}

QStringList collected(const std::function<void(const BankTokenSink&)>& produce) {
  QStringList tokens;
  produce([&tokens](QStringView token) { tokens.append(token.toString()); });
  return tokens;
}

// The letters and digits of a word's romaji, folded.
QString keptRomaji(const QString& romaji) {
  const QString folded = text::folded(romaji);
  const QList<qsizetype> bounds = interview_text::characterBoundaries(folded);
  QString kept;
  kept.reserve(folded.size());
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    const char32_t first = codePointAt(folded, bounds[i]);
    if (interview_text::isLetter(first) || interview_text::isNumeric(first)) {
      kept += QStringView(folded).sliced(bounds[i], bounds[i + 1] - bounds[i]);
    }
  }
  return kept;
}

// The reading pairs of one word.
void appendReadingPairs(const QString& word, const platform::ReadingService& readings,
                        const BankTokenSink& add) {
  QString reading;
  for (const platform::ReadingWord& read : readings.words(interview_text::normalized(word))) {
    if (read.romaji) reading += keptRomaji(*read.romaji);
  }
  if (reading.isEmpty()) return;
  appendPairs(readings.hiragana(reading), add);
}

}  // namespace

void forEachBigramToken(const QString& text, const BankTokenSink& add) {
  forEachBigramTokenOfNormalized(interview_text::normalized(text), add);
}

void forEachBigramTokenOfNormalized(const QString& normalized, const BankTokenSink& add) {
  const QList<qsizetype> bounds = interview_text::characterBoundaries(normalized);
  forEachWord(normalized, bounds,
              [&](std::span<const qsizetype> word) { appendPairs(normalized, word, add); });
}

void forEachReadingToken(const QString& text, const platform::ReadingService& readings,
                         const BankTokenSink& add) {
  forEachReadingTokenOfNormalized(interview_text::normalized(text), readings, add);
}

void forEachReadingTokenOfNormalized(const QString& normalized,
                                     const platform::ReadingService& readings,
                                     const BankTokenSink& add) {
  const QList<qsizetype> bounds = interview_text::characterBoundaries(normalized);
  forEachWord(normalized, bounds, [&](std::span<const qsizetype> word) {
    appendReadingPairs(normalized.sliced(word.front(), word.back() - word.front()), readings, add);
  });
}

QStringList bigramTokens(const QString& text) {
  return collected([&text](const BankTokenSink& add) { forEachBigramToken(text, add); });
}

RomajiReading romajiReading(const QString& text, const platform::ReadingService& readings) {
  RomajiReading result;
  result.boundaries.insert(0);
  // Counted as it grows: recounting the whole reading per word made long answers quadratic.
  int length = 0;
  for (const platform::ReadingWord& word : readings.words(interview_text::normalized(text))) {
    if (!word.romaji) continue;
    const QString kept = keptRomaji(*word.romaji);
    if (kept.isEmpty()) continue;
    result.reading += kept;
    length += text::graphemeCount(kept);
    result.boundaries.insert(length);
  }
  return result;
}

QStringList readingBigrams(const QString& word, const platform::ReadingService& readings) {
  return collected([&](const BankTokenSink& add) { appendReadingPairs(word, readings, add); });
}

QStringList readingTokens(const QString& text, const platform::ReadingService& readings) {
  return collected([&](const BankTokenSink& add) { forEachReadingToken(text, readings, add); });
}

}  // namespace orvane
