#include "app/transcript_fallback.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "foundation/app_paths.h"
#include "foundation/files.h"
#include "session/translation_session_store.h"

namespace orvane::transcript_fallback {

namespace {

QString markOf(const QString& folder) {
  return folder + QLatin1Char('/') + QString::fromLatin1(kUntoldMarkName);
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

std::expected<QString, QString> write(TranslationSessionStore& session,
                                      const QStringList& folders) {
  QStringList failures;
  for (const QString& folder : folders) {
    if (const auto made = files::makeDirectories(folder); !made) {
      failures.append(made.error().message());
      continue;
    }
    const auto written = session.writeUnsavedTranscriptInto(folder);
    if (!written) {
      failures.append(written.error().message());
      continue;
    }
    // Without its mark the transcript is still safe; only the next start's word is lost.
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
