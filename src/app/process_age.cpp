/*
 * Stamps the steady clock early in program start, measures the process age from that stamp, and
 * writes benchmark lines straight to standard output.
 */
#include "app/process_age.h"

#include <unistd.h>

#include <chrono>

namespace orvane {

namespace {

// The default constructor is constexpr, so no later dynamic initialiser resets the stamp taken
// below.
std::chrono::steady_clock::time_point gProcessStamp;

// Before every other static initialiser of the program (lower numbers run first).
__attribute__((constructor(101))) void stampProcessStart() {
  gProcessStamp = std::chrono::steady_clock::now();
}

void writeAll(const QByteArray& bytes) {
  qsizetype written = 0;
  // A short write continues after the bytes already sent; an error or a zero result ends the loop
  // and drops the rest.
  while (written < bytes.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + written,
                              static_cast<size_t>(bytes.size() - written));
    if (n <= 0) return;
    written += n;
  }
}

}  // namespace

double processAgeMilliseconds() {
  // An unset stamp gives -1, which no measured age can be.
  if (gProcessStamp == std::chrono::steady_clock::time_point{}) return -1;
  const auto age = std::chrono::steady_clock::now() - gProcessStamp;
  return std::chrono::duration<double, std::milli>(age).count();
}

QByteArray benchLine(const QString& name, double milliseconds) {
  return QByteArrayLiteral("ORVANE_UIBENCH ") + name.toUtf8() + '=' +
         QByteArray::number(milliseconds, 'f', 1) + '\n';
}

void benchPrint(const QString& name, double milliseconds) {
  writeAll(benchLine(name, milliseconds));
}

void benchPrintDone() { writeAll(QByteArray(kBenchDoneLine)); }

}  // namespace orvane
