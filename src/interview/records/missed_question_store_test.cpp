/*
 * Exercises the missed-question store against real files in a temporary folder. Tests change the
 * list through one store, then look at the result from three sides: the store's own items and
 * signals, the raw JSON on disk, and a second store opened on the same file to stand for the next
 * start. A manual scheduler supplies the time, so default dates and the names of files set aside
 * can be predicted. The later tests start from damaged content, a blocked folder or a named pipe.
 */
#include "interview/records/missed_question_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTimeZone>

#include "foundation/scheduler.h"
#include "model/data_layout.h"
#include "model/text/ui_text_storage.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"
#include "support/waited_pipe.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The 250 milliseconds are there to be lost: the store keeps whole seconds, so a recorded entry
// reads 09:30:15.
const QDateTime kMorning(QDate(2026, 5, 1), QTime(9, 30, 15, 250), QTimeZone::utc());

class MissedQuestionStoreTest : public test::TempDirTest {
 protected:
  QString file() const { return path(u"data/interview-missed.json"_qs); }
  // Each call reads the file afresh, so calling it again while another store is alive shows what a
  // restart would load.
  std::unique_ptr<MissedQuestionStore> open() {
    return std::make_unique<MissedQuestionStore>(file(), scheduler_);
  }
  // Parses the file without decodeList, so a fault shared by the store's writer and reader would
  // still show. Content that is not a JSON array gives an empty array.
  QJsonArray stored() const {
    return QJsonDocument::fromJson(readFile(u"data/interview-missed.json"_qs)).array();
  }

  ManualScheduler scheduler_;
};

TEST_F(MissedQuestionStoreTest, FileLocation) {
  DataLayout layout;
  layout.supportRoot = path(u"support"_qs);
  EXPECT_EQ(MissedQuestionStore::defaultFilePath(layout),
            path(u"support/interview-missed.json"_qs));
}

// The limit applies to the question key, not to the raw text. お願いします。 has seven characters and is
// still refused, because its key comes out shorter than four.
TEST_F(MissedQuestionStoreTest, QuestionsWithoutSubstanceAreNotRecorded) {
  auto store = open();
  for (const char* question : {"ですか？", "  \n ", "お願いします。", "何？"}) {
    EXPECT_FALSE(store->record(u8(question), u8("ミライ"), u"s1"_qs, kMorning)) << question;
  }
  EXPECT_TRUE(store->items().isEmpty());
  // record returns before it reaches save, so not even an empty list is written.
  EXPECT_FALSE(QFile::exists(file())) << "nothing recorded, nothing written";
}

TEST_F(MissedQuestionStoreTest, OneEntryPerQuestionAndSession) {
  auto store = open();
  QSignalSpy changes(store.get(), &MissedQuestionStore::itemsChanged);
  // The blanks and the line break around the text are removed before it is stored, as the check on
  // first.question shows.
  EXPECT_TRUE(store->record(u8("  自己紹介をお願いします\n"), u8("ミライ"), u"s1"_qs, kMorning));
  // Differs from the first only by the closing 。, which the key leaves out.
  EXPECT_FALSE(store->record(u8("自己紹介をお願いします。"), u8("ミライ"), u"s1"_qs, kMorning));
  store->setStatus(MissedQuestion::Status::dismissed, {store->items()[0].id});
  EXPECT_FALSE(store->record(u8("自己紹介をお願いします"), u8("ミライ"), u"s1"_qs, kMorning))
      << "whatever its status";
  EXPECT_TRUE(store->record(u8("自己紹介をお願いします。"), u8("ミライ"), u"s2"_qs, kMorning));
  ASSERT_EQ(store->items().size(), 2);
  // Three changes: the first entry, its new status and the entry for s2. The two refused repeats
  // signal nothing.
  EXPECT_EQ(changes.count(), 3);
  const MissedQuestion& first = store->items()[0];
  EXPECT_EQ(first.question, u8("自己紹介をお願いします"));
  EXPECT_EQ(first.session, u"s1"_qs);
  EXPECT_EQ(first.askedAt, QDateTime(QDate(2026, 5, 1), QTime(9, 30, 15), QTimeZone::utc()));
  EXPECT_EQ(store->items()[1].status, MissedQuestion::Status::open);
  EXPECT_EQ(store->saveError(), QString());
  // Comparing whole entries works because ids, whole-second dates and statuses all survive the
  // round trip.
  EXPECT_EQ(open()->items(), store->items()) << "read back at the next start";
}

// Checks both limits: 301 characters are cut to 300, and a 501st entry pushes out the first one.
TEST_F(MissedQuestionStoreTest, LongQuestionsAreCutAndTheOldestGoFirst) {
  auto store = open();
  ASSERT_TRUE(store->record(QString(u'あ').repeated(301), std::nullopt, u"s"_qs, kMorning));
  EXPECT_EQ(store->items()[0].question, QString(u'あ').repeated(300));

  QList<MissedQuestion> full;
  // Fills the file to exactly the limit by writing it directly, which avoids 500 separate saves.
  for (int i = 0; i < 500; ++i) {
    full.append(MissedQuestion{.id = QUuid::createUuid(),
                               .question = u"question number %1"_qs.arg(i),
                               .company = std::nullopt,
                               .session = u"s"_qs,
                               .askedAt = kMorning.addMSecs(-250),
                               .status = MissedQuestion::Status::open});
  }
  writeFile(u"data/interview-missed.json"_qs, MissedQuestion::encodeList(full));
  store = open();
  ASSERT_EQ(store->items(), full);
  ASSERT_TRUE(store->record(u"question number 500"_qs, std::nullopt, u"s"_qs, kMorning));
  ASSERT_EQ(store->items().size(), 500);
  // Number 0 was at the front and is gone; the new entry is at the back, and the count stays at
  // 500.
  EXPECT_EQ(store->items().front().question, u"question number 1"_qs);
  EXPECT_EQ(store->items().back().question, u"question number 500"_qs);
  EXPECT_EQ(stored().size(), 500);
}

// 株式会社ミライ, ミライ, ミライ with blanks around it and ミライ株式会社 all have to select the same entries, so the
// test mixes these spellings between recording, querying and removing.
TEST_F(MissedQuestionStoreTest, CompanyQueriesUseTheCompanyKey) {
  auto store = open();
  const QDateTime later = kMorning.addSecs(60);
  store->record(u8("志望動機を教えてください"), u8("株式会社ミライ"), u"s1"_qs, kMorning);
  store->record(u8("学生時代に頑張ったこと"), std::nullopt, u"s1"_qs, kMorning);
  store->record(u8("あなたの強みは何ですか"), u8("ミライ"), u"s2"_qs, later);
  store->record(u8("逆質問はありますか"), u8("アサヒ"), u"s2"_qs, later);
  // Recorded last but with the earlier time, so stored order and newest-first order differ. It
  // also ties with the first entry, which tests the stable sort.
  store->record(u8("当社を選んだ理由"), u8("ミライ"), u"s2"_qs, kMorning);

  const auto questions = [](const QList<MissedQuestion>& items) {
    QStringList list;
    for (const MissedQuestion& item : items) list.append(item.question);
    return list;
  };
  EXPECT_EQ(questions(store->itemsForCompany(u8("ミライ"))),
            (QStringList{u8("志望動機を教えてください"), u8("あなたの強みは何ですか"),
                         u8("当社を選んだ理由")}));
  EXPECT_EQ(questions(store->openItemsForCompany(u8(" ミライ "))),
            (QStringList{u8("あなたの強みは何ですか"), u8("志望動機を教えてください"),
                         u8("当社を選んだ理由")}))
      << "newest first, equal times in stored order";
  EXPECT_TRUE(store->itemsForCompany(QString()).isEmpty()) << "no company matches nothing";
  // The legal form alone must not select the companies whose names contain it.
  EXPECT_TRUE(store->itemsForCompany(u8("株式会社")).isEmpty());

  // The set mixes a known id with a random one; the unknown id is ignored and the known entry
  // still changes. That leaves one open entry in s1 and two of the three for ミライ.
  store->setStatus(MissedQuestion::Status::added, {store->items()[0].id, QUuid::createUuid()});
  EXPECT_EQ(questions(store->openItemsForSession(u"s1"_qs)),
            (QStringList{u8("学生時代に頑張ったこと")}));
  EXPECT_EQ(store->openItemsForCompany(u8("ミライ")).size(), 2);

  // Removes three entries, including the one already marked as added. The entry without a company
  // and the one for アサヒ remain.
  store->removeCompany(u8("ミライ株式会社"));
  EXPECT_EQ(questions(store->items()),
            (QStringList{u8("学生時代に頑張ったこと"), u8("逆質問はありますか")}));
  EXPECT_EQ(open()->items(), store->items());
}

// An invalid date is replaced by the scheduler's time. The time set here has no milliseconds, so
// it can be compared with the stored stamp directly.
TEST_F(MissedQuestionStoreTest, AnEntryWithoutADateIsDatedNow) {
  scheduler_.setWallNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc()));
  auto store = open();
  ASSERT_TRUE(store->record(u8("自己紹介をお願いします"), std::nullopt, u"s"_qs, QDateTime()));
  EXPECT_EQ(store->items()[0].askedAt, scheduler_.wallNow());
  EXPECT_EQ(open()->items(), store->items()) << "the file still reads back";
}

TEST_F(MissedQuestionStoreTest, AnEmptyIdSetRewritesNothing) {
  auto store = open();
  store->record(u8("志望動機を教えてください"), u8("ミライ"), u"s1"_qs, kMorning);
  // Written behind the store's back. The store does not reread its file, so the marker survives
  // exactly as long as no save happens.
  writeFile(u"data/interview-missed.json"_qs, "marker");
  store->setStatus(MissedQuestion::Status::dismissed, {});
  EXPECT_EQ(readFile(u"data/interview-missed.json"_qs), QByteArray("marker"));
  store->setStatus(MissedQuestion::Status::dismissed, {QUuid::createUuid()});
  EXPECT_EQ(stored().size(), 1) << "an id set that matches nothing still saves";
}

// Compares the file byte for byte: key order, spacing, upper-case ids, the Z on dates and no line
// break at the end. The ids are random, so they are taken from the store and inserted into the
// expected text.
TEST_F(MissedQuestionStoreTest, StoredForm) {
  auto store = open();
  store->record(u8("自己紹介をお願いします"), std::nullopt, u"s1"_qs, kMorning);
  store->record(u8("志望動機を教えてください"), u8("ミライ"), u"s1"_qs, kMorning);
  const QString id0 = store->items()[0].id.toString(QUuid::WithoutBraces).toUpper();
  const QString id1 = store->items()[1].id.toString(QUuid::WithoutBraces).toUpper();
  const QByteArray expected = (u"[\n"
                               "  {\n"
                               "    \"askedAt\" : \"2026-05-01T09:30:15Z\",\n"
                               "    \"id\" : \""_qs +
                               id0 +
                               u8("\",\n"
                                  "    \"question\" : \"自己紹介をお願いします\",\n"
                                  "    \"session\" : \"s1\",\n"
                                  "    \"status\" : \"open\"\n"
                                  "  },\n"
                                  "  {\n"
                                  "    \"askedAt\" : \"2026-05-01T09:30:15Z\",\n"
                                  "    \"company\" : \"ミライ\",\n"
                                  "    \"id\" : \"") +
                               id1 +
                               u8("\",\n"
                                  "    \"question\" : \"志望動機を教えてください\",\n"
                                  "    \"session\" : \"s1\",\n"
                                  "    \"status\" : \"open\"\n"
                                  "  }\n"
                                  "]"))
                                  .toUtf8();
  EXPECT_EQ(readFile(u"data/interview-missed.json"_qs), expected);
  // An entry without a company has no company key at all, not a null one.
  EXPECT_FALSE(stored()[0].toObject().contains(u"company"_qs));
}

TEST_F(MissedQuestionStoreTest, AnUndecodableFileIsSetAsideAndReplacedByTheNewEntry) {
  scheduler_.setWallNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), QTimeZone::utc()));
  // The suffix of a file set aside uses local time, so the expected name is built from the
  // converted clock and holds in any time zone.
  const QString stamp = QLocale(u"en_US_POSIX"_qs)
                            .toString(scheduler_.wallNow().toLocalTime(), u"yyyyMMdd-HHmmss"_qs);
  struct Row {
    const char* what;
    QByteArray bytes;
  };
  // Four ways for the content to fail: a status outside the known three, a good element followed
  // by a bad one, broken JSON, and valid JSON that is not an array.
  const Row rows[] = {
      {"unknown status",
       R"([{"askedAt":"2026-05-01T09:30:15Z","id":"6F1B3C1E-0000-4000-8000-000000000001",)"
       R"("question":"q","session":"s","status":"archived"}])"},
      {"one bad element among good ones",
       R"([{"askedAt":"2026-05-01T09:30:15Z","id":"6F1B3C1E-0000-4000-8000-000000000001",)"
       R"("question":"q","session":"s","status":"open"},{"id":3}])"},
      {"not JSON", "[ broken"},
      {"an object", "{}"},
  };
  for (const Row& row : rows) {
    writeFile(u"data/interview-missed.json"_qs, row.bytes);
    auto store = open();
    EXPECT_TRUE(store->items().isEmpty()) << row.what;
    EXPECT_EQ(readFile(u"data/interview-missed.json"_qs), row.bytes) << "loading moves nothing";
    // The first save is what moves the old bytes to the dated name and puts a new file with one
    // entry in their place.
    ASSERT_TRUE(store->record(u8("自己紹介をお願いします"), std::nullopt, u"s"_qs, kMorning));
    const QString aside = u"data/interview-missed.json.unreadable-"_qs + stamp;
    EXPECT_EQ(readFile(aside), row.bytes) << row.what;
    ASSERT_EQ(stored().size(), 1) << row.what;
    EXPECT_EQ(stored()[0].toObject().value(u"question"_qs).toString(),
              u8("自己紹介をお願いします"));
    // The clock stands still, so each row produces the same name; removing the file keeps one
    // row's result from affecting the next.
    QFile::remove(path(aside));
  }
}

TEST_F(MissedQuestionStoreTest, AFailedSaveKeepsTheEntryAndSaysWhy) {
  // A plain file named data makes it impossible to create the folder, so the save fails at its
  // first step.
  writeFile(u"data"_qs, "a file where the folder should be");
  auto store = open();
  QSignalSpy errors(store.get(), &MissedQuestionStore::saveErrorChanged);
  // True means the entry was added to the list, not that it reached the disk; the failure is
  // reported through saveError.
  EXPECT_TRUE(store->record(u8("自己紹介をお願いします"), std::nullopt, u"s"_qs, kMorning));
  EXPECT_EQ(store->items().size(), 1);
  EXPECT_TRUE(store->saveError().contains(path(u"data"_qs))) << store->saveError().toStdString();
  EXPECT_EQ(errors.count(), 1);
  QFile::remove(path(u"data"_qs));
  // With the obstacle gone, the next save writes the full list and clears the error.
  EXPECT_TRUE(store->record(u8("志望動機を教えてください"), std::nullopt, u"s"_qs, kMorning));
  EXPECT_EQ(store->saveError(), QString());
  EXPECT_EQ(stored().size(), 2) << "the earlier entry is written with the next change";
}

// A named pipe at the file's name is read at start: it is not waited on, holds nothing to keep
// and is set aside at once; the first record writes a file of its own.
TEST_F(MissedQuestionStoreTest, APipeAtTheFileIsNotWaitedOnAndIsSetAsideAtOnce) {
  // Set before the store is opened, because the reason text is made during loading. The check for
  // a full-width colon after the path depends on this language.
  const test::UiLanguage japanese("ja");
  scheduler_.setWallNow(kMorning);
  const QString stamp =
      QLocale(u"en_US_POSIX"_qs).toString(kMorning.toLocalTime(), u"yyyyMMdd-HHmmss"_qs);
  ASSERT_TRUE(QDir().mkpath(path(u"data"_qs)));
  test::WaitedPipe pipe(file());
  // Without a real pipe in place the following checks would prove nothing, so the test stops here
  // if it could not be made.
  ASSERT_TRUE(pipe.made());
  auto store = open();
  EXPECT_FALSE(pipe.wasWaitedOn()) << "the start waited for a writer";
  EXPECT_TRUE(store->items().isEmpty());
  const QString aside = file() + u".unreadable-"_qs + stamp;
  // Checked before anything is recorded, so the rename must have happened while loading and not in
  // a save.
  EXPECT_TRUE(QFileInfo(aside).exists()) << "renamed, as the settings file is";
  ASSERT_TRUE(store->setAsideAtLoad().has_value());
  EXPECT_EQ(store->setAsideAtLoad()->keptAt, aside);
  // Said at the start in the interface language.
  EXPECT_EQ(store->setAsideAtLoad()->reason,
            UIText::fileErrorText({.kind = files::FileError::Kind::notRegular,
                                   .sysErrno = 0,
                                   .path = file(),
                                   .detail = {}}));
  EXPECT_TRUE(store->setAsideAtLoad()->reason.startsWith(file() + u"："_qs))
      << store->setAsideAtLoad()->reason.toStdString();
  // The name is free again, so this save creates an ordinary file there, and the store opened next
  // reads the entry back.
  EXPECT_TRUE(
      store->record(u"What is your greatest strength?"_qs, std::nullopt, u"s1"_qs, kMorning));
  EXPECT_TRUE(store->saveError().isEmpty()) << store->saveError().toStdString();
  EXPECT_EQ(stored().size(), 1);
  EXPECT_EQ(open()->items(), store->items());
  // The name now holds a regular file, so a later start has nothing to set aside and nothing to
  // report.
  EXPECT_FALSE(open()->setAsideAtLoad().has_value()) << "said once";
}

}  // namespace
}  // namespace orvane
