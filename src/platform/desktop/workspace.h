#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>

namespace orvane::platform {

// What the application asks of the desktop: show a folder, open a page of the system settings or
// a web address, start another program. Main thread.
class Workspace {
 public:
  // The settings pages that grant what a live session needs.
  enum class SettingsPane { captureAccess, microphone, speechRecognition };

  virtual ~Workspace() = default;

  // Shows `path` in the file manager; false when no handler took it.
  virtual bool openFolder(const QString& path) = 0;
  // Opens the file `path` in the desktop's default application for its type; false when no
  // handler took it.
  virtual bool openFile(const QString& path) = 0;
  // Shows the file manager with `path` (a file or a folder) selected where the desktop can;
  // this default opens the folder that holds it.
  virtual bool revealFile(const QString& path) {
    return openFolder(QFileInfo(path).absolutePath());
  }
  // False when the desktop has no such page; then nothing is opened.
  virtual bool openSettingsPane(SettingsPane pane) = 0;
  // Whether openSettingsPane(pane) has a page to open here.
  virtual bool hasSettingsPane(SettingsPane pane) const = 0;
  // Opens a web address with the desktop's handler: https anywhere, http only on the loopback
  // host (isOpenableWebAddress). False, and nothing opened, for any other address or when no
  // handler took it.
  virtual bool openUrl(const QUrl& url) = 0;
  // Starts `program` with `arguments` as a process that outlives this one; its process id, or
  // the reason it could not be started.
  virtual std::expected<qint64, QString> startDetached(const QString& program,
                                                       const QStringList& arguments) = 0;
};

// https with a host, or http to localhost, 127.0.0.1 or ::1; nothing else (no file:, no
// schemes that start programs).
bool isOpenableWebAddress(const QUrl& url);

}  // namespace orvane::platform
