#pragma once

#include "core/utterance.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace orvane {

// Collects the utterances of the other party and of the user as they grow and are revised, and
// lists them in speaking order without the user's echoes of the other party. A value type; its
// owner uses it on one thread.
class DualChannelMerger {
 public:
  DualChannelMerger(double echoWindow, double echoThreshold, bool dropsEcho);

  double echoWindow;     // seconds
  double echoThreshold;  // similarity
  bool dropsEcho;        // merged() leaves echoes out

  // Empties both tables and the arrival numbers; the settings stay.
  void reset();

  // Inserts, revises or (with a blank text) removes the utterance `id` of `speaker`. `at` is the
  // time of this result; `startedAt` (default: `at`) is used only when the utterance is new.
  // Speaker::unknown is ignored.
  void update(Speaker speaker, const QUuid& id, const QString& text, const QDateTime& at,
              const std::optional<QDateTime>& startedAt, bool isFinal);

  // Both speakers' utterances by start, equal starts by arrival.
  QList<Utterance> merged() const;

  // How many of the user's utterances echo the other party, whether or not they are dropped.
  int droppedEchoCount() const;

 private:
  QHash<QUuid, Utterance> other_;
  QHash<QUuid, Utterance> me_;
  int order_ = 0;
  QHash<QUuid, int> arrival_;

  QList<Utterance> others() const;
  bool isEcho(const Utterance& utterance, const QList<Utterance>& others) const;
};

}  // namespace orvane
