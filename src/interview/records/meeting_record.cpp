#include "interview/records/meeting_record.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/regex.h"
#include "interview/persona/meeting_project.h"

namespace orvane {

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
  format = zone.replaceAll(format, QString()).trimmed();
  if (!format.contains(QLatin1Char('s'))) format = locale.timeFormat(QLocale::ShortFormat);
  return format;
}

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

bool isTaken(const QString& path) {
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

}  // namespace

QString meetingRecordStamp(const QDateTime& date, const QTimeZone& zone) {
  return QLocale::c().toString(date.toTimeZone(zone), QStringLiteral("yyyy-MM-dd HHmm"));
}

QString RecordedLine::transcriptText(const QLocale& locale, const QTimeZone& zone) const {
  QString text = locale.toString(createdAt.toTimeZone(zone).time(), timeOfDayFormat(locale)) +
                 QStringLiteral("  ") + speakerTag(speaker) + source;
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

QDateTime recordStampDate(const QList<RecordedLine>& lines, const QDateTime& fallback) {
  if (lines.isEmpty() || !lines.first().createdAt.isValid()) return fallback;
  return lines.first().createdAt;
}

QString meetingRecordFolder(const QString& meetingsDirectory,
                            const std::optional<QString>& projectName) {
  if (projectName) {
    if (auto folder = meetingProjectFolder(meetingsDirectory, *projectName)) return *folder;
  }
  return QDir(meetingsDirectory).filePath(QString::fromUtf8(kUnsortedMeetingFolderName));
}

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

QString meetingMinutesPath(const QString& recordPath) {
  const QFileInfo info(recordPath);
  QString base = info.completeBaseName();
  base.replace(QString::fromUtf8(kRecordNameMarker), QString::fromUtf8(kMinutesNameMarker));
  return info.dir().filePath(base + QStringLiteral(".md"));
}

std::expected<void, files::FileError> writeMeetingRecord(const QList<RecordedLine>& lines,
                                                         const QString& path,
                                                         const QDateTime& fallback,
                                                         const QLocale& locale,
                                                         const QTimeZone& zone) {
  if (auto made = files::makeDirectories(QFileInfo(path).path()); !made) {
    return std::unexpected(made.error());
  }
  return files::writeAtomic(path, meetingRecordText(lines, fallback, locale, zone).toUtf8());
}

}  // namespace orvane
