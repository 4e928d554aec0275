#pragma once

#include <QString>
#include <QUuid>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/scheduler.h"
#include "speech/recognition_metadata.h"

namespace orvane {

// What a translation request was made for.
struct TranslationRequestIdentity {
  QUuid lineId;
  QString sourceText;                // trimmed
  std::optional<QString> segmentId;  // none without recognition metadata
  std::int64_t revision = 0;
  bool isFinal = false;

  bool operator==(const TranslationRequestIdentity&) const = default;
};

// A caption line as it is now, in the same terms.
struct TranslationLineIdentity {
  QUuid lineId;
  QString sourceText;
  std::optional<QString> segmentId;
  std::int64_t revision = 0;
  bool isFinal = false;

  bool operator==(const TranslationLineIdentity&) const = default;
};

// Decides, for each recognition result that reaches a caption line, whether to translate the
// line now, later or not at all, and whether a returning translation still fits its line.
// Partials of one segment are translated at most every 0.3 s; a short partial only once it has
// stayed the same for 0.7 s (or a longer partial or the final arrives). All memory is in State,
// which the caller owns and passes in; main thread only.
struct RecognitionTranslationPolicy {
  double partialCadence = 0.3;               // seconds
  double smallPartialSilenceFallback = 0.7;  // seconds

  // Used for results without a segment id.
  static constexpr const char* kLegacySegmentKey = "apple:legacy";
  // Entries each map of State keeps at most.
  static constexpr int kMaximumTrackedSegments = 8;

  struct PendingSmallPartial {
    QString sourceText;
    TimePoint lastChangedAt;  // since when the text has been unchanged

    bool operator==(const PendingSmallPartial&) const = default;
  };

  // A small map that remembers the order in which its keys were first added: recogniser
  // segment ids do not sort by age as text ("apple:en-US:999" after "apple:en-US:1000"), so
  // the oldest keys are the first added.
  template <class V>
  class SegmentMap {
   public:
    const V* find(const QString& key) const {
      for (const auto& entry : entries_) {
        if (entry.first == key) return &entry.second;
      }
      return nullptr;
    }
    bool contains(const QString& key) const { return find(key) != nullptr; }
    void set(const QString& key, V value) {
      for (auto& entry : entries_) {
        if (entry.first == key) {
          entry.second = std::move(value);
          return;
        }
      }
      entries_.emplace_back(key, std::move(value));
    }
    void remove(const QString& key) {
      std::erase_if(entries_, [&](const auto& entry) { return entry.first == key; });
    }
    void keepNewest(int count) {
      if (int(entries_.size()) > count) {
        entries_.erase(entries_.begin(), entries_.end() - count);
      }
    }
    int size() const { return int(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    const std::vector<std::pair<QString, V>>& entries() const { return entries_; }

    bool operator==(const SegmentMap&) const = default;

   private:
    std::vector<std::pair<QString, V>> entries_;
  };

  struct State {
    SegmentMap<TimePoint> lastRequestedAtBySegmentId;
    SegmentMap<PendingSmallPartial> pendingSmallPartialBySegmentId;
    std::optional<double> finalizedAudioEndWatermark;  // seconds
    SegmentMap<std::int64_t> finalizedRevisionBySegmentId;

    bool operator==(const State&) const = default;
  };

  struct Decision {
    enum class Kind { requestNow, hold, ignoreStale, unchanged };

    Kind kind = Kind::unchanged;
    TranslationRequestIdentity identity;  // requestNow
    TimePoint until;                      // hold

    static Decision requestNow(TranslationRequestIdentity identity) {
      return {Kind::requestNow, std::move(identity), {}};
    }
    static Decision hold(TimePoint until) { return {Kind::hold, {}, until}; }
    static Decision ignoreStale() { return {Kind::ignoreStale, {}, {}}; }
    static Decision unchanged() { return {Kind::unchanged, {}, {}}; }

    bool operator==(const Decision& other) const;
  };

  Decision decide(const QString& text, const QUuid& lineId,
                  const std::optional<RecognitionMetadata>& metadata, TimePoint now,
                  State& state) const;
  bool isStale(const std::optional<RecognitionMetadata>& metadata, const State& state) const;
  bool shouldApply(const TranslationRequestIdentity& request,
                   const TranslationLineIdentity& line) const;

  // A partial too short to be worth translating at once.
  static bool isSmallPartial(const QString& trimmedText);

 private:
  static void recordFinalization(const std::optional<RecognitionMetadata>& metadata, State& state);
  static void pruneState(State& state);
};

}  // namespace orvane
