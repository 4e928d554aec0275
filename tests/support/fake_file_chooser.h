#pragma once

#include <QString>
#include <expected>
#include <optional>
#include <vector>

#include "platform/desktop/file_chooser.h"

namespace orvane::test {

// Answers each folder request at once with `nextFolder` (none: a cancel), and each file request
// with `nextFile`, each save request with `nextSavePath` (a path, none: a cancel, or an error:
// a failing chooser) and each request for several files with `nextFiles`; records all.
class FakeFileChooser final : public platform::FileChooser {
 public:
  void chooseFolder(const FolderRequest& request, QWidget* /*parent*/,
                    FolderAnswer answer) override {
    requests.push_back(request);
    answer(nextFolder);
  }

  void chooseFile(const FileRequest& request, QWidget* /*parent*/, FileAnswer answer) override {
    fileRequests.push_back(request);
    answer(nextFile);
  }

  void chooseFiles(const FilesRequest& request, QWidget* /*parent*/, FilesAnswer answer) override {
    filesRequests.push_back(request);
    answer(nextFiles);
  }

  void chooseSavePath(const SaveRequest& request, QWidget* /*parent*/, SaveAnswer answer) override {
    saveRequests.push_back(request);
    answer(nextSavePath);
  }

  std::optional<QString> nextFolder;
  std::vector<FolderRequest> requests;
  std::expected<std::optional<QString>, QString> nextFile = std::optional<QString>();
  std::vector<FileRequest> fileRequests;
  // Several files at once: the list, or none for a cancel.
  std::optional<QStringList> nextFiles;
  std::vector<FilesRequest> filesRequests;
  // The save answer: a path, none (a cancel), or an error.
  std::expected<std::optional<QString>, QString> nextSavePath = std::optional<QString>();
  std::vector<SaveRequest> saveRequests;
};

}  // namespace orvane::test
