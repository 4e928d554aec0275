#pragma once

// The meeting record of a capture: its stamp, the line format shared by the record, the minutes
// transcript and the debrief, and the file with its minutes beside it. Pure functions and file
// writes; any thread.

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>
#include <expected>
#include <optional>

#include "core/speaker.h"
#include "foundation/files.h"
#include "model/caption_line.h"

namespace orvane {

// A caption line as the record keeps it.
struct RecordedLine {
  QUuid id;  // the caption line's
  QDateTime createdAt;
  QString source;       // trimmed
  QString translation;  // trimmed; empty while pending or where a notice stood
  Speaker speaker = Speaker::unknown;

  bool operator==(const RecordedLine&) const = default;

  static RecordedLine from(const CaptionLine& line);

  // The record's line: the time of day with seconds in the locale's standard style, two spaces,
  // 【对方】 or 【我】 (nothing for an unknown speaker), the source; a translation follows on its
  // own line after ten spaces and "→ ".
  QString transcriptText(const QLocale& locale = QLocale::system(),
                         const QTimeZone& zone = QTimeZone::systemTimeZone()) const;
};

inline constexpr const char* kUnsortedMeetingFolderName = "未分类";
inline constexpr const char* kRecordNameMarker = "会议记录";
inline constexpr const char* kMinutesNameMarker = "会议纪要";

// "yyyy-MM-dd HHmm" in the POSIX locale, at `zone`.
QString meetingRecordStamp(const QDateTime& date,
                           const QTimeZone& zone = QTimeZone::systemTimeZone());

// Each line in the record's line format, joined with single line breaks, none at the end.
QString recordedTranscript(const QList<RecordedLine>& lines,
                           const QLocale& locale = QLocale::system(),
                           const QTimeZone& zone = QTimeZone::systemTimeZone());

// The whole record: "# 会议记录 <stamp>", an empty line, the lines, a final line break. The stamp
// is the first line's creation time, else `fallback`.
QString meetingRecordText(const QList<RecordedLine>& lines, const QDateTime& fallback,
                          const QLocale& locale = QLocale::system(),
                          const QTimeZone& zone = QTimeZone::systemTimeZone());

// The record's date: the first line's creation time, else `fallback` (no lines, or a line
// without a time).
QDateTime recordStampDate(const QList<RecordedLine>& lines, const QDateTime& fallback);

// The folder a record of the project goes to: the project's safe folder, else "未分类".
QString meetingRecordFolder(const QString& meetingsDirectory,
                            const std::optional<QString>& projectName);

// Where a new record stamped `stamp` goes in `folder`: "<stamp> 会议记录.md", or, when that
// name or its minutes' name is taken by an earlier record, "<stamp> 会议记录 2.md", " 3", … so
// that neither the earlier record nor its minutes is ever replaced.
QString newMeetingRecordPath(const QString& folder, const QString& stamp);

// The minutes beside a record: its name with 会议记录 turned into 会议纪要 ("… 会议纪要 2.md").
QString meetingMinutesPath(const QString& recordPath);

// A record saved by an earlier run, as the debrief reads it when this run has recorded nothing.
struct SavedMeetingRecord {
  QString path;
  QString transcript;       // the record's lines as written, without its heading
  qsizetype lineCount = 0;  // caption lines; a translation line belongs to the line above it
  // The project whose folder the record lies in; none in "未分类". The file itself names none.
  std::optional<QString> company = std::nullopt;

  bool operator==(const SavedMeetingRecord&) const = default;
};

// The records under `meetingsDirectory`: "<stamp> 会议记录[ n].md" files in its project folders
// (one level; hidden entries skipped), the latest stamp first, then the latest change. Empty when
// there is none or the folder cannot be read.
QStringList meetingRecordPathsNewestFirst(const QString& meetingsDirectory);
// The first of them; none when there is none.
std::optional<QString> newestMeetingRecordPath(const QString& meetingsDirectory);

// The project a record's folder stands for: the name its "project.json" gives, else the folder's
// own name; none for "未分类" and for a record outside a folder of `meetingsDirectory`.
std::optional<QString> meetingRecordCompany(const QString& meetingsDirectory,
                                            const QString& recordPath);

// The newest record there is something to review in, with its company: a record that cannot be
// read or has no lines gives way to the one before it. None when no record has lines.
std::optional<SavedMeetingRecord> lastReviewableMeetingRecord(const QString& meetingsDirectory);

// Reads a record written by writeMeetingRecord: its lines after the "# 会议记录" heading. A
// file that is not a record (no heading), is not UTF-8 or is larger than `limit` is an error;
// a record without lines has a line count of 0.
std::expected<SavedMeetingRecord, QString> readMeetingRecord(const QString& path,
                                                             qint64 limit = 8 * 1024 * 1024);

// Creates the folder and writes the record text atomically as UTF-8.
std::expected<void, files::FileError> writeMeetingRecord(
    const QList<RecordedLine>& lines, const QString& path, const QDateTime& fallback,
    const QLocale& locale = QLocale::system(), const QTimeZone& zone = QTimeZone::systemTimeZone());

}  // namespace orvane
