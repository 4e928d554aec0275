#pragma once

#include <QString>
#include <map>
#include <optional>

// The caption latency trace: with ORVANE_LATENCY_TRACE=1, each stage of a caption's road
// writes "ORVANE_LATENCY {json}\n" to standard output for an outside tool to read.
namespace orvane {

using LatencyFields = std::map<QString, double>;

// Evaluated once, on first use; callers test it before building fields.
bool latencyTraceEnabled();

// Writes one line; never reports a failure and may be called from any thread.
void latencyMark(const QString& stage, const QString& id = {}, const LatencyFields& fields = {});

namespace latency_trace {

// True exactly for the one-character value "1".
bool switchValue(const std::optional<QString>& environmentValue);

// The whole line for a mark taken at `uptime`, or nullopt when it cannot be serialised.
std::optional<QByteArray> line(const QString& stage, const QString& id, const LatencyFields& fields,
                               double uptime);

// For tests: forces the switch, as if the environment had said so at first use.
void setEnabledForTesting(bool enabled);

// Writes one whole trace line to standard output in one write, under the lock the marks take,
// so that the lines of other diagnostic traces do not interleave with them.
void writeLine(const QByteArray& bytes);

}  // namespace latency_trace
}  // namespace orvane
