#pragma once

#include <QByteArray>
#include <QTemporaryFile>

namespace orvane::test {

// Points file descriptor 1 at a temporary file while alive, so that code writing straight to
// standard output (the latency trace) can be read back. A file, not a pipe: a large output
// would fill a pipe and block the writer.
class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  StdoutCapture(const StdoutCapture&) = delete;
  StdoutCapture& operator=(const StdoutCapture&) = delete;

  // Everything written so far; restores standard output first.
  QByteArray finish();

 private:
  void restore();
  QTemporaryFile file_;
  int savedFd_ = -1;
};

}  // namespace orvane::test
