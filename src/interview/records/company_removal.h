#pragma once

// Removing a company with everything stored for it: its bank file, briefing records, interview
// draft, missed questions and debrief reports. Nothing is deleted outright; all of it goes to the
// Trash, the missed questions as an exported file. Main thread only.

#include <QList>
#include <QString>
#include <QUuid>
#include <expected>
#include <functional>
#include <optional>

#include "foundation/files.h"
#include "platform/desktop/qt_trash.h"

namespace orvane {

class CompanyRemovalBriefings;
class MissedQuestionStore;

class CompanyRemoval {
 public:
  CompanyRemoval() = delete;

  static constexpr const char* kTemporaryFolderPrefix = "orvane-removed-";
  static constexpr const char* kMissedExportSuffix = " 没准备到的题.json";

  // What the removal of one company will touch; taken when the confirmation is shown.
  struct Inventory {
    QString company;
    QString key;
    std::optional<QString> bankFile;
    qsizetype bankQuestionCount = 0;
    QList<QUuid> recordIds;
    std::optional<QString> draftFile;
    qsizetype missedCount = 0;
    std::optional<QString> debriefFolder;
    qsizetype debriefReportCount = 0;

    bool operator==(const Inventory&) const = default;
  };

  using MoveToTrash = std::function<std::expected<void, files::FileError>(const QString& path)>;

  struct Services {
    MoveToTrash moveToTrash = [](const QString& path) {
      return platform::QtTrash().moveToTrash(path);
    };
    // Where the missed-question export is written before it goes to the Trash. Empty: the
    // user's data folder that holds the Trash, since a file trashed from another file system
    // (a tmpfs /tmp) lands in that file system's own trash and is lost at the next boot.
    QString temporaryFolder;
  };

  // Never fails: what cannot be read only lowers the counts.
  static Inventory inventory(const QString& company, const CompanyRemovalBriefings& briefings,
                             const MissedQuestionStore& missed, const QString& bankFolder,
                             const QString& debriefRoot);

  // Moves everything in the inventory's order and stops at the first failure, which it gives
  // back; what was moved before stays moved and the stores forget it.
  static std::expected<void, files::FileError> perform(const Inventory& inventory,
                                                       CompanyRemovalBriefings& briefings,
                                                       MissedQuestionStore& missed,
                                                       const Services& services);
  // Into the user's Trash, with the default services.
  static std::expected<void, files::FileError> perform(const Inventory& inventory,
                                                       CompanyRemovalBriefings& briefings,
                                                       MissedQuestionStore& missed);
};

}  // namespace orvane
