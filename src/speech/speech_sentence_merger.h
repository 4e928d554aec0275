#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/samples/media_time.h"

namespace orvane {

// Turns the volatile and final results of one recognition stream into caption text released
// sentence by sentence. Final fragments are held, shown as still growing, until they complete a
// sentence; a volatile result the recogniser moved past without finalising is rescued into the
// held text instead of being lost. Not synchronised: its owner locks.
struct SpeechSentenceMerger {
  static constexpr int kReleaseLength = 160;          // characters
  static constexpr double kTimeTolerance = 0.000001;  // seconds

  struct PendingVolatile {
    QString text;
    platform::MediaTimeRange range;

    bool operator==(const PendingVolatile&) const = default;
  };

  struct Output {
    QString text;          // what the caption line shows now
    bool isFinal = false;  // a sentence is released
    platform::MediaTimeRange range;

    bool operator==(const Output&) const = default;
  };

  QString heldText;
  std::optional<platform::MediaTimeRange> heldRange;
  std::optional<PendingVolatile> pendingVolatile;

  // A rescued sentence, if any, then always the output for this result. `finalizedThrough` is
  // invalid when the recogniser reports no finalisation time.
  std::vector<Output> ingest(const QString& text, bool isFinal,
                             const platform::MediaTimeRange& range,
                             const platform::MediaTime& finalizedThrough);
  void appendHeld(const QString& text, const platform::MediaTimeRange& range);

  // One space between two ASCII fragments where a word or ",.;:!?" meets a word; nothing
  // otherwise.
  static QString joined(const QString& a, const QString& b);
  // Ends in a sentence terminator (one closing mark may follow it) or has 160 characters.
  static bool shouldRelease(const QString& text);

 private:
  // The held range grown by `range`, or `range` alone where they cannot be united.
  platform::MediaTimeRange extendedHeldRange(const platform::MediaTimeRange& range) const;
};

}  // namespace orvane
