#pragma once

#include "foundation/scheduler.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace orvane {

// Which sentences of a growing, revised translation have been read aloud. For each new version
// of the text it returns only what is still to be spoken: complete sentences, each once; a
// sentence of a still-streaming text only after it has stayed unchanged for the hold time; and
// nothing for a re-wording of what was already said. A value type; time comes from its clock.
class DubbingSpeechProgress {
 public:
  using Clock = std::function<TimePoint()>;

  static constexpr Duration kKeyLifetime = std::chrono::seconds(45);
  static constexpr int kKeyCapacity = 160;
  static constexpr Duration kStreamingHold = std::chrono::milliseconds(900);

  explicit DubbingSpeechProgress(Clock now);
  // The scheduler's monotonic clock; the scheduler must outlive the progress.
  explicit DubbingSpeechProgress(const Scheduler& scheduler);

  // Forgets everything spoken and held; the clock stays.
  void reset();
  // Marks every sentence of the text as spoken (what is already on screen is not read out).
  void prime(const QString& text, const QString& languageId);
  // The text to speak now for this version of the translation, or nullopt.
  std::optional<QString> unspokenText(const QString& text, const QString& languageId,
                                      bool isFinal = false);

 private:
  struct SpokenKey {
    int count;              // entries of spokenUnitKeyOrder_ holding the key
    QSet<QString> bigrams;  // for the similarity test, made once
  };
  struct RememberedKey {
    QString key;
    TimePoint rememberedAt;
  };
  // A complete sentence of a streaming text, held back until it has stayed unchanged long enough.
  struct PendingUnit {
    QString key;
    QString text;
    TimePoint firstSeenAt;
  };

  void forgetExpiredKeys(TimePoint now);
  void forgetOldestKey();
  void rememberKey(const QString& key, TimePoint at);
  void rememberUnits(const QString& text, const QString& languageId, TimePoint at);
  bool wasSpoken(const QString& key) const;
  bool isTailOfRecentUnit(const QString& key) const;
  std::optional<TimePoint> pendingFirstSeen(const QString& key) const;
  std::optional<QString> collectNewUnits(const QString& delta, const QString& languageId,
                                         bool isFinal, TimePoint now, bool& held);

  Clock now_;
  QString lastSpokenText_;
  QHash<QString, SpokenKey> spokenUnitKeys_;
  std::deque<RememberedKey> spokenUnitKeyOrder_;  // oldest first
  QList<PendingUnit> pendingUnits_;  // the held sentences of the latest streaming text, in order
};

}  // namespace orvane
