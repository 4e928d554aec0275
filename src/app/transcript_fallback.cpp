/*
 * Tries a list of folders in order until one takes all the files, and leaves a mark file in that
 * one. The mark is what carries over to the next start: write() sets it after the files are in,
 * and unmark() or takeUntold() removes it.
 */
#include "app/transcript_fallback.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/app_paths.h"
#include "foundation/files.h"
#include "model/text/ui_text_storage.h"

namespace orvane::transcript_fallback {

namespace {

QString markOf(const QString& folder) {
  return folder + QLatin1Char('/') + QString::fromLatin1(kUntoldMarkName);
}

// The added slash keeps siblings apart: "/run/user/10" does not contain "/run/user/100/x". Paths
// are compared as text, so symbolic links are not followed.
bool isInside(const QString& path, const QString& folder) {
  const QString clean = QDir::cleanPath(path);
  const QString root = QDir::cleanPath(folder);
  return clean == root || clean.startsWith(root + QLatin1Char('/'));
}

}  // namespace

QStringList standardFolders() {
  const QString name = QStringLiteral("/Orvane/") + QString::fromLatin1(kFolderName);
  const QStringList candidates{
      app_paths::cacheHome() + name, app_paths::stateHome() + name,
      app_paths::homeFolder() + QLatin1Char('/') + QString::fromLatin1(kHomeFolderName)};
  // A cache or state folder set inside the runtime folder goes with it at the log-out.
  const QString runtime = app_paths::runtimeFolder();
  QStringList folders;
  for (const QString& folder : candidates) {
    // With an empty runtime folder isInside() would compare against "/" and drop every absolute
    // candidate, hence the first check.
    if (!runtime.isEmpty() && isInside(folder, runtime)) continue;
    folders.append(folder);
  }
  return folders;
}

// Failures are collected along the way but returned only when no folder succeeds.
std::expected<Kept, QString> write(const QList<kept_files::Item>& items, const QStringList& folders,
                                   const QSet<QString>& replaceable) {
  QStringList failures;
  for (const QString& folder : folders) {
    if (const auto made = files::makeDirectories(folder); !made) {
      failures.append(UIText::fileErrorText(made.error()));
      continue;
    }
    const auto written = kept_files::writeInto(folder, items, files::kPrivateFileMode, replaceable);
    if (!written) {
      failures.append(UIText::fileErrorText(written.error()));
      // Only an empty folder goes: nothing of this call is left behind in it.
      (void)QDir().rmdir(folder);
      continue;
    }
    // Without its mark the files are still safe; only the next start's word is lost.
    (void)files::writeAtomic(markOf(folder), QByteArray());
    return Kept{.folder = folder, .paths = *written};
  }
  // With no folders the loop never runs, and the error would otherwise be empty.
  if (folders.isEmpty()) failures.append(QStringLiteral("no folder to keep them in"));
  return std::unexpected(failures.join(QStringLiteral("; ")));
}

// Without a mark the unlink just fails, which is ignored.
void unmark(const QString& folder) { ::unlink(QFile::encodeName(markOf(folder)).constData()); }

QStringList takeUntold(const QStringList& folders) {
  QStringList untold;
  for (const QString& folder : folders) {
    const QString mark = markOf(folder);
    if (!QFileInfo(mark).isFile()) continue;
    // Listed whether or not the unlink below succeeds; a mark that stays is reported again.
    untold.append(folder);
    ::unlink(QFile::encodeName(mark).constData());
  }
  return untold;
}

}  // namespace orvane::transcript_fallback
