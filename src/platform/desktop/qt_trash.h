#pragma once

#include "platform/desktop/trash.h"

namespace orvane::platform {

// The freedesktop Trash through Qt: "files/" and "info/*.trashinfo" under $XDG_DATA_HOME/Trash,
// or the trash of the file's own volume.
class QtTrash final : public Trash {
 public:
  std::expected<void, files::FileError> moveToTrash(const QString& path) override;
};

}  // namespace orvane::platform
