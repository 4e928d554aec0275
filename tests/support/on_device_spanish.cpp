/*
 * Pipes English text through the apertium command and returns the trimmed output, keeping each
 * success in a hash that lasts for the process. Failures are not kept, so the same text is tried
 * again on the next call.
 */
#include "on_device_spanish.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>

namespace orvane::test {

std::expected<QString, QString> onDeviceSpanish(const QString& english) {
  static QHash<QString, QString> known;
  if (const auto found = known.constFind(english); found != known.constEnd()) return *found;
  const QString apertium = QStandardPaths::findExecutable(QStringLiteral("apertium"));
  if (apertium.isEmpty()) {
    return std::unexpected(QStringLiteral("apertium is not installed (scripts/install-deps)"));
  }
  QProcess process;
  process.start(apertium, {QStringLiteral("-u"), QStringLiteral("eng-spa")});
  process.write(english.toUtf8());
  // Ends the command's input; without it apertium could wait for more text until the time-out.
  process.closeWriteChannel();
  if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    // Matters after a time-out, when the process still runs; the short wait lets it end before the
    // QProcess is destroyed.
    process.kill();
    process.waitForFinished(5000);
    return std::unexpected(QStringLiteral("apertium failed: ") +
                           QString::fromUtf8(process.readAllStandardError()));
  }
  const QString spanish = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
  known.insert(english, spanish);
  return spanish;
}

}  // namespace orvane::test
