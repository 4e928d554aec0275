#pragma once

#include <QString>
#include <expected>

#include "foundation/files.h"

namespace orvane::platform {

// The user's Trash: a file or folder moved there can be put back by the user. Main thread.
class Trash {
 public:
  virtual ~Trash() = default;
  // Fails when the path does not exist or the move is refused; nothing is deleted outright.
  virtual std::expected<void, files::FileError> moveToTrash(const QString& path) = 0;
};

}  // namespace orvane::platform
