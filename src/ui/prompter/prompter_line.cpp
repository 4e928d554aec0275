/*
 * Turns caption lines into the rows the prompter shows. The newest lines with text are picked
 * first; the segmented form then splits each into source and translation pieces, gives every piece
 * a stable id and may ask the reading clock how long to hold it. The plain form makes one row per
 * line. Nothing is kept here between calls, so rows can be rebuilt on each update.
 */
#include "ui/prompter/prompter_line.h"

#include <algorithm>

#include "model/caption_reading_clock.h"
#include "model/text/ui_text_capture.h"
#include "translation/cloud_sentence_translator.h"

namespace orvane::PrompterText {

namespace {

bool hasAnyText(const CaptionLine& line) {
  return !line.sourceDisplayText.isEmpty() || !line.translatedDisplayText.isEmpty();
}

// The indexes of the newest `count` (at least one) lines with any text, oldest first; found from
// the end so that a long session costs nothing more.
QList<qsizetype> newestWithText(const QList<CaptionLine>& lines, int count) {
  const qsizetype wanted = std::max(count, 1);
  QList<qsizetype> found;
  for (qsizetype i = lines.size() - 1; i >= 0 && found.size() < wanted; --i) {
    // A line without text does not use up one of the wanted places.
    if (hasAnyText(lines.at(i))) found.append(i);
  }
  std::reverse(found.begin(), found.end());
  return found;
}

// Tries the splits from best to weakest: known sentence pairs, then alignment of the two texts,
// then the whole line as one piece. An empty translation, the placeholder and the skip notice are
// never split.
QList<CaptionSegment> piecesOf(const CaptionLine& line, const QString& translation,
                               const SentencePairs& sentencePairs) {
  if (!isRealTranslation(translation)) return {{line.sourceDisplayText, translation}};
  std::optional<QList<SentencePair>> pairs;
  if (sentencePairs) pairs = sentencePairs(line.id);
  if (pairs) {
    QStringList halves;
    for (const SentencePair& pair : *pairs) halves.append(pair.translation);
    // Pairs that do not match the translation on display are dropped, since splitting by them
    // would show different text from the line's own.
    if (!piecesMatch(halves, translation)) pairs.reset();
  }
  const QString source = line.sourceDisplayText.trimmed();
  const QString trimmed = translation.trimmed();
  if (source.isEmpty()) {
    // With both halves blank after trimming there is no piece, and the line adds no row.
    if (trimmed.isEmpty()) return {};
    return {{QString(), trimmed}};
  }
  if (pairs) {
    if (auto segments = CaptionSegment::fromSentencePairs(source, *pairs)) return *segments;
  }
  if (auto segments = CaptionSegment::aligned(source, trimmed, line.isFinal)) return *segments;
  return {{source, trimmed}};
}

}  // namespace

QString compacted(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (!c.isSpace()) out.append(c);
  }
  return out;
}

// Compares without whitespace, so the spacing between joined pieces does not matter. Either side
// may be the longer one: "One." and "Two." match "One. Two. Three." because they are its
// beginning. Blank pieces match nothing.
bool piecesMatch(const QStringList& pieces, const QString& text) {
  const QString joined = compacted(pieces.join(QString()));
  if (joined.isEmpty()) return false;
  const QString compact = compacted(text);
  return compact.startsWith(joined) || joined.startsWith(compact);
}

bool isPendingOrSkipped(const QString& translation) {
  return translation == UIText::translatingPlaceholder() ||
         translation == UIText::translationSkippedTooSlow();
}

bool isRealTranslation(const QString& translation) {
  return !translation.isEmpty() && !isPendingOrSkipped(translation);
}

// The same line and index always give the same id, so a row keeps its identity across rebuilds,
// and the first piece keeps the line's own id. For k = 1 the mask is 90 and the last byte goes up
// by 1; for k = 300 the mask is 91 and the last byte goes up by 300 % 256 = 44.
QUuid pieceId(const QUuid& id, int k) {
  if (k == 0) return id;
  QByteArray bytes = id.toRfc4122();
  // Goes through unsigned char because a plain char may be signed, and a negative byte would spoil
  // the sum.
  const auto byte = [&](int i) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[i]));
  };
  const unsigned mask = (unsigned(k / 256) + 90) % 256;
  bytes[14] = static_cast<char>(byte(14) ^ mask);
  bytes[15] = static_cast<char>((byte(15) + unsigned(k)) % 256);
  return QUuid::fromRfc4122(bytes);
}

QList<PrompterLine> segmentedPrompterLines(const QList<CaptionLine>& lines, int count,
                                           bool showsTranslation, TimePoint now,
                                           CaptionReadingClock* clock, const SentencePairs& pairs) {
  QList<PrompterLine> rows;
  for (const qsizetype index : newestWithText(lines, count)) {
    const CaptionLine& line = lines.at(index);
    // Hiding translations also turns off splitting: an empty translation makes `piecesOf` return
    // the whole line.
    const QString translation = showsTranslation ? line.translatedDisplayText : QString();
    const QList<CaptionSegment> pieces = piecesOf(line, translation, pairs);
    const std::optional<QString> label = speakerLabel(line.speaker);
    // The clock's key is the line's id plus the piece number, so each piece is held on its own.
    const QString key = line.id.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('#');
    for (qsizetype k = 0; k < pieces.size(); ++k) {
      const CaptionSegment& piece = pieces.at(k);
      PrompterLine row{.id = pieceId(line.id, int(k)),
                       .label = label,
                       .text = piece.source,
                       .translation = piece.translation,
                       .continues = k >= 1};
      // The placeholder and the skip notice are not reading matter, so they get no hold; an empty
      // translation is still passed to the clock.
      if (clock && !isPendingOrSkipped(piece.translation)) {
        row.heldUntil = clock->holdUntil(key + QString::number(k), piece.translation, now);
      }
      rows.append(std::move(row));
    }
  }
  return rows;
}

QList<PrompterLine> segmentedPrompterLines(const QList<CaptionLine>& lines, int count,
                                           bool showsTranslation, TimePoint now,
                                           CaptionReadingClock* clock,
                                           const CloudSentenceTranslator& translator) {
  // The callback is used only during this call, so capturing the translator by reference is
  // enough. An unknown line gives no pairs, which sends `piecesOf` on to alignment.
  return segmentedPrompterLines(
      lines, count, showsTranslation, now, clock,
      [&translator](const QUuid& line) -> std::optional<QList<SentencePair>> {
        const auto known = translator.sentencePairs(line);
        if (!known) return std::nullopt;
        QList<SentencePair> pairs;
        pairs.reserve(known->size());
        for (const auto& pair : *known) pairs.append({pair.source, pair.translation});
        return pairs;
      });
}

// Texts go through untrimmed and unsplit, under the line's own id and with no hold.
QList<PrompterLine> prompterLines(const QList<CaptionLine>& lines, int count,
                                  bool includesTranslation) {
  QList<PrompterLine> rows;
  for (const qsizetype index : newestWithText(lines, count)) {
    const CaptionLine& line = lines.at(index);
    rows.append({.id = line.id,
                 .label = speakerLabel(line.speaker),
                 .text = line.sourceDisplayText,
                 .translation = includesTranslation ? line.translatedDisplayText : QString()});
  }
  return rows;
}

}  // namespace orvane::PrompterText
