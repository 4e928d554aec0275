/*
 * Checks that one set of reply assistant stores works as a whole: a reader of the interview memory
 * outlives the store it reads, and removing a company reaches the briefing files on disk. Both
 * tests build their set through the fixture, which hands it a hand-driven scheduler, in-memory
 * settings and files under a temporary folder. The first feeds caption lines through a fake
 * session and steps the scheduler until the memory appears. The second writes records and a draft,
 * takes an inventory, performs the removal from it, then compares files, Trash, signals and a
 * reloaded set.
 */
#include "app/reply_assist_stores.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimeZone>

#include "briefing/briefing_store.h"
#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "interview/bank/interview_bank.h"
#include "interview/records/company_removal.h"
#include "interview/records/company_removal_briefings.h"
#include "interview/records/missed_question_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "platform/desktop/qt_trash.h"
#include "support/fake_reading_service.h"
#include "support/fake_reply_session.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

const QDateTime kMorning(QDate(2026, 5, 1), QTime(9, 30), QTimeZone::utc());

// Points the freedesktop Trash into the test folder; the process environment, which Qt reads.
class ScopedDataHome {
 public:
  explicit ScopedDataHome(const QString& folder)
      : hadValue_(qEnvironmentVariableIsSet("XDG_DATA_HOME")), previous_(qgetenv("XDG_DATA_HOME")) {
    // Set for the whole process, so the object has to outlive each move to the Trash that should
    // land in this folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
  }
  ~ScopedDataHome() {
    // An unset variable and an empty one both read back as an empty byte array; the flag tells
    // them apart, so an unset one is removed again and not left set to nothing.
    if (hadValue_) {
      qputenv("XDG_DATA_HOME", previous_);
    } else {
      qunsetenv("XDG_DATA_HOME");
    }
  }
  ScopedDataHome(const ScopedDataHome&) = delete;
  ScopedDataHome& operator=(const ScopedDataHome&) = delete;

 private:
  bool hadValue_;
  QByteArray previous_;
};

class ReplyAssistStoresTest : public test::TempDirTest {
 protected:
  // The data folder of the general bank and everything else the stores keep.
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(path(u"data"_qs)));
    // The bodies of the tests run after this, so the setting is in place before a set of stores is
    // made.
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), path(u"data"_qs));
  }

  // The name picks a subfolder for the profiles, missed questions and briefings. Making a set
  // twice under one name therefore stands for a relaunch over the same files.
  std::unique_ptr<ReplyAssistStores> make(const QString& name) {
    return std::make_unique<ReplyAssistStores>(ReplyAssistStores::Dependencies{
        .scheduler = scheduler,
        .defaults = *defaults,
        .readings = readings,
        .router = nullptr,
        .profilesFile = path(name + u"/assist-profiles.json"_qs),
        .missedQuestionsFile = path(name + u"/interview-missed.json"_qs),
        .pool = &pool,
        .briefingsDirectory = path(name + u"/Briefings"_qs)});
  }

  // A fresh id each time and a length of 600 seconds: one starting at 09:30 ends at 09:40.
  static BriefingSegment segment(const QDateTime& start, const QString& text) {
    return {QUuid::createUuid(), start, start.addSecs(600), text, u"live"_qs};
  }

  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  test::FakeReadingService readings;
  BackgroundPool pool{scheduler};
};

TEST_F(ReplyAssistStoresTest, TheMemoryProviderReadsTheLiveStoreAndGivesNothingOnceItIsGone) {
  std::unique_ptr<ReplyAssistStores> stores = make(u"one"_qs);
  ReplyAssistStore& store = stores->store();
  const std::function<QString()> memory = interviewMemoryProvider(store);
  // The answer is padded with spaces on purpose; the memory is expected without them.
  store.setMemoryCall([](const AIRequest&) -> std::expected<QString, QString> {
    return u8("  志望動機は話した  ");
  });
  test::FakeReplySession session;
  store.followSession(&session);
  session.setRunning(true);
  scheduler.runPending();
  EXPECT_EQ(memory(), QString());

  // A long interviewer turn, finished by a pause, brings the memory's first update.
  CaptionLine turn;
  turn.id = QUuid::createUuid();
  // 210 characters and a full stop, 211 in all.
  turn.sourceText = QString(210, u'話') + u8("。");
  turn.speaker = Speaker::other;
  turn.isFinal = true;
  session.setLines({turn});
  scheduler.runPending();
  // Moves the scheduler's clock on by the pause that ends the turn; work that falls due then gets
  // its run below.
  scheduler.advance(std::chrono::seconds(2));
  scheduler.runPending();
  // Looks at the store itself first, so that a memory never built is not mistaken for a provider
  // that fails to read it.
  ASSERT_EQ(store.memoryTracker().memory, u8("志望動機は話した"));
  EXPECT_EQ(memory(), u8("志望動機は話した"));

  store.followSession(nullptr);
  // The function is still held here while the store it was made from is destroyed, and it is
  // called once more below.
  stores.reset();
  EXPECT_EQ(memory(), QString()) << "asked after the store went";
}

// Company removal reaches the briefing records and the draft through the application's adapter:
// the files go to the Trash, the store forgets the records and the draft readers re-read.
TEST_F(ReplyAssistStoresTest, RemovalThroughTheAdapterTrashesRecordsAndDraft) {
  ASSERT_TRUE(QDir().mkpath(path(u"home"_qs)));
  const ScopedDataHome trashHome(path(u"home"_qs));
  std::unique_ptr<ReplyAssistStores> stores = make(u"one"_qs);
  BriefingStore& briefings = stores->briefings();
  scheduler.setWallNow(kMorning);

  // Two records of ACME (two spellings of one company, days apart) and one of another company.
  const std::optional<QUuid> first =
      briefings.appendSegment(segment(kMorning, u8("本日はご参加ありがとうございます")), u"ACME"_qs,
                              u"Engineer"_qs, {}, {});
  const std::optional<QUuid> second = briefings.appendSegment(
      segment(kMorning.addDays(3), u8("二回目の説明会です")), u" acme "_qs, u"Engineer"_qs, {}, {});
  const std::optional<QUuid> other = briefings.appendSegment(
      segment(kMorning.addDays(1), u8("別の会社の説明会")), u"Globex"_qs, {}, {}, {});
  ASSERT_TRUE(first && second && other);
  // With one shared id, the checks on two files below would look at the same file twice.
  ASSERT_NE(*first, *second);
  CompanyInterviewDraft draft;
  draft.company = u"ACME"_qs;
  briefings.saveDraft(draft);
  ASSERT_TRUE(briefings.loadDraft(u"ACME"_qs).has_value());
  // The paths are taken while the records and the draft exist, since they are needed after the
  // removal.
  const QString draftFile = briefings.draftUrl(u"ACME"_qs);
  const QStringList recordFiles{briefings.recordUrl(*first), briefings.recordUrl(*second)};
  for (const QString& file : recordFiles)
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();

  CompanyRemovalBriefings& adapter = stores->companyRemovalBriefings();
  // The test puts nothing into the missed questions, the bank or the debriefs, so what is found
  // here comes from the briefings.
  const CompanyRemoval::Inventory inventory = CompanyRemoval::inventory(
      u"ACME"_qs, adapter, stores->missedQuestions(), path(u"bank"_qs), path(u"debriefs"_qs));
  // Compared as sets because the order of the ids does not matter. The extra parentheses keep the
  // comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(QSet<QUuid>(inventory.recordIds.begin(), inventory.recordIds.end()),
            (QSet<QUuid>{*first, *second}));
  EXPECT_EQ(inventory.draftFile, draftFile);

  // Noted after the records and draft were saved, so that the changes counted below come from the
  // removal alone.
  const qint64 revision = briefings.draftRevision();
  QSignalSpy revisions(&briefings, &BriefingStore::draftRevisionChanged);
  QSignalSpy records(&briefings, &BriefingStore::recordsChanged);
  const auto removed = CompanyRemoval::perform(
      inventory, adapter, stores->missedQuestions(),
      CompanyRemoval::Services{
          .moveToTrash = [](const QString& file) { return platform::QtTrash().moveToTrash(file); },
          .temporaryFolder = path(u"home"_qs)});
  ASSERT_TRUE(removed.has_value()) << removed.error().message().toStdString();

  for (const QString& file : recordFiles)
    EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
  EXPECT_FALSE(QFileInfo::exists(draftFile));
  // Qt puts trashed files under Trash/files in the data home set above. That folder starts empty,
  // so nothing there forces a file to take another name.
  const QDir trash(path(u"home/Trash/files"_qs));
  for (const QString& file : recordFiles) {
    EXPECT_TRUE(trash.exists(QFileInfo(file).fileName())) << file.toStdString();
  }
  EXPECT_TRUE(trash.exists(QFileInfo(draftFile).fileName()));

  // Stops the test if the count is wrong, as the next line reads the first entry.
  ASSERT_EQ(briefings.records().size(), 1);
  EXPECT_EQ(briefings.records()[0].id, *other);
  EXPECT_TRUE(QFileInfo::exists(briefings.recordUrl(*other)));
  EXPECT_GT(briefings.draftRevision(), revision);
  EXPECT_GE(revisions.count(), 1);
  EXPECT_GE(records.count(), 1);
  EXPECT_FALSE(briefings.loadDraft(u"ACME"_qs).has_value());
  EXPECT_TRUE(adapter.records() ==
              (QList<CompanyRemovalBriefings::Record>{{.id = *other, .company = u"Globex"_qs}}));

  // A later launch finds only what was kept.
  stores.reset();
  // The old set is destroyed before this call; assigning alone would build the new one while the
  // old still had the same files in use.
  stores = make(u"one"_qs);
  ASSERT_EQ(stores->briefings().records().size(), 1);
  EXPECT_EQ(stores->briefings().records()[0].company, u"Globex"_qs);
}

}  // namespace
}  // namespace orvane
