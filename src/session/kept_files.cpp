/*
 * Writes held items into a folder without replacing what others put there. For each item
 * writeInto() first looks for a number under which all its names are free, and only then writes
 * its files, so they share that number. The lists of used and created paths span the whole call:
 * one keeps items apart, the other lets a failure be undone.
 */
#include "session/kept_files.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>

namespace orvane::kept_files {

namespace {

bool taken(const QString& path) {
  const QFileInfo info(path);
  // exists() follows links, so a link whose target is gone needs the second test to count as
  // taken.
  return info.exists() || info.isSymLink();
}

}  // namespace

QStringList Item::names(int number) const {
  const QString numbered = number <= 1 ? stem : stem + QLatin1Char(' ') + QString::number(number);
  QStringList result;
  for (const File& file : files) result.append(numbered + file.suffix);
  return result;
}

std::expected<QList<QStringList>, files::FileError> writeInto(const QString& folder,
                                                              const QList<Item>& items,
                                                              std::optional<mode_t> mode,
                                                              const QSet<QString>& replaceable) {
  QList<QStringList> written;
  // Checked even for replaceable paths: two items with the same name must not both take the one
  // earlier copy.
  QSet<QString> used;
  QStringList created;
  const auto undo = [&created] {
    for (const QString& path : created) ::unlink(QFile::encodeName(path).constData());
  };
  for (const Item& item : items) {
    QStringList paths;
    for (int number = 1;; ++number) {
      paths.clear();
      bool free = true;
      for (const QString& name : item.names(number)) {
        const QString path = folder + QLatin1Char('/') + name;
        paths.append(path);
        if (used.contains(path) || (taken(path) && !replaceable.contains(path))) free = false;
      }
      if (free) break;
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
      const QString& path = paths.at(i);
      // Asked before the write, after which the path would exist in any case. A replaced file is
      // not listed in `created`, so undo() does not remove it.
      const bool isNew = !taken(path);
      if (auto done = files::writeAtomic(path, item.files.at(i).content, mode); !done) {
        undo();
        return std::unexpected(done.error());
      }
      used.insert(path);
      if (isNew) created.append(path);
    }
    written.append(paths);
  }
  return written;
}

Item singleFileItem(const QString& fileName, const QByteArray& content) {
  const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
  // With no dot (-1) or only a leading one (0, as in ".profile") the whole name is the stem, and a
  // number goes at its end.
  if (dot <= 0) return {.stem = fileName, .files = {{.suffix = QString(), .content = content}}};
  return {.stem = fileName.left(dot), .files = {{.suffix = fileName.mid(dot), .content = content}}};
}

}  // namespace orvane::kept_files
