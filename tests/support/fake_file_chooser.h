#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/desktop/file_chooser.h"

namespace orvane::test {

// Answers each folder request at once with `nextFolder` (none: a cancel) and records it.
class FakeFileChooser final : public platform::FileChooser {
 public:
  void chooseFolder(const FolderRequest& request, QWidget* /*parent*/,
                    FolderAnswer answer) override {
    requests.push_back(request);
    answer(nextFolder);
  }

  std::optional<QString> nextFolder;
  std::vector<FolderRequest> requests;
};

}  // namespace orvane::test
