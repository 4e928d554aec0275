#include "app/transcript_fallback.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "foundation/app_paths.h"
#include "foundation/files.h"

namespace orvane::transcript_fallback {

namespace {

QString markOf(const QString& folder) {
  return folder + QLatin1Char('/') + QString::fromLatin1(kUntoldMarkName);
}

bool taken(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

// `name`, or "<stem>-2.<suffix>", "-3", … when an earlier file has it: nothing kept is replaced.
QString freePath(const QString& folder, const QString& name) {
  const QString path = folder + QLatin1Char('/') + name;
  if (!taken(path)) return path;
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  const QString stem = dot > 0 ? name.left(dot) : name;
  const QString suffix = dot > 0 ? name.mid(dot) : QString();
  for (int n = 2;; ++n) {
    const QString candidate =
        folder + QLatin1Char('/') + stem + QLatin1Char('-') + QString::number(n) + suffix;
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace

QStringList standardFolders() {
  const QString name = QStringLiteral("/Orvane/") + QString::fromLatin1(kFolderName);
  QStringList folders{app_paths::cacheHome() + name};
  if (const QString runtime = app_paths::runtimeFolder(); !runtime.isEmpty()) {
    folders.append(runtime + name);
  }
  return folders;
}

std::expected<QString, QString> write(const QList<KeptFile>& files, const QStringList& folders) {
  QStringList failures;
  for (const QString& folder : folders) {
    if (const auto made = files::makeDirectories(folder); !made) {
      failures.append(made.error().message());
      continue;
    }
    std::optional<QString> failure;
    for (const KeptFile& file : files) {
      if (const auto written = files::writeAtomic(freePath(folder, file.name), file.content);
          !written) {
        failure = written.error().message();
        break;
      }
    }
    if (failure) {
      failures.append(*failure);
      continue;
    }
    // Without its mark the files are still safe; only the next start's word is lost.
    (void)files::writeAtomic(markOf(folder), QByteArray());
    return folder;
  }
  return std::unexpected(failures.join(QStringLiteral("; ")));
}

QStringList takeUntold(const QStringList& folders) {
  QStringList untold;
  for (const QString& folder : folders) {
    const QString mark = markOf(folder);
    if (!QFileInfo(mark).isFile()) continue;
    untold.append(folder);
    ::unlink(QFile::encodeName(mark).constData());
  }
  return untold;
}

}  // namespace orvane::transcript_fallback
