#pragma once

#include <QString>
#include <functional>
#include <memory>

// System log lines. Production writes to standard error, which the desktop session's
// journal collects; tests install a capturing sink.
namespace orvane::log {

enum class Level { debug, info, error };

struct Entry {
  Level level;
  QString category;
  QString message;
};

using Sink = std::function<void(const Entry&)>;

void write(Level level, const QString& category, const QString& message);
inline void debug(const QString& category, const QString& message) {
  write(Level::debug, category, message);
}
inline void info(const QString& category, const QString& message) {
  write(Level::info, category, message);
}
inline void error(const QString& category, const QString& message) {
  write(Level::error, category, message);
}

// Replaces the sink; returns the previous one. An empty sink restores the standard error writer.
Sink setSink(Sink sink);

}  // namespace orvane::log
