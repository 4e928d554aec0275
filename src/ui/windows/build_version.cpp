/*
 * Finds the version to report in a JSON file installed beside the running program, with the
 * compiled values as a stand-by. The executable's path leads to the version file's path, that to a
 * parsed object, and the object to two optional strings. Nothing is cached, so each lookup goes
 * back to the disk. The fallback replaces the object as a whole and is never merged key by key.
 */
#include "ui/windows/build_version.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <vector>

#include "foundation/app_info.h"
#include "foundation/files.h"

namespace orvane::build_version {

namespace {

// A missing key gives an undefined value, which fails isString() just as a number does, so absent,
// 12 and "" all end as none.
std::optional<QString> nonEmptyString(const QJsonObject& object, const char* key) {
  const QJsonValue value = object.value(QLatin1String(key));
  if (!value.isString() || value.toString().isEmpty()) return std::nullopt;
  return value.toString();
}

}  // namespace

QString executablePath(const QString& argv0) {
  // readlink does not say how long the target is: grow the buffer until it fits.
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return QDir::cleanPath(QFileInfo(argv0).absoluteFilePath());
    // readlink cuts a long target silently and adds no terminator. A length equal to the buffer
    // size may therefore be a cut path: 256 bytes in a buffer of 256 leads to another try with
    // 512.
    if (static_cast<size_t>(length) < buffer.size()) {
      return QDir::cleanPath(QString::fromUtf8(buffer.data(), length));
    }
    buffer.resize(buffer.size() * 2);
  }
}

QString versionFilePath(const QString& path) {
  const QString folder = QFileInfo(QDir::cleanPath(path)).absolutePath();
  return QDir::cleanPath(folder + QStringLiteral("/../share/orvane/version.json"));
}

std::optional<QJsonObject> versionFile(const QString& path) {
  // Read as the application starts: a pipe at the name is not waited on.
  constexpr qint64 kMaximumVersionFileBytes = qint64(1) << 20;
  const auto bytes = files::readRegularFileAtMost(versionFilePath(path), kMaximumVersionFileBytes);
  if (!bytes) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  return document.object();
}

VersionInfo installedVersion(const QString& path, const QJsonObject& fallback) {
  const QJsonObject object = versionFile(path).value_or(fallback);
  return {nonEmptyString(object, kShortVersionKey), nonEmptyString(object, kBuildKey)};
}

QJsonObject compiledVersion() {
  return {{QLatin1String(kShortVersionKey), app_info::version()},
          {QLatin1String(kBuildKey), app_info::buildNumber()}};
}

std::optional<QString> runningShortVersion(const QString& argv0) {
  return installedVersion(executablePath(argv0), compiledVersion()).shortVersion;
}

}  // namespace orvane::build_version
