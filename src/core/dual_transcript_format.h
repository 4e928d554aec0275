#pragma once

#include "core/utterance.h"

#include <QList>
#include <QString>

namespace orvane {

// Renders merged utterances as a two-speaker transcript: "【对方】…" and "【我】…" lines.
class DualTranscriptFormat {
 public:
  DualTranscriptFormat() = delete;

  // The speaker tag directly followed by the text; the bare text for an unknown speaker.
  static QString line(const Utterance& utterance);
  static QString render(const QList<Utterance>& utterances, const QString& separator);
  // The utterances not spoken by the user, in order.
  static QList<Utterance> promptable(const QList<Utterance>& utterances);
  // The user's final texts joined by line breaks; of that, the last `limit` characters. A limit
  // of zero or less gives the empty string.
  static QString myContext(const QList<Utterance>& utterances, int limit);
};

}  // namespace orvane
