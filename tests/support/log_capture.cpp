/*
 * Swaps in a log sink that appends entries to a vector under a lock, hands out copies under the
 * same lock, and puts the former sink back on destruction.
 */
#include "support/log_capture.h"

namespace orvane::test {

LogCapture::LogCapture() {
  // The sink captures `this`, so the destructor has to replace it before the members go.
  previous_ = log::setSink([this](const log::Entry& entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
  });
}

LogCapture::~LogCapture() { log::setSink(previous_); }

std::vector<log::Entry> LogCapture::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

QStringList LogCapture::messages(const QString& prefix) const {
  std::lock_guard lock(mutex_);
  QStringList out;
  for (const auto& e : entries_) {
    if (prefix.isEmpty() || e.message.startsWith(prefix)) out << e.message;
  }
  return out;
}

}  // namespace orvane::test
