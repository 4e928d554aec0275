#pragma once

#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <optional>

class QWidget;

namespace orvane::platform {

// The desktop's chooser of files and folders. Main thread; the chooser is modal to the window
// of `parent` and answers once, later, on the main thread.
class FileChooser {
 public:
  struct FolderRequest {
    // The line above the folder list, saying what the folder is for.
    QString message;
    // The title of the confirm button.
    QString confirmTitle;
    bool allowsNewFolders = true;
    // Where the chooser opens; empty: the user's home folder.
    QString startFolder;
  };
  // The chosen folder's absolute path, or none when the user cancelled.
  using FolderAnswer = std::function<void(std::optional<QString> folder)>;

  struct FileRequest {
    // Name filters as "Name (*.a *.b)" or bare patterns, the first shown first; a chooser that
    // cannot offer one leaves it out.
    QStringList nameFilters;
    // Where the chooser opens; empty: the user's home folder.
    QString startFolder;
    // The window title saying what the file is for; empty: the dialog's own.
    QString message = {};
    // The title of the confirm button; empty: the dialog's own.
    QString confirmTitle = {};
  };
  // The chosen file's absolute path, none when the user cancelled, or why the chooser failed.
  using FileAnswer = std::function<void(std::expected<std::optional<QString>, QString> file)>;

  virtual ~FileChooser() = default;

  // Lets the user pick one existing folder (files are not offered).
  virtual void chooseFolder(const FolderRequest& request, QWidget* parent, FolderAnswer answer) = 0;
  // Lets the user pick one existing file.
  virtual void chooseFile(const FileRequest& request, QWidget* parent, FileAnswer answer) = 0;
};

// The Qt file dialog in its own widgets (not a portal), so its look follows the application's
// and every desktop offers the same controls.
class QtFileChooser final : public FileChooser {
 public:
  static constexpr const char* kDialogObjectName = "orvane.fileChooser.dialog";

  void chooseFolder(const FolderRequest& request, QWidget* parent, FolderAnswer answer) override;
  void chooseFile(const FileRequest& request, QWidget* parent, FileAnswer answer) override;
};

}  // namespace orvane::platform
