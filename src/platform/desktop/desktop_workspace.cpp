#include "platform/desktop/desktop_workspace.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace orvane::platform {

bool DesktopWorkspace::openFolder(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopWorkspace::openSettingsPane(SettingsPane) { return false; }

std::expected<qint64, QString> DesktopWorkspace::startDetached(const QString& program,
                                                               const QStringList& arguments) {
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  qint64 pid = 0;
  if (!process.startDetached(&pid)) return std::unexpected(process.errorString());
  return pid;
}

}  // namespace orvane::platform
