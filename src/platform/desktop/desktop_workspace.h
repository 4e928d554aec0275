#pragma once

#include "platform/desktop/workspace.h"

namespace orvane::platform {

// The Linux desktop: folders through the desktop's URL handlers (xdg-open), programs through
// QProcess. Linux desktops have no privacy pages: every settings pane is "not available".
class DesktopWorkspace final : public Workspace {
 public:
  bool openFolder(const QString& path) override;
  bool openSettingsPane(SettingsPane pane) override;
  std::expected<qint64, QString> startDetached(const QString& program,
                                               const QStringList& arguments) override;
};

}  // namespace orvane::platform
