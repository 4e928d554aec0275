/*
 * Runs BriefingStore against real files in a temporary folder. Tests feed it segments, drafts or
 * imports, then check what it holds in memory and what lies on disk, often by opening a second
 * store on the same folder. Two hand-driven schedulers remove timing from the results: one is the
 * store's clock, the other holds background writes until a test runs it. Several tests delete a
 * file or put one where a folder belongs, so that a write, a skipped write or a failed write
 * becomes visible.
 */
#include "briefing/briefing_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimeZone>

#include "briefing/stored_json.h"
#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/scheduler.h"
#include "model/data_layout.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

// The parenthesis matters: u8("…") calls this function, while u8"…" is a language literal of
// another type.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Every time lies on one fixed UTC day, so results do not depend on the machine's clock or time
// zone.
QDateTime at(int hour, int minute) {
  return QDateTime(QDate(2025, 3, 5), QTime(hour, minute), QTimeZone::utc());
}

// The end is derived from the start: at(9, 0) with 20 minutes ends at 9:20. Each call makes a new
// id, so segments with equal text are still distinct.
BriefingSegment segment(const QDateTime& start, int minutes, const QString& text,
                        const QString& source = QStringLiteral("live")) {
  return BriefingSegment{.id = QUuid::createUuid(),
                         .startedAt = start,
                         .endedAt = start.addSecs(minutes * 60),
                         .text = text,
                         .source = source};
}

BriefingMinutes minutesWith(const QString& summary, const QStringList& wanted = {}) {
  BriefingMinutes minutes;
  minutes.summary = summary;
  minutes.idealPerson.wanted = wanted;
  return minutes;
}

class BriefingStoreTest : public test::TempDirTest {
 protected:
  // Set before any store is opened, so a draft is stamped 12:00 unless the test moves the clock.
  BriefingStoreTest() { scheduler_.setWallNow(at(12, 0)); }
  QString folder() const { return path(QStringLiteral("Briefings")); }
  // Each call loads a new store from disk, so a second open() stands in for a relaunch and shows
  // only what was really written. The store keeps a reference to scheduler_, so it must not
  // outlive the fixture.
  std::unique_ptr<BriefingStore> open() {
    return std::make_unique<BriefingStore>(folder(), scheduler_);
  }
  // A missing folder lists as empty, so this can be asked before the first write.
  QStringList recordFiles() const {
    return QDir(folder() + QStringLiteral("/records")).entryList(QDir::Files);
  }
  // EXPECT is used because ASSERT needs a function returning void. On failure the caller gets a
  // null id and the test runs on.
  QUuid append(BriefingStore& store, const QString& company, const QDateTime& start, int minutes,
               const QString& text = QStringLiteral("話")) {
    const auto id = store.appendSegment(segment(start, minutes, text), company, {}, {}, {});
    EXPECT_TRUE(id.has_value());
    return id.value_or(QUuid());
  }

  ManualScheduler scheduler_;
};

TEST_F(BriefingStoreTest, FolderComesFromTheEnvironmentElseTheSupportRoot) {
  DataLayout layout;
  layout.supportRoot = QStringLiteral("/data/support");
  {
    // The variable may be set on the machine running the tests; without this the fallback to the
    // layout would not be reached.
    env::ScopedOverride unset(BriefingStore::kSupportDirEnvironmentKey, std::nullopt);
    EXPECT_EQ(BriefingStore::defaultDirectory(layout), u"/data/support/Briefings"_qs);
  }
  env::ScopedOverride set(BriefingStore::kSupportDirEnvironmentKey, u"/tmp/elsewhere"_qs);
  EXPECT_EQ(BriefingStore::defaultDirectory(layout), u"/tmp/elsewhere/Briefings"_qs);
}

// Both spellings of the company lead to one key, which is what lets the later segments find the
// first record.
TEST_F(BriefingStoreTest, SegmentsTenMinutesApartShareARecordThirtyOneDoNot) {
  auto store = open();
  const QList<PreparedQuestion> questions{{QUuid::createUuid(), u8("研修は？")}};
  const auto first = store->appendSegment(segment(at(9, 0), 20, u8("一つ目")), u8("ACME株式会社"),
                                          u8("エンジニア"), u"https://acme.example"_qs, questions);
  ASSERT_TRUE(first);
  auto withMinutes = *store->record(*first);
  withMinutes.minutes = minutesWith(u8("概要"));
  withMinutes.minutesTier = BriefingTier::standard;
  withMinutes.minutesGeneratedAt = at(9, 25);
  // Gives the record minutes before more segments arrive, so the last comparison can show that
  // appending does not drop them.
  store->upsert(withMinutes);

  // Ten minutes after the end, given other values: they fill nothing that is already set.
  const auto second = store->appendSegment(segment(at(9, 30), 5, u8("二つ目")), u8("ACME"),
                                           u8("営業"), u"https://other.example"_qs, {});
  ASSERT_EQ(second, first);
  // An earlier segment within the window sorts before the others.
  EXPECT_EQ(store->appendSegment(segment(at(8, 40), 5, u8("ゼロ")), u8("ACME"), {}, {}, {}), first);
  const auto record = *store->record(*first);
  ASSERT_EQ(record.segments.size(), 3);
  // Segments are ordered by start, not by arrival: 8:40, 9:00, 9:30. The 8:40 one ends at 8:45, 15
  // minutes before the record began, so the window also reaches backwards.
  EXPECT_EQ(record.segments[0].text, u8("ゼロ"));
  EXPECT_EQ(record.segments[2].text, u8("二つ目"));
  EXPECT_EQ(record.position, u8("エンジニア"));
  EXPECT_EQ(record.companyUrl, u"https://acme.example"_qs);
  EXPECT_EQ(record.preparedQuestions, questions);
  EXPECT_EQ(record.minutes, withMinutes.minutes);

  // 31 minutes after the last end begins a new record.
  const auto third = append(*store, u8("ACME"), at(10, 6), 5);
  // The gap counts from the latest segment's end: 9:30 plus 5 minutes is 9:35, and 10:06 is 31
  // minutes after that.
  EXPECT_NE(third, *first);
  EXPECT_EQ(store->records().size(), 2);
  // The order goes by earliest segment: 10:06 for the new record against 8:40 for the old one.
  EXPECT_EQ(store->records().first().id, third);
  EXPECT_EQ(recordFiles().size(), 2);
}

// The counterpart of the test above: position, address and questions that are still empty are
// taken from the continuing segment.
TEST_F(BriefingStoreTest, GapsOfAContinuedRecordAreFilled) {
  auto store = open();
  const auto id = append(*store, u8("ACME"), at(9, 0), 5);
  const QList<PreparedQuestion> questions{{QUuid::createUuid(), u8("福利は？")}};
  store->appendSegment(segment(at(9, 10), 5, u8("続き")), u8("ACME"), u8("営業"),
                       u"https://acme.example"_qs, questions);
  const auto record = *store->record(id);
  EXPECT_EQ(record.position, u8("営業"));
  EXPECT_EQ(record.companyUrl, u"https://acme.example"_qs);
  EXPECT_EQ(record.preparedQuestions, questions);
}

TEST_F(BriefingStoreTest, ABlankSegmentStoresNothing) {
  auto store = open();
  QSignalSpy changed(store.get(), &BriefingStore::recordsChanged);
  // The ideographic space U+3000 counts as blank too, not just ASCII white space.
  EXPECT_FALSE(
      store->appendSegment(segment(at(9, 0), 5, u" \n\t \u3000"_qs), u8("ACME"), {}, {}, {}));
  EXPECT_TRUE(store->records().isEmpty());
  // Neither opening a store nor refusing a segment creates the folder.
  EXPECT_FALSE(QFileInfo::exists(folder()));
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(BriefingStoreTest, AHeldImportSourceIsNotAddedAgainButLiveAlwaysIs) {
  auto store = open();
  const auto id = *store->appendSegment(segment(at(9, 0), 10, u8("取込"), u"import:a.txt"_qs),
                                        u8("ACME"), {}, {}, {});
  // With the file gone, its return after the next call can only come from a new save.
  QFile::remove(store->recordUrl(id));
  EXPECT_EQ(store->appendSegment(segment(at(9, 5), 10, u8("再取込"), u"import:a.txt"_qs),
                                 u8("ACME"), {}, {}, {}),
            id);
  // The source alone decides: the second segment has another id, start and text, yet it is dropped
  // because import:a.txt is already held.
  EXPECT_EQ(store->record(id)->segments.size(), 1);
  EXPECT_TRUE(QFileInfo::exists(store->recordUrl(id))) << "the record is saved all the same";

  store->appendSegment(segment(at(9, 12), 1, u8("生一")), u8("ACME"), {}, {}, {});
  store->appendSegment(segment(at(9, 14), 1, u8("生二")), u8("ACME"), {}, {}, {});
  // Both live segments carry the same source, "live", and both are kept: one import plus two makes
  // three.
  EXPECT_EQ(store->record(id)->segments.size(), 3);
}

TEST_F(BriefingStoreTest, CompaniesGoByLastEndRecordsByFirstStart) {
  auto store = open();
  // Beta's newest record begins later, but Alpha's talk ends later.
  append(*store, u8("Alpha"), at(9, 0), 120);  // ends 11:00
  append(*store, u8("Beta"), at(8, 0), 10);
  // Begins 110 minutes after Beta's first talk ended at 8:10, so it is a second record. The
  // full-width letters and the company suffix still give Beta's key.
  append(*store, u8("ＢＥＴＡ 株式会社"), at(10, 0), 30);  // ends 10:30

  const auto companies = store->companies();
  ASSERT_EQ(companies.size(), 2);
  EXPECT_EQ(companies[0].name, u8("Alpha"));
  EXPECT_EQ(companies[0].lastActivity(), at(11, 0));
  EXPECT_EQ(companies[1].lastActivity(), at(10, 30));
  // The name follows the record with the latest first start, as stored.
  EXPECT_EQ(companies[1].name, u8("ＢＥＴＡ 株式会社"));
  ASSERT_EQ(companies[1].records.size(), 2);
  EXPECT_EQ(companies[1].records[1].firstSegmentStart(), at(8, 0));
  // Company equality compares the key, the name and all records, so this checks the whole group.
  EXPECT_EQ(store->company(companies[1].key), companies[1]);
  EXPECT_FALSE(store->company(u8("ＢＥＴＡ 株式会社")).has_value()) << "keys are matched exactly";
}

TEST_F(BriefingStoreTest, RecordsWithoutSegmentsOrCompanyKey) {
  auto store = open();
  BriefingRecord bare;
  bare.id = QUuid::createUuid();
  bare.company = u8("Gamma");
  store->upsert(bare);
  append(*store, u8("Alpha"), at(9, 0), 10);
  append(*store, u8("株式会社"), at(10, 0), 10);  // its key is empty

  ASSERT_EQ(store->records().size(), 3);
  // Added first, yet last in the list, because it has no segments to sort by.
  EXPECT_EQ(store->records().last().id, bare.id);
  const auto companies = store->companies();
  // Three records but two companies: the one with an empty key stays in records() and is left out
  // of the grouping.
  ASSERT_EQ(companies.size(), 2);
  EXPECT_EQ(companies[1].name, u8("Gamma"));
  EXPECT_EQ(companies[1].lastActivity(), briefingDistantPast());
}

TEST_F(BriefingStoreTest, RenameMovesTheRecordAndKeepsTheOldDraft) {
  auto store = open();
  const auto id = append(*store, u8("Alpha"), at(9, 0), 10);
  append(*store, u8("Beta"), at(12, 0), 10);
  store->saveDraft(CompanyInterviewDraft{.company = u8("Alpha"), .items = {}, .updatedAt = {}});

  store->rename(id, u8("  \n"));
  store->rename(QUuid::createUuid(), u8("Beta"));
  // Neither call above may change anything: the first name is blank, the second id is unknown.
  EXPECT_EQ(store->record(id)->company, u8("Alpha"));

  store->rename(id, u8("  Beta \n"));
  // The name is trimmed before it is stored.
  EXPECT_EQ(store->record(id)->company, u8("Beta"));
  const auto companies = store->companies();
  ASSERT_EQ(companies.size(), 1);
  // Renaming regroups records but does not merge them: the company now holds two.
  EXPECT_EQ(companies[0].records.size(), 2);
  EXPECT_TRUE(QFileInfo::exists(store->draftUrl(u8("Alpha"))));
  // A fresh store sees the new name, so the rename reached the file.
  EXPECT_EQ(open()->record(id)->company, u8("Beta"));
}

TEST_F(BriefingStoreTest, DeleteWithoutAFileAndForget) {
  auto store = open();
  const auto gone = append(*store, u8("Alpha"), at(9, 0), 10);
  const auto kept = append(*store, u8("Beta"), at(11, 0), 10);
  const auto forgotten = append(*store, u8("Gamma"), at(13, 0), 10);
  // Deleting a record whose file is already gone must not count as a save error.
  ASSERT_TRUE(QFile::remove(store->recordUrl(gone)));
  store->deleteRecord(gone);
  EXPECT_FALSE(store->record(gone));
  EXPECT_TRUE(store->saveError().isEmpty());

  QSignalSpy revision(store.get(), &BriefingStore::draftRevisionChanged);
  store->forgetRecords({forgotten});
  EXPECT_FALSE(store->record(forgotten));
  EXPECT_TRUE(QFileInfo::exists(store->recordUrl(forgotten))) << "forgetting touches no file";
  // No draft was saved in this test, so the step from 0 to 1 comes from forgetRecords alone.
  EXPECT_EQ(store->draftRevision(), 1);
  EXPECT_EQ(revision.count(), 1);
  EXPECT_TRUE(store->record(kept));
}

TEST_F(BriefingStoreTest, RecordFilesArePrettySortedAndPrivate) {
  auto store = open();
  const auto id = append(*store, u8("ACME"), at(9, 0), 10);
  EXPECT_EQ(QFileInfo(store->recordUrl(id)).fileName(), stored_json::uuidText(id) + u".json"_qs);
  // File names use upper-case ids, while QUuid's own text form is lower-case; names must come from
  // uuidText to match on a case-sensitive file system.
  EXPECT_EQ(stored_json::uuidText(id), stored_json::uuidText(id).toUpper());
  QFile file(store->recordUrl(id));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Pins the layout on disk: two-space indent and keys in alphabetical order, hence company before
  // segments.
  EXPECT_TRUE(bytes.startsWith("{\n  \"company\""));
  EXPECT_LT(bytes.indexOf("\"company\""), bytes.indexOf("\"segments\""));
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(folder() + u"/records"_qs).constData(), &info), 0);
  // The mask drops the file type bits; 0700 leaves access to the owner only.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  const auto reopened = open();
  EXPECT_EQ(reopened->records(), store->records());
  EXPECT_TRUE(reopened->loadError().isEmpty());
}

TEST_F(BriefingStoreTest, LoadIgnoresOtherExtensionsAndCountsUnreadableFiles) {
  {
    auto store = open();
    append(*store, u8("ACME"), at(9, 0), 10);
  }
  // Of the four files planted here two are counted. The extension match is case-sensitive, so
  // upper.JSON and notes.txt are ignored; broken.json is cut off, and partial.json is valid JSON
  // but lacks parts a record needs.
  writeFile(u"Briefings/records/upper.JSON"_qs, "not json");
  writeFile(u"Briefings/records/notes.txt"_qs, "not json");
  writeFile(u"Briefings/records/broken.json"_qs, "{\"company\": ");
  writeFile(u"Briefings/records/partial.json"_qs, "{\"company\": \"ACME\"}");
  // Must be in place before open(), since the message is built during loading.
  env::ScopedOverride language("LANGUAGE", u"zh_CN"_qs);
  const auto store = open();
  EXPECT_EQ(store->records().size(), 1);
  EXPECT_EQ(store->loadError(), u8("有 2 个说明会记录文件读不出来（已跳过，没有删除）。文件仍在 ") +
                                    path(u"Briefings/records"_qs) + u8("。"));
  EXPECT_TRUE(QFileInfo::exists(path(u"Briefings/records/broken.json"_qs)));
}

TEST_F(BriefingStoreTest, ATraditionalInterfaceConvertsTheMessage) {
  // Valid JSON, but an array and not an object, so it counts as unreadable.
  writeFile(u"Briefings/records/broken.json"_qs, "[]");
  env::ScopedOverride language("LANGUAGE", u"zh_TW"_qs);
  EXPECT_EQ(open()->loadError(),
            u8("有 1 個說明會記錄檔案讀不出來（已跳過，沒有刪除）。檔案仍在 ") +
                path(u"Briefings/records"_qs) + u8("。"));
}

TEST_F(BriefingStoreTest, AFileWhereTheRecordsFolderBelongsFailsUntilTheNextGoodWrite) {
  // A plain file with the folder's name keeps the folder from being created, so record writes fail
  // while the drafts folder beside it still works.
  writeFile(u"Briefings/records"_qs, "in the way");
  env::ScopedOverride language("LANGUAGE", u"zh_CN"_qs);
  auto store = open();
  QSignalSpy errors(store.get(), &BriefingStore::saveErrorChanged);
  const auto id = append(*store, u8("ACME"), at(9, 0), 10);
  EXPECT_TRUE(store->saveError().startsWith(u8("说明会记录保存失败：")));
  EXPECT_TRUE(store->record(id)) << "the change stays in memory";
  append(*store, u8("ACME"), at(9, 15), 10);
  // The second segment starts 5 minutes after the first ends and fails in the same way; the signal
  // fires when the text changes, not for each failure.
  EXPECT_EQ(errors.count(), 1) << "the same message again is no change";

  // A draft write elsewhere in the folder succeeds and clears the message.
  store->saveDraft(CompanyInterviewDraft{.company = u8("ACME"), .items = {}, .updatedAt = {}});
  // saveError follows the latest write of either kind. The ACME record is still not on disk here;
  // hasUnsavedRecords() is what tracks that.
  EXPECT_TRUE(store->saveError().isEmpty());
  EXPECT_EQ(errors.count(), 2);
}

TEST_F(BriefingStoreTest, OneDraftFileForTwoSpellings) {
  auto store = open();
  const QString url = store->draftUrl(u8("株式会社ACME"));
  EXPECT_EQ(url, store->draftUrl(u8(" acme ")));
  // 32 characters of name plus the 5 of ".json".
  EXPECT_EQ(QFileInfo(url).fileName().size(), 37);
  EXPECT_EQ(QFileInfo(store->draftUrl(QString())).fileName(),
            u"e3b0c44298fc1c149afbf4c8996fb924.json"_qs);
  EXPECT_FALSE(store->loadDraft(u8("ACME")));

  // Moved away from 12:00 so that the stamp checked below differs from both the fixture's time and
  // the draft's own 1:00.
  scheduler_.setWallNow(at(15, 30));
  CompanyInterviewDraft draft{.company = u8("株式会社ACME"), .items = {}, .updatedAt = at(1, 0)};
  store->saveDraft(draft);
  EXPECT_EQ(store->draftRevision(), 1);
  const auto loaded = store->loadDraft(u8("acme"));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->updatedAt, at(15, 30));
  // The key picks the file only; the company text inside stays as it was given.
  EXPECT_EQ(loaded->company, u8("株式会社ACME"));

  // Read from disk every time.
  writeFile(u"Briefings/drafts/"_qs + QFileInfo(url).fileName(), "{}");
  // An empty object parses as JSON but is no draft, so the answer is none and not an empty draft.
  EXPECT_FALSE(store->loadDraft(u8("acme")));
}

TEST_F(BriefingStoreTest, AnUnreadableDraftIsSetAsideBeforeItIsReplaced) {
  auto store = open();
  const QString name = QFileInfo(store->draftUrl(u8("ACME"))).fileName();
  writeFile(u"Briefings/drafts/"_qs + name, "{\"company\": \"ACME\", \"items\": [{\"kind\"");
  store->saveDraft(CompanyInterviewDraft{.company = u8("ACME"), .items = {}, .updatedAt = {}});
  EXPECT_TRUE(store->loadDraft(u8("ACME")));
  // The name ends in a part that varies, so the file is found by pattern.
  const auto aside =
      QDir(folder() + u"/drafts"_qs).entryList({name + u".unreadable-*"_qs}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  // The old bytes survive unchanged, even though they could not be parsed.
  EXPECT_EQ(readFile(u"Briefings/drafts/"_qs + aside[0]),
            QByteArray("{\"company\": \"ACME\", \"items\": [{\"kind\""));
}

TEST_F(BriefingStoreTest, ImportAddsOnlyWhatChanged) {
  auto store = open();
  const QList<ImportedTranscript> files{{.fileName = u"a.txt"_qs,
                                         .startedAt = at(9, 0),
                                         .endedAt = at(9, 30),
                                         .text = u8("本文"),
                                         .companyCandidates = {}}};
  EXPECT_FALSE(store->importTranscripts(files, u8("  "), {}));
  EXPECT_TRUE(store->records().isEmpty());
  EXPECT_TRUE(store->importTranscripts(files, u8("ACME"), u8("営業")));
  ASSERT_EQ(store->records().size(), 1);
  const QString file = store->recordUrl(store->records().first().id);
  // Removed so that any rewrite would show as the file coming back.
  ASSERT_TRUE(QFile::remove(file));
  QSignalSpy changed(store.get(), &BriefingStore::recordsChanged);
  // True means the company was accepted, not that something was added or written.
  EXPECT_TRUE(store->importTranscripts(files, u8("ACME"), u8("営業")));
  EXPECT_FALSE(QFileInfo::exists(file)) << "an unchanged record is not written again";
  EXPECT_EQ(changed.count(), 0);
}

TEST_F(BriefingStoreTest, AnImportWhoseWriteFailedIsWrittenByTheSameImportAgain) {
  writeFile(u"Briefings/records"_qs, "in the way");
  auto store = open();
  const QList<ImportedTranscript> files{{.fileName = u"a.txt"_qs,
                                         .startedAt = at(9, 0),
                                         .endedAt = at(9, 30),
                                         .text = u8("本文"),
                                         .companyCandidates = {}}};
  // Still true although the write fails; the failure shows in saveError and hasUnsavedRecords.
  EXPECT_TRUE(store->importTranscripts(files, u8("ACME"), {}));
  EXPECT_FALSE(store->saveError().isEmpty());
  EXPECT_TRUE(store->hasUnsavedRecords());
  ASSERT_EQ(store->records().size(), 1);

  ASSERT_TRUE(QFile::remove(path(u"Briefings/records"_qs)));
  // The content is unchanged, so the mark left by the failed write is the only reason to write the
  // file now.
  EXPECT_TRUE(store->importTranscripts(files, u8("ACME"), {}));
  EXPECT_TRUE(store->saveError().isEmpty());
  EXPECT_FALSE(store->hasUnsavedRecords());
  ASSERT_EQ(store->records().size(), 1) << "the same content is not added twice";
  EXPECT_TRUE(QFileInfo::exists(store->recordUrl(store->records().first().id)));
}

// The import's save off the main thread: the pool runs its work when the test runs the scheduler.
class BriefingStoreBackgroundTest : public BriefingStoreTest {
 protected:
  static QList<ImportedTranscript> files(const QString& text = QStringLiteral("本文")) {
    return {{.fileName = u"a.txt"_qs,
             .startedAt = at(9, 0),
             .endedAt = at(9, 30),
             .text = text,
             .companyCandidates = {}}};
  }
  // Starts the import; its answer lands in `accepted` once the pool's write is delivered.
  void start(BriefingStore& store, const QString& company, std::optional<bool>& accepted,
             const QString& text = QStringLiteral("本文")) {
    // The lambda captures nothing on purpose: it is gone at the end of this statement, while its
    // parameters live on in the coroutine. The store, the pool and `out` are references and must
    // outlive the pool's run. A QCoro task starts at once and carries on after its Task object is
    // dropped.
    [](BriefingStore& s, QList<ImportedTranscript> f, QString c, BackgroundPool& p,
       std::optional<bool>& out) -> QCoro::Task<> {
      out = co_await s.importTranscriptsInBackground(std::move(f), std::move(c), {}, p);
    }(store, files(text), company, pool_, accepted);
  }
  // Declared before pool_, which is built from it and must be destroyed first. It is separate from
  // scheduler_, so background work can be run on its own.
  ManualScheduler poolScheduler_;
  BackgroundPool pool_{poolScheduler_};
};

TEST_F(BriefingStoreBackgroundTest, TheRecordIsThereAtOnceAndItsFileWhenThePoolHasWrittenIt) {
  auto store = open();
  std::optional<bool> accepted;
  start(*store, u8("  "), accepted);
  // The blank name is answered without waiting for the pool, so the value is set before start()
  // returns.
  EXPECT_EQ(accepted, false) << "a blank company is refused at once";

  QSignalSpy changed(store.get(), &BriefingStore::recordsChanged);
  // The assignment yields `accepted` itself, so it is reset and passed by reference in one step.
  start(*store, u8("ACME"), accepted = std::nullopt);
  ASSERT_EQ(store->records().size(), 1);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(store->isWriting());
  EXPECT_FALSE(accepted.has_value());
  EXPECT_TRUE(recordFiles().isEmpty()) << "nothing written on the caller's thread";
  // Does the write and also resumes the waiting import, which then sets `accepted`.
  poolScheduler_.runPending();
  EXPECT_EQ(accepted, true);
  EXPECT_FALSE(store->isWriting());
  EXPECT_EQ(recordFiles().size(), 1);
  EXPECT_EQ(open()->records(), store->records()) << "a relaunch reads what was written";
}

TEST_F(BriefingStoreBackgroundTest, ASaveOrRemovalWhileTheWriteRunsWinsOnDisk) {
  auto store = open();
  std::optional<bool> accepted;
  start(*store, u8("ACME"), accepted);
  const QUuid id = store->records().first().id;
  // A rename while the import's write has not run: written after it, so the new name stays.
  store->rename(id, u8("ACME Japan"));
  poolScheduler_.runPending();
  EXPECT_EQ(accepted, true);
  EXPECT_EQ(open()->record(id)->company, u8("ACME Japan"));

  // A deletion while the next import's write has not run: the file does not come back.
  start(*store, u8("Globex"), accepted = std::nullopt, u8("別の本文"));
  const auto globex =
      std::find_if(store->records().cbegin(), store->records().cend(),
                   [](const BriefingRecord& r) { return r.company == u8("Globex"); });
  ASSERT_NE(globex, store->records().cend());
  // Copied before the deletion, which changes the list and leaves the iterator unusable.
  const QUuid gone = globex->id;
  store->deleteRecord(gone);
  poolScheduler_.runPending();
  EXPECT_EQ(accepted, true);
  EXPECT_FALSE(QFileInfo::exists(store->recordUrl(gone)));
  EXPECT_FALSE(open()->record(gone).has_value());

  // Forgotten records (their files moved away) are not written back either.
  start(*store, u8("Initech"), accepted = std::nullopt, u8("三つ目"));
  // This record and the ACME one both start at 9:00, so the test does not rely on their order.
  // Just these two are left, so it is either first or last.
  const QUuid forgotten = store->records().first().company == u8("Initech")
                              ? store->records().first().id
                              : store->records().last().id;
  store->forgetRecords({forgotten});
  poolScheduler_.runPending();
  EXPECT_FALSE(QFileInfo::exists(store->recordUrl(forgotten)));
}

TEST_F(BriefingStoreBackgroundTest, AFailedWriteIsReportedAndKeptUnsaved) {
  writeFile(u"Briefings/records"_qs, "in the way");
  auto store = open();
  std::optional<bool> accepted;
  start(*store, u8("ACME"), accepted);
  poolScheduler_.runPending();
  EXPECT_EQ(accepted, true);
  EXPECT_FALSE(store->saveError().isEmpty());
  EXPECT_TRUE(store->hasUnsavedRecords());
  ASSERT_TRUE(QFile::remove(path(u"Briefings/records"_qs)));
  // The same content again: no second record, but the unsaved one gets its file.
  start(*store, u8("ACME"), accepted = std::nullopt);
  poolScheduler_.runPending();
  EXPECT_TRUE(store->saveError().isEmpty());
  EXPECT_FALSE(store->hasUnsavedRecords());
  EXPECT_EQ(recordFiles().size(), 1);
}

TEST_F(BriefingStoreTest, CompanyBackgroundSectionsAndLimit) {
  auto store = open();
  EXPECT_EQ(store->companyBackground(u8("ACME"), 100), QString());
  const auto id =
      *store->appendSegment(segment(at(9, 0), 10, u8("話")), u8("ACME"), u8("エンジニア"), {}, {});
  // Another spelling finds the record, and with neither minutes nor a draft the position is the
  // only section.
  EXPECT_EQ(store->companyBackground(u8("acme"), 100), u8("应聘职位：エンジニア"));

  auto record = *store->record(id);
  record.minutes = minutesWith(u8("概要です"));
  store->upsert(record);
  CompanyDraftItem item;
  item.id = QUuid::createUuid();
  item.kind = u8("自己PR");
  item.suggestion = u8("粘り強い");
  // Adopted items count as confirmed and so reach the text.
  item.status = CompanyDraftItem::Status::adopted;
  store->saveDraft(CompanyInterviewDraft{.company = u8("ACME"), .items = {item}, .updatedAt = {}});

  const QString full = store->companyBackground(u8("ACME"), 10000);
  const QStringList sections = full.split(u"\n\n"_qs);
  ASSERT_EQ(sections.size(), 3) << full.toStdString();
  EXPECT_EQ(sections[0], u8("应聘职位：エンジニア"));
  // Start and end are checked apart, which leaves the text between the brackets open.
  EXPECT_TRUE(sections[1].startsWith(u8("说明会纪要要点（")));
  EXPECT_TRUE(sections[1].endsWith(u8("）：\n概要：概要です")));
  EXPECT_EQ(sections[2], u8("该公司专属面试稿（用户已确认的说法）：\n【自己PR】粘り強い"));
  // QString::size counts UTF-16 units, and the limit is compared in the same unit.
  const int length = static_cast<int>(full.size());
  EXPECT_EQ(store->companyBackground(u8("ACME"), length), full);
  // At exactly the full length nothing is cut; one less loses just the last character, with no
  // mark added.
  EXPECT_EQ(store->companyBackground(u8("ACME"), length - 1), full.left(length - 1));
}

TEST_F(BriefingStoreTest, TargetTraitsCutAndCount) {
  auto store = open();
  const auto id = append(*store, u8("ACME"), at(9, 0), 10);
  EXPECT_TRUE(store->targetTraits(u8("ACME")).isEmpty()) << "no minutes yet";
  // One trait of 61 characters and nine short ones: ten in all, which exceeds both the length and
  // the count limit.
  QStringList wanted{QString(61, u'あ')};
  for (int i = 1; i < 10; ++i) wanted.append(u" 特性"_qs + QString::number(i));
  auto record = *store->record(id);
  record.minutes = minutesWith({}, wanted);
  store->upsert(record);
  const auto traits = store->targetTraits(u8("株式会社ACME"));
  ASSERT_EQ(traits.size(), 8);
  EXPECT_EQ(traits[0], QString(60, u'あ'));
  // Index 0 is the long trait, so index 7 holds number 7, and 8 and 9 fall away. The leading space
  // shows that traits are not trimmed.
  EXPECT_EQ(traits[7], u" 特性7"_qs);
  EXPECT_TRUE(store->targetTraits(u8("Other")).isEmpty());
}

TEST_F(BriefingStoreTest, UpsertOfAnEqualRecordSignalsNothingButSaves) {
  auto store = open();
  const auto id = append(*store, u8("ACME"), at(9, 0), 10);
  QSignalSpy changed(store.get(), &BriefingStore::recordsChanged);
  ASSERT_TRUE(QFile::remove(store->recordUrl(id)));
  // Unlike an import, upsert writes the file even when the record equals the one held; equality
  // only holds back the signal.
  store->upsert(*store->record(id));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(QFileInfo::exists(store->recordUrl(id)));
}

}  // namespace
}  // namespace orvane
