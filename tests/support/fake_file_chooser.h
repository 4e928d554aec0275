#pragma once

#include <QString>
#include <expected>
#include <optional>
#include <vector>

#include "platform/desktop/file_chooser.h"

namespace orvane::test {

// Answers each folder request at once with `nextFolder` (none: a cancel), and each file request
// with `nextFile` (a path, none: a cancel, or an error: a failing chooser), each request for
// several files with `nextFiles`; records all.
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

  std::optional<QString> nextFolder;
  std::vector<FolderRequest> requests;
  std::expected<std::optional<QString>, QString> nextFile = std::optional<QString>();
  std::vector<FileRequest> fileRequests;
  // Several files at once: the list, or none for a cancel.
  std::optional<QStringList> nextFiles;
  std::vector<FilesRequest> filesRequests;
};

}  // namespace orvane::test
