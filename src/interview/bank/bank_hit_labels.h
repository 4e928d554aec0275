#pragma once

// The few words the prompter shows about a bank answer: where it comes from and how sure the
// match is, in the interface language. Pure; evaluated whenever a view redraws.

#include <QString>

#include "interview/bank/interview_entry.h"
#include "interview/bank/interview_match.h"

namespace orvane {

// "General bank", or the company's bank name with the question's number.
QString sourceLabel(const InterviewEntry& entry);
// One line: follow-up, or two-part question, source, confidence and a warning at low confidence.
QString hitSummary(const InterviewMatch& match);
// A few characters for narrow places ("Q3·Medium").
QString shortLabel(const InterviewMatch& match);

}  // namespace orvane
