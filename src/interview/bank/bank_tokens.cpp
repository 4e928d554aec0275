#include "interview/bank/bank_tokens.h"

#include "foundation/text.h"
#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

void appendPairs(const QString& word, QStringList& tokens) {
  const QStringList chars = interview_text::characters(word);
  if (chars.size() < 2) {
    if (!chars.isEmpty()) tokens.append(word);
    return;
  }
  for (qsizetype i = 0; i + 1 < chars.size(); ++i) tokens.append(chars[i] + chars[i + 1]);
}

}  // namespace

QStringList bigramTokens(const QString& text) {
  QStringList tokens;
  for (const QString& word : interview_text::splitWords(interview_text::normalized(text))) {
    appendPairs(word, tokens);
  }
  return tokens;
}

RomajiReading romajiReading(const QString& text, const platform::ReadingService& readings) {
  RomajiReading result;
  result.boundaries.insert(0);
  // Counted as it grows: recounting the whole reading per word made long answers quadratic.
  int length = 0;
  for (const platform::ReadingWord& word : readings.words(interview_text::normalized(text))) {
    if (!word.romaji) continue;
    QString kept;
    for (const QString& c : interview_text::characters(text::folded(*word.romaji))) {
      const char32_t first = *text::scalars(c).begin();
      if (interview_text::isLetter(first) || interview_text::isNumeric(first)) kept += c;
    }
    if (kept.isEmpty()) continue;
    result.reading += kept;
    length += text::graphemeCount(kept);
    result.boundaries.insert(length);
  }
  return result;
}

QStringList readingBigrams(const QString& word, const platform::ReadingService& readings) {
  const QString reading = romajiReading(word, readings).reading;
  QStringList tokens;
  if (reading.isEmpty()) return tokens;
  appendPairs(readings.hiragana(reading), tokens);
  return tokens;
}

QStringList readingTokens(const QString& text, const platform::ReadingService& readings) {
  QStringList tokens;
  for (const QString& word : interview_text::splitWords(interview_text::normalized(text))) {
    tokens += readingBigrams(word, readings);
  }
  return tokens;
}

}  // namespace orvane
