/*
 * Checks that a TranslationSessionStore, seen through SessionStoreReplySession, feeds a
 * ReplyAssistStore. Both stores run on one scheduler; the assistant follows the adapter, a
 * sentence is recognized, and the recorded line is compared with the session's own. runPending()
 * comes before each group of checks so that queued work is done by then.
 */
#include "interview/reply_session.h"

#include <QTemporaryDir>

#include "interview/assist_profile_store.h"
#include "interview/reply_assist_store.h"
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
  const env::ScopedOverride noBankFolder(InterviewBank::kFolderEnvironmentVariable, std::nullopt);
  AssistProfileStore profiles(folder.filePath(u"assist-profiles.json"_s), scheduler);
  test::FakeReadingService readings;
  BackgroundPool pool(scheduler);
  TranslationSessionStore& session = makeRunningStore();
  // Declared before the assistant, which is handed its address, so it outlives the assistant.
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
  assistant.followSession(&adapter);
  scheduler.runPending();
  EXPECT_TRUE(assistant.isCapturing());

  recognize(u"Good"_s, metadata("apple:en-US:0", 1, false));
  // Both results carry "apple:en-US:0"; the second takes the place of the first, so one line with
  // the full sentence is expected, not two.
  recognize(u"Good morning everyone."_s, metadata("apple:en-US:0", 2, true));
  scheduler.runPending();
  // Fatal on a wrong count, since the next lines index element 0.
  ASSERT_EQ(assistant.recordedLines().size(), 1);
  EXPECT_EQ(assistant.recordedLines()[0].id, session.lines().first().id);
  EXPECT_EQ(assistant.recordedLines()[0].source, u"Good morning everyone."_s);
}

}  // namespace
}  // namespace orvane
