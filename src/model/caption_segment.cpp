/*
 * Splits a caption into rows that pair a piece of source text with its translation.
 * fromSentencePairs locates given pairs in the source and keeps the text between them, while
 * aligned splits both texts into sentences and matches them by position. Both return nullopt when
 * no trustworthy pairing is found. Source text that has no translation yet becomes a row with an
 * empty translation.
 */
#include "model/caption_segment.h"

#include <algorithm>

#include "foundation/text.h"
#include "model/sentence_split.h"

namespace orvane {
namespace {

constexpr char32_t kWideScalarStart = 0x2E80;
constexpr qsizetype kShortSourceCharacters = 4;

// Short replies ("はい。", "Yes") are not worth a row of their own next to a translation.
QList<CaptionSegment> mergeShortSegments(const QList<CaptionSegment>& segments) {
  QList<CaptionSegment> merged;
  for (const CaptionSegment& current : segments) {
    if (!merged.isEmpty()) {
      CaptionSegment& last = merged.last();
      if (text::graphemeCount(last.source) < kShortSourceCharacters &&
          !last.translation.isEmpty() && !current.translation.isEmpty()) {
        last.source = last.source + captionJoiner(last.source) + current.source;
        last.translation = last.translation + captionJoiner(last.translation) + current.translation;
        continue;
      }
    }
    merged.append(current);
  }
  return merged;
}

}  // namespace

QString captionJoiner(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return {};
  // The last whole character is taken and judged by its first code point, so a combining accent
  // does not decide. "Hello." gives a space; "はい。" gives nothing.
  const QString last = text::graphemeSuffix(trimmed, 1);
  const char32_t scalar = last.toUcs4().value(0);
  return scalar < kWideScalarStart ? QStringLiteral(" ") : QString();
}

std::optional<QList<CaptionSegment>> CaptionSegment::fromSentencePairs(
    const QString& source, const QList<SentencePair>& pairs) {
  QList<CaptionSegment> segments;
  qsizetype cursor = 0;
  for (const SentencePair& pair : pairs) {
    const QString sentence = pair.source.trimmed();
    if (sentence.isEmpty()) continue;
    // Searching from the cursor keeps the rows in source order and matches a repeated sentence to
    // its next occurrence.
    const qsizetype match = source.indexOf(sentence, cursor);
    if (match < 0) {
      // Pairs that are not found before the first match are skipped; after a match, a missing one
      // voids the whole result.
      if (segments.isEmpty()) continue;
      return std::nullopt;
    }
    const QString gap = source.mid(cursor, match - cursor);
    const QString trimmedGap = gap.trimmed();
    QString prefix;
    if (!trimmedGap.isEmpty()) {
      if (!segments.isEmpty()) {
        // The untrimmed gap is added, so its spacing stays between the sentence and the words that
        // follow it.
        segments.last().source += gap;
      } else if (hasLetterOrDigit(trimmedGap)) {
        // Words before the first match have no translation, but they are kept as a row of their
        // own.
        segments.append({trimmedGap, QString()});
      } else {
        prefix = trimmedGap;  // an opening bracket or quote belongs to the sentence it opens
      }
    }
    segments.append({prefix + sentence, pair.translation.trimmed()});
    cursor = match + sentence.size();
  }
  const bool anyTranslation = std::any_of(segments.begin(), segments.end(),
                                          [](const auto& s) { return !s.translation.isEmpty(); });
  // Also returns when there are no rows at all, which makes the last() call below valid.
  if (!anyTranslation) return std::nullopt;

  const QString tail = source.mid(cursor).trimmed();
  if (hasLetterOrDigit(tail)) {
    segments.append({tail, QString()});
  } else if (!tail.isEmpty()) {
    // A remainder without letters or digits, such as a closing quote, joins the last row instead
    // of forming one.
    segments.last().source += tail;
  }
  return mergeShortSegments(segments);
}

std::optional<QList<CaptionSegment>> CaptionSegment::aligned(const QString& source,
                                                             const QString& translation,
                                                             bool isFinal) {
  if (translation.isEmpty()) return std::nullopt;
  const QList<SplitSentence> sources = splitSentences(source.trimmed(), {}, isFinal);
  // The translation is always split as final text, while the source follows `isFinal`.
  const QList<SplitSentence> translations = splitSentences(translation.trimmed(), {}, true);
  // A source of fewer than two sentences leaves nothing to divide.
  if (sources.size() < 2 || translations.isEmpty()) return std::nullopt;

  QList<CaptionSegment> segments;
  if (sources.size() == translations.size()) {
    for (qsizetype i = 0; i < sources.size(); ++i) {
      segments.append({sources[i].text, translations[i].text});
    }
    return segments;
  }
  const qsizetype complete = std::count_if(sources.begin(), sources.end(),
                                           [](const SplitSentence& s) { return s.isComplete; });
  // Otherwise the translation must match the complete sentences alone: with three sources, two of
  // them complete, and two translations, the first two are paired and the third waits. The loop
  // below takes the first `complete` entries.
  if (complete != translations.size() || complete >= sources.size()) return std::nullopt;
  for (qsizetype i = 0; i < complete; ++i) {
    segments.append({sources[i].text, translations[i].text});
  }
  QStringList rest;
  for (qsizetype i = complete; i < sources.size(); ++i) rest.append(sources[i].text);
  // The joiner is chosen once, from the end of the whole source, and used between all remaining
  // sentences.
  const QString joined = rest.join(captionJoiner(source));
  if (!joined.isEmpty()) segments.append({joined, QString()});
  return segments;
}

}  // namespace orvane
