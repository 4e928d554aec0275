#pragma once

#include <QStringList>
#include <mutex>
#include <vector>

#include "foundation/log.h"

namespace orvane::test {

// Collects every log entry written while it is alive; restores the previous sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<log::Entry> entries() const;
  // The messages, in order, optionally only those beginning with `prefix`.
  QStringList messages(const QString& prefix = {}) const;

 private:
  mutable std::mutex mutex_;
  std::vector<log::Entry> entries_;
  log::Sink previous_;
};

}  // namespace orvane::test
