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
    // Where the chooser opens; empty or missing: the user's home folder.
    QString startFolder;
  };
  // The chosen folder's absolute path, or none when the user cancelled.
  using FolderAnswer = std::function<void(std::optional<QString> folder)>;

  struct FileRequest {
    // Name filters as "Name (*.a *.b)" or bare patterns, the first shown first; a chooser that
    // cannot offer one leaves it out.
    QStringList nameFilters;
    // Where the chooser opens; empty or missing: the user's home folder.
    QString startFolder;
    // The window title saying what the file is for; empty: the dialog's own.
    QString message = {};
    // The title of the confirm button; empty: the dialog's own.
    QString confirmTitle = {};
  };
  // The chosen file's absolute path, none when the user cancelled, or why the chooser failed.
  using FileAnswer = std::function<void(std::expected<std::optional<QString>, QString> file)>;

  struct FilesRequest {
    // The line above the file list, saying what the files are for.
    QString message;
    // MIME type names the chooser offers, "audio/*" standing for every audio type; empty: all
    // files.
    QStringList mimeTypes;
    // Where the chooser opens; empty or missing: the user's home folder.
    QString startFolder;
  };
  // The chosen files' absolute paths in the chooser's order, or none when the user cancelled.
  using FilesAnswer = std::function<void(std::optional<QStringList> files)>;
  struct SaveRequest {
    // The file name the chooser proposes.
    QString proposedName;
    bool allowsNewFolders = true;
    // Where the chooser opens; empty or missing: the user's home folder.
    QString startFolder;
  };
  // The path to write to, none when the user cancelled, or why the chooser failed. The chooser
  // has already asked before an existing file is replaced.
  using SaveAnswer = FileAnswer;

  virtual ~FileChooser() = default;

  // Lets the user pick one existing folder (files are not offered).
  virtual void chooseFolder(const FolderRequest& request, QWidget* parent, FolderAnswer answer) = 0;
  // Lets the user pick one existing file.
  virtual void chooseFile(const FileRequest& request, QWidget* parent, FileAnswer answer) = 0;
  // Lets the user pick several existing files at once.
  virtual void chooseFiles(const FilesRequest& request, QWidget* parent, FilesAnswer answer) = 0;

  // One name filter holding the file patterns of `mimeTypes` ("audio/*": every audio type the
  // system knows), for choosers that filter by name.
  static QString nameFilter(const QString& title, const QStringList& mimeTypes);
  // Lets the user name a file to write, in an existing or a new folder.
  virtual void chooseSavePath(const SaveRequest& request, QWidget* parent, SaveAnswer answer) = 0;
};

// The Qt file dialog in its own widgets (not a portal), so its look follows the application's
// and every desktop offers the same controls.
class QtFileChooser final : public FileChooser {
 public:
  static constexpr const char* kDialogObjectName = "orvane.fileChooser.dialog";

  void chooseFolder(const FolderRequest& request, QWidget* parent, FolderAnswer answer) override;
  void chooseFile(const FileRequest& request, QWidget* parent, FileAnswer answer) override;
  void chooseFiles(const FilesRequest& request, QWidget* parent, FilesAnswer answer) override;
  void chooseSavePath(const SaveRequest& request, QWidget* parent, SaveAnswer answer) override;
};

}  // namespace orvane::platform
