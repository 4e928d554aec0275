/*
 * Runs the default reply and rewrite calls end to end against a scripted server, with settings
 * that point to a temporary data folder. streamReply() or stall() scripts the answer first,
 * serving() then runs the call, and lastBody() shows what was sent. Partial results are gathered
 * under a lock and compared after the call has returned. The second fixture adds the time limits:
 * a stream stops halfway, the first partial moves the virtual clock, and the test sees whether the
 * deadline ends the call.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <mutex>

#include "interview/records/cloud_router_test_fixture.h"
#include "interview/reply/reply_assist_context.h"
#include "model/data_layout.h"
#include "model/text/ui_text_reply.h"
#include "support/qt_printing.h"

namespace orvane::reply_context {
namespace {

using namespace std::chrono_literals;

QString u8(const char* text) { return QString::fromUtf8(text); }

// One server-sent event: a "data: " line closed by an empty line, here data: {"delta":"御社"} for
// the text 御社.
QByteArray delta(const QString& text) {
  const QJsonObject object{{QStringLiteral("delta"), text}};
  return "data: " + QJsonDocument(object).toJson(QJsonDocument::Compact) + "\n\n";
}

// Only a deepening has an answer to work on, so the other kind leaves `currentAnswer` unset.
InterviewRewriteRequest rewriteRequest(InterviewRewriteRequest::Kind kind) {
  InterviewRewriteRequest request;
  request.kind = kind;
  request.heard = u8("志望動機を教えてください");
  request.profile = AssistProfile::jobInterviewPreset();
  if (kind == InterviewRewriteRequest::Kind::deepen) request.currentAnswer = u8("御社を志望します");
  return request;
}

class ReplyCallsTest : public test::CloudRouterTest {
 protected:
  void SetUp() override {
    // The base class comes first because `defaults` is used below. The data folder then points to
    // the temporary directory, so context files the calls create land there and not in the user's
    // own folder.
    CloudRouterTest::SetUp();
    ASSERT_TRUE(support_.isValid());
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), support_.path());
  }

  // With no document reader PDFs are skipped, and nothing cancels the fresh token, so only the
  // router, the server or the clock can end a call.
  Sources sources() {
    return Sources{.router = router.get(),
                   .defaults = defaults.get(),
                   .documents = nullptr,
                   .meetingsFolder = support_.filePath(u"meetings"_qs),
                   .cancellation = CancellationToken()};
  }

  // Partial results arrive on the router's threads.
  struct Partials {
    std::mutex mutex;
    QList<QList<ReplyOption>> lists;
    QList<ReplyOption> options;
  };

  // New for every test, so each starts without context files and sees the templates made.
  QTemporaryDir support_;
};

TEST_F(ReplyCallsTest, WithoutARouterEveryCallSaysSo) {
  Sources none = sources();
  none.router = nullptr;
  const auto reply = defaultReplyCall(none)(u"c"_qs, MeetingKind::client, std::nullopt,
                                            std::nullopt, ReplyPartialSink());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), UIText::assistCallUnavailable());
  const auto rewrite =
      defaultRewriteCall(none)(rewriteRequest(InterviewRewriteRequest::Kind::answer), {});
  ASSERT_FALSE(rewrite.has_value());
  EXPECT_EQ(rewrite.error(), UIText::assistCallUnavailable());
}

TEST_F(ReplyCallsTest, ReplyWithoutAnInterviewRequestSendsNoBody) {
  const ReplyAssistStore::ReplyCall call = defaultReplyCall(sources());
  const auto result = serving([&] {
    return call(u"c"_qs, MeetingKind::client, std::nullopt, std::nullopt, ReplyPartialSink());
  });
  ASSERT_FALSE(result.has_value());
  // The own cloud serves only requests with a body; its refusal is passed on as it is.
  EXPECT_EQ(result.error(),
            AssistFailure(CloudFailure(CloudError::cloudUnsupported())).localizedDescription());
  EXPECT_TRUE(server.requests("/v1/ai/stream").empty());
  // The sizes are compared in bytes, hence toUtf8(). The file exists although the call failed,
  // because the background is loaded before the router is asked.
  EXPECT_EQ(QFile(support_.filePath(u"reply-context.md"_qs)).size(),
            replyContextTemplate().toUtf8().size())
      << "a client meeting's background is made on first use";
}

TEST_F(ReplyCallsTest, ReplyWithARequestAsksForDirectionsAndStreamsTheFirstOption) {
  // The first piece breaks off inside the "ja" string. That makes the first partial list one
  // option with はい、 as its Japanese and no Chinese, while the last one is read from the whole text
  // and has both options.
  streamReply({u8("[{\"ja\":\"はい、"), u8("そうです\",\"zh\":\"是的\"},"),
               u8("{\"ja\":\"いいえ\",\"zh\":\"不是\",\"why\":\"否定\"}]")});
  Partials partials;
  const ReplyPartialSink sink = [&partials](QList<ReplyOption> options) {
    std::lock_guard lock(partials.mutex);
    partials.lists.append(options);
  };
  const ReplyAssistStore::ReplyCall call = defaultReplyCall(sources());
  const auto result = serving([&] {
    return call(u8("面接官：自己紹介をどうぞ"), MeetingKind::interview, std::nullopt,
                rewriteRequest(InterviewRewriteRequest::Kind::answer), sink);
  });

  ASSERT_TRUE(result.has_value()) << result.error().toStdString();
  ASSERT_EQ(result->size(), 2);
  EXPECT_EQ((*result)[0].ja, u8("はい、そうです"));
  EXPECT_EQ((*result)[1].why, u8("否定"));
  for (const ReplyOption& option : *result) EXPECT_EQ(option.provider, AssistProvider::orvaneCloud);

  const QJsonObject body = lastBody();
  // The live reply asks for directions even though the request's kind is `answer`; the same kind
  // through defaultRewriteCall() becomes "rewrite".
  EXPECT_EQ(body.value("task").toString(), u"directions"_qs);
  EXPECT_EQ(body.value("heard").toString(), u8("志望動機を教えてください"));
  EXPECT_TRUE(body.value("profile")
                  .toObject()
                  .value("background")
                  .toString()
                  .contains(jobContextTemplate()))
      << "an interview's background is the job context";

  std::lock_guard lock(partials.mutex);
  ASSERT_FALSE(partials.lists.isEmpty());
  const QList<ReplyOption>& first = partials.lists.first();
  ASSERT_EQ(first.size(), 1);
  EXPECT_EQ(first[0].ja, u8("はい、"));
  EXPECT_EQ(first[0].zh, QString());
  EXPECT_EQ(first[0].provider, AssistProvider::orvaneCloud);
  EXPECT_EQ(partials.lists.last().size(), 2);
}

TEST_F(ReplyCallsTest, ReplyWithoutSinkAndAnUnreadableReplyFails) {
  // Plain prose without a JSON array: the stream succeeds and the parsing fails, so the expected
  // error is built from this very text.
  const QString text = u8("申し訳ありません、わかりません");
  streamReply({text});
  const ReplyAssistStore::ReplyCall call = defaultReplyCall(sources());
  const auto result = serving([&] {
    return call(u"c"_qs, MeetingKind::seminar, std::nullopt,
                rewriteRequest(InterviewRewriteRequest::Kind::answer), ReplyPartialSink());
  });
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(),
            LegacyAssistResponse::CLIError::unreadable(text).localizedDescription());
}

TEST_F(ReplyCallsTest, RewriteAsksForItsTaskAndHandsOnPartials) {
  const struct {
    InterviewRewriteRequest::Kind kind;
    const char* task;
  } cases[] = {
      {InterviewRewriteRequest::Kind::answer, "rewrite"},
      {InterviewRewriteRequest::Kind::deepen, "deepen"},
  };
  for (const auto& c : cases) {
    // Both kinds get the same reply, so only the request tells them apart. The line feed falls in
    // the second piece; the text after 中文： becomes `zh` and the line before it `ja`.
    streamReply({u8("御社を"), u8("志望します。\n中文：我想进贵公司")});
    Partials partials;
    const auto handler = [&partials](const ReplyOption& option) {
      std::lock_guard lock(partials.mutex);
      partials.options.append(option);
    };
    const ReplyAssistStore::RewriteCall call = defaultRewriteCall(sources());
    const auto result = serving([&] { return call(rewriteRequest(c.kind), handler); });

    ASSERT_TRUE(result.has_value()) << result.error().toStdString();
    EXPECT_EQ(result->ja, u8("御社を志望します。"));
    EXPECT_EQ(result->zh, u8("我想进贵公司"));
    EXPECT_EQ(result->provider, AssistProvider::orvaneCloud);
    EXPECT_EQ(lastBody().value("task").toString(), QString::fromLatin1(c.task));

    std::lock_guard lock(partials.mutex);
    ASSERT_FALSE(partials.options.isEmpty()) << c.task;
    EXPECT_EQ(partials.options.first().ja, u8("御社を"));
    EXPECT_EQ(partials.options.first().provider, AssistProvider::orvaneCloud);
  }
}

TEST_F(ReplyCallsTest, RewriteWithoutJapaneseIsUnreadable) {
  const QString text = u8("中文：只有中文");
  streamReply({text});
  const ReplyAssistStore::RewriteCall call = defaultRewriteCall(sources());
  const auto result =
      serving([&] { return call(rewriteRequest(InterviewRewriteRequest::Kind::answer), {}); });
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(),
            LegacyAssistResponse::CLIError::unreadable(text).localizedDescription());
}

// The router's deadline runs on its virtual clock. The first partial moves the clock on while
// the stream stalls: the call ends with a time-out once the clock has passed its deadline.
class ReplyCallTimeoutTest : public ReplyCallsTest {
 protected:
  // Sends `first`, then holds back `rest` and the end mark until releaseStalls() is called. While
  // they are held, the call can end only by its deadline.
  void stall(const QString& first, const QString& rest) {
    test::ScriptedReply reply = test::ScriptedReply::eventStream({delta(first)});
    reply.stallAfterPieces = true;
    reply.piecesAfterStall = {delta(rest), "data: {\"done\":true}\n\n"};
    server.script("POST", "/v1/ai/stream", {reply});
  }

  // Moves the clock on by `step` at the first partial, then releases the stream when `release`.
  std::expected<ReplyOption, QString> rewriteAfter(InterviewRewriteRequest::Kind kind,
                                                   Duration step, bool release) {
    stall(u8("御社"), u8("を志望します。"));
    // After a release more partials can arrive; without the flag each would move the clock again
    // and could push a call past a limit it should keep.
    std::once_flag moved;
    const auto handler = [&](const ReplyOption&) {
      std::call_once(moved, [&] {
        // The clock moves before the stream is released, so the rest arrives at the new time and
        // the outcome depends on `step`.
        clock->sleep(step, CancellationToken());
        if (release) server.releaseStalls();
      });
    };
    const ReplyAssistStore::RewriteCall call = defaultRewriteCall(sources());
    auto result = serving([&] { return call(rewriteRequest(kind), handler); });
    // Lets go of a stream still held when the call has timed out, so that the server is not left
    // waiting.
    server.releaseStalls();
    return result;
  }

  std::expected<QList<ReplyOption>, QString> liveReplyAfter(Duration step, bool release) {
    stall(u8("[{\"ja\":\"はい"), u8("\",\"zh\":\"是\"}]"));
    std::once_flag moved;
    const ReplyPartialSink sink = [&](QList<ReplyOption>) {
      std::call_once(moved, [&] {
        clock->sleep(step, CancellationToken());
        if (release) server.releaseStalls();
      });
    };
    const ReplyAssistStore::ReplyCall call = defaultReplyCall(sources());
    auto result = serving([&] {
      return call(u"c"_qs, MeetingKind::interview, std::nullopt,
                  rewriteRequest(InterviewRewriteRequest::Kind::answer), sink);
    });
    server.releaseStalls();
    return result;
  }

  static QString timedOut() {
    return AssistFailure(CloudFailure(platform::TransportError{
                             platform::TransportError::Kind::timedOut, QStringLiteral("deadline")}))
        .localizedDescription();
  }
};

TEST_F(ReplyCallTimeoutTest, AnAnswerRewriteGivesUpAfterThirtySeconds) {
  // 30 seconds is exactly kRewriteTimeout, so reaching the limit already counts as over. The
  // stream stays held, which leaves the deadline as the only way out.
  const auto result = rewriteAfter(InterviewRewriteRequest::Kind::answer, 30s, false);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), timedOut());
}

TEST_F(ReplyCallTimeoutTest, ADeepeningStillWaitsAtThirtySeconds) {
  // The same step that ends an answer rewrite is 15 seconds short of kDeepenTimeout; the released
  // stream then completes.
  const auto result = rewriteAfter(InterviewRewriteRequest::Kind::deepen, 30s, true);
  ASSERT_TRUE(result.has_value()) << result.error().toStdString();
  EXPECT_EQ(result->ja, u8("御社を志望します。"));
}

TEST_F(ReplyCallTimeoutTest, ADeepeningGivesUpAfterFortyFiveSeconds) {
  const auto result = rewriteAfter(InterviewRewriteRequest::Kind::deepen, 45s, false);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), timedOut());
}

TEST_F(ReplyCallTimeoutTest, ALiveReplyStillWaitsAtFortyFourSeconds) {
  // One second below the 45 of kReplyTimeout; together with the next test this pins the limit to
  // within a second.
  const auto result = liveReplyAfter(44s, true);
  ASSERT_TRUE(result.has_value()) << result.error().toStdString();
  EXPECT_EQ(result->first().zh, u8("是"));
}

TEST_F(ReplyCallTimeoutTest, ALiveReplyGivesUpAfterFortyFiveSeconds) {
  const auto result = liveReplyAfter(45s, false);
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error(), timedOut());
}

}  // namespace
}  // namespace orvane::reply_context
