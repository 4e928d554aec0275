/*
 * Hands each log entry to the installed sink or, without one, writes it to standard error as a
 * single line. The lock covers only the sink pointer: write() copies it and calls the sink after
 * unlocking. A sink may therefore log or call setSink() itself, and one replaced meanwhile stays
 * alive until its call returns. Sinks can be called from several threads at once.
 */
#include "foundation/log.h"

#include <unistd.h>

#include <mutex>

namespace orvane::log {
namespace {

// Built on first use, so logging also works during static initialisation.
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}

std::shared_ptr<const Sink>& currentSink() {
  static std::shared_ptr<const Sink> sink;
  return sink;
}

const char* levelName(Level level) {
  switch (level) {
    case Level::debug:
      return "debug";
    case Level::info:
      return "info";
    case Level::error:
      return "error";
  }
  return "info";
}

void writeToStderr(const Entry& entry) {
  // journald's stderr transport reads one line per entry, so keep each entry on one line.
  QString text = entry.message;
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  QByteArray line = QByteArray("orvane[") + levelName(entry.level) + "] " +
                    entry.category.toUtf8() + ": " + text.toUtf8() + "\n";
  const char* data = line.constData();
  qsizetype left = line.size();
  while (left > 0) {
    // The system may take only part of the line: if 60 of 100 bytes go out, the next round offers
    // the other 40.
    ssize_t n = ::write(STDERR_FILENO, data, static_cast<size_t>(left));
    if (n <= 0) return;
    data += n;
    left -= n;
  }
}

}  // namespace

void write(Level level, const QString& category, const QString& message) {
  std::shared_ptr<const Sink> sink;
  {
    std::lock_guard lock(sinkMutex());
    sink = currentSink();
  }
  Entry entry{level, category, message};
  if (sink && *sink) {
    (*sink)(entry);
  } else {
    writeToStderr(entry);
  }
}

Sink setSink(Sink sink) {
  std::lock_guard lock(sinkMutex());
  auto previous = currentSink();
  // An empty sink is stored as a null pointer, which sends write() back to standard error.
  currentSink() = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
  return previous ? *previous : Sink{};
}

}  // namespace orvane::log
