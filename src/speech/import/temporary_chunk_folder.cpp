/*
 * Creates a private folder for one chunk, and ties its life to an object that holds its path. A
 * non-empty path_ means that the object owns the folder; moving from it or calling remove empties
 * path_, so the destructor cannot delete the same folder twice.
 */
#include "speech/import/temporary_chunk_folder.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QUuid>
#include <cerrno>
#include <utility>

#include "foundation/app_paths.h"

namespace orvane {

std::expected<TemporaryChunkFolder, files::FileError> TemporaryChunkFolder::create() {
  const QString parent = app_paths::tempFolder();
  if (auto made = files::makeDirectories(parent); !made) return std::unexpected(made.error());
  // toUpper applies to the UUID alone, and the prefix stays in lower case.
  const QString name =
      QLatin1String(kNamePrefix) + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
  const QString path = QDir(parent).filePath(name);
  const QByteArray encoded = QFile::encodeName(path);
  // Exclusive: never a folder (or a link) that someone else put there.
  if (::mkdir(encoded.constData(), 0700) != 0) {
    // Copied at once, because building the error could make calls that overwrite errno.
    const int error = errno;
    return std::unexpected(files::FileError{.kind = error == EEXIST
                                                        ? files::FileError::Kind::alreadyExists
                                                        : files::FileError::Kind::writeFailed,
                                            .sysErrno = error,
                                            .path = path,
                                            .detail = {}});
  }
  // Takes ownership before the chmod: if that fails, the return destroys this object and the new
  // folder is removed with it.
  TemporaryChunkFolder folder(path);
  // The umask may have taken bits away that the folder needs.
  if (::chmod(encoded.constData(), 0700) != 0) {
    const int error = errno;
    return std::unexpected(files::FileError{.kind = files::FileError::Kind::writeFailed,
                                            .sysErrno = error,
                                            .path = path,
                                            .detail = {}});
  }
  return folder;
}

TemporaryChunkFolder::TemporaryChunkFolder(TemporaryChunkFolder&& other) noexcept
    : path_(std::exchange(other.path_, QString())) {}

TemporaryChunkFolder& TemporaryChunkFolder::operator=(TemporaryChunkFolder&& other) noexcept {
  // Without this check, assigning an object to itself would delete its own folder.
  if (this != &other) {
    // The folder held so far has to go first, since its path is about to be overwritten and
    // nothing else would remove it.
    remove();
    path_ = std::exchange(other.path_, QString());
  }
  return *this;
}

TemporaryChunkFolder::~TemporaryChunkFolder() { remove(); }

QString TemporaryChunkFolder::chunkFile() const {
  return QDir(path_).filePath(QLatin1String(kChunkFileName));
}

void TemporaryChunkFolder::remove() {
  // More than a shortcut: a QDir made from an empty path means the current directory, and
  // removeRecursively would then delete its contents.
  if (path_.isEmpty()) return;
  // Links inside are removed, never followed.
  QDir(std::exchange(path_, QString())).removeRecursively();
}

}  // namespace orvane
