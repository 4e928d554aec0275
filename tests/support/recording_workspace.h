#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/desktop/workspace.h"

namespace orvane::test {

// Records every request; opens nothing and starts nothing. The sound settings page exists
// unless `hasSoundSettings` is cleared. A launch fails with `launchFailure`
// when it is set.
class RecordingWorkspace final : public platform::Workspace {
 public:
  struct Launch {
    QString program;
    QStringList arguments;
  };

  bool openFolder(const QString& path) override {
    openedFolders.append(path);
    return opensFolders;
  }
  bool openFile(const QString& path) override {
    openedFiles.append(path);
    return opensFiles;
  }
  bool revealFile(const QString& path) override {
    revealedFiles.append(path);
    return revealsFiles;
  }
  bool openSettingsPane(SettingsPane pane) override {
    requestedPanes.push_back(pane);
    return false;
  }
  bool hasSettingsPane(SettingsPane pane) const override {
    return pane != SettingsPane::speechRecognition && hasSoundSettings;
  }
  bool openUrl(const QUrl& url) override {
    openedUrls.push_back(url);
    return platform::isOpenableWebAddress(url);
  }
  std::expected<qint64, QString> startDetached(const QString& program,
                                               const QStringList& arguments) override {
    launches.push_back({program, arguments});
    if (launchFailure) return std::unexpected(*launchFailure);
    return nextPid++;
  }

  QStringList openedFolders;
  // False: no application opens a folder (a desktop without a file manager).
  bool opensFolders = true;
  QStringList openedFiles;
  // False: no application opens a file of its type.
  bool opensFiles = true;
  std::vector<QUrl> openedUrls;
  // Whether the sound settings page exists (speech recognition never has one).
  bool hasSoundSettings = true;
  QStringList revealedFiles;
  // False: no file manager shows a file, nor its folder.
  bool revealsFiles = true;
  std::vector<SettingsPane> requestedPanes;
  std::vector<Launch> launches;
  std::optional<QString> launchFailure;
  qint64 nextPid = 4242;
};

}  // namespace orvane::test
