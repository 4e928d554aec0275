#pragma once

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/reading/reading_service.h"

namespace orvane::test {

// Another reading service behind a gate the test opens and closes: while closed, every call of
// words() from a background thread waits, so a bank build takes as long as the test wants, while
// the main thread's own readings (matching) pass. Counts every call of words(), so a test sees
// whether a bank was built at all. Open at first.
class GatedReadingService : public platform::ReadingService {
 public:
  explicit GatedReadingService(const platform::ReadingService& inner) : inner_(inner) {}

  QList<platform::ReadingWord> words(const QString& text) const override {
    const auto* application = QCoreApplication::instance();
    if (application == nullptr || QThread::currentThread() == application->thread()) {
      std::lock_guard lock(mutex_);
      ++calls_;
      return inner_.words(text);
    }
    std::unique_lock lock(mutex_);
    ++calls_;
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    --waiting_;
    lock.unlock();
    return inner_.words(text);
  }
  QString hiragana(const QString& romaji) const override { return inner_.hiragana(romaji); }

  void close() {
    std::lock_guard lock(mutex_);
    open_ = false;
  }
  void open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  int calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }
  // Waits (at most `cap` of real time) until a call is held at the closed gate.
  bool waitUntilHeld(std::chrono::milliseconds cap) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, cap, [this] { return waiting_ > 0; });
  }

 private:
  const platform::ReadingService& inner_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool open_ = true;
  mutable int calls_ = 0;
  mutable int waiting_ = 0;
};

}  // namespace orvane::test
