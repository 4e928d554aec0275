#include "app/held_work.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include "app/reply_assist_stores.h"
#include "app/transcript_fallback.h"
#include "briefing/briefing_store.h"
#include "foundation/env.h"
#include "interview/bank/interview_bank.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/event_pump.h"
#include "support/fake_reading_service.h"
#include "support/fake_reply_session.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;

QString u8(const char* text) { return QString::fromUtf8(text); }

// Held work of a data folder that takes nothing: a file stands where the transcripts and the
// meetings folders belong. The fallback folders are real folders of the test, each made
// unwritable the same way when a test needs it.
class HeldWorkTest : public test::TranslationSessionStoreTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(root()));
    writeFile(root() + QStringLiteral("/blocked"), "a file where the data folders belong");
    transcriptsFolder = root() + QStringLiteral("/blocked/Transcripts");
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), root() + "/data");
    makeStore();
    store->setIsTranscriptPersistenceEnabled(true);
    stores = std::make_unique<ReplyAssistStores>(ReplyAssistStores::Dependencies{
        .scheduler = scheduler,
        .defaults = *defaults,
        .readings = readings,
        .router = nullptr,
        .profilesFile = root() + "/data/assist-profiles.json",
        .missedQuestionsFile = root() + "/data/interview-missed.json",
        .pool = &pool,
        .briefingsDirectory = root() + "/data/Briefings"});
    scheduler.runPending();
    stores->store().setMode(AssistMode::meeting);
    stores->store().followSession(&talk);
    held = std::make_unique<HeldWork>(HeldWork::Dependencies{.session = *store,
                                                             .records = stores->store(),
                                                             .briefings = stores->briefings(),
                                                             .scheduler = scheduler,
                                                             .folders = folders});
  }

  // A stop tears the microphone captures down on their own threads and ends through posted
  // events: the store goes only after it.
  void TearDown() override {
    held.reset();
    stores->store().followSession(nullptr);
    stores.reset();
    if (store) {
      if (store->isRunning()) store->stopIfActive();
      EXPECT_TRUE(test::pumpEventsUntil([this] { return !store->isCaptureStopPending(); },
                                        std::chrono::seconds(120), &scheduler))
          << "the capture stop did not end";
    }
    for (int step = 0; step < 200; ++step) {
      QCoreApplication::sendPostedEvents();
      if (!scheduler.hasPostedWork()) break;
      scheduler.runPending();
    }
    QCoreApplication::sendPostedEvents();
    test::TranslationSessionStoreTest::TearDown();
  }

  QString root() const { return dataFolder.path() + QStringLiteral("/t"); }

  static void writeFile(const QString& file, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }

  static QString readText(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
  }

  static QStringList filesIn(const QString& folder) {
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    names.sort();
    return names;
  }

  // A file where the folder's parent belongs: nothing can be made or written there.
  void makeUnwritable(const QString& folder) { writeFile(QFileInfo(folder).path(), "in the way"); }

  // One stopped session of the live store whose save failed: its transcript is held.
  void stoppedSession(const QString& words) {
    store->setIsRunning(true);
    store->updateAutosaveDraft(words, QString());
    store->stopIfActive();
    scheduler.advance(100ms);
  }

  static CaptionLine line(const QString& text, const QDateTime& created) {
    CaptionLine caption;
    caption.id = QUuid::createUuid();
    caption.sourceText = text;
    caption.isFinal = true;
    caption.speaker = Speaker::other;
    caption.createdAt = created;
    return caption;
  }

  // One capture of the followed talk, from start to stop, with these lines.
  void interview(const QList<QString>& words, const QDateTime& at) {
    talk.setLines({});
    talk.setRunning(true);
    scheduler.runPending();
    QList<CaptionLine> lines;
    for (qsizetype i = 0; i < words.size(); ++i) lines.append(line(words[i], at.addSecs(i)));
    talk.setLines(lines);
    scheduler.runPending();
    talk.setRunning(false);
    scheduler.runPending();
  }

  const QStringList folders{root() + "/cache/kept", root() + "/state/kept", root() + "/home/kept"};
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  env::ScopedOverride meetings{"ORVANE_MEETINGS_DIR", root() + "/blocked/meetings"};
  test::FakeReadingService readings;
  BackgroundPool pool{scheduler};
  std::unique_ptr<ReplyAssistStores> stores;
  test::FakeReplySession talk;
  std::unique_ptr<HeldWork> held;
};

const QDateTime kNine(QDate(2026, 5, 1), QTime(9, 5), QTimeZone::systemTimeZone());

// The save of a stopped session fails: its transcript is written to the first fallback folder at
// once (a kill loses nothing, and the next start says where), and said with the reason. When the
// data folder takes it later, the copy and the mark go, and that is said too.
TEST_F(HeldWorkTest, AHeldTranscriptIsKeptAtOnceAndItsCopyGoesWhenTheDataFolderTakesIt) {
  QSignalSpy kept(held.get(), &HeldWork::keptIn);
  QSignalSpy removed(held.get(), &HeldWork::copiesRemoved);
  stoppedSession(QStringLiteral("Welcome to the review"));
  ASSERT_TRUE(store->holdsUnsavedTranscript());
  const QString name = store->unsavedTranscripts().first().baseFileName;
  EXPECT_EQ(filesIn(folders[0]), (QStringList{".untold", name}));
  EXPECT_EQ(readText(folders[0] + u'/' + name), "Welcome to the review");
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept[0][0].toString(), folders[0]);
  EXPECT_TRUE(kept[0][1].toString().contains(root() + "/blocked"))
      << "the data folder's failure: " << kept[0][1].toString().toStdString();
  EXPECT_EQ(held->keptFolders(), QStringList{folders[0]});

  // A second session's transcript joins it, said as its failure was.
  stoppedSession(QStringLiteral("Second session"));
  EXPECT_EQ(filesIn(folders[0]).size(), 3);
  EXPECT_EQ(kept.size(), 2);
  held->keep();
  EXPECT_EQ(kept.size(), 2) << "not again while nothing changed";

  // The data folder takes files again: the next checkpoint writes both, and the copies go.
  ASSERT_TRUE(QFile::remove(root() + "/blocked"));
  store->setIsRunning(true);
  store->updateAutosaveDraft(QStringLiteral("Third session"), QString());
  scheduler.advance(31s);
  EXPECT_TRUE(store->unsavedTranscripts().isEmpty());
  EXPECT_TRUE(filesIn(folders[0]).isEmpty()) << filesIn(folders[0]).join(u' ').toStdString();
  ASSERT_EQ(removed.size(), 1);
  EXPECT_EQ(removed[0][0].toString(), folders[0]);
  EXPECT_TRUE(transcript_fallback::takeUntold(folders).isEmpty()) << "nothing to say at start";
}

// A folder that takes nothing passes the item on down the chain, to the home folder at last.
TEST_F(HeldWorkTest, AFolderThatRefusesPassesTheItemDownTheChain) {
  QSignalSpy kept(held.get(), &HeldWork::keptIn);
  makeUnwritable(folders[0]);
  makeUnwritable(folders[1]);
  stoppedSession(QStringLiteral("Welcome to the review"));
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept[0][0].toString(), folders[2]);
  EXPECT_EQ(filesIn(folders[2]).size(), 2);
  EXPECT_EQ(held->keptFolders(), QStringList{folders[2]});
}

// With no folder left the item lives in memory only, and that is said once per item; a folder
// that takes files again gets everything at the next change.
TEST_F(HeldWorkTest, TheChainEndsInMemoryOnlyAndThatIsSaid) {
  QSignalSpy kept(held.get(), &HeldWork::keptIn);
  QSignalSpy memoryOnly(held.get(), &HeldWork::heldInMemoryOnly);
  for (const QString& folder : folders) makeUnwritable(folder);
  stoppedSession(QStringLiteral("Welcome to the review"));
  ASSERT_EQ(memoryOnly.size(), 1);
  EXPECT_TRUE(memoryOnly[0][0].toString().contains(root() + "/blocked")) << "the data folder's";
  for (const QString& folder : folders) {
    EXPECT_TRUE(memoryOnly[0][1].toString().contains(QFileInfo(folder).path()))
        << memoryOnly[0][1].toString().toStdString();
  }
  ASSERT_EQ(held->inMemoryOnlyNames().size(), 1);
  EXPECT_TRUE(held->inMemoryOnlyNames()[0].contains(QStringLiteral("Welcome-to-the-review")));
  stoppedSession(QStringLiteral("Second session"));
  EXPECT_EQ(memoryOnly.size(), 2) << "each item no folder takes is said";
  held->keep();
  EXPECT_EQ(memoryOnly.size(), 2) << "but not again while nothing changed";
  EXPECT_TRUE(kept.isEmpty());

  ASSERT_TRUE(QFile::remove(root() + "/cache"));
  stoppedSession(QStringLiteral("Third session"));
  EXPECT_TRUE(held->inMemoryOnlyNames().isEmpty());
  EXPECT_EQ(filesIn(folders[0]).size(), 4) << "three sessions and the mark";
  EXPECT_EQ(kept.size(), 1);
}

// Two interviews on a data folder that never took a record: two records, each with a copy of
// its own, numbered apart when they share a minute; the quit question counts two.
TEST_F(HeldWorkTest, TwoInterviewsOfOneMinuteAreTwoKeptRecords) {
  interview({u8("本日はよろしくお願いします"), u8("はい")}, kNine);
  interview({u8("二回目の面接です"), u8("お願いします")}, kNine.addSecs(20));
  const QString first = u8("2026-05-01 0905 会议记录.md");
  const QString second = u8("2026-05-01 0905 会议记录 2.md");
  QStringList expected{".untold", first, second};
  expected.sort();
  EXPECT_EQ(filesIn(folders[0]), expected);
  EXPECT_TRUE(readText(folders[0] + u'/' + first).contains(u8("本日は")));
  EXPECT_FALSE(readText(folders[0] + u'/' + first).contains(u8("二回目")));
  EXPECT_TRUE(readText(folders[0] + u'/' + second).contains(u8("二回目")));
  EXPECT_FALSE(readText(folders[0] + u'/' + second).contains(u8("本日は")));
  EXPECT_EQ(held->records().count, 2);
  EXPECT_EQ(held->records().items.size(), 2);
}

// A record held while its capture runs is kept at its first failed checkpoint and its copy
// grows in place with each later one.
TEST_F(HeldWorkTest, ARunningRecordsCopyGrowsInPlace) {
  talk.setRunning(true);
  scheduler.runPending();
  talk.setLines({line(u8("本日はよろしくお願いします"), kNine)});
  scheduler.advance(ReplyAssistStore::kRecordCheckpointInterval);
  scheduler.runPending();
  const QString name = u8("2026-05-01 0905 会议记录.md");
  ASSERT_EQ(filesIn(folders[0]), (QStringList{".untold", name}));
  talk.setLines({line(u8("本日はよろしくお願いします"), kNine),
                 line(u8("では始めましょう"), kNine.addSecs(5))});
  scheduler.advance(ReplyAssistStore::kRecordCheckpointInterval);
  scheduler.runPending();
  EXPECT_EQ(filesIn(folders[0]), (QStringList{".untold", name}));
  EXPECT_TRUE(readText(folders[0] + u'/' + name).contains(u8("では始めましょう")));

  // The cache folder is gone and cannot be made again: the next checkpoint's copy moves down the
  // chain, and that is said.
  QSignalSpy kept(held.get(), &HeldWork::keptIn);
  ASSERT_TRUE(QDir(root() + "/cache").removeRecursively());
  makeUnwritable(folders[0]);
  talk.setLines({line(u8("本日はよろしくお願いします"), kNine),
                 line(u8("では始めましょう"), kNine.addSecs(5)),
                 line(u8("自己紹介をお願いします"), kNine.addSecs(9))});
  scheduler.advance(ReplyAssistStore::kRecordCheckpointInterval);
  scheduler.runPending();
  EXPECT_TRUE(readText(folders[1] + u'/' + name).contains(u8("自己紹介")));
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept[0][0].toString(), folders[1]);
  EXPECT_EQ(held->keptFolders(), QStringList{folders[1]});
  talk.setRunning(false);
  scheduler.runPending();
}

// The session lets the oldest held transcript go past its limit: its copy stays for good, and
// the folder's mark with it.
TEST_F(HeldWorkTest, ATranscriptLetGoOfStaysInItsFolder) {
  stoppedSession(QStringLiteral("Welcome to the review"));
  const UnsavedTranscript oldest = store->unsavedTranscripts().first();
  ASSERT_TRUE(held->keepForGood(oldest));
  ASSERT_TRUE(QFile::remove(root() + "/blocked"));
  store->setIsRunning(true);
  store->updateAutosaveDraft(QStringLiteral("Second"), QString());
  scheduler.advance(31s);
  EXPECT_TRUE(store->unsavedTranscripts().isEmpty());
  EXPECT_EQ(filesIn(folders[0]), (QStringList{".untold", oldest.baseFileName}));
}

// What the user saved in a folder of their choice needs no copy and no word at the next start.
TEST_F(HeldWorkTest, WhatTheUserSavedElsewhereLeavesNoCopy) {
  QSignalSpy removed(held.get(), &HeldWork::copiesRemoved);
  stoppedSession(QStringLiteral("Welcome to the review"));
  ASSERT_EQ(filesIn(folders[0]).size(), 2);
  held->savedElsewhere(store->unsavedTranscriptItems());
  store->markUnsavedTranscriptTaken();
  scheduler.runPending();
  EXPECT_TRUE(filesIn(folders[0]).isEmpty());
  EXPECT_TRUE(removed.isEmpty()) << "the data folder did not take it: nothing to say";
  held->keep();
  EXPECT_TRUE(filesIn(folders[0]).isEmpty()) << "not written again at the end";
}

}  // namespace
}  // namespace orvane
