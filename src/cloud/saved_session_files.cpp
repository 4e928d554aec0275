/*
 * Keeps one base address's sign-in on disk as two sibling files with a common hashed stem: the
 * encoded session, and a marker that counts by its existence. Both are written through one atomic
 * helper, which makes the folder first, and deleted through one unlink helper. Nothing is cached,
 * so a query goes back to the file system. Writing or removing one file leaves the other alone;
 * callers must keep the two consistent.
 */
#include "cloud/saved_session_files.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "cloud/sha256_hex.h"

namespace orvane {

namespace {

const QString kSessionsFolder = QStringLiteral("Cloud/sessions");
// A token file is a few hundred bytes; anything far larger is no token.
constexpr qint64 kMaximumTokenFileBytes = qint64(1) << 20;

std::expected<void, files::FileError> writeFileAtomically(const QByteArray& bytes,
                                                          const QString& path) {
  const QString folder = QFileInfo(path).path();
  // A folder that can't be made ends the call before any file is touched.
  if (auto made = files::makeDirectories(folder, 0700); !made) {
    return std::unexpected(made.error());
  }
  return files::writeAtomic(path, bytes, 0600);
}

std::expected<void, files::FileError> removeFile(const QString& path) {
  // ENOENT counts as success, so a second removal of the same path succeeds too.
  if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT) {
    return {};
  }
  return std::unexpected(files::FileError{files::FileError::Kind::writeFailed, errno, path, {}});
}

}  // namespace

// Hashing turns an address with slashes and colons into 64 hex digits, which fit in one path
// component.
SavedSessionFiles::SavedSessionFiles(QString directory, QString baseUrlString)
    : directory_(std::move(directory)), stem_(sha256Hex(baseUrlString)) {}

QString SavedSessionFiles::filePath(const QString& suffix) const {
  return directory_ + u'/' + kSessionsFolder + u'/' + stem_ + suffix;
}

QString SavedSessionFiles::tokenFilePath() const { return filePath(QStringLiteral(".token")); }

QString SavedSessionFiles::signedOutMarkerPath() const {
  return filePath(QStringLiteral(".signed-out"));
}

std::optional<SavedSession> SavedSessionFiles::load() const {
  // Read at start: a pipe at the name must not hold it.
  auto bytes = files::readRegularFileAtMost(tokenFilePath(), kMaximumTokenFileBytes);
  if (!bytes) return std::nullopt;
  // Damaged content gives the same empty result as a missing file.
  return SavedSession::decode(*bytes);
}

std::expected<void, files::FileError> SavedSessionFiles::write(const SavedSession& session) const {
  return writeFileAtomically(session.encode(), tokenFilePath());
}

std::expected<void, files::FileError> SavedSessionFiles::removeToken() const {
  return removeFile(tokenFilePath());
}

bool SavedSessionFiles::hasSignedOutMarker() const {
  // F_OK tests existence alone; the marker's bytes are never read.
  return ::access(QFile::encodeName(signedOutMarkerPath()).constData(), F_OK) == 0;
}

std::expected<void, files::FileError> SavedSessionFiles::writeSignedOutMarker() const {
  return writeFileAtomically(QByteArrayLiteral("signed-out"), signedOutMarkerPath());
}

void SavedSessionFiles::clearSignedOutMarker() const { (void)removeFile(signedOutMarkerPath()); }

}  // namespace orvane
