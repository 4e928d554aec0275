#pragma once

// The result of matching a heard question against the bank, with how sure the match is.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "interview/bank/interview_entry.h"
#include "interview/bank/interview_follow_up.h"

namespace orvane {

struct InterviewMatch {
  InterviewEntry entry;
  double score = 0;
  QList<InterviewEntry> alternates;      // up to three next-best entries, best first
  bool hasIntent = false;                // the entry shares an intent with the heard text
  bool byReading = false;                // found by comparing readings only
  std::optional<InterviewEntry> second;  // a two-part question's second answer
  QStringList compoundParts;             // a two-part question's intent keys, in the order asked
  std::optional<InterviewFollowUpContext> followUp;  // never set by matching
  double coverage = 0;    // share of the heard text's distinct tokens found in the entry's question
  bool anchored = false;  // rests on a strong intent

  bool operator==(const InterviewMatch&) const = default;

  // 0 low, 1 medium, 2 high.
  int confidence() const;
};

}  // namespace orvane
