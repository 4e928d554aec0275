#include "foundation/app_paths.h"

#include <QDir>
#include <QFile>

#include "foundation/env.h"
#include "foundation/files.h"

namespace orvane::app_paths {
namespace {

// XDG says relative values are invalid and must be ignored.
QString absoluteOr(const char* variable, const QString& fallback) {
  auto v = env::value(variable);
  if (v && !v->isEmpty() && QDir::isAbsolutePath(*v)) return QDir::cleanPath(*v);
  return fallback;
}

}  // namespace

QString homeFolder() {
  auto home = env::value("HOME");
  if (home && !home->isEmpty()) return QDir::cleanPath(*home);
  return QDir::homePath();
}

QString dataHome() { return absoluteOr("XDG_DATA_HOME", homeFolder() + "/.local/share"); }

QString configHome() { return absoluteOr("XDG_CONFIG_HOME", homeFolder() + "/.config"); }

QString cacheHome() { return absoluteOr("XDG_CACHE_HOME", homeFolder() + "/.cache"); }

QString stateHome() { return absoluteOr("XDG_STATE_HOME", homeFolder() + "/.local/state"); }

QString runtimeFolder() { return absoluteOr("XDG_RUNTIME_DIR", QString()); }

QString supportFolder() { return dataHome() + "/Orvane"; }

QString defaultsFile() { return configHome() + "/Orvane/defaults.json"; }

QString documentsFolder() {
  auto fromEnv = env::value("XDG_DOCUMENTS_DIR");
  if (fromEnv && QDir::isAbsolutePath(*fromEnv)) return QDir::cleanPath(*fromEnv);
  // xdg-user-dirs keeps the localised name in user-dirs.dirs as XDG_DOCUMENTS_DIR="$HOME/…".
  // Read as the application starts: a pipe at the name is not waited on.
  constexpr qint64 kMaximumUserDirsBytes = qint64(1) << 20;
  if (const auto content =
          files::readRegularFileAtMost(configHome() + "/user-dirs.dirs", kMaximumUserDirsBytes)) {
    const QString prefix = QStringLiteral("XDG_DOCUMENTS_DIR=");
    for (const QByteArray& raw : content->split('\n')) {
      QString line = QString::fromUtf8(raw).trimmed();
      if (!line.startsWith(prefix)) continue;
      QString value = line.mid(prefix.size());
      if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
        value = value.mid(1, value.size() - 2);
      }
      value.replace(QStringLiteral("$HOME"), homeFolder());
      // A documents folder equal to the home folder means "not set" to xdg-user-dirs.
      if (QDir::isAbsolutePath(value) && QDir::cleanPath(value) != homeFolder()) {
        return QDir::cleanPath(value);
      }
      break;
    }
  }
  return homeFolder() + "/Documents";
}

QString tempFolder() { return absoluteOr("TMPDIR", QStringLiteral("/tmp")); }

}  // namespace orvane::app_paths
