#pragma once

// The user's bank answers that a company interview draft starts from.

#include <QList>
#include <QString>

#include "interview/bank/interview_bank.h"

namespace orvane {

struct BriefingDraftSource {
  QString kind;  // "志望動機", "自己PR", "逆質問"
  QString text;  // empty when the bank has no answer for it
  bool operator==(const BriefingDraftSource&) const = default;
};

// Always the three kinds, in this order: each matched by its usual interview question, its
// confirmed answer (else its points without warnings), cleaned for the rewrite.
QList<BriefingDraftSource> draftSources(const InterviewBank& bank);

}  // namespace orvane
