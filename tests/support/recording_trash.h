/*
 * Each request is logged and numbered first, then checked against the planned failure, then for
 * existence, and only then renamed into the folder. Comparing paths() with moved() therefore shows
 * which requests did not succeed.
 */
#pragma once

// A Trash that records every path asked for, in order, moves each into a fixture folder and
// refuses the n-th move (1-based) when told to. Test-only.

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>

#include "platform/desktop/trash.h"

namespace orvane::test {

class RecordingTrash final : public platform::Trash {
 public:
  explicit RecordingTrash(QString folder) : folder_(std::move(folder)) { QDir().mkpath(folder_); }

  // 0: never fails.
  void failAt(int move) { failAt_ = move; }

  std::expected<void, files::FileError> moveToTrash(const QString& path) override {
    paths_.append(path);
    // Failed requests use up a number too. With failAt(2) and existing files a, b, c, paths()
    // holds all three while moved() holds a and c.
    const int move = static_cast<int>(paths_.size());
    if (move == failAt_) {
      return std::unexpected(files::FileError{.kind = files::FileError::Kind::other,
                                              .sysErrno = 0,
                                              .path = path,
                                              .detail = QStringLiteral("the Trash refused it")});
    }
    const QFileInfo info(path);
    if (!info.exists()) {
      return std::unexpected(files::FileError{
          .kind = files::FileError::Kind::missing, .sysErrno = ENOENT, .path = path, .detail = {}});
    }
    // The number keeps equal names from different folders apart: a second request, for
    // "/x/note.txt", ends up as "2-note.txt".
    const QString target = QDir(folder_).filePath(QString::number(move) + u'-' + info.fileName());
    if (!QDir().rename(path, target)) {
      return std::unexpected(files::FileError{.kind = files::FileError::Kind::writeFailed,
                                              .sysErrno = 0,
                                              .path = path,
                                              .detail = QStringLiteral("rename")});
    }
    moved_.append(path);
    return {};
  }

  // For the services of a company removal.
  auto mover() {
    // Captures `this`, so the trash must outlive the returned callable.
    return [this](const QString& path) { return moveToTrash(path); };
  }

  const QStringList& paths() const { return paths_; }
  const QStringList& moved() const { return moved_; }
  const QString& folder() const { return folder_; }

 private:
  QString folder_;
  // 0 matches no request, as numbering starts at 1.
  int failAt_ = 0;
  QStringList paths_;
  QStringList moved_;
};

}  // namespace orvane::test
