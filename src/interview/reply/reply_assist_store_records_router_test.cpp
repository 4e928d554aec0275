// The store's default debrief and meeting calls against the loopback cloud.

#include <gtest/gtest.h>

#include "cloud/cloud_failure.h"
#include "foundation/env.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/cloud_router_test_fixture.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "support/fake_reading_service.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

// The dependencies below name a router but no debrief or meeting call, so debriefCall() and
// meetingCall() hand back what the store supplies by itself.
class ReplyAssistRecordsRouterTest : public test::CloudRouterTest {
 protected:
  void SetUp() override {
    CloudRouterTest::SetUp();
    // The data folder is redirected to the test's own directory before the store, which is handed
    // these defaults, gets constructed.
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), path());
    store = std::make_unique<ReplyAssistStore>(
        ReplyAssistStore::Dependencies{.scheduler = scheduler,
                                       .defaults = *defaults,
                                       .profiles = profiles,
                                       .readings = readings,
                                       .router = router.get(),
                                       .aiPool = &pool,
                                       .loadPool = &pool,
                                       .meetingsFolder = path(QStringLiteral("meetings"))});
    // Drains what construction queued, so a test body starts from a settled store.
    scheduler.runPending();
  }
  void TearDown() override {
    // The store was given a raw router pointer and the fixture's defaults, so it is destroyed
    // before the base class tears down.
    store.reset();
    CloudRouterTest::TearDown();
  }

  // Holds the bank folder variable at no value, so one set on the machine running the tests has no
  // say. Being declared ahead of the profiles and the store, it is also destroyed after them.
  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  AssistProfileStore profiles{path(QStringLiteral("assist-profiles.json")), scheduler};
  test::FakeReadingService readings;
  std::unique_ptr<ReplyAssistStore> store;
};

TEST_F(ReplyAssistRecordsRouterTest, DefaultDebriefCallRunsTheDebriefOnTheOwnCloud) {
  streamReply({QStringLiteral(R"({"summary":"落ち着いた面接。","askedQuestions":[],)"
                              R"("missingDrafts":[],"followUpActions":[]})")});
  InterviewDebriefInput input;
  input.transcript = QStringLiteral("09:05:00  【对方】自己紹介をお願いします");
  input.company = QStringLiteral("A社");
  input.profile = profiles.library().selectedProfile();
  const ReplyAssistStore::DebriefCall call = store->debriefCall();
  const auto debrief = serving([&] { return call(input); });
  ASSERT_TRUE(debrief.has_value()) << qPrintable(debrief.error());
  EXPECT_EQ(debrief->summary, QStringLiteral("落ち着いた面接。"));
  // Neither the provider nor the generation time is in the streamed JSON, so both must have been
  // filled in on the client side.
  EXPECT_EQ(debrief->provider, std::optional(AssistProvider::orvaneCloud));
  EXPECT_TRUE(debrief->generatedAt.isValid());
  EXPECT_EQ(lastBody().value(QStringLiteral("task")).toString(), QStringLiteral("debrief"));
}

TEST_F(ReplyAssistRecordsRouterTest, DefaultMeetingCallAsksTheOwnCloudOnlyWithoutABody) {
  const ReplyAssistStore::MeetingCall call = store->meetingCall();
  const auto reply = serving([&] {
    return call(ReplyAssistStore::todoPrompt(), QStringLiteral("纪要"),
                ReplyAssistStore::kTodoTimeout);
  });
  ASSERT_FALSE(reply.has_value());
  // The cloud serves only structured requests; the outside service is never tried.
  EXPECT_EQ(reply.error(),
            AssistFailure(CloudFailure(CloudError::cloudUnsupported())).localizedDescription());
  // The error text alone would not show that nothing was sent; the empty request list does.
  EXPECT_TRUE(server.requests("/v1/ai/stream").empty());
}

}  // namespace
}  // namespace orvane
