#pragma once

#include <QList>
#include <functional>

#include "platform/desktop/workspace.h"

namespace orvane::platform {

// The Linux desktop: folders and web addresses through the desktop's URL handlers (no shell),
// programs through
// QProcess. Capture and microphone access live in the sound settings, opened through the first
// sound settings program installed; speech recognition runs on this machine and has no page.
class DesktopWorkspace final : public Workspace {
 public:
  // A program and its arguments that open one settings page.
  struct Command {
    QString program;
    QStringList arguments;
    bool operator==(const Command&) const = default;
  };
  // Finds a program on the PATH: its full path, or empty.
  using ProgramFinder = std::function<QString(const QString& program)>;
  // Hands a local file or folder address to the desktop's handler; true when one took it.
  using LocalUrlOpener = std::function<bool(const QUrl& url)>;

  explicit DesktopWorkspace(ProgramFinder findProgram = {}, LocalUrlOpener openLocal = {});

  // The commands that may open `pane`, the desktop's own first.
  static QList<Command> settingsPaneCommands(SettingsPane pane);

  bool openFolder(const QString& path) override;
  bool openFile(const QString& path) override;
  // Through the file manager's D-Bus interface (org.freedesktop.FileManager1), else the folder.
  bool revealFile(const QString& path) override;
  bool openSettingsPane(SettingsPane pane) override;
  bool hasSettingsPane(SettingsPane pane) const override;
  bool openUrl(const QUrl& url) override;
  std::expected<qint64, QString> startDetached(const QString& program,
                                               const QStringList& arguments) override;

 private:
  ProgramFinder findProgram_;
  LocalUrlOpener openLocal_;
};

}  // namespace orvane::platform
