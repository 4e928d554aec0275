#pragma once

#include "core/utterance.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <map>
#include <optional>
#include <tuple>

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

  // The place of an utterance in merged(): start, then arrival; speaker and id settle the rest.
  struct OrderKey {
    qint64 startMs = 0;
    int arrival = 0;
    bool isMe = false;
    QUuid id;
    auto tie() const { return std::make_tuple(startMs, arrival, isMe, id); }
    bool operator<(const OrderKey& other) const { return tie() < other.tie(); }
    bool operator==(const OrderKey& other) const { return tie() == other.tie(); }
  };
  OrderKey orderKey(const Utterance& utterance) const;
  // The key of the utterance `id` of `speaker`; none when the merger does not hold it.
  std::optional<OrderKey> keyOf(Speaker speaker, const QUuid& id) const;

  // What merged() gained, lost or revised since the last takeChanges() (or reset()): for every
  // utterance that may have changed, its key and the utterance when merged() lists it. Costs
  // what the updates touched, not what the merger holds, so a caller can keep merged() current
  // in a sorted list. A change of dropsEcho is not tracked: read merged() again after one.
  struct Change {
    OrderKey key;
    std::optional<Utterance> utterance;
  };
  QList<Change> takeChanges();
  // Drops the pending changes, after the caller read merged() whole.
  void discardChanges();

 private:
  using ByStart = std::multimap<qint64, QUuid>;
  QHash<QUuid, Utterance> other_;
  QHash<QUuid, Utterance> me_;
  int order_ = 0;
  QHash<QUuid, int> arrival_;

  // Utterances by start, and the longest span seen, to find the ones close in time.
  ByStart otherByStart_;
  ByStart meByStart_;
  qint64 longestOtherSpanMs_ = 0;
  qint64 longestMeSpanMs_ = 0;
  // Pending changes: touched ids (with the span they covered) and keys of removed utterances.
  QHash<QUuid, std::pair<qint64, qint64>> touchedOther_;
  QSet<QUuid> touchedMe_;
  QList<OrderKey> removedKeys_;

  QList<Utterance> others() const;
  bool isEcho(const Utterance& utterance, const QList<Utterance>& others) const;
  // isEcho() against the other party's utterances that can be close to `utterance`.
  bool isEchoNearby(const Utterance& utterance) const;
  qint64 windowMs() const;  // rounded up, with a millisecond to spare
  static void eraseFrom(ByStart& index, qint64 startMs, const QUuid& id);
};

}  // namespace orvane
