// The minutes job against the loopback cloud service through the real router.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QTimer>
#include <chrono>

#include "briefing/briefing_workflow.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/saved_session_files.h"
#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "support/cloud_client_fixture.h"
#include "support/queued_main_thread_bridge.h"
#include "support/virtual_blocking_clock.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::ScriptedReply;

// The literals here are UTF-8 bytes. With the parenthesis this is a call, not the u8 literal
// prefix.
QString u8(const char* text) { return QString::fromUtf8(text); }

// One server-sent event: a "data:" line closed by a blank line. For "{" it is data: {"delta":"{"}
// and two line feeds.
QByteArray delta(const QString& text) {
  return "data: " + QJsonDocument(QJsonObject{{"delta", text}}).toJson(QJsonDocument::Compact) +
         "\n\n";
}

// Joins the real router, service, store and workflow to the scripted server. Members are built in
// declaration order and destroyed in reverse, so the workflow goes before the store, pool and
// router it uses. The constructor body runs after all of them exist.
class BriefingWorkflowCloudTest : public test::CloudClientTest {
 protected:
  BriefingWorkflowCloudTest() {
    // EXPECT, since the ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(
        client().sessionFiles().write(SavedSession{u"tok-1"_qs, SessionKind::device}).has_value());
    BriefingSegment segment{QUuid::createUuid(),
                            QDateTime(QDate(2025, 3, 5), QTime(5, 0), QTimeZone::utc()),
                            QDateTime(QDate(2025, 3, 5), QTime(6, 0), QTimeZone::utc()),
                            u8("本日は説明会にお越しいただきありがとうございます。"), u"live"_qs};
    // The job needs a stored record: generateMinutes does nothing for an unknown id.
    recordId = *records.appendSegment(segment, u8("ACME"), u8("営業"), {}, {});
  }

  // The client's main-thread work, the pool's deliveries and posted work.
  void pump() {
    bridge->serveWhile([] { return false; }, scheduler);
    // Spins the Qt event loop for 20 ms of real time, so results posted by other threads can
    // arrive and resume the coroutine.
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
    scheduler.runPending();
  }

  // Runs the main thread's deliveries until the job's phase is no longer working.
  void waitForTheJob() {
    // Ends on success (no phase) as well as on failure. The limit of 2000 rounds, at least 20 ms
    // each, makes a stuck job fail an expectation after 40 seconds or more instead of hanging the
    // run.
    for (int i = 0;
         i < 2000 && workflow.minutesPhase(recordId) == BriefingWorkflow::Phase::working(); ++i) {
      pump();
    }
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  CloudSessionRegistry sessions{*defaults};
  // The bridge and the clock are shared with the router, so the test drives the very objects the
  // request waits on.
  std::shared_ptr<test::QueuedMainThreadBridge> bridge =
      std::make_shared<test::QueuedMainThreadBridge>();
  std::shared_ptr<test::VirtualBlockingClock> clock =
      std::make_shared<test::VirtualBlockingClock>();
  AssistModelRouter router{AssistModelRouter::Services{
      .makeClient = [this]() -> std::expected<CloudClient, CloudError> { return client(); },
      .mainThread = bridge,
      .sessions = &sessions,
      .defaults = defaults.get(),
      .clock = clock,
      .chat = {}}};
  BackgroundPool calls{2};
  BriefingStore records{path(u"Briefings"_qs), scheduler};
  // The providers return empty values, so the request's content comes from the record.
  BriefingWorkflow workflow{
      records,
      BriefingService(BriefingService::routerCall(router, calls), *defaults,
                      [this] { return scheduler.wallNow(); }),
      scheduler,
      {.persona = [](const QString&) { return BriefingPersona{}; },
       .background = [] { return QString(); },
       .memory = [] { return QString(); },
       .bank = [](const QString&) { return BriefingWorkflow::BankMaterial{}; }}};
  QUuid recordId;
};

TEST_F(BriefingWorkflowCloudTest, StandardMinutesLandInTheRecordFile) {
  // The answer comes inside a code fence and with a snake case key; the stored file must hold bare
  // values under "positionFocus".
  const QString reply =
      u8("```json\n{\"summary\": \"要約\", \"position_focus\": [\"提案力\"]}\n```");
  // The cut after 10 characters falls just behind the quote that opens "summary", so neither piece
  // is valid JSON alone and the deltas must be joined before parsing.
  server.script("POST", "/v1/ai/stream",
                {ScriptedReply::eventStream(
                    {delta(reply.left(10)), delta(reply.mid(10)), "data: {\"done\":true}\n\n"})});
  workflow.generateMinutes(recordId, BriefingTier::standard);
  waitForTheJob();
  // A failure would leave a failed phase, so no phase means the job finished.
  EXPECT_FALSE(workflow.minutesPhase(recordId));

  const QJsonObject body = server.requests("/v1/ai/stream").at(0).jsonBody();
  EXPECT_EQ(body.value("task").toString(), u"briefing_minutes"_qs);
  EXPECT_TRUE(body.value("briefing_transcript").toString().contains(u8("説明会")));
  EXPECT_TRUE(body.value("profile").isObject());

  // Reads the file rather than the store's memory, which proves the minutes were written out.
  QFile file(records.recordUrl(recordId));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
  EXPECT_EQ(stored.value("minutesTier").toString(), u"standard"_qs);
  EXPECT_EQ(stored.value("minutes").toObject().value("summary").toString(), u8("要約"));
  EXPECT_EQ(stored.value("minutes").toObject().value("positionFocus").toArray().at(0).toString(),
            u8("提案力"));
}

TEST_F(BriefingWorkflowCloudTest, AStreamHeldPastTheTimeOutFails) {
  // One delta arrives and then the stream stays open, so the job can end neither by completion nor
  // by a closed connection.
  ScriptedReply held = ScriptedReply::eventStream({delta(u"{"_qs)});
  held.stallAfterPieces = true;
  server.script("POST", "/v1/ai/stream", {held});
  workflow.generateMinutes(recordId, BriefingTier::standard);
  // The clock moves only once the request has reached the stall.
  ASSERT_TRUE(server.waitForStall());
  // The two steps close in on the limit: still working at 149 seconds, failed at 149 + 2 = 151.
  clock->sleep(149s, {});
  // Twenty rounds give a premature failure time to show. waitForTheJob does not fit here, as it
  // would use up all its rounds while the job is still working.
  for (int i = 0; i < 20; ++i) pump();
  EXPECT_EQ(workflow.minutesPhase(recordId), BriefingWorkflow::Phase::working());
  clock->sleep(2s, {});
  waitForTheJob();
  // Released after the phase has settled, so the end of the stream cannot be what ended the job.
  server.releaseStalls();
  const auto phase = workflow.minutesPhase(recordId);
  ASSERT_TRUE(phase);
  EXPECT_EQ(phase->state, BriefingWorkflow::Phase::State::failed);
  // The expected text is built from the same kind of failure, so the check does not depend on its
  // wording.
  const AssistFailure timeout(CloudFailure(platform::TransportError{
      platform::TransportError::Kind::timedOut, QStringLiteral("deadline")}));
  EXPECT_EQ(phase->message, timeout.localizedDescription());
  // The partial answer must not reach the record.
  EXPECT_FALSE(records.record(recordId)->minutes);
}

}  // namespace
}  // namespace orvane
