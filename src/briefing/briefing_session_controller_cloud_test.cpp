// The live hints against the loopback cloud service through the real router.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QTimer>
#include <chrono>
#include <iostream>

#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/saved_session_files.h"
#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "support/cloud_client_fixture.h"
#include "support/qt_printing.h"
#include "support/queued_main_thread_bridge.h"
#include "support/virtual_blocking_clock.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::ScriptedReply;

QString u8(const char* text) { return QString::fromUtf8(text); }

// One server-sent event: the blank line at its end closes it. The compact JSON keeps the payload
// on one data line, since a line feed inside the text is escaped.
QByteArray delta(const QString& text) {
  return "data: " + QJsonDocument(QJsonObject{{"delta", text}}).toJson(QJsonDocument::Compact) +
         "\n\n";
}

// Each call draws a new id, so two calls are two lines to the controller. Keep the returned line
// to hand the same one in again.
CaptionLine finalLine(const QString& text) {
  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = text;
  line.speaker = Speaker::other;
  line.isFinal = true;
  return line;
}

// Members are declared so that each one comes after those it refers to. They are destroyed in
// reverse, so the controller goes before the store, the pool and the router it works with.
class BriefingLiveCloudTest : public test::CloudClientTest {
 protected:
  // The signed-in session and the form are in place before a test starts talking. The order of the
  // two questions matters: the scripted replies name them by position, 0 for the first and 1 for
  // the second.
  BriefingLiveCloudTest() {
    EXPECT_TRUE(
        client().sessionFiles().write(SavedSession{u"tok-1"_qs, SessionKind::device}).has_value());
    scheduler.setWallNow(QDateTime(QDate(2025, 3, 7), QTime(1, 0), QTimeZone::utc()));
    controller.setCompany(u"ACME"_qs);
    controller.setPosition(u"Engineer"_qs);
    controller.setCompanyUrl(u"https://acme.example"_qs);
    controller.setQuestions({{QUuid::createUuid(), u8("研修制度はありますか")},
                             {QUuid::createUuid(), u8("配属はどう決まりますか")}});
  }

  ~BriefingLiveCloudTest() override {
    // A call still held ends before the controller and the pool go.
    server.releaseStalls();
    // The wait is bounded: each pump lasts about 10 ms of real time, so 100 of them give a held
    // call about a second to finish.
    for (int i = 0; i < 100 && controller.liveUpdating(); ++i) pump();
  }

  // The client's main-thread work, the pool's deliveries and posted work.
  void pump() {
    bridge->serveWhile([] { return false; }, scheduler);
    // Worker results reach the main thread in real time, so the event loop runs for 10 ms here.
    // The scheduler's virtual time stands still meanwhile; the last step runs what is due without
    // moving it.
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
    scheduler.runPending();
  }

  void waitForTheUpdate() {
    // Gives up after 2000 pumps, at least 20 seconds, and returns either way. The tests therefore
    // check liveUpdating() themselves afterwards.
    for (int i = 0; i < 2000 && controller.liveUpdating(); ++i) pump();
  }

  // Two final lines from the other side, 360 characters in all: the first alone is too short.
  void speak360() {
    controller.beginCapture();
    const CaptionLine first = finalLine(QString(180, u'研'));
    controller.ingest({first}, true);
    ASSERT_FALSE(controller.liveUpdating()) << "180 characters ask nothing yet";
    // The intake takes the session's whole list, so the first line is passed again with its id
    // unchanged and counts once. 180 is below kLiveMinimumCharacters (350) and 360 is above it;
    // with no earlier update the 40 second gap holds nothing back.
    controller.ingest({first, finalLine(QString(180, u'修'))}, true);
    ASSERT_TRUE(controller.liveUpdating());
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  CloudSessionRegistry sessions{*defaults};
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
  // The persona's glossary is built from the company it is asked for, so the request body shows
  // which company reached the provider.
  BriefingSessionController controller{
      records,
      BriefingService(BriefingService::routerCall(router, calls), *defaults,
                      [this] { return scheduler.wallNow(); }),
      *defaults, scheduler, [](const QString& company) {
        return BriefingPersona{.profile = {}, .glossary = company + u8("（エーシーエムイー）")};
      }};
};

TEST_F(BriefingLiveCloudTest, AFencedReplyBecomesTheLiveState) {
  const QString reply =
      u8("```json\n{\"points\": [\"研修は三か月\"], \"answered\": [{\"i\": 0, \"quote\": "
         "\"研修は三か月あります\"}], \"asked\": [1], \"suggestions\": [{\"ja\": "
         "\"配属の時期は？\", \"zh\": \"分配时间？\", \"why\": \"未提到\"}]}\n```");
  // The cut after 12 characters falls inside the key "points": the first piece ends in {"po.
  // Neither piece can be parsed alone, so the state appears only if the deltas are joined before
  // reading.
  server.script("POST", "/v1/ai/stream",
                {ScriptedReply::eventStream(
                    {delta(reply.left(12)), delta(reply.mid(12)), "data: {\"done\":true}\n\n"})});
  speak360();
  waitForTheUpdate();
  ASSERT_FALSE(controller.liveUpdating());

  const auto sent = server.requests("/v1/ai/stream");
  ASSERT_EQ(sent.size(), 1u);
  const QJsonObject body = sent.at(0).jsonBody();
  EXPECT_EQ(body.value("task").toString(), u"briefing_live"_qs);
  const QString transcript = body.value("new_transcript").toString();
  EXPECT_TRUE(transcript.contains(QString(180, u'研'))) << transcript.toStdString();
  EXPECT_TRUE(transcript.contains(QString(180, u'修'))) << transcript.toStdString();
  // The request carries the state from before this update, which is still the empty one for the
  // first update of a talk.
  EXPECT_EQ(body.value("briefing_state").toString(), BriefingLiveState{}.jsonText());
  EXPECT_EQ(body.value("prepared_questions").toVariant().toStringList(),
            (QStringList{u8("研修制度はありますか"), u8("配属はどう決まりますか")}));
  EXPECT_EQ(body.value("glossary").toString(), u8("ACME（エーシーエムイー）"));
  EXPECT_EQ(body.value("company").toString(), u"ACME"_qs);
  EXPECT_EQ(body.value("company_url").toString(), u"https://acme.example"_qs);
  // An empty profile is left out of the body altogether instead of being sent as an empty value.
  EXPECT_FALSE(body.contains("profile")) << QJsonDocument(body).toJson().toStdString();

  BriefingLiveState expected;
  expected.points = {u8("研修は三か月")};
  expected.answered = {{0, u8("研修は三か月あります")}};
  expected.asked = {1};
  expected.suggestions = {{u8("配属の時期は？"), u8("分配时间？"), u8("未提到")}};
  EXPECT_EQ(controller.liveState(), expected);
  EXPECT_FALSE(controller.liveError().has_value());
  const auto statuses = controller.questionStatuses();
  ASSERT_EQ(statuses.size(), 2);
  EXPECT_EQ(statuses[0].quote, u8("研修は三か月あります"));
  EXPECT_TRUE(statuses[1].isAsked);
}

TEST_F(BriefingLiveCloudTest, AReplyWithoutJsonSetsTheLiveError) {
  // The stream itself ends normally with its done event, so the error comes from reading the reply
  // and not from the transport.
  server.script("POST", "/v1/ai/stream",
                {ScriptedReply::eventStream({delta(u8("すみません、まとめられませんでした。")),
                                             "data: {\"done\":true}\n\n"})});
  speak360();
  waitForTheUpdate();
  ASSERT_FALSE(controller.liveUpdating());
  // One request in all: an unreadable reply is not asked for again.
  EXPECT_EQ(server.requests("/v1/ai/stream").size(), 1u);
  ASSERT_TRUE(controller.liveError().has_value());
  EXPECT_FALSE(controller.liveError()->isEmpty());
  EXPECT_EQ(controller.liveState(), BriefingLiveState{}) << "the state stays as it was";
}

TEST_F(BriefingLiveCloudTest, EndingTheCaptureEndsAHeldStreamWithinTheWaitSlice) {
  // The server repeats this piece every 20 ms and sends no done event, so the stream ends when the
  // client leaves it.
  ScriptedReply held = ScriptedReply::eventStream({delta(u"{"_qs)});
  held.pieceInterval = 20ms;
  held.repeatUntilClosed = true;
  server.script("POST", "/v1/ai/stream", {held});
  speak360();
  // The request must have reached the server first; ending the capture earlier would test a call
  // that had not yet opened its stream.
  ASSERT_TRUE(server.waitForRequests(1));
  for (int i = 0; i < 5; ++i) pump();
  ASSERT_TRUE(controller.liveUpdating()) << "the stream is held";

  // This local timer hides the fixture's virtual clock of the same name: the limit below is on
  // real time.
  QElapsedTimer clock;
  clock.start();
  controller.endCapture();
  EXPECT_FALSE(controller.isCapturing());
  waitForTheUpdate();
  const qint64 elapsed = clock.elapsed();
  EXPECT_FALSE(controller.liveUpdating());
  // Checked apart from liveUpdating(), which tells only that the controller's side has finished,
  // not that the connection was given up.
  EXPECT_TRUE(server.waitForClosedStream(2s)) << "the client left the stream";
  std::cout << "the held stream ended " << elapsed << " ms after endCapture (wait slice "
            << std::chrono::duration_cast<std::chrono::milliseconds>(AssistModelRouter::kWaitSlice)
                   .count()
            << " ms)" << std::endl;
  // The wait slice, with room for the delivery to the main thread on a busy sanitised build.
  EXPECT_LT(elapsed, std::chrono::duration_cast<std::chrono::milliseconds>(
                         AssistModelRouter::kWaitSlice + 450ms)
                         .count());
  EXPECT_FALSE(controller.liveError().has_value()) << "a cancelled update is no failure";
  // Cancelling the update does not touch the talk: the capture's end stores its segment, down to
  // the last line.
  ASSERT_EQ(records.records().size(), 1) << "the talk was stored";
  EXPECT_TRUE(records.records()[0].segments[0].text.contains(QString(180, u'修')));
}

}  // namespace
}  // namespace orvane
