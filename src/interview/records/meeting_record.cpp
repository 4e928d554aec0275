/*
 * Saves the captions of a meeting as a Markdown record, finds saved records again and reads them
 * back. Captions become RecordedLine values, meetingRecordText formats them and writeMeetingRecord
 * stores the text. The file name carries a stamp and a marker, on which both the listing and the
 * path of the minutes depend. Reading relies on the heading and the indentation that writing
 * produced, so the two sides must change together.
 */
#include "interview/records/meeting_record.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "foundation/regex.h"
#include "interview/persona/meeting_project.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

// Both texts are trimmed here, so a translation of blanks only is empty by the time transcriptText
// tests it.
RecordedLine RecordedLine::from(const CaptionLine& line) {
  return {.id = line.id,
          .createdAt = line.createdAt,
          .source = line.sourceText.trimmed(),
          .translation = line.translation().trimmed(),
          .speaker = line.speaker};
}

namespace {

// The locale's standard time with seconds: its long time format without the zone name.
QString timeOfDayFormat(const QLocale& locale) {
  QString format = locale.timeFormat(QLocale::LongFormat);
  static const Regex zone(QStringLiteral("t+"));
  // Taking out the zone letters can leave a blank at the end, hence the trim: "HH:mm:ss t" becomes
  // "HH:mm:ss".
  format = zone.replaceAll(format, QString()).trimmed();
  if (!format.contains(QLatin1Char('s'))) format = locale.timeFormat(QLocale::ShortFormat);
  return format;
}

// An unknown speaker gets no tag, so the text follows the time directly.
QString speakerTag(Speaker speaker) {
  switch (speaker) {
    case Speaker::other:
      return QStringLiteral("【对方】");
    case Speaker::me:
      return QStringLiteral("【我】");
    case Speaker::unknown:
      break;
  }
  return {};
}

// exists() follows a link and is false when its target is gone; the second check makes such a link
// count as taken too.
bool isTaken(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

}  // namespace

// The C locale keeps the stamp the same whatever the user's locale. With the year first and fixed
// widths, stamps sort by time when compared as text.
QString meetingRecordStamp(const QDateTime& date, const QTimeZone& zone) {
  return QLocale::c().toString(date.toTimeZone(zone), QStringLiteral("yyyy-MM-dd HHmm"));
}

QString RecordedLine::transcriptText(const QLocale& locale, const QTimeZone& zone) const {
  QString text = locale.toString(createdAt.toTimeZone(zone).time(), timeOfDayFormat(locale)) +
                 QStringLiteral("  ") + speakerTag(speaker) + source;
  // The indentation is more than layout: readMeetingRecord does not count lines that begin with a
  // blank, so a caption and its translation count as one.
  if (!translation.isEmpty()) {
    text += QLatin1Char('\n') + QString(10, QLatin1Char(' ')) + QStringLiteral("→ ") + translation;
  }
  return text;
}

QString recordedTranscript(const QList<RecordedLine>& lines, const QLocale& locale,
                           const QTimeZone& zone) {
  QStringList texts;
  texts.reserve(lines.size());
  for (const RecordedLine& line : lines) texts.append(line.transcriptText(locale, zone));
  return texts.join(QLatin1Char('\n'));
}

QString meetingRecordText(const QList<RecordedLine>& lines, const QDateTime& fallback,
                          const QLocale& locale, const QTimeZone& zone) {
  const QDateTime stampDate = recordStampDate(lines, fallback);
  return QStringLiteral("# 会议记录 ") + meetingRecordStamp(stampDate, zone) +
         QStringLiteral("\n\n") + recordedTranscript(lines, locale, zone) + QLatin1Char('\n');
}

// Only the first line is looked at. An empty list or an invalid time there gives the fallback.
QDateTime recordStampDate(const QList<RecordedLine>& lines, const QDateTime& fallback) {
  if (lines.isEmpty() || !lines.first().createdAt.isValid()) return fallback;
  return lines.first().createdAt;
}

// Without a project, or when no folder can be had for its name, the record goes to the unsorted
// folder.
QString meetingRecordFolder(const QString& meetingsDirectory,
                            const std::optional<QString>& projectName) {
  if (projectName) {
    if (auto folder = meetingProjectFolder(meetingsDirectory, *projectName)) return *folder;
  }
  return QDir(meetingsDirectory).filePath(QString::fromUtf8(kUnsortedMeetingFolderName));
}

// The first try has no number, the next ones end in " 2", " 3" and so on. A number whose minutes
// path is taken is passed over too, so a new record is not paired with minutes that already exist.
QString newMeetingRecordPath(const QString& folder, const QString& stamp) {
  const QDir dir(folder);
  const QString marker = QString::fromUtf8(kRecordNameMarker);
  for (int number = 1;; ++number) {
    const QString suffix = number == 1 ? QString() : QLatin1Char(' ') + QString::number(number);
    const QString path =
        dir.filePath(stamp + QLatin1Char(' ') + marker + suffix + QStringLiteral(".md"));
    if (!isTaken(path) && !isTaken(meetingMinutesPath(path))) return path;
  }
}

// Only the file name is changed, so a marker in the folder's name does no harm. A number after the
// marker is kept, which pairs "会议记录 2" with the minutes numbered 2.
QString meetingMinutesPath(const QString& recordPath) {
  const QFileInfo info(recordPath);
  QString base = info.completeBaseName();
  base.replace(QString::fromUtf8(kRecordNameMarker), QString::fromUtf8(kMinutesNameMarker));
  return info.dir().filePath(base + QStringLiteral(".md"));
}

// Looks exactly one folder deep: files lying directly in the meetings directory are not listed. A
// folder that cannot be read is skipped and does not end the search.
QStringList meetingRecordPathsNewestFirst(const QString& meetingsDirectory) {
  const auto folders = files::listDirectory(meetingsDirectory, true);
  if (!folders) return {};
  const QString marker = QString::fromUtf8(kRecordNameMarker);
  struct Found {
    QString stamp;
    files::DirEntry entry;
  };
  QList<Found> found;
  for (const files::DirEntry& folder : *folders) {
    if (!folder.isDirectory) continue;
    const auto entries = files::listDirectory(folder.path, true);
    if (!entries) continue;
    for (const files::DirEntry& entry : *entries) {
      // "<stamp> 会议记录.md" or "<stamp> 会议记录 2.md"; minutes and other notes are not records.
      const qsizetype at = entry.name.indexOf(marker);
      // The position is -1 without the marker and 0 when no stamp stands before it; both are
      // refused.
      if (entry.isDirectory || at <= 0 || !entry.name.endsWith(QStringLiteral(".md"))) continue;
      found.append({entry.name.left(at).trimmed(), entry});
    }
  }
  // Stamps are compared as text, newest first. Records with the same stamp, such as numbered ones,
  // are ordered by modification time.
  std::ranges::stable_sort(found, [](const Found& a, const Found& b) {
    if (a.stamp != b.stamp) return a.stamp > b.stamp;
    return a.entry.modified > b.entry.modified;
  });
  QStringList paths;
  paths.reserve(found.size());
  for (const Found& record : found) paths.append(record.entry.path);
  return paths;
}

// Judged by name and time alone; the record is not opened and may hold no lines, unlike the one
// lastReviewableMeetingRecord returns.
std::optional<QString> newestMeetingRecordPath(const QString& meetingsDirectory) {
  const QStringList paths = meetingRecordPathsNewestFirst(meetingsDirectory);
  if (paths.isEmpty()) return std::nullopt;
  return paths.first();
}

std::optional<QString> meetingRecordCompany(const QString& meetingsDirectory,
                                            const QString& recordPath) {
  const QFileInfo folder(QFileInfo(recordPath).path());
  // Both sides are cleaned because they are compared as text. A record that is not exactly one
  // folder below the meetings directory has no company.
  if (QDir::cleanPath(folder.path()) != QDir::cleanPath(meetingsDirectory)) return std::nullopt;
  if (folder.fileName() == QString::fromUtf8(kUnsortedMeetingFolderName)) return std::nullopt;
  const QString folderPath = QDir::cleanPath(folder.filePath());
  if (auto projects = listMeetingProjects(meetingsDirectory)) {
    for (const MeetingProject& project : *projects) {
      const std::optional<QString> own = meetingProjectFolder(meetingsDirectory, project.name);
      if (own && QDir::cleanPath(*own) == folderPath) return project.name;
    }
  }
  // A folder whose description is gone still carries the project's name.
  return folder.fileName();
}

// Opens records from the newest on and stops at the first that can be read and has a counted line.
// The company is looked up for that one only.
std::optional<SavedMeetingRecord> lastReviewableMeetingRecord(const QString& meetingsDirectory) {
  for (const QString& path : meetingRecordPathsNewestFirst(meetingsDirectory)) {
    auto record = readMeetingRecord(path);
    if (!record || record->lineCount == 0) continue;
    record->company = meetingRecordCompany(meetingsDirectory, path);
    return std::move(*record);
  }
  return std::nullopt;
}

// A file error comes back as readable text, while wrong UTF-8 or a wrong heading gives the path
// itself as the error.
std::expected<SavedMeetingRecord, QString> readMeetingRecord(const QString& path, qint64 limit) {
  const auto bytes = files::readRegularFileAtMost(path, limit);
  if (!bytes) return std::unexpected(UIText::fileErrorText(bytes.error()));
  if (!files::isValidUtf8(*bytes)) return std::unexpected(path);
  const QString text = QString::fromUtf8(*bytes);
  // Must match the heading written out in meetingRecordText; if the two differ, saved records are
  // refused.
  const QString heading = QStringLiteral("# ") + QString::fromUtf8(kRecordNameMarker);
  if (!text.startsWith(heading)) return std::unexpected(path);
  SavedMeetingRecord record{.path = path, .transcript = {}, .lineCount = 0};
  QStringList lines = text.split(QLatin1Char('\n'));
  // Drops the heading, then the blank lines at both ends, so the transcript holds caption lines
  // only.
  lines.removeFirst();
  while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
  while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
  for (const QString& line : lines) {
    // A translation stands indented under its line.
    if (!line.trimmed().isEmpty() && !line.front().isSpace()) ++record.lineCount;
  }
  record.transcript = lines.join(QLatin1Char('\n'));
  return record;
}

std::expected<void, files::FileError> writeMeetingRecord(const QList<RecordedLine>& lines,
                                                         const QString& path,
                                                         const QDateTime& fallback,
                                                         const QLocale& locale,
                                                         const QTimeZone& zone) {
  // The folder may not exist before its first record, so it is made ahead of the write; a failure
  // of either step goes to the caller.
  if (auto made = files::makeDirectories(QFileInfo(path).path()); !made) {
    return std::unexpected(made.error());
  }
  return files::writeAtomic(path, meetingRecordText(lines, fallback, locale, zone).toUtf8());
}

}  // namespace orvane
