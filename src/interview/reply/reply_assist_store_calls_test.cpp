/*
 * Runs the two calls a store makes for itself, one for replies and one for rewrites, first against
 * a loopback server and then with no router at all. The fixture points the data folder at a
 * temporary directory holding one PDF, so a reply has a knowledge document to read. Server answers
 * are queued with streamReply before the call is made, and the request body read back afterwards
 * tells which task was sent. Both calls hand back either a value or an error text, and the second
 * test depends on the latter.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "foundation/env.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/cloud_router_test_fixture.h"
#include "interview/reply/reply_assist_context.h"
#include "interview/reply/reply_assist_store.h"
#include "model/data_layout.h"
#include "model/text/ui_text_reply.h"
#include "support/fake_document_reader.h"
#include "support/fake_reading_service.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// The calls a store is created with, against the loopback cloud.
class ReplyAssistStoreCallsTest : public test::CloudRouterTest {
 protected:
  void SetUp() override {
    // The base part is set up first, because the next steps store the temporary folder's path in
    // its defaults.
    CloudRouterTest::SetUp();
    ASSERT_TRUE(folder_.isValid());
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), folder_.path());
    ASSERT_TRUE(QDir().mkpath(folder_.filePath(u"knowledge"_qs)));
    // Opening the file for writing is enough to create it. It stays empty, as its text comes from
    // the fake document reader.
    QFile pdf(folder_.filePath(u"knowledge/slides.pdf"_qs));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
  }

  // The router is the one dependency the tests vary, and null stands for a setup without a cloud.
  std::unique_ptr<ReplyAssistStore> makeStore(AssistModelRouter* withRouter) {
    return std::make_unique<ReplyAssistStore>(
        ReplyAssistStore::Dependencies{.scheduler = scheduler,
                                       .defaults = *defaults,
                                       .profiles = profiles,
                                       .readings = readings,
                                       .router = withRouter,
                                       .aiPool = &pool,
                                       .loadPool = &pool,
                                       .meetingsFolder = folder_.filePath(u"meetings"_qs),
                                       .documents = &documents});
  }

  static InterviewRewriteRequest request() {
    InterviewRewriteRequest r;
    r.heard = u8("自己紹介をお願いします");
    r.profile = AssistProfile::jobInterviewPreset();
    return r;
  }

  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  // Declared before profiles: members are initialised in this order, and profiles builds its file
  // path from this folder.
  QTemporaryDir folder_;
  AssistProfileStore profiles{folder_.filePath(u"assist-profiles.json"_qs), scheduler};
  test::FakeReadingService readings;
  test::FakeDocumentReader documents;
};

TEST_F(ReplyAssistStoreCallsTest, TheDefaultCallsAskTheCloudAndReadThePdfs) {
  auto store = makeStore(router.get());
  documents.answerText(u"slide text"_qs);
  streamReply({u8("[{\"ja\":\"はい\",\"zh\":\"是\"}]")});
  const auto reply = serving([&] {
    return store->replyCall()(u"c"_qs, MeetingKind::interview, std::nullopt, request(), {});
  });
  ASSERT_TRUE(reply.has_value()) << reply.error().toStdString();
  EXPECT_EQ(reply->first().ja, u8("はい"));
  EXPECT_EQ(lastBody().value("task").toString(), u"directions"_qs);
  ASSERT_EQ(documents.calls().size(), 1u) << "the store's reader reads the knowledge PDFs";
  EXPECT_EQ(documents.calls()[0].path, folder_.filePath(u"knowledge/slides.pdf"_qs));

  // A rewrite comes back as plain text, where the reply above was a JSON array of ja and zh pairs.
  streamReply({u8("よろしくお願いします。")});
  const auto rewrite = serving([&] { return store->rewriteCall()(request(), {}); });
  ASSERT_TRUE(rewrite.has_value()) << rewrite.error().toStdString();
  EXPECT_EQ(lastBody().value("task").toString(), u"rewrite"_qs);
}

TEST_F(ReplyAssistStoreCallsTest, WithoutARouterTheCallsSaySo) {
  auto store = makeStore(nullptr);
  // Called directly, not inside serving: with no router the error comes back by itself, and the
  // last check shows that no request reached the server.
  const auto reply =
      store->replyCall()(u"c"_qs, MeetingKind::client, std::nullopt, std::nullopt, {});
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), UIText::assistCallUnavailable());
  const auto rewrite = store->rewriteCall()(request(), {});
  ASSERT_FALSE(rewrite.has_value());
  EXPECT_EQ(rewrite.error(), UIText::assistCallUnavailable());
  EXPECT_TRUE(server.requests("/v1/ai/stream").empty());
}

}  // namespace
}  // namespace orvane
