/*
 * Swaps descriptor 1 for a temporary file and back again; finish() and the destructor share
 * restore(), which does nothing the second time.
 */
#include "support/stdout_capture.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace orvane::test {

StdoutCapture::StdoutCapture() {
  if (!file_.open()) throw std::runtime_error("cannot create the capture file");
  // Text buffered earlier must reach the real output, not the file.
  std::fflush(stdout);
  savedFd_ = ::dup(STDOUT_FILENO);
  if (savedFd_ < 0 || ::dup2(file_.handle(), STDOUT_FILENO) < 0) {
    throw std::runtime_error("cannot redirect standard output");
  }
}

StdoutCapture::~StdoutCapture() { restore(); }

void StdoutCapture::restore() {
  if (savedFd_ < 0) return;
  std::fflush(stdout);
  ::dup2(savedFd_, STDOUT_FILENO);
  ::close(savedFd_);
  savedFd_ = -1;
}

QByteArray StdoutCapture::finish() {
  restore();
  file_.seek(0);
  return file_.readAll();
}

}  // namespace orvane::test
