#pragma once

#include <QString>
#include <expected>
#include <optional>

#include "cloud/saved_session.h"
#include "foundation/files.h"

namespace orvane {

// The files that keep the sign-in of one base address below the support folder: the saved
// session and the signed-out marker, both named after the SHA-256 of the base address. Shared by
// every client of the same base address and folder.
class SavedSessionFiles {
 public:
  SavedSessionFiles(QString directory, QString baseUrlString);

  // The application's support folder the files live below.
  const QString& directory() const { return directory_; }

  QString filePath(const QString& suffix) const;
  QString tokenFilePath() const;
  QString signedOutMarkerPath() const;

  // Nothing when the file is missing, unreadable, not a saved session, or no regular file of a
  // token's size (a pipe at the name is never waited on).
  std::optional<SavedSession> load() const;
  // Writes the saved-session file (folder 0700, file 0600, atomically).
  std::expected<void, files::FileError> write(const SavedSession& session) const;
  // A missing file is no failure.
  std::expected<void, files::FileError> removeToken() const;

  bool hasSignedOutMarker() const;
  std::expected<void, files::FileError> writeSignedOutMarker() const;
  // Never fails.
  void clearSignedOutMarker() const;

 private:
  QString directory_;
  // The common stem of the file names.
  QString stem_;
};

}  // namespace orvane
