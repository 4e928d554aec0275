/*
 * Turns utterances into tagged lines, and picks out the other speakers' utterances or the user's
 * final words as context.
 */
#include "core/dual_transcript_format.h"

#include "foundation/text.h"

#include <QStringList>

namespace orvane {

QString DualTranscriptFormat::line(const Utterance& utterance) {
  const std::optional<QString> label = speakerLabel(utterance.speaker);
  if (!label) return utterance.text;
  return QStringLiteral("【") + *label + QStringLiteral("】") + utterance.text;
}

QString DualTranscriptFormat::render(const QList<Utterance>& utterances, const QString& separator) {
  QStringList lines;
  lines.reserve(utterances.size());
  for (const Utterance& utterance : utterances) lines.append(line(utterance));
  return lines.join(separator);
}

// Tests for "not the user", so utterances of an unknown speaker and unfinished ones stay in.
QList<Utterance> DualTranscriptFormat::promptable(const QList<Utterance>& utterances) {
  QList<Utterance> result;
  for (const Utterance& utterance : utterances) {
    if (utterance.speaker != Speaker::me) result.append(utterance);
  }
  return result;
}

QString DualTranscriptFormat::myContext(const QList<Utterance>& utterances, int limit) {
  if (limit <= 0) return QString();
  QStringList texts;
  for (const Utterance& utterance : utterances) {
    if (utterance.speaker == Speaker::me && utterance.isFinal) texts.append(utterance.text);
  }
  // Cuts after joining, so line breaks count towards the limit and the result can begin inside a
  // text.
  return text::graphemeSuffix(texts.join(u'\n'), limit);
}

}  // namespace orvane
