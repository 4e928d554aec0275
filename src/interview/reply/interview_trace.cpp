/*
 * Produces one-line diagnostics about how heard text was handled in an interview: matched, queued,
 * kept as a remark or left without a hit. Each interviewTrace... function passes a lambda that
 * builds its message, and write adds a time stamp and sends the line through latency_trace.
 * Whether tracing is on comes from a forced test setting if there is one, otherwise from an
 * environment variable.
 */
#include "interview/reply/interview_trace.h"

#include <atomic>

#include "foundation/env.h"
#include "foundation/latency_trace.h"

namespace orvane {

namespace {

// Holds -1, 0 for forced off or 1 for forced on; atomic, so threads may read it while a test sets
// it.
std::atomic<int>& forcedState() {
  static std::atomic<int> state{-1};  // -1: follow the environment
  return state;
}

bool environmentSwitch() {
  // Read once, at the first call that gets here; later changes to the variable have no effect in
  // this process.
  static const bool enabled = interview_trace::switchValue(env::value("ORVANE_INTERVIEW_TRACE"));
  return enabled;
}

QString quoted(const QString& text) {
  return QString::fromUtf8("「") + text + QString::fromUtf8("」");
}

}  // namespace

bool interviewTraceEnabled() {
  // Relaxed order is enough because no other data is published through this flag.
  const int forced = forcedState().load(std::memory_order_relaxed);
  if (forced >= 0) return forced == 1;
  return environmentSwitch();
}

namespace interview_trace {

// Exactly "1" switches tracing on; unset, empty, "true" and "01" leave it off.
bool switchValue(const std::optional<QString>& environmentValue) {
  return environmentValue && *environmentValue == QStringLiteral("1");
}

QByteArray line(const QDateTime& at, const QString& message) {
  // UTC time without the date: 14:03:05.120 at UTC+9 is written as 05:03:05.120.
  const QString stamp = at.toUTC().time().toString(QStringLiteral("HH:mm:ss.zzz"));
  return QByteArray("ORVANE_INTERVIEW ") + stamp.toUtf8() + ' ' + message.toUtf8() + '\n';
}

void write(const QString& message) {
  // A diagnostic for a terminal: the wall clock of the moment, not the scheduler's.
  latency_trace::writeLine(line(QDateTime::currentDateTimeUtc(), message));
}

// Stores 0 or 1, so after the first call the environment is no longer consulted.
void setEnabledForTesting(bool enabled) { forcedState().store(enabled ? 1 : 0); }

}  // namespace interview_trace

void interviewTraceDecision(InterviewFollowUp::Kind kind, const QString& previousQuestion,
                            const QString& heardText) {
  // The lambda captures the arguments by reference, so it is valid only during this call and must
  // not be kept for later.
  interviewTrace([&] {
    return QStringLiteral("follow-up (") + InterviewFollowUp::toRaw(kind) +
           QStringLiteral(") on ") + quoted(previousQuestion) + QStringLiteral(": ") +
           quoted(heardText);
  });
}

void interviewTraceShown(const QString& heardText, const InterviewMatch& match) {
  interviewTrace([&] {
    return QStringLiteral("hit heard=") + quoted(heardText) + QString::fromUtf8(" → ") +
           match.entry.source + QStringLiteral(" / ") + match.entry.question;
  });
}

void interviewTraceNoHit(const QString& heardText) {
  interviewTrace([&] {
    return QStringLiteral("no hit heard=") + quoted(heardText) +
           QString::fromUtf8(" → 3 answer directions");
  });
}

void interviewTraceQueuedFollowUp(const QString& heardText) {
  interviewTrace([&] { return QStringLiteral("queued follow-up: ") + heardText; });
}

void interviewTraceRemarkKept(const QString& heardText) {
  interviewTrace([&] { return QStringLiteral("remark, answer kept: ") + quoted(heardText); });
}

void interviewTraceQueued(const QString& heardText, const std::optional<InterviewMatch>& match) {
  // Names the matched entry's question if there is a match, otherwise the heard text itself.
  interviewTrace(
      [&] { return QStringLiteral("queued: ") + (match ? match->entry.question : heardText); });
}

void interviewTraceRewriteFailed(const QString& description) {
  interviewTrace([&] { return QStringLiteral("rewrite failed: ") + description; });
}

}  // namespace orvane
