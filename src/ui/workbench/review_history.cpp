/*
 * Finds saved report files in the folders under a root and turns them into list items.
 * scanReports() walks root and company folder, keeps names with the exact suffix, and passes what
 * precedes it to reviewStamp() for display. The functions share no state, so concurrent scans
 * don't disturb each other.
 */
#include "ui/workbench/review_history.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace orvane {

QString reviewReportSuffix() { return QString::fromUtf8(" 面试复盘.md"); }

QString reviewStamp(const QString& stem) {
  if (stem.size() != 16) return stem;
  QString stamp = stem;
  stamp[13] = QLatin1Char(':');
  return stamp;
}

QList<ReviewHistoryItem> scanReports(const QString& root) {
  // QDir takes an empty path as the working directory, so without this return an unset root would
  // list unrelated folders.
  if (root.isEmpty()) return {};
  const QString suffix = reviewReportSuffix();
  // Each item with its file name, the sort key.
  QList<std::pair<QString, ReviewHistoryItem>> found;
  // Without QDir::Hidden the listings skip hidden entries.
  const QFileInfoList companies =
      QDir(root).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& company : companies) {
    if (!company.isDir()) continue;
    const QFileInfoList entries =
        QDir(company.absoluteFilePath())
            .entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
      QString name = entry.fileName();
      if (!name.endsWith(suffix, Qt::CaseSensitive)) continue;
      ReviewHistoryItem item{.path = entry.absoluteFilePath(),
                             .company = company.fileName(),
                             .stamp = reviewStamp(name.chopped(suffix.size()))};
      found.append({std::move(name), std::move(item)});
    }
  }
  // Names that start with the year sort by time as plain text: "2024-05-02 09-00" comes before
  // "2024-05-01 18-00".
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& left, const auto& right) { return left.first > right.first; });
  QList<ReviewHistoryItem> items;
  items.reserve(found.size());
  for (auto& [name, item] : found) items.append(std::move(item));
  return items;
}

}  // namespace orvane
