/*
 * Checks the adapter that presents a TranslationSessionStore as a ReplySession, the interface a
 * reply assistant follows. Recognized text enters through the caption fixture, pending scheduler
 * work is run, and the result is read back either through a whole assistant or straight from the
 * adapter. The adapter's take methods hand over what changed since the last take and clear it, so
 * the order of updates and takes matters in these tests.
 */
#include "interview/reply/reply_session.h"

#include <QTemporaryDir>

#include "interview/persona/assist_profile_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "session/translation_session_store_caption_fixture.h"
#include "support/fake_reading_service.h"

namespace orvane {
namespace {

using namespace Qt::StringLiterals;

class ReplySessionAdapterTest : public test::CaptionRoadTest {};

TEST_F(ReplySessionAdapterTest, LinesOfTheSessionStoreReachTheRecordedLines) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  standard->set(QString::fromLatin1(DataLayout::kDataFolderKey), folder.path());
  // An override without a value keeps a bank folder named in the environment of the test machine
  // from deciding which bank is used.
  const env::ScopedOverride noBankFolder(InterviewBank::kFolderEnvironmentVariable, std::nullopt);
  AssistProfileStore profiles(folder.filePath(u"assist-profiles.json"_s), scheduler);
  test::FakeReadingService readings;
  BackgroundPool pool(scheduler);
  TranslationSessionStore& session = makeRunningStore();
  SessionStoreReplySession adapter(session);
  ReplyAssistStore assistant({.scheduler = scheduler,
                              .defaults = *standard,
                              .profiles = profiles,
                              .readings = readings,
                              .router = nullptr,
                              .briefing = nullptr,
                              .missedQuestions = nullptr,
                              .aiPool = &pool,
                              .loadPool = &pool,
                              .meetingsFolder = folder.filePath(u"meetings"_s)});
  // The session already runs when it is followed, so capture has to start without any recognized
  // text arriving first.
  assistant.followSession(&adapter);
  scheduler.runPending();
  EXPECT_TRUE(assistant.isCapturing());

  recognize(u"Good"_s, metadata("apple:en-US:0", 1, false));
  // Both calls carry the same key, with 2 following 1, so this text replaces "Good" instead of
  // adding a line. That is why one recorded line is expected below.
  recognize(u"Good morning everyone."_s, metadata("apple:en-US:0", 2, true));
  scheduler.runPending();
  ASSERT_EQ(assistant.recordedLines().size(), 1);
  EXPECT_EQ(assistant.recordedLines()[0].id, session.lines().first().id);
  EXPECT_EQ(assistant.recordedLines()[0].source, u"Good morning everyone."_s);
}

TEST_F(ReplySessionAdapterTest, TellsOfTheOneLineAStoreUpdateChanged) {
  TranslationSessionStore& session = makeRunningStore();
  SessionStoreReplySession adapter(session);
  EXPECT_TRUE(adapter.takeLineChanges().whole) << "nothing is known before the first take";

  recognize(u"Good"_s, metadata("apple:en-US:0", 1, false));
  scheduler.runPending();
  ReplySession::LineChanges appended = adapter.takeLineChanges();
  EXPECT_FALSE(appended.whole);
  // Must hold before last() is called, which is invalid on an empty list.
  ASSERT_FALSE(appended.indices.isEmpty());
  EXPECT_EQ(appended.indices.last(), 0);
  EXPECT_EQ(adapter.lineCount(), 1);

  recognize(u"Good morning everyone."_s, metadata("apple:en-US:0", 2, true));
  scheduler.runPending();
  const ReplySession::LineChanges replaced = adapter.takeLineChanges();
  EXPECT_FALSE(replaced.whole);
  EXPECT_EQ(replaced.indices, QList<qsizetype>{0});
  EXPECT_EQ(adapter.lineAt(0).sourceText, session.lines().first().sourceText);

  // A second take with no update in between gives neither the whole flag nor an index, which keeps
  // "nothing changed" apart from "everything changed".
  const ReplySession::LineChanges none = adapter.takeLineChanges();
  EXPECT_FALSE(none.whole);
  EXPECT_TRUE(none.indices.isEmpty());

  session.setLines({});
  EXPECT_TRUE(adapter.takeLineChanges().whole) << "a list set as a whole has no one line";
}

TEST_F(ReplySessionAdapterTest, TellsFromWhereTheTwoSpeakerLinesChanged) {
  TranslationSessionStore& session = makeRunningStore();
  SessionStoreReplySession adapter(session);
  // Index 0 means that everything from the first line on counts as changed, while kDualUnchanged
  // on the next take means nothing did.
  EXPECT_EQ(adapter.takeDualChangedFrom(), 0) << "nothing is known before the first take";
  EXPECT_EQ(adapter.takeDualChangedFrom(), ReplySession::kDualUnchanged);

  // The store tells of the lowest changed index before each change; between takes the lowest
  // counts, and a change it told nothing of is a change of the whole list.
  emit session.dualLinesChangedFrom(7);
  emit session.dualLinesChanged();
  emit session.dualLinesChangedFrom(4);
  emit session.dualLinesChanged();
  emit session.dualLinesChangedFrom(9);
  emit session.dualLinesChanged();
  // Changes announced at 7, 4 and 9 merge into 4, so a reader that starts there passes over none
  // of the changed lines.
  EXPECT_EQ(adapter.takeDualChangedFrom(), 4);
  emit session.dualLinesChangedFrom(5);
  emit session.dualLinesChanged();
  // No index was announced before this second signal, so it counts as a change from 0 and
  // outweighs the 5 before it.
  emit session.dualLinesChanged();
  EXPECT_EQ(adapter.takeDualChangedFrom(), 0);

  CaptionLine hi;
  hi.id = QUuid::createUuid();
  hi.sourceText = u"Hi"_s;
  session.setDualLines({hi});
  EXPECT_EQ(adapter.takeDualChangedFrom(), 0) << "a list set as a whole";
  EXPECT_EQ(adapter.dualLineCount(), 1);
  EXPECT_EQ(adapter.dualLineAt(0).sourceText, u"Hi"_s);
}

}  // namespace
}  // namespace orvane
