#pragma once

#include <QList>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

#include "core/speaker.h"
#include "foundation/scheduler.h"
#include "model/caption_line.h"
#include "model/caption_segment.h"

namespace orvane {

class CaptionReadingClock;
class CloudSentenceTranslator;

// One caption row as the prompter shows it: a caption line, or one sentence-sized piece of it.
struct PrompterLine {
  QUuid id = {};
  std::optional<QString> label = std::nullopt;  // the stored speaker label; none shows no chip
  QString text = {};
  QString translation = {};  // empty shows none
  // A second or later piece of one caption line: keeps the chip's room, hides the chip.
  bool continues = false;
  std::optional<TimePoint> heldUntil = std::nullopt;  // the end of the row's reading hold

  bool operator==(const PrompterLine&) const = default;
};

namespace PrompterText {

// The line's sentence pairs as the translator knows them; none when it knows nothing of it.
using SentencePairs = std::function<std::optional<QList<SentencePair>>(const QUuid& line)>;

// The text without any white-space character.
QString compacted(const QString& text);
// Whether the joined pieces and the text, both without white space, begin one another; false
// when the pieces hold nothing.
bool piecesMatch(const QStringList& pieces, const QString& text);

// The pending placeholder or the skipped text of the interface language: no translation to read.
bool isPendingOrSkipped(const QString& translation);
// Not empty, not pending and not skipped.
bool isRealTranslation(const QString& translation);

// The prompter lines of the newest `count` (at least one) caption lines that have any text, each
// split into its sentence pairs, with reading holds from `clock`. The lines are searched from the
// end, so the cost follows `count`, not the session's length.
QList<PrompterLine> segmentedPrompterLines(const QList<CaptionLine>& lines, int count,
                                           bool showsTranslation, TimePoint now,
                                           CaptionReadingClock* clock, const SentencePairs& pairs);
QList<PrompterLine> segmentedPrompterLines(const QList<CaptionLine>& lines, int count,
                                           bool showsTranslation, TimePoint now,
                                           CaptionReadingClock* clock,
                                           const CloudSentenceTranslator& translator);

// The identifier of piece `k` of the line `id`: the line's own for 0, else the line's with its
// last two bytes changed; the same line and piece always give the same identifier.
QUuid pieceId(const QUuid& id, int k);

// The newest `count` (at least one) caption lines with any text, one row each, no holds.
QList<PrompterLine> prompterLines(const QList<CaptionLine>& lines, int count,
                                  bool includesTranslation);

}  // namespace PrompterText
}  // namespace orvane
