#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace orvane::platform {

struct ChildProcessLimits {
  std::chrono::milliseconds timeLimit{20'000};
  qint64 maxOutputBytes = 16 * 1024 * 1024;
};

// Runs `program` with `arguments` as its argument vector (no shell sees them), its error output
// discarded, and returns what it wrote to standard output. None when it cannot start, exits
// with a failure or by a signal, runs past the time limit or writes more than the cap; a child
// over a limit is killed. Blocks; any thread.
std::optional<QByteArray> childProcessOutput(const QString& program, const QStringList& arguments,
                                             const ChildProcessLimits& limits = {});

}  // namespace orvane::platform
