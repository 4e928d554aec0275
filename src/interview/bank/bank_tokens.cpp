#include "interview/bank/bank_tokens.h"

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
void appendPairs(QStringView word, const BankTokenSink& add) {
  // Counted on the word itself, as the word's own text would be.
  const QList<qsizetype> bounds =
      text::graphemeBoundaries(QString::fromRawData(word.data(), word.size()));
  const qsizetype characters = bounds.size() - 1;
  if (characters < 2) {
    if (characters == 1) add(word);
    return;
  }
  for (qsizetype i = 0; i + 2 < bounds.size(); ++i) {
    add(word.sliced(bounds[i], bounds[i + 2] - bounds[i]));
  }
}

// The non-empty pieces of `s` between characters that are neither letters nor digits, as
// interview_text::splitWords cuts them.
template <class Word>
void forEachWord(const QString& s, Word&& word) {
  const QList<qsizetype> bounds = text::graphemeBoundaries(s);
  qsizetype pieceStart = 0;
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    const char32_t c = codePointAt(s, bounds[i]);
    if (interview_text::isLetter(c) || interview_text::isNumeric(c)) continue;
    if (bounds[i] > pieceStart) word(QStringView(s).sliced(pieceStart, bounds[i] - pieceStart));
    pieceStart = bounds[i + 1];
  }
  if (pieceStart < s.size()) word(QStringView(s).sliced(pieceStart));
}

QStringList collected(const std::function<void(const BankTokenSink&)>& produce) {
  QStringList tokens;
  produce([&tokens](QStringView token) { tokens.append(token.toString()); });
  return tokens;
}

// The letters and digits of a word's romaji, folded.
QString keptRomaji(const QString& romaji) {
  const QString folded = text::folded(romaji);
  const QList<qsizetype> bounds = text::graphemeBoundaries(folded);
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
void appendReadingPairs(QStringView word, const platform::ReadingService& readings,
                        const BankTokenSink& add) {
  QString reading;
  for (const platform::ReadingWord& read :
       readings.words(interview_text::normalized(word.toString()))) {
    if (read.romaji) reading += keptRomaji(*read.romaji);
  }
  if (reading.isEmpty()) return;
  appendPairs(readings.hiragana(reading), add);
}

}  // namespace

void forEachBigramToken(const QString& text, const BankTokenSink& add) {
  const QString normalized = interview_text::normalized(text);
  forEachWord(normalized, [&add](QStringView word) { appendPairs(word, add); });
}

void forEachReadingToken(const QString& text, const platform::ReadingService& readings,
                         const BankTokenSink& add) {
  const QString normalized = interview_text::normalized(text);
  forEachWord(normalized, [&](QStringView word) { appendReadingPairs(word, readings, add); });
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
