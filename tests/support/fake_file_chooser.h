#pragma once

#include <QString>
#include <expected>
#include <optional>
#include <vector>

#include "platform/desktop/file_chooser.h"

namespace orvane::test {

// Answers each folder request at once with `nextFolder` (none: a cancel), and each file request
// with `nextFile` (a path, none: a cancel, or an error: a failing chooser); records both.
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

  std::optional<QString> nextFolder;
  std::vector<FolderRequest> requests;
  std::expected<std::optional<QString>, QString> nextFile = std::optional<QString>();
  std::vector<FileRequest> fileRequests;
};

}  // namespace orvane::test
