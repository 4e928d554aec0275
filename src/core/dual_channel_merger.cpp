#include "core/dual_channel_merger.h"

#include "core/echo_filter.h"

#include <algorithm>
#include <tuple>

namespace orvane {

DualChannelMerger::DualChannelMerger(double echoWindow, double echoThreshold, bool dropsEcho)
    : echoWindow(echoWindow), echoThreshold(echoThreshold), dropsEcho(dropsEcho) {}

void DualChannelMerger::reset() {
  other_.clear();
  me_.clear();
  arrival_.clear();
  order_ = 0;
}

void DualChannelMerger::update(Speaker speaker, const QUuid& id, const QString& text,
                               const QDateTime& at, const std::optional<QDateTime>& startedAt,
                               bool isFinal) {
  if (speaker == Speaker::unknown) return;
  QHash<QUuid, Utterance>& table = speaker == Speaker::other ? other_ : me_;
  const QString trimmed = text.trimmed();
  const auto existing = table.find(id);
  if (existing != table.end()) {
    if (trimmed.isEmpty()) {
      table.erase(existing);  // its arrival number stays
      return;
    }
    existing->text = trimmed;
    existing->end = std::max(existing->end, at);
    existing->isFinal = isFinal;
    return;
  }
  if (trimmed.isEmpty()) return;
  const QDateTime start = startedAt.value_or(at);
  table.insert(id, Utterance(id, speaker, trimmed, start, std::max(start, at), isFinal));
  arrival_.insert(id, ++order_);
}

QList<Utterance> DualChannelMerger::others() const { return other_.values(); }

bool DualChannelMerger::isEcho(const Utterance& utterance, const QList<Utterance>& others) const {
  return EchoFilter::isEcho(utterance, others, echoWindow, echoThreshold);
}

QList<Utterance> DualChannelMerger::merged() const {
  QList<Utterance> result = others();
  const QList<Utterance> otherUtterances = result;
  for (const Utterance& mine : me_) {
    if (dropsEcho && isEcho(mine, otherUtterances)) continue;
    result.append(mine);
  }
  // Hash order is arbitrary: speaker and id settle the ties that start and arrival leave (an id
  // used by both speakers shares one arrival number), so the order is always the same.
  const auto key = [this](const Utterance& u) {
    return std::make_tuple(u.start.toMSecsSinceEpoch(), arrival_.value(u.id, 0),
                           u.speaker == Speaker::me, u.id);
  };
  std::sort(result.begin(), result.end(),
            [&](const Utterance& a, const Utterance& b) { return key(a) < key(b); });
  return result;
}

int DualChannelMerger::droppedEchoCount() const {
  const QList<Utterance> otherUtterances = others();
  return int(std::count_if(me_.cbegin(), me_.cend(),
                           [&](const Utterance& mine) { return isEcho(mine, otherUtterances); }));
}

}  // namespace orvane
