/*
 * Runs a child process to its end and collects its standard output under a time limit and a size
 * cap. One loop alternates between draining the output and waiting, and each way out leaves the
 * child finished.
 */
#include "platform/documents/child_process_output.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace orvane::platform {

std::optional<QByteArray> childProcessOutput(const QString& program, const QStringList& arguments,
                                             const ChildProcessLimits& limits) {
  QProcess process;
  process.setStandardErrorFile(QProcess::nullDevice());
  process.setStandardInputFile(QProcess::nullDevice());
  process.setProgram(program);
  process.setArguments(arguments);
  // One deadline covers starting and running, so a slow start leaves less time for the output.
  const QDeadlineTimer deadline(limits.timeLimit.count());
  process.start(QIODevice::ReadOnly);
  if (!process.waitForStarted(int(std::max<qint64>(0, deadline.remainingTime())))) {
    process.kill();
    process.waitForFinished(-1);
    return std::nullopt;
  }
  QByteArray output;
  bool overLimit = false;
  while (true) {
    output += process.readAllStandardOutput();
    // The cap is tested after each read, so output can briefly exceed it by one chunk before the
    // child is killed.
    if (output.size() > limits.maxOutputBytes || deadline.hasExpired()) {
      overLimit = true;
      break;
    }
    if (process.state() == QProcess::NotRunning) {
      break;
    }
    // The wait is at least 1 ms because QProcess takes a negative time as no limit.
    if (!process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))) &&
        process.state() != QProcess::NotRunning) {
      // Its output is closed but it runs on: wait for its end, not for more output.
      process.waitForFinished(int(std::max<qint64>(1, deadline.remainingTime())));
    }
  }
  if (overLimit) {
    process.kill();
    process.waitForFinished(-1);
    return std::nullopt;
  }
  output += process.readAllStandardOutput();
  // Output of exactly maxOutputBytes is accepted; one byte more is refused.
  if (output.size() > limits.maxOutputBytes || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    return std::nullopt;
  }
  return output;
}

}  // namespace orvane::platform
