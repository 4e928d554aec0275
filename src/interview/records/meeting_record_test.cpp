/*
 * Checks the meeting record from its text up to the files on disk. The first tests work on values
 * alone and pass an explicit zone wherever exact text is compared, so the expected strings hold on
 * any machine. The file tests run in a temporary folder, where records are written by
 * writeMeetingRecord, or by hand with writeFile when a name or content has to be staged. Several
 * of them are sequences: files from one step stay in place and decide the result of the next, so
 * their steps cannot be reordered.
 */
#include "interview/records/meeting_record.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

// A call, not the literal prefix: the parenthesis keeps u8 apart from the quote. The literals hold
// kana and Chinese characters, so their bytes are decoded as UTF-8 explicitly.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Nine hours ahead of UTC with no daylight saving, so expected times can be worked out by hand:
// 09:05 here is 00:05 UTC.
const QTimeZone kTokyo(QByteArrayLiteral("Asia/Tokyo"));

// The date is fixed to 2025-03-01; tests vary the time of day alone.
QDateTime tokyo(int hour, int minute, int second = 0) {
  return QDateTime(QDate(2025, 3, 1), QTime(hour, minute, second), kTokyo);
}

// The id is new on each call, so two lines built from equal arguments still differ under
// operator==. The tests therefore compare texts and paths. Source and translation go in untrimmed,
// as trimming belongs to RecordedLine::from.
RecordedLine recorded(const QString& source, const QString& translation, Speaker speaker,
                      const QDateTime& at) {
  return {.id = QUuid::createUuid(),
          .createdAt = at,
          .source = source,
          .translation = translation,
          .speaker = speaker};
}

TEST(MeetingRecord, StampIsPosixInTheGivenZoneWhateverTheLocale) {
  // Handed over as 00:05 UTC, so a stamp that skipped the conversion to the zone would end in 0005
  // instead of 0905.
  const QDateTime utc = tokyo(9, 5).toUTC();
  // Arabic and Persian locales can format numbers with their own digits, which would give file
  // names that no longer sort or match by stamp.
  for (const char* name : {"ja_JP", "ar_EG", "fa_IR", "en_US"}) {
    QLocale::setDefault(QLocale(QString::fromLatin1(name)));
    EXPECT_EQ(meetingRecordStamp(utc, kTokyo), u8("2025-03-01 0905")) << name;
  }
  // The default locale belongs to the whole process and would leak into later tests. The loop uses
  // EXPECT, not ASSERT, so a failed case still reaches this reset.
  QLocale::setDefault(QLocale::c());
  // The opposite direction: 23:59 in Tokyo less nine hours is 14:59 UTC on the same date.
  EXPECT_EQ(meetingRecordStamp(tokyo(23, 59), QTimeZone(QByteArrayLiteral("UTC"))),
            u8("2025-03-01 1459"));
}

TEST(MeetingRecord, LineFormatPerSpeaker) {
  // This locale writes a 24-hour time with two-digit hours, which makes an exact comparison
  // possible.
  const QLocale british(QLocale::English, QLocale::UnitedKingdom);
  struct Case {
    Speaker speaker;
    QString translation;
    QString expected;
  };
  // The ten spaces before the arrow are the width of "09:05:03" (8) plus the two spaces after it,
  // so in this locale the translation starts under the speaker label.
  const Case cases[] = {
      {Speaker::other, u8("欢迎"), u8("09:05:03  【对方】ようこそ\n          → 欢迎")},
      {Speaker::me, QString(), u8("09:05:03  【我】ようこそ")},
      {Speaker::unknown, QString(), u8("09:05:03  ようこそ")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recorded(u8("ようこそ"), c.translation, c.speaker, tokyo(9, 5, 3))
                  .transcriptText(british, kTokyo),
              c.expected);
  }
}

// Only a translation is recorded: a notice or the placeholder in its place leaves the line
// without one.
TEST(MeetingRecord, ARecordedLineKeepsOnlyARealTranslation) {
  using State = CaptionLine::TranslationState;
  struct Case {
    State state;
    const char* shown;
    QString recorded;
  };
  // The notice and pending cases carry visible text too, so it is the state, not an empty string,
  // that has to keep the text out of the record.
  const Case cases[] = {
      {State::translated, " 欢迎 ", u8("欢迎")},
      {State::notice, "Could not connect to the server.", QString()},
      {State::notice, "Translation cancelled.", QString()},
      {State::pending, "Translating...", QString()},
  };
  for (const Case& c : cases) {
    CaptionLine line;
    line.id = QUuid::createUuid();
    line.sourceText = u8(" ようこそ ");
    line.translatedText = u8(c.shown);
    line.translationState = c.state;
    line.createdAt = tokyo(9, 5, 3);
    line.speaker = Speaker::other;
    const RecordedLine kept = RecordedLine::from(line);
    EXPECT_EQ(kept.source, u8("ようこそ"));
    EXPECT_EQ(kept.translation, c.recorded) << c.shown;
    EXPECT_FALSE(kept.transcriptText(QLocale::c(), kTokyo).contains(u8("Could not")));
  }
}

TEST(MeetingRecord, TimeOfDayKeepsSecondsInTheLocalesStyle) {
  // Chosen so that the digits tell the parts apart: the hour is 14 or 2, so a 7 can come from the
  // minutes alone and a 9 from the seconds alone. The source text has no digits.
  const RecordedLine line = recorded(u8("はい"), QString(), Speaker::unknown, tokyo(14, 7, 9));
  for (const char* name : {"en_US", "ja_JP", "zh_CN", "ko_KR", "de_DE"}) {
    const QString text = line.transcriptText(QLocale(QString::fromLatin1(name)), kTokyo);
    EXPECT_TRUE(text.contains(u8("7")) && text.contains(u8("9"))) << name << text.toStdString();
    // A long time format would add the zone's name; the record's style has seconds but no zone.
    EXPECT_FALSE(text.contains(u8("JST")) || text.contains(u8("Japan")))
        << name << text.toStdString();
    // With an unknown speaker no label is written, so the two spaces stand directly before the
    // source, even where a locale puts a day-period mark after the time.
    EXPECT_TRUE(text.endsWith(u8("  はい"))) << name << text.toStdString();
  }
}

TEST(MeetingRecord, RecordLayoutByteForByte) {
  const QLocale british(QLocale::English, QLocale::UnitedKingdom);
  const QList<RecordedLine> lines{
      recorded(u8("本日はよろしくお願いします"), u8("今天请多关照"), Speaker::other,
               tokyo(9, 5, 0)),
      recorded(u8("よろしくお願いします"), QString(), Speaker::me, tokyo(9, 5, 4)),
      recorded(u8("えー"), QString(), Speaker::unknown, tokyo(9, 6, 10)),
  };
  // The fallback is noon, yet the heading must read 0905: the first line's own time wins.
  EXPECT_EQ(meetingRecordText(lines, tokyo(12, 0), british, kTokyo),
            u8("# 会议记录 2025-03-01 0905\n\n"
               "09:05:00  【对方】本日はよろしくお願いします\n"
               "          → 今天请多关照\n"
               "09:05:04  【我】よろしくお願いします\n"
               "09:06:10  えー\n"));
  // Three lines and one translation make four rows, hence three breaks between them.
  EXPECT_EQ(recordedTranscript(lines, british, kTokyo).count(QLatin1Char('\n')), 3)
      << "no line break after the last line";
  // Three breaks remain without lines: the heading's, the empty line's and the final one.
  EXPECT_EQ(meetingRecordText({}, tokyo(12, 0), british, kTokyo),
            u8("# 会议记录 2025-03-01 1200\n\n\n"));
  // The first line decides the stamp, so a lone line with an invalid time must lead to the
  // fallback, 1200.
  RecordedLine timeless = lines[1];
  timeless.createdAt = QDateTime();
  EXPECT_TRUE(meetingRecordText({timeless}, tokyo(12, 0), british, kTokyo)
                  .startsWith(u8("# 会议记录 2025-03-01 1200\n\n")))
      << "a line without a time never gives a nameless record";
}

// The base gives path() and writeFile(), which take names relative to the same temporary folder.
class MeetingRecordFileTest : public test::TempDirTest {};

TEST_F(MeetingRecordFileTest, FolderIsTheProjectsSafeFolderElseUnsorted) {
  EXPECT_EQ(meetingRecordFolder(path(), std::nullopt), path(u8("未分类")));
  EXPECT_EQ(meetingRecordFolder(path(), u8("A社案件")), path(u8("A社案件")));
  // Used as it stands, ".." would resolve to the parent of the meetings folder.
  EXPECT_EQ(meetingRecordFolder(path(), u8("..")), path(u8("未分类")))
      << "a name with no safe folder form never leaves the meetings folder";
}

TEST_F(MeetingRecordFileTest, ATakenNameIsNeverReplacedAndTheMinutesFollowTheNumber) {
  const QString folder = path(u8("未分类"));
  // Nothing has been written yet, not even the folder, and the plain name is expected without a
  // number.
  const QString first = newMeetingRecordPath(folder, u8("2025-03-01 0905"));
  EXPECT_EQ(first, path(u8("未分类/2025-03-01 0905 会议记录.md")));
  EXPECT_EQ(meetingMinutesPath(first), path(u8("未分类/2025-03-01 0905 会议纪要.md")));
  const QList<RecordedLine> lines{recorded(u8("一"), QString(), Speaker::me, tokyo(9, 5))};
  ASSERT_TRUE(writeMeetingRecord(lines, first, tokyo(9, 5)).has_value());

  // The first record now exists on disk, and that is what moves the next name on; numbering starts
  // at 2.
  const QString second = newMeetingRecordPath(folder, u8("2025-03-01 0905"));
  EXPECT_EQ(second, path(u8("未分类/2025-03-01 0905 会议记录 2.md")));
  EXPECT_EQ(meetingMinutesPath(second), path(u8("未分类/2025-03-01 0905 会议纪要 2.md")));

  // Minutes left behind by a record that was removed still keep their name.
  writeFile(u8("未分类/2025-03-01 0905 会议纪要 2.md"), "earlier minutes");
  // Record 2 was never written, just its minutes. Those alone make number 2 taken, since a new
  // record there would later share their path.
  EXPECT_EQ(newMeetingRecordPath(folder, u8("2025-03-01 0905")),
            path(u8("未分类/2025-03-01 0905 会议记录 3.md")));
}

TEST_F(MeetingRecordFileTest, WriteCreatesTheFolderAndFailsWhereAFileStands) {
  const QList<RecordedLine> lines{recorded(u8("一"), QString(), Speaker::me, tokyo(9, 5))};
  // Two folder levels are absent here, so the write has to create the whole chain.
  const QString target = path(u8("新/未分类/2025-03-01 0905 会议记录.md"));
  ASSERT_TRUE(writeMeetingRecord(lines, target, tokyo(9, 5)).has_value());
  EXPECT_TRUE(QFile::exists(target));
  // A plain file now holds the name the folder would need, so the folder cannot be created and the
  // write must report it.
  writeFile(u8("blocked"), "a file");
  const auto failed = writeMeetingRecord(lines, path(u8("blocked/x 会议记录.md")), tokyo(9, 5));
  ASSERT_FALSE(failed.has_value());
  EXPECT_FALSE(failed.error().message().isEmpty());
}

TEST_F(MeetingRecordFileTest, ASavedRecordReadsBackWithItsLinesAndTheirTranslations) {
  const QLocale british(QLocale::English, QLocale::UnitedKingdom);
  const QList<RecordedLine> lines{
      recorded(u8("本日はよろしくお願いします"), u8("今天请多关照"), Speaker::other,
               tokyo(9, 5, 0)),
      recorded(u8("よろしくお願いします"), QString(), Speaker::me, tokyo(9, 5, 4)),
  };
  const QString file = path(u8("未分类/2025-03-01 0905 会议记录.md"));
  ASSERT_TRUE(writeMeetingRecord(lines, file, tokyo(9, 5), british, kTokyo).has_value());
  const auto read = readMeetingRecord(file);
  ASSERT_TRUE(read.has_value()) << read.error().toStdString();
  EXPECT_EQ(read->path, file);
  EXPECT_EQ(read->lineCount, 2) << "a translation belongs to the line above it";
  // The file ends with a line break but recordedTranscript does not, so reading has to drop the
  // final break as well as the heading.
  EXPECT_EQ(read->transcript, recordedTranscript(lines, british, kTokyo));

  // An empty record has no lines; a file that is no record, or too large, is refused.
  const QString empty = path(u8("未分类/2025-03-01 1000 会议记录.md"));
  // No lines is a valid record, not an error; callers tell it apart by the count of 0.
  ASSERT_TRUE(writeMeetingRecord({}, empty, tokyo(10, 0), british, kTokyo).has_value());
  ASSERT_TRUE(readMeetingRecord(empty).has_value());
  EXPECT_EQ(readMeetingRecord(empty)->lineCount, 0);
  writeFile(u8("other.md"), "# notes\n\nsomething");
  EXPECT_FALSE(readMeetingRecord(path(u8("other.md"))).has_value());
  // The heading line alone has 22 characters, so a limit of 10 is exceeded.
  EXPECT_FALSE(readMeetingRecord(file, 10).has_value());
  EXPECT_FALSE(readMeetingRecord(path(u8("missing.md"))).has_value());
}

TEST_F(MeetingRecordFileTest, TheNewestRecordIsTheLatestStampInAnyProjectFolder) {
  EXPECT_EQ(newestMeetingRecordPath(path(u8("none"))), std::nullopt) << "no meetings folder";
  EXPECT_EQ(newestMeetingRecordPath(path()), std::nullopt) << "an empty one";
  // The expected winner is the record of 03-02. The decoys below carry later stamps (minutes of
  // 03-03, a hidden folder of 04-01, a file beside the folders of 05-01), so any one of them
  // wrongly let in would come first.
  writeFile(u8("未分类/2025-03-01 0905 会议记录.md"), "# 会议记录 2025-03-01 0905\n\n");
  writeFile(u8("A社案件/2025-03-02 1010 会议记录.md"), "# 会议记录 2025-03-02 1010\n\n");
  writeFile(u8("A社案件/2025-03-03 0800 会议纪要.md"), "minutes, not a record");
  writeFile(u8("A社案件/project.json"), "{}");
  writeFile(u8(".hidden/2025-04-01 0800 会议记录.md"), "hidden");
  writeFile(u8("2025-05-01 0800 会议记录.md"), "beside the folders, not in one");
  EXPECT_EQ(newestMeetingRecordPath(path()), path(u8("A社案件/2025-03-02 1010 会议记录.md")));
  // Now two folders hold the same stamp. The files are written so close together that their change
  // times may not settle the order, so either is accepted.
  writeFile(u8("未分类/2025-03-02 1010 会议记录 2.md"), "# 会议记录 2025-03-02 1010\n\n");
  const std::optional<QString> sameStamp = newestMeetingRecordPath(path());
  ASSERT_TRUE(sameStamp.has_value());
  EXPECT_TRUE(sameStamp->contains(u8("2025-03-02 1010"))) << sameStamp->toStdString();
}

// A record to review is the newest that reads and holds a line; an empty or broken newer one,
// as a crash or a hand edit leaves it, gives way to the one before.
TEST_F(MeetingRecordFileTest, TheLastReviewableRecordSkipsEmptyAndUnreadableOnes) {
  EXPECT_EQ(lastReviewableMeetingRecord(path(u8("none"))), std::nullopt);
  writeFile(u8("未分类/2025-03-01 0905 会议记录.md"),
            "# 会议记录 2025-03-01 0905\n\n09:05:00  【我】一\n");
  writeFile(u8("B社/2025-03-02 0900 会议记录.md"),
            "# 会议记录 2025-03-02 0900\n\n09:00:00  【对方】二\n          → 二\n");
  writeFile(u8("B社/project.json"), "{\"name\":\"B社\",\"kind\":\"面试\"}");
  writeFile(u8("C/2025-03-02 1000 会议记录.md"), "# 会议记录 2025-03-02 1000\n\n10:00:00  三\n");
  struct Newer {
    const char* name;
    QByteArray bytes;
  };
  // All four have stamps later than the best usable record, 03-02 1000, and each fails in its own
  // way: a heading with nothing below, blank rows, no heading, and bytes that are not valid UTF-8.
  const Newer newer[] = {
      {"未分类/2025-03-03 0900 会议记录.md", "# 会议记录 2025-03-03 0900\n\n"},
      {"未分类/2025-03-03 0800 会议记录.md", "# 会议记录 2025-03-03 0800\n\n  \n\n"},
      {"未分类/2025-03-02 2300 会议记录.md", "edited: no heading\n09:00:00  x\n"},
      {"未分类/2025-03-02 2200 会议记录.md", "# 会议记录 2025\n\n\xff\xfe 09:00:00  x\n"},
  };
  for (const Newer& record : newer) writeFile(u8(record.name), record.bytes);
  // Confirms the staging: by name alone the empty record is still the newest, so skipping it is
  // the work of lastReviewableMeetingRecord.
  ASSERT_EQ(newestMeetingRecordPath(path()), path(u8(newer[0].name)));
  const auto found = lastReviewableMeetingRecord(path());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->path, path(u8("C/2025-03-02 1000 会议记录.md")));
  EXPECT_EQ(found->lineCount, 1);
  EXPECT_EQ(found->company, std::optional(u8("C"))) << "an undescribed folder by its name";

  // Each removal uncovers the next older usable record, going from C at 1000 to B社 at 0900 and
  // then to the unsorted one of the day before.
  QFile::remove(found->path);
  const auto described = lastReviewableMeetingRecord(path());
  ASSERT_TRUE(described.has_value());
  EXPECT_EQ(described->path, path(u8("B社/2025-03-02 0900 会议记录.md")));
  EXPECT_EQ(described->company, std::optional(u8("B社")));
  EXPECT_EQ(described->lineCount, 1);

  QFile::remove(described->path);
  const auto unsorted = lastReviewableMeetingRecord(path());
  ASSERT_TRUE(unsorted.has_value());
  EXPECT_EQ(unsorted->path, path(u8("未分类/2025-03-01 0905 会议记录.md")));
  EXPECT_EQ(unsorted->company, std::nullopt) << "an unsorted record names no company";

  QFile::remove(unsorted->path);
  EXPECT_EQ(lastReviewableMeetingRecord(path()), std::nullopt) << "only records without lines";
}

TEST_F(MeetingRecordFileTest, TheCompanyOfARecordOutsideTheMeetingsFolderIsNone) {
  // None of these files is created; the answer follows from where the path lies. First a folder
  // beside the meetings folder, then a record directly in it, then one in a project folder, which
  // gives its name.
  EXPECT_EQ(meetingRecordCompany(path(u8("meetings")), path(u8("B社/x 会议记录.md"))),
            std::nullopt);
  EXPECT_EQ(meetingRecordCompany(path(u8("meetings")), path(u8("meetings/x 会议记录.md"))),
            std::nullopt);
  EXPECT_EQ(meetingRecordCompany(path(u8("meetings")), path(u8("meetings/B社/x 会议记录.md"))),
            std::optional(u8("B社")));
}

}  // namespace
}  // namespace orvane
