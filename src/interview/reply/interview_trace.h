#pragma once

// The interview trace: with ORVANE_INTERVIEW_TRACE=1 every decision of the interview assistant
// becomes one line "ORVANE_INTERVIEW HH:MM:SS.mmm message" on standard output, written through
// the latency trace's writer. Off, a call costs one test of a stored flag and builds nothing.
// Any thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

#include "interview/bank/interview_follow_up.h"
#include "interview/bank/interview_match.h"

namespace orvane {

// Read from the environment once, on first use.
bool interviewTraceEnabled();

namespace interview_trace {

// True exactly for the value "1".
bool switchValue(const std::optional<QString>& environmentValue);
// The whole line for `message` at the UTC time `at`.
QByteArray line(const QDateTime& at, const QString& message);
// Writes the line of `message` now, in one write.
void write(const QString& message);
// For tests: forces the switch, as if the environment had said so at first use.
void setEnabledForTesting(bool enabled);

}  // namespace interview_trace

// `message` is called (once) only when the trace is on.
template <typename MessageFunction>
void interviewTrace(MessageFunction&& message) {
  if (!interviewTraceEnabled()) return;
  interview_trace::write(std::forward<MessageFunction>(message)());
}

void interviewTraceDecision(InterviewFollowUp::Kind kind, const QString& previousQuestion,
                            const QString& heardText);
void interviewTraceShown(const QString& heardText, const InterviewMatch& match);
void interviewTraceNoHit(const QString& heardText);
void interviewTraceQueuedFollowUp(const QString& heardText);
void interviewTraceRemarkKept(const QString& heardText);
// The matched entry's question, or the heard text when there is no match.
void interviewTraceQueued(const QString& heardText, const std::optional<InterviewMatch>& match);
// `description` is the error's localizedDescription().
void interviewTraceRewriteFailed(const QString& description);

}  // namespace orvane
