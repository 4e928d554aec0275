/*
 * Merges the utterances of two speakers into one ordered list and can hide those of the user that
 * EchoFilter judges to be echoes. update() keeps a table and a start-time index per speaker and
 * notes what it touched. takeChanges() turns these notes into changes, rechecking only user
 * utterances that were touched or lie near a touched one, while merged() builds the full list
 * anew. Both take positions from orderKey().
 */
#include "core/dual_channel_merger.h"

#include "core/echo_filter.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace orvane {

DualChannelMerger::DualChannelMerger(double echoWindow, double echoThreshold, bool dropsEcho)
    : echoWindow(echoWindow), echoThreshold(echoThreshold), dropsEcho(dropsEcho) {}

// Pending changes are dropped, not reported, so a consumer of takeChanges() must empty its own
// list as well.
void DualChannelMerger::reset() {
  other_.clear();
  me_.clear();
  arrival_.clear();
  order_ = 0;
  otherByStart_.clear();
  meByStart_.clear();
  longestOtherSpanMs_ = 0;
  longestMeSpanMs_ = 0;
  discardChanges();
}

void DualChannelMerger::update(Speaker speaker, const QUuid& id, const QString& text,
                               const QDateTime& at, const std::optional<QDateTime>& startedAt,
                               bool isFinal) {
  if (speaker == Speaker::unknown) return;
  const bool isOther = speaker == Speaker::other;
  QHash<QUuid, Utterance>& table = isOther ? other_ : me_;
  ByStart& byStart = isOther ? otherByStart_ : meByStart_;
  qint64& longestSpanMs = isOther ? longestOtherSpanMs_ : longestMeSpanMs_;
  const auto touch = [&](const Utterance& utterance) {
    const qint64 startMs = utterance.start.toMSecsSinceEpoch();
    const qint64 endMs = utterance.end.toMSecsSinceEpoch();
    // Only grows until reset(). Too large a span merely widens the searches; too small a one would
    // miss candidates.
    longestSpanMs = std::max(longestSpanMs, endMs - startMs);
    if (!isOther) {
      touchedMe_.insert(id);
      return;
    }
    const auto found = touchedOther_.find(id);
    if (found == touchedOther_.end()) {
      touchedOther_.insert(id, {startMs, endMs});
    } else {
      // Widens the noted range over several updates: 1000–2000 followed by an end of 3000 gives
      // 1000–3000.
      found->first = std::min(found->first, startMs);
      found->second = std::max(found->second, endMs);
    }
  };
  const QString trimmed = text.trimmed();
  const auto existing = table.find(id);
  if (existing != table.end()) {
    // Noted before the edit, since after a removal the span is gone and the user's utterances it
    // was hiding could not be found.
    touch(*existing);
    if (trimmed.isEmpty()) {
      removedKeys_.append(orderKey(*existing));
      eraseFrom(byStart, existing->start.toMSecsSinceEpoch(), id);
      table.erase(existing);  // its arrival number stays
      return;
    }
    // The start stays as first stored, which keeps the order key and the index entry valid; the
    // end never moves back.
    existing->text = trimmed;
    existing->end = std::max(existing->end, at);
    existing->isFinal = isFinal;
    touch(*existing);
    return;
  }
  if (trimmed.isEmpty()) return;
  // The other speaker's utterance of the same id shares the arrival number: its key moves.
  const QHash<QUuid, Utterance>& twins = isOther ? me_ : other_;
  if (const auto twin = twins.constFind(id); twin != twins.cend()) {
    // Must run before the new arrival number is stored. If the twin has number 3 and the new one
    // is 8, the removal carries 3, and the touch below makes takeChanges() list the twin again
    // under 8.
    removedKeys_.append(orderKey(*twin));
    if (isOther) {
      touchedMe_.insert(id);
    } else {
      const qint64 twinStart = twin->start.toMSecsSinceEpoch();
      const qint64 twinEnd = twin->end.toMSecsSinceEpoch();
      const auto found = touchedOther_.find(id);
      if (found == touchedOther_.end()) {
        touchedOther_.insert(id, {twinStart, twinEnd});
      } else {
        found->first = std::min(found->first, twinStart);
        found->second = std::max(found->second, twinEnd);
      }
    }
  }
  // Without a start time the utterance begins and ends at `at`; the max() below keeps a later
  // start from giving a negative span.
  const QDateTime start = startedAt.value_or(at);
  const auto inserted =
      table.insert(id, Utterance(id, speaker, trimmed, start, std::max(start, at), isFinal));
  arrival_.insert(id, ++order_);
  byStart.emplace(start.toMSecsSinceEpoch(), id);
  touch(*inserted);
}

DualChannelMerger::OrderKey DualChannelMerger::orderKey(const Utterance& utterance) const {
  return {.startMs = utterance.start.toMSecsSinceEpoch(),
          .arrival = arrival_.value(utterance.id, 0),
          .isMe = utterance.speaker == Speaker::me,
          .id = utterance.id};
}

// Also gives a key for a user utterance that is hidden as an echo, since only the table is asked.
std::optional<DualChannelMerger::OrderKey> DualChannelMerger::keyOf(Speaker speaker,
                                                                    const QUuid& id) const {
  const QHash<QUuid, Utterance>& table = speaker == Speaker::other ? other_ : me_;
  const auto found = table.constFind(id);
  if (found == table.cend()) return std::nullopt;
  return orderKey(*found);
}

void DualChannelMerger::eraseFrom(ByStart& index, qint64 startMs, const QUuid& id) {
  auto [first, last] = index.equal_range(startMs);
  for (; first != last; ++first) {
    // Several utterances may start in the same millisecond, so the id picks the entry.
    if (first->second == id) {
      index.erase(first);
      return;
    }
  }
}

// Converts to milliseconds, rounded up with one to spare: 1.5 gives 1501. The search may be too
// wide but not too narrow, as isEcho() decides afterwards.
qint64 DualChannelMerger::windowMs() const { return qint64(std::ceil(echoWindow * 1000)) + 1; }

bool DualChannelMerger::isEchoNearby(const Utterance& utterance) const {
  // Only an utterance that starts before the end of the window and can still reach its start
  // with the longest span seen may be close.
  const qint64 window = windowMs();
  // For an utterance at 10000–11000, a window of 1501 and a longest span of 4000, starts from 4499
  // to 12501 are looked at.
  const qint64 from = utterance.start.toMSecsSinceEpoch() - window - longestOtherSpanMs_;
  const qint64 to = utterance.end.toMSecsSinceEpoch() + window;
  QList<Utterance> nearby;
  for (auto it = otherByStart_.lower_bound(from); it != otherByStart_.end() && it->first <= to;
       ++it) {
    if (const auto found = other_.constFind(it->second); found != other_.cend()) {
      nearby.append(*found);
    }
  }
  return isEcho(utterance, nearby);
}

// Changes must be applied in order: removals come first, so an utterance whose key moved is taken
// out before it is added again. An entry without an utterance means that nothing is shown at that
// key.
QList<DualChannelMerger::Change> DualChannelMerger::takeChanges() {
  QList<Change> changes;
  for (const OrderKey& key : std::as_const(removedKeys_)) changes.append({key, std::nullopt});
  // A set, so an utterance near several touched ones is judged once.
  QSet<QUuid> mine = touchedMe_;
  const qint64 window = windowMs();
  for (auto it = touchedOther_.cbegin(); it != touchedOther_.cend(); ++it) {
    const auto present = other_.constFind(it.key());
    // A removed utterance adds no entry here, but the search below still runs, as its echoes may
    // have to reappear.
    if (present != other_.cend()) changes.append({orderKey(*present), *present});
    if (!dropsEcho) continue;
    // The user's utterances this one can echo-hide or stop hiding.
    const qint64 from = it->first - window - longestMeSpanMs_;
    const qint64 to = it->second + window;
    for (auto near = meByStart_.lower_bound(from); near != meByStart_.end() && near->first <= to;
         ++near) {
      mine.insert(near->second);
    }
  }
  for (const QUuid& id : std::as_const(mine)) {
    const auto present = me_.constFind(id);
    if (present == me_.cend()) continue;  // its removal is listed already
    const bool shown = !dropsEcho || !isEchoNearby(*present);
    // A hidden echo is reported without its utterance, which withdraws it if it was shown before.
    changes.append({orderKey(*present), shown ? std::optional(*present) : std::nullopt});
  }
  discardChanges();
  return changes;
}

void DualChannelMerger::discardChanges() {
  touchedOther_.clear();
  touchedMe_.clear();
  removedKeys_.clear();
}

QList<Utterance> DualChannelMerger::others() const { return other_.values(); }

bool DualChannelMerger::isEcho(const Utterance& utterance, const QList<Utterance>& others) const {
  return EchoFilter::isEcho(utterance, others, echoWindow, echoThreshold);
}

QList<Utterance> DualChannelMerger::merged() const {
  QList<Utterance> result = others();
  // Copied before the loop appends to the result, so the user's utterances are compared only with
  // the other speaker's.
  const QList<Utterance> otherUtterances = result;
  for (const Utterance& mine : me_) {
    if (dropsEcho && isEcho(mine, otherUtterances)) continue;
    result.append(mine);
  }
  // Hash order is arbitrary: speaker and id settle the ties that start and arrival leave (an id
  // used by both speakers shares one arrival number), so the order is always the same.
  std::sort(result.begin(), result.end(),
            [this](const Utterance& a, const Utterance& b) { return orderKey(a) < orderKey(b); });
  return result;
}

int DualChannelMerger::droppedEchoCount() const {
  // Compares with all utterances of the other speaker, without the time index, and doesn't consult
  // dropsEcho.
  const QList<Utterance> otherUtterances = others();
  return int(std::count_if(me_.cbegin(), me_.cend(),
                           [&](const Utterance& mine) { return isEcho(mine, otherUtterances); }));
}

}  // namespace orvane
