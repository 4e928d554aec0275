#pragma once

#include <QList>
#include <QString>

namespace orvane {

// One saved debrief report of the history drawer.
struct ReviewHistoryItem {
  QString path;     // the report file; its identity in the list
  QString company;  // the company folder it lies in
  QString stamp;    // date and time, from its file name

  friend bool operator==(const ReviewHistoryItem&, const ReviewHistoryItem&) = default;
};

// The end of every report's file name: a space, "面试复盘" and ".md", case-sensitive.
QString reviewReportSuffix();

// The stamp of a report whose name without the suffix is `stem`: a 16-character stem
// ("yyyy-MM-dd HH-mm") with its 14th character made ":", any other stem as it is. Never parsed.
QString reviewStamp(const QString& stem);

// The reports under `root`: one level of company folders (hidden entries, files beside them and
// deeper folders ignored), newest file name first; same names keep the order found. An unreadable
// root or company folder contributes nothing. Touches only the file system; any thread.
QList<ReviewHistoryItem> scanReports(const QString& root);

}  // namespace orvane
