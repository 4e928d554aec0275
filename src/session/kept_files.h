#pragma once

// Held work written outside the data folder (the fallback folders, a folder the user chose):
// each transcript or record as a whole, beside what the folder holds already.

#include <sys/types.h>
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

#include "foundation/files.h"

namespace orvane::kept_files {

// One file of an item: what follows the item's stem in its name ("_original.txt", ".md"), and
// its bytes.
struct File {
  QString suffix;
  QByteArray content;
  bool operator==(const File&) const = default;
};

// What is kept as one: a transcript with its translation, or one record. Its files share one
// number, so that a transcript is never parted from its translation.
struct Item {
  QString stem;
  QList<File> files;
  bool operator==(const Item&) const = default;

  // The names of the files under `number`: "<stem><suffix>" for 1, "<stem> <number><suffix>"
  // after, as the meeting records are numbered.
  QStringList names(int number) const;
};

// Writes `items` into the existing `folder`, each under its names or, when one of them is taken
// there (by a file, a folder or a link, or by an earlier item of this call), all under the lowest
// free number: nothing is replaced, except the paths in `replaceable` (the files of an earlier
// copy of the same item). The paths written, per item. At the first failure every file this call
// created is removed again, and the failure names the file.
std::expected<QList<QStringList>, files::FileError> writeInto(
    const QString& folder, const QList<Item>& items,
    std::optional<mode_t> mode = files::kPrivateFileMode, const QSet<QString>& replaceable = {});

// Splits a file name at its last dot ("<stem>.<suffix>"): an item of one file.
Item singleFileItem(const QString& fileName, const QByteArray& content);

}  // namespace orvane::kept_files
