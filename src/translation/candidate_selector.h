#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <expected>
#include <functional>

#include "cloud/cloud_failure.h"
#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "translation/candidate_selection_result.h"

namespace orvane {

class UserDefaults;

// What candidate selection came to. The text is the original, as passed in, unless the
// service chose another candidate.
struct CandidateSelection {
  enum class Outcome {
    disabled,         // selection is switched off
    singleCandidate,  // fewer than two usable candidates
    selected,         // the service chose another candidate
    original,         // the service kept the original, declined, or named no candidate
    timedOut,         // the time limit passed first
    failed,           // the service call failed
  };

  QString text;
  Outcome outcome = Outcome::failed;

  bool operator==(const CandidateSelection&) const = default;
};

// Asks the cloud service which of the recogniser's alternative transcriptions of a final
// result best fits the recent conversation, within a short time limit. A value; main thread.
struct CandidateSelector {
  using Transport =
      std::function<QCoro::Task<std::expected<CandidateSelectionResult, CloudFailure>>(
          const QStringList& candidates, const QStringList& context, const QString& language,
          const CancellationToken& cancellation)>;

  static constexpr const char* kEnabledKey = "orvane.jevEnabled";
  static constexpr Duration kStandardTimeout = std::chrono::milliseconds(1200);
  static constexpr int kMaximumCandidates = 5;
  static constexpr int kLongestCandidate = 300;  // characters
  static constexpr int kContextLines = 6;
  static constexpr int kContextBytes = 1000;  // UTF-8

  std::function<bool()> isEnabled;
  Transport transport;
  Duration timeout = kStandardTimeout;
  // The clock of the time limit; must outlive every selection.
  Scheduler* scheduler = nullptr;

  // The store's selector: enabled unless "orvane.jevEnabled" holds false; a client built by the
  // standard recipe for every request. `defaults` and `scheduler` must outlive it.
  static CandidateSelector standard(const UserDefaults& defaults, Scheduler& scheduler);

  // Races the service against the time limit; the loser is withdrawn and has ended when this
  // returns. Never fails.
  QCoro::Task<CandidateSelection> selectCandidate(const QString& text,
                                                  const QStringList& alternatives,
                                                  const QStringList& recentLines,
                                                  const QString& language) const;

  // The trimmed text first, then up to four distinct trimmed alternatives; empty when the
  // text is blank or longer than 300 characters. Empty, over-long and repeated alternatives
  // are left out.
  static QStringList selectionCandidates(const QString& text, const QStringList& alternatives);
  // The trimmed non-empty lines among the last six, oldest first, within 1000 UTF-8 bytes
  // counted from the newest; the oldest line that does not fit whole keeps its end.
  static QStringList selectionContext(const QStringList& lines);
};

}  // namespace orvane
