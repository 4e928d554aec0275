/*
 * Writes latency marks to standard output as single prefixed JSON lines when tracing is on.
 * latencyMark() checks the switch, builds the complete line, and only then takes the output lock
 * to write it. The switch is a forced state if one was set, otherwise an environment value read
 * once.
 */
#include "foundation/latency_trace.h"

#include <unistd.h>

#include <QJsonObject>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <mutex>

#include "foundation/env.h"
#include "foundation/json.h"
#include "foundation/scheduler.h"

namespace orvane {
namespace {

std::atomic<int>& forcedState() {
  static std::atomic<int> state{-1};  // -1: follow the environment
  return state;
}

bool environmentSwitch() {
  // Evaluated on the first call and kept, so later changes to the environment have no effect.
  static const bool enabled = latency_trace::switchValue(env::value("ORVANE_LATENCY_TRACE"));
  return enabled;
}

std::mutex& outputMutex() {
  static std::mutex m;
  return m;
}

void writeWhole(const QByteArray& bytes) {
  // A closed standard output must cost the line and nothing else.
  static std::once_flag ignorePipe;
  // By default SIGPIPE ends the process. Ignoring it, which applies process-wide, makes write()
  // fail with EPIPE instead.
  std::call_once(ignorePipe, [] { std::signal(SIGPIPE, SIG_IGN); });

  std::lock_guard lock(outputMutex());
  const char* data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  // write() may take only part of the data: if 60 of 100 bytes go out, the next pass sends the
  // other 40. The lock spans all passes, so lines from different threads do not mix.
  while (left > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

namespace latency_trace {

bool switchValue(const std::optional<QString>& environmentValue) {
  return environmentValue && *environmentValue == QStringLiteral("1");
}

std::optional<QByteArray> line(const QString& stage, const QString& id, const LatencyFields& fields,
                               double uptime) {
  // A lone surrogate has no UTF-8 form: such a mark writes nothing.
  if (!stage.isValidUtf16() || !id.isValidUtf16()) return std::nullopt;
  QJsonObject object;
  for (const auto& [key, value] : fields) {
    if (!key.isValidUtf16()) return std::nullopt;
    // writeCompact() rejects NaN and infinity, so one such field would otherwise cost the whole
    // line.
    if (std::isfinite(value)) object.insert(key, value);
  }
  // Inserted after the caller's fields, so a field with the same name is overwritten.
  object.insert(QStringLiteral("stage"), stage);
  object.insert(QStringLiteral("uptime"), uptime);
  if (!id.isEmpty()) object.insert(QStringLiteral("id"), id);

  json::WriteOptions options;
  options.escapeSlashes = true;
  auto json = json::writeCompact(object, options);
  if (!json) return std::nullopt;
  return QByteArray("ORVANE_LATENCY ") + *json + '\n';
}

void setEnabledForTesting(bool enabled) { forcedState().store(enabled ? 1 : 0); }

void writeLine(const QByteArray& bytes) { writeWhole(bytes); }

}  // namespace latency_trace

bool latencyTraceEnabled() {
  // Relaxed order is enough because no other data depends on this flag.
  int forced = forcedState().load(std::memory_order_relaxed);
  if (forced >= 0) return forced == 1;
  return environmentSwitch();
}

void latencyMark(const QString& stage, const QString& id, const LatencyFields& fields) {
  if (!latencyTraceEnabled()) return;
  // Serialise before taking the lock so a slow reader only delays the write itself.
  auto bytes = latency_trace::line(stage, id, fields, systemUptime());
  if (!bytes) return;
  writeWhole(*bytes);
}

}  // namespace orvane
