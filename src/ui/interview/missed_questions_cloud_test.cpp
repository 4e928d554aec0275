// A question the bank missed in an interview, drafted through the real model router against the
// loopback fake cloud, previewed and merged into the company's bank file.

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <QTimeZone>

#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/files.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/cloud_router_test_fixture.h"
#include "interview/records/missed_question_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "platform/desktop/clipboard.h"
#include "support/event_pump.h"
#include "support/fake_reading_service.h"
#include "support/fake_reply_session.h"
#include "support/ui_language.h"
#include "ui/interview/missed_questions_model.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Builds one server-sent event: a data line and the blank line that ends it. Compact JSON keeps
// the payload on one line, and a line break inside the piece is escaped, so it can't end the event
// early. The piece "x" becomes data: {"delta":"x"}.
QByteArray event(const QString& piece) {
  return "data: " +
         QJsonDocument(QJsonObject{{QStringLiteral("delta"), piece}})
             .toJson(QJsonDocument::Compact) +
         "\n\n";
}

class MissedQuestionsCloudTest : public test::CloudRouterTest {
 protected:
  // Holds a single question, about the motive for applying, so a question on overseas expansion
  // finds no match and is recorded as missed. The same entry later shows that the merge keeps what
  // was there.
  static constexpr const char* kCompanyBank =
      "# A社 题库\n\n## 面试常见问题 + 参考回答\n\n"
      "**Q1. 志望動機を教えてください**\n> A社の技術で人の役に立ちたいからです。\n\n";

  void SetUp() override {
    test::CloudRouterTest::SetUp();
    // These settings and the bank file come after the base SetUp(), which provides defaults, and
    // before the test creates the store that works with them.
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), path(u8("data")));
    defaults->set(QString::fromLatin1(ReplyAssistStore::kInterviewCompanyKey), u8("A社"));
    writeFile(u8("data/InterviewBank/题库/A社.md"), QByteArray(kCompanyBank));
    // The draft is a rewrite; the live assistant's own request for the unmatched question gets
    // directions it may show or not.
    server.respond("POST", "/v1/ai/stream", [](const test::RecordedRequest& request) {
      test::wakeMainThread();
      if (request.jsonBody().value("task").toString() == u"rewrite") {
        // The Japanese answer is split over two events, and the second also holds a line that
        // starts with 中文：. The test expects the two Japanese parts joined without a gap and the
        // Chinese text separated, without that prefix.
        return test::ScriptedReply::eventStream(
            {event(u8("海外展開には大きな可能性を感じています。")),
             event(u8("現地の文化を尊重しながら進めたいです。\n中文：我觉得海外扩展很有潜力。")),
             "data: {\"done\":true}\n\n"});
      }
      return test::ScriptedReply::eventStream(
          {event(u8(R"([{"ja":"はい。","zh":"是的。"}])")), "data: {\"done\":true}\n\n"});
    });
  }

  void TearDown() override {
    // The order matters. Held replies are released first so that waiting pool work can end, then
    // the model goes before the store it refers to, and the store lets go of the session before it
    // is destroyed. The pools follow their users, and the base class comes last.
    server.releaseStalls();
    model.reset();
    if (store) store->followSession(nullptr);
    store.reset();
    aiPool.reset();
    draftPool.reset();
    test::CloudRouterTest::TearDown();
  }

  template <class Ready>
  bool pumpUntil(Ready ready) {
    return test::pumpEventsUntil(
        [&] {
          // The bridge gets a turn before each check, because the main thread is busy in this wait
          // and would otherwise not serve it. A run that doesn't finish ends the wait after 20
          // seconds.
          bridge->serveWhile([] { return false; }, scheduler);
          return ready();
        },
        std::chrono::seconds(20), &scheduler);
  }

  // The live assistant posts to the same path for the unmatched question, so only rewrite tasks
  // are counted. Without this filter the difference taken around generate() could exceed the
  // expected 1.
  int rewriteRequests() const {
    int count = 0;
    for (const test::RecordedRequest& request : server.requests("/v1/ai/stream")) {
      if (request.jsonBody().value("task").toString() == u"rewrite") ++count;
    }
    return count;
  }

  test::UiLanguage english{"en"};
  // Unsets the variable while the test runs, so a bank folder configured on the machine can't take
  // the place of the one under the test's data folder.
  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  AssistProfileStore profiles{path(u8("data/assist-profiles.json")), scheduler};
  MissedQuestionStore missed{path(u8("data/interview-missed.json")), scheduler};
  test::FakeReadingService readings;
  test::FakeReplySession session;
  RecordingClipboard clipboard;
  // The store and the model each get their own single thread, so a draft never has to wait behind
  // the live assistant's request.
  std::unique_ptr<BackgroundPool> aiPool = std::make_unique<BackgroundPool>(1);
  std::unique_ptr<BackgroundPool> draftPool = std::make_unique<BackgroundPool>(1);
  std::unique_ptr<ReplyAssistStore> store;
  std::unique_ptr<MissedQuestionsModel> model;
};

TEST_F(MissedQuestionsCloudTest, AMissedQuestionIsDraftedPreviewedAndMergedIntoTheBank) {
  store = std::make_unique<ReplyAssistStore>(
      ReplyAssistStore::Dependencies{.scheduler = scheduler,
                                     .defaults = *defaults,
                                     .profiles = profiles,
                                     .readings = readings,
                                     .router = router.get(),
                                     .missedQuestions = &missed,
                                     .aiPool = aiPool.get(),
                                     .loadPool = &pool,
                                     .meetingsFolder = path(u8("meetings"))});
  scheduler.runPending();
  store->followSession(&session);
  // The session has to be running, and the store in interview mode, before the caption arrives;
  // the ASSERT below stops the test early if it isn't.
  session.setRunning(true);
  scheduler.runPending();
  ASSERT_EQ(store->mode(), AssistMode::interview);

  const QString heard = u8("御社の海外展開について、どのようにお考えですか？");
  // A final line by the other speaker on a topic the bank doesn't cover. The store records it as
  // missed by itself, with no call from the test.
  CaptionLine caption;
  caption.id = QUuid::createUuid();
  caption.sourceText = heard;
  caption.isFinal = true;
  caption.speaker = Speaker::other;
  caption.createdAt = QDateTime(QDate(2026, 5, 6), QTime(10, 0), QTimeZone::utc());
  session.setLines({caption});
  scheduler.runPending();
  ASSERT_EQ(missed.items().size(), 1);
  EXPECT_EQ(missed.items().first().question, heard);
  EXPECT_EQ(missed.items().first().session, store->missedSessionKey());

  model = std::make_unique<MissedQuestionsModel>(
      MissedQuestionsModel::Scope::session(),
      MissedQuestionsModel::Services{
          .assist = *store,
          .defaults = *defaults,
          .clipboard = clipboard,
          .clock = scheduler,
          .pool = *draftPool,
          .readings = readings,
          .draftCall = MissedQuestionDrafts::draftCall(
              *router, *defaults, DataLayout::current(*defaults).supportRoot)});
  model->appear();
  // Holds because the interview company is set and the recorded question carries the current
  // session key.
  ASSERT_TRUE(model->canGenerate());
  const int before = rewriteRequests();
  model->generate();
  ASSERT_TRUE(pumpUntil([&] { return !model->isGenerating(); }));
  EXPECT_TRUE(model->failures().isEmpty()) << model->failures().join(u'\n').toStdString();
  EXPECT_EQ(rewriteRequests() - before, 1);
  const auto draft = model->draft(missed.items().first().id);
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->sampleAnswerJA,
            u8("海外展開には大きな可能性を感じています。現地の文化を尊重しながら進めたいです。"));
  EXPECT_EQ(draft->sampleAnswerZH, u8("我觉得海外扩展很有潜力。"));

  model->openPreview();
  ASSERT_TRUE(model->preview());
  EXPECT_EQ(model->preview()->added, QStringList{heard});
  model->append();
  EXPECT_EQ(model->message(), u8("Saved to A社.md"));
  const QString written = *files::readText(path(u8("data/InterviewBank/题库/A社.md")));
  EXPECT_TRUE(written.contains(heard)) << written.toStdString();
  EXPECT_TRUE(written.contains(u8("志望動機を教えてください")));
  // The merge replaced an existing bank file, so exactly one backup is expected beside it.
  EXPECT_EQ(QDir(path(u8("data/InterviewBank/题库/备份"))).entryList(QDir::Files).size(), 1);
  // A handled question stays in items() with its new status; it just no longer counts as open.
  EXPECT_EQ(missed.items().first().status, MissedQuestion::Status::added);
}

}  // namespace
}  // namespace orvane
