/*
 * Moves a path to the Trash through QFile and turns failures into a FileError, telling a path that
 * isn't there from a move that failed.
 */
#include "platform/desktop/qt_trash.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace orvane::platform {

std::expected<void, files::FileError> QtTrash::moveToTrash(const QString& path) {
  const QFileInfo info(path);
  // exists() follows links and is false for one whose target is gone; isSymLink() lets such a link
  // still reach the move.
  if (!info.exists() && !info.isSymLink()) {
    return std::unexpected(files::FileError{
        .kind = files::FileError::Kind::missing, .sysErrno = ENOENT, .path = path, .detail = {}});
  }
  QFile file(path);
  if (!file.moveToTrash()) {
    return std::unexpected(files::FileError{.kind = files::FileError::Kind::other,
                                            .sysErrno = 0,
                                            .path = path,
                                            .detail = file.errorString()});
  }
  return {};
}

}  // namespace orvane::platform
