#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvane::test {

// A named pipe at `path` for a reader that must not wait on it. Should a read open it and block
// all the same, the pipe is opened for writing after `patience`, so that the reader goes on and
// the test fails with wasWaitedOn() instead of hanging.
class WaitedPipe {
 public:
  explicit WaitedPipe(const QString& path,
                      std::chrono::milliseconds patience = std::chrono::seconds(5))
      : path_(QFile::encodeName(path)) {
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
    if (!made_) return;
    watchdog_ = std::thread([this, patience] {
      std::unique_lock lock(mutex_);
      if (done_.wait_for(lock, patience, [this] { return finished_; })) return;
      // O_NONBLOCK: succeeds only while a reader has it open, that is, waits on it.
      const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        waitedOn_ = true;
        ::close(fd);
      }
    });
  }
  ~WaitedPipe() { finish(); }
  WaitedPipe(const WaitedPipe&) = delete;
  WaitedPipe& operator=(const WaitedPipe&) = delete;

  bool made() const { return made_; }
  // Whether a reader sat on it: call once the code under test returned.
  bool wasWaitedOn() {
    finish();
    return waitedOn_;
  }

 private:
  void finish() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    done_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
  }

  QByteArray path_;
  bool made_ = false;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::atomic<bool> waitedOn_ = false;
  std::thread watchdog_;
};

}  // namespace orvane::test
