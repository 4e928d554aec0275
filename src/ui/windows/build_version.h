#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace orvane::build_version {

// The running version: the short version ("1.2.0") and the build number; either may be absent.
struct VersionInfo {
  std::optional<QString> shortVersion;
  std::optional<QString> build;

  bool operator==(const VersionInfo&) const = default;
};

inline constexpr const char* kShortVersionKey = "shortVersion";
inline constexpr const char* kBuildKey = "build";

// The running executable: /proc/self/exe, else `argv0`; cleaned of "." and "..".
QString executablePath(const QString& argv0);

// The version file of an installation: <executable folder>/../share/orvane/version.json.
QString versionFilePath(const QString& executablePath);

// The version file's object; none when it cannot be read, is not JSON or not an object.
std::optional<QJsonObject> versionFile(const QString& executablePath);

// The version of the copy on disk, read at every call so that a replaced installation reports
// its new version. Only when the file cannot be read does `fallback` (the compiled values)
// count; a file without the keys gives absent values. A value that is not a non-empty string
// is absent.
VersionInfo installedVersion(const QString& executablePath, const QJsonObject& fallback);

// The compiled version as a fallback object.
QJsonObject compiledVersion();

// The short version of the running copy on disk, the compiled one when its file cannot be read:
// what the update checker compares.
std::optional<QString> runningShortVersion(const QString& argv0);

}  // namespace orvane::build_version
