#pragma once

#include "core/utterance.h"

#include <QList>
#include <QString>

namespace orvane {

// Decides whether an utterance heard on the user's microphone only echoes the other party.
class EchoFilter {
 public:
  EchoFilter() = delete;

  static constexpr double defaultWindow = 8.0;  // seconds
  static constexpr double defaultThreshold = 0.55;
  static constexpr int minimumCharacters = 4;

  // Lower-cased, letters and decimal digits only.
  static QString normalized(const QString& text);
  // Dice coefficient of the character bigram multisets of the normalised texts, 0 to 1.
  static double similarity(const QString& a, const QString& b);
  // True when some `other` utterance close in time (within `window` seconds) contains the
  // utterance's normalised text or is at least `threshold` similar to it.
  static bool isEcho(const Utterance& utterance, const QList<Utterance>& others, double window,
                     double threshold);
};

}  // namespace orvane
