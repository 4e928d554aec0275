/*
 * Runs the debrief runner against a scripted cloud server and checks the prompts by themselves.
 * The fixture's run() gives a runner a fixed clock and plays one interview through it. Tests
 * script the reply first, then look at the debrief or at the body the server received. They cover
 * bare JSON, fenced JSON, plain Markdown and failures, and the prompt tests need no server at all.
 */
#include "interview/records/interview_debrief_runner.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "foundation/text.h"
#include "interview/persona/assist_profile_source.h"
#include "interview/records/cloud_router_test_fixture.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

// A fixed moment for the runner's clock, so generatedAt can be compared exactly.
const QDateTime kArrival(QDate(2026, 5, 6), QTime(7, 8, 9), QTimeZone::utc());

class InterviewDebriefRunnerTest : public test::CloudRouterTest {
 protected:
  InterviewDebriefInput input() const {
    InterviewDebriefInput made;
    // 61000 characters, 1000 over the limit. The two letters show which end was cut: the old ones
    // must be gone and the new ones all there.
    made.transcript = QStringLiteral("旧").repeated(1000) + QStringLiteral("新").repeated(60000);
    made.matchedBankQuestions = {QStringLiteral("自己紹介")};
    // The spaces are there to show that the debrief keeps the company as given; trimming is left
    // to the message and the report.
    made.company = QStringLiteral(" テスト社 ");
    made.context = QStringLiteral("職務経歴");
    made.companyNotes = QStringLiteral("会社メモ");
    made.bankQuestionTitles = {QStringLiteral("自己紹介"), QStringLiteral("志望動機")};
    made.interviewMemory = QStringLiteral("面接の記憶");
    AssistProfile persona = AssistProfile::jobInterviewPreset();
    persona.background = QStringLiteral("留学生");
    made.profile = persona;
    return made;
  }

  // The script must be in place before this is called, since run() blocks until the reply or a
  // failure arrives.
  std::expected<InterviewDebrief, InterviewDebriefFailure> run(const InterviewDebriefInput& in) {
    InterviewDebriefRunner runner(*router, *defaults, [] { return kArrival; });
    return serving([&] { return runner.run(in); });
  }
};

TEST_F(InterviewDebriefRunnerTest, ABareJsonObjectGivesAStructuredDebrief) {
  // The pieces break in the middle of the "heard" string, so neither is valid JSON alone. The test
  // passes only if the runner reads the joined text.
  streamReply(
      {QStringLiteral(R"({"summary":"落ち着いた面接。","askedQuestions":[{"heard":"自己紹介を)"),
       QStringLiteral(
           R"(","matchedBankQuestion":"自己紹介","status":"matched","feedback":"良い"}],)"
           R"("missingDrafts":[],"followUpActions":["お礼状"]})")});
  const auto debrief = run(input());
  ASSERT_TRUE(debrief.has_value()) << qPrintable(debrief.error().localizedDescription());
  EXPECT_EQ(debrief->summary, QStringLiteral("落ち着いた面接。"));
  ASSERT_EQ(debrief->askedQuestions.size(), 1);
  EXPECT_EQ(debrief->askedQuestions[0].heard, QStringLiteral("自己紹介を"));
  EXPECT_EQ(debrief->followUpActions, QStringList{QStringLiteral("お礼状")});
  // No fallback text is the sign that the JSON was used and not kept as Markdown.
  EXPECT_EQ(debrief->fallbackMarkdown, std::nullopt);
  EXPECT_EQ(debrief->company, QStringLiteral(" テスト社 ")) << "copied unchanged";
  EXPECT_EQ(debrief->generatedAt, kArrival);
  EXPECT_EQ(debrief->provider, AssistProvider::orvaneCloud);
}

TEST_F(InterviewDebriefRunnerTest, TheRequestCarriesTheInterview) {
  // Set before the run, because the runner reads the level from the defaults on each call.
  defaults->set(QString::fromLatin1(kJapaneseLevelKey), QStringLiteral("N4"));
  // One filled member is enough for parse() to accept the reply.
  streamReply({QStringLiteral(R"({"summary":"x"})")});
  const InterviewDebriefInput in = input();
  ASSERT_TRUE(run(in).has_value());

  const QJsonObject body = lastBody();
  EXPECT_EQ(body.value("task").toString(), QStringLiteral("debrief"));
  const QString transcript = body.value("transcript").toString();
  EXPECT_EQ(text::graphemeCount(transcript), 60000);
  EXPECT_FALSE(transcript.contains(QStringLiteral("旧")));
  EXPECT_EQ(body.value("company_notes").toString(), QStringLiteral("会社メモ"));
  EXPECT_EQ(body.value("interview_memory").toString(), QStringLiteral("面接の記憶"));
  // The company name is part of the user message but not a member of the body.
  EXPECT_FALSE(body.contains("company"));
  EXPECT_EQ(body.value("session").toString().size(), 36) << "the interview's cloud session";
  // Built with N4 written out, so the comparison also proves that the stored setting reached the
  // profile.
  const AIRequest::Profile expected = AIRequest::Profile::make(
      profileSource(*in.profile), in.context, false, JapaneseLevel::n4, *defaults);
  EXPECT_EQ(body.value("profile").toObject(), expected.toJson());
  // The persona's own background comes first, then the interview's context after a blank line.
  EXPECT_EQ(body.value("profile").toObject().value("background").toString(),
            QStringLiteral("留学生\n\n職務経歴"));
  EXPECT_EQ(body.value("profile").toObject().value("jlpt").toString(), QStringLiteral("N4"));
  QStringList keys = body.keys();
  keys.sort();
  // An exact list, so a member added to the debrief body fails here until the list is changed too.
  EXPECT_EQ(keys, (QStringList{"company_notes", "interview_memory", "profile", "session", "task",
                               "transcript"}));
}

// The member must be absent altogether, not present and empty.
TEST_F(InterviewDebriefRunnerTest, WithoutAPersonaThereIsNoProfile) {
  streamReply({QStringLiteral(R"({"summary":"x"})")});
  InterviewDebriefInput in = input();
  in.profile.reset();
  ASSERT_TRUE(run(in).has_value());
  EXPECT_FALSE(lastBody().contains("profile"));
}

// The tag is in capitals, which needs the pattern's case-insensitive flag. The draft uses the
// other spellings "question" and "ja", which must arrive as its title and sample answer.
TEST_F(InterviewDebriefRunnerTest, AFencedBlockInProseIsRead) {
  streamReply(
      {QStringLiteral("以下が復盤です。\n```JSON\n{\"summary\":\"要点\",\"missingDrafts\":"),
       QStringLiteral("[{\"question\":\"軸\",\"ja\":\"答え\"}]}\n```\n以上です。")});
  const auto debrief = run(input());
  ASSERT_TRUE(debrief.has_value());
  EXPECT_EQ(debrief->summary, QStringLiteral("要点"));
  ASSERT_EQ(debrief->missingDrafts.size(), 1);
  EXPECT_EQ(debrief->missingDrafts[0].title, QStringLiteral("軸"));
  EXPECT_EQ(debrief->fallbackMarkdown, std::nullopt);
}

TEST_F(InterviewDebriefRunnerTest, ProseWithHeadingsBecomesAFallbackDebrief) {
  // There are no braces in it, so jsonCandidates() finds nothing and the Markdown path is taken.
  // The summary stands second, which shows that it is found by its heading and not by its place.
  const QString reply = QStringLiteral("## 逐题复盘\n1. 自己紹介\n\n## 总结\n整体表现稳定。\n");
  streamReply({reply});
  const auto debrief = run(input());
  ASSERT_TRUE(debrief.has_value());
  EXPECT_EQ(debrief->summary, QStringLiteral("整体表现稳定。"));
  // The whole reply is kept, its summary section included; only the blanks at the ends are gone.
  EXPECT_EQ(debrief->fallbackMarkdown, reply.trimmed());
  EXPECT_TRUE(debrief->askedQuestions.isEmpty());
  EXPECT_TRUE(debrief->missingDrafts.isEmpty());
  EXPECT_TRUE(debrief->followUpActions.isEmpty());
}

TEST_F(InterviewDebriefRunnerTest, AWhitespaceReplyGivesNoDebrief) {
  // The cloud client already refuses a stream without visible text; the runner passes that on
  // unchanged (parse() turns a blank text it is given into the unreadable error).
  streamReply({QStringLiteral(" \n\t ")});
  const auto debrief = run(input());
  ASSERT_FALSE(debrief.has_value());
  // Tells the two kinds of failure apart: this has to be the AI call's own, not the unreadable
  // reply that parse() reports.
  const auto* failure = debrief.error().as<AssistFailure>();
  ASSERT_NE(failure, nullptr);
  ASSERT_NE(failure->cloudFailure(), nullptr);
  EXPECT_EQ(*failure->cloudFailure()->cloudError(), CloudError::incompleteStream());
  EXPECT_FALSE(debrief.error().localizedDescription().isEmpty());
}

TEST_F(InterviewDebriefRunnerTest, AServiceFailureIsPassedOn) {
  // The status and the server's "error" text both have to come through the router and the runner
  // into the failure.
  server.script("POST", "/v1/ai/stream", {test::ScriptedReply::json(500, R"({"error":"boom"})")});
  const auto debrief = run(input());
  ASSERT_FALSE(debrief.has_value());
  const auto* failure = debrief.error().as<AssistFailure>();
  ASSERT_NE(failure, nullptr);
  ASSERT_NE(failure->cloudFailure(), nullptr);
  EXPECT_EQ(*failure->cloudFailure()->cloudError(), CloudError::http(500, QStringLiteral("boom")));
}

TEST(InterviewDebriefPromptTest, SystemPromptCarriesTheLevel) {
  // For an unsure level the prompt says so and falls back to N2, both in the applicant's line and
  // in the wish for the sample answer.
  const QString unsure = InterviewDebriefRunner::systemPrompt(JapaneseLevel::unsure);
  EXPECT_TRUE(unsure.startsWith(QStringLiteral("你是一位严谨的日本就活面试复盘教练。")));
  EXPECT_TRUE(unsure.contains(
      QStringLiteral("3) 面试公司名、公司资料与求职者背景（日语水平不确定，按 N2 写）。\n\n")));
  EXPECT_TRUE(unsure.contains(
      QStringLiteral("2〜3 句自然礼貌的 N2 简洁日文参考回答（先说结论，短句好念）；")));
  EXPECT_TRUE(unsure.contains(QStringLiteral(
      "请你完成四件事，并严格只输出一个 JSON 对象（不要输出 JSON 以外的解释文字）：")));
  EXPECT_TRUE(unsure.contains(QStringLiteral("（※确认：请核实具体数字）")));
  const QString n4 = InterviewDebriefRunner::systemPrompt(JapaneseLevel::n4);
  EXPECT_TRUE(n4.contains(QStringLiteral("求职者背景（日语水平 N4）。")));
  EXPECT_TRUE(n4.contains(QStringLiteral("自然礼貌的 N4 简洁日文")));
  // The example on the last line is valid JSON of the asked shape.
  const QString example = n4.section(u'\n', -1);
  // Guards the escaped quotes of the example in the C++ source: one lost backslash or bracket and
  // it no longer parses.
  const auto object = json::parseObject(example.toUtf8());
  ASSERT_TRUE(object.has_value()) << qPrintable(example);
  // QJsonObject gives its keys in alphabetical order, so this order differs from the example's.
  EXPECT_EQ(object->keys(),
            (QStringList{"askedQuestions", "followUpActions", "missingDrafts", "summary"}));
}

TEST(InterviewDebriefPromptTest, UserMessageBlocks) {
  InterviewDebriefInput in;
  in.transcript = QStringLiteral("字幕");
  in.context = QStringLiteral("背景");
  // Empty inputs give a placeholder in four sections. The context and the transcript are put in as
  // they are and would leave their sections blank.
  EXPECT_EQ(InterviewDebriefRunner::userMessage(in),
            QStringLiteral("# 面试公司\n（未指定公司，仅通用题库）\n\n"
                           "# 本场实时命中的题库题目\n（本场未记录到题库命中）\n\n"
                           "# 当前题库已有题目标题参考\n（无）\n\n"
                           "# 公司资料\n（无）\n\n"
                           "# 求职者背景\n背景\n\n"
                           "# 本场面试完整字幕\n字幕"));

  in.company = QStringLiteral("  テスト社\n");
  in.matchedBankQuestions = {QStringLiteral("a"), QStringLiteral("b")};
  // One title over the limit of 80: t80 must be the last before the next heading, and t81 must not
  // appear.
  for (int i = 1; i <= 81; ++i) in.bankQuestionTitles.append(QStringLiteral("t%1").arg(i));
  // One character over the limit of 6000. The checks below find 6000 right before the next heading
  // and no run of 6001.
  in.companyNotes = QStringLiteral("注").repeated(6001);
  const QString message = InterviewDebriefRunner::userMessage(in);
  EXPECT_TRUE(message.startsWith(
      QStringLiteral("# 面试公司\nテスト社\n\n# 本场实时命中的题库题目\n- a\n- b\n\n")));
  EXPECT_TRUE(message.contains(QStringLiteral("- t80\n\n# 公司资料\n")));
  EXPECT_FALSE(message.contains(QStringLiteral("t81")));
  EXPECT_TRUE(
      message.contains(QStringLiteral("注").repeated(6000) + QStringLiteral("\n\n# 求职者背景")));
  EXPECT_FALSE(message.contains(QStringLiteral("注").repeated(6001)));
}

}  // namespace
}  // namespace orvane
