#pragma once

#include <QString>
#include <QStringList>
#include <expected>

#include "foundation/files.h"
#include "model/data_layout.h"
#include "model/data_location_failure.h"

namespace orvane {

// Copies the data of one layout into another before the application switches to it. Files
// already at the destination are kept, never overwritten; a failure removes exactly what the
// copy added. Nothing is deleted at the old location. Blocking: run it off the main thread.
class DataMigration {
 public:
  struct Report {
    qint64 copiedFiles = 0;
    qint64 keptExisting = 0;  // the destination already had a file of that name

    bool operator==(const Report&) const = default;
  };

  // The items below the support root that move with it, in copy order. The records root moves
  // as a whole after them.
  static QStringList relocationItems();

  static std::expected<Report, DataLocationFailure> relocate(const DataLayout& from,
                                                             const DataLayout& to);

  // Merges `source` (file or folder) into `destination`. Every file and folder it creates is
  // appended to `created`, parents before children.
  static std::expected<void, files::FileError> mergeCopy(const QString& source,
                                                         const QString& destination,
                                                         QStringList& created, Report& report);

  // Absolute, without "." / ".." or duplicate separators, with the symbolic links of its
  // existing part resolved; the part that does not exist yet is kept as written.
  static QString normalizedPath(const QString& path);
};

}  // namespace orvane
