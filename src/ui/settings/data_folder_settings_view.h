#pragma once

#include <QWidget>
#include <map>

#include "model/data_layout.h"
#include "platform/desktop/desktop_appearance.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class QToolButton;

namespace orvane {

class DataFolderModel;
class PathLabel;
class WorkbenchCapsuleButton;

// `path` with the home folder itself or a path under it shown as "~" and the rest; any other
// path in full ("/home/alice" is not under "/home/al").
QString dataFolderDisplayPath(const QString& path, const QString& home);

// The data folder block of the settings' More section: the folder in use, the buttons that
// show, move and reset it, the progress and outcome of a move with the relaunch, and the
// details of where each kind of data lives. Renders the model and forwards input.
class DataFolderSettingsView : public QWidget {
  Q_OBJECT

 public:
  // `model` outlives the view; `home` is the user's home folder for the display paths.
  DataFolderSettingsView(DataFolderModel& model, platform::DesktopAppearance& appearance,
                         bool isLocked, QString home, QWidget* parent = nullptr);

  void setLocked(bool locked);
  bool isLocked() const { return isLocked_; }

  QWidget* lockNotice() const { return notice_; }
  QAbstractButton& revealButton() const;
  QAbstractButton& changeButton() const;
  QAbstractButton& resetButton() const;
  QAbstractButton& restartButton() const;
  QToolButton& detailsToggle() const { return *details_; }
  QWidget& detailsContent() const { return *detailsContent_; }
  QLabel& messageLabel() const { return *message_; }
  PathLabel& pathLabel() const { return *path_; }
  QLabel& kindLabel() const { return *kind_; }
  QProgressBar& progress() const { return *progress_; }
  // The display path shown in an item's row.
  QString itemPathText(const QString& itemId) const;
  QAbstractButton* itemRevealButton(const QString& itemId) const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void render();
  void applyColors();

  DataFolderModel& model_;
  platform::DesktopAppearance& appearance_;
  bool isLocked_;
  QString home_;
  QWidget* notice_;
  QLabel* kind_;
  QLabel* kindDetail_;
  PathLabel* path_;
  WorkbenchCapsuleButton* reveal_;
  WorkbenchCapsuleButton* change_;
  WorkbenchCapsuleButton* reset_;
  QProgressBar* progress_;
  QWidget* messageRow_;
  QLabel* message_;
  WorkbenchCapsuleButton* restart_;
  WorkbenchCapsuleButton* copyPath_;
  QToolButton* details_;
  QWidget* detailsContent_;
  QLabel* note_;
  std::map<QString, PathLabel*> itemPaths_;
  std::map<QString, QAbstractButton*> itemButtons_;
  std::map<QString, std::pair<QLabel*, QLabel*>> itemTexts_;
};

}  // namespace orvane
