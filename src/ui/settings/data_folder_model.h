#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "model/data_layout.h"

class QWidget;

namespace orvane {

class Clipboard;

class BackgroundPool;
class UserDefaults;

namespace platform {
class FileChooser;
class Workspace;
}  // namespace platform

// Where the data lives, and the copy-and-switch to another folder behind the data folder page.
// One model serves every page of the run, so one move at a time runs in the process and a page
// made anew shows the move under way. Main thread; only the copy runs on the pool.
class DataFolderModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool isCustom READ isCustom NOTIFY isCustomChanged)
  Q_PROPERTY(bool isWorking READ isWorking NOTIFY isWorkingChanged)
  Q_PROPERTY(std::optional<QString> message READ message NOTIFY messageChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
  Q_PROPERTY(bool needsRestart READ needsRestart NOTIFY needsRestartChanged)

 public:
  struct Dependencies {
    UserDefaults& defaults;
    platform::FileChooser& chooser;
    platform::Workspace& workspace;
    BackgroundPool& pool;
    // Reopens the application once this process has ended.
    std::function<void()> relaunch;
    QString bundleIdentifier;
    DataLayout::BaseFolders bases = DataLayout::BaseFolders::standard();
    // Where "Copy Path" puts a folder no file manager could show; none: nothing is offered.
    Clipboard* clipboard = nullptr;
  };

  explicit DataFolderModel(Dependencies dependencies, QObject* parent = nullptr);

  const DataLayout& layout() const { return layout_; }
  bool isCustom() const { return isCustom_; }
  bool isWorking() const { return isWorking_; }
  const std::optional<QString>& message() const { return message_; }
  // The folder the message names when no file manager showed it: offered for copying.
  const std::optional<QString>& copyablePath() const { return copyablePath_; }
  void copyPath();
  bool failed() const { return failed_; }
  bool needsRestart() const { return needsRestart_; }

  // Asks for a folder over `parent`'s window and moves the data there; a cancel does nothing.
  void chooseFolder(QWidget* parent);
  // Copies the data to `folder` (none: the default location), then switches the stored setting.
  // Dropped while a move runs.
  void moveData(std::optional<QString> folder);
  // Shows the data folder, created when missing; says so when no file manager showed it.
  void revealDataFolder();
  // Shows the item's file or folder, or the folder that would hold it; says so when none did.
  void reveal(const DataLayout::Item& item);
  void refresh();
  void relaunch();

  // The success text: the switched piece, the kept piece when `kept` > 0, the closing piece.
  static QString successMessage(qint64 copied, qint64 kept);

 signals:
  void layoutChanged();
  void isCustomChanged();
  void isWorkingChanged();
  void messageChanged();
  void failedChanged();
  void needsRestartChanged();

 private:
  void setLayout(DataLayout value);
  void setIsCustom(bool value);
  void setIsWorking(bool value);
  void setMessage(std::optional<QString> value, std::optional<QString> copyablePath = std::nullopt);
  void notShown(const QString& path);
  void setFailed(bool value);
  void setNeedsRestart(bool value);

  Dependencies deps_;
  DataLayout layout_;
  bool isCustom_ = false;
  bool isWorking_ = false;
  std::optional<QString> message_;
  std::optional<QString> copyablePath_;
  bool failed_ = false;
  bool needsRestart_ = false;
};

}  // namespace orvane
