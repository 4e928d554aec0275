/*
 * Checks how unanswered interview questions become draft bank entries, from the model request
 * through to the finished markdown. The cloud tests script a server's replies, run the drafting
 * code inside serving(), then compare the recorded request bodies and the returned drafts. The
 * preview tests write bank files under a temporary folder and check which questions a set of
 * drafts would replace or add. The remaining tests call the pure text builders directly: answer to
 * draft, drafts to document, and questions to a prompt for an outside chat.
 */
#include "interview/records/missed_question_drafts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>

#include "foundation/text.h"
#include "interview/records/cloud_router_test_fixture.h"
#include "model/answer_template.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Builds an open question with a fresh random id, so drafts can be matched to their question by id
// alone. The date is left invalid because the drafting tests don't look at it.
MissedQuestion missed(const QString& question) {
  return MissedQuestion{.id = QUuid::createUuid(),
                        .question = question,
                        .company = u8("ミライ"),
                        .session = u"s"_qs,
                        .askedAt = {},
                        .status = MissedQuestion::Status::open};
}

// One streamed answer as two events: the whole text in a single delta, then the end marker. Going
// through QJsonDocument matters, because it escapes the line break inside the first scripted
// answer; a raw one would split the data line.
test::ScriptedReply reply(const QString& text) {
  const QJsonObject delta{{QStringLiteral("delta"), text}};
  return test::ScriptedReply::eventStream(
      {"data: " + QJsonDocument(delta).toJson(QJsonDocument::Compact) + "\n\n",
       "data: {\"done\":true}\n\n"});
}

class MissedQuestionDraftsCloudTest : public test::CloudRouterTest {
 protected:
  QTemporaryDir support_;
};

TEST_F(MissedQuestionDraftsCloudTest, FiveQuestionsAreSentAndAFailureCostsOneLine) {
  defaults->set(QString::fromLatin1(kAnswerTemplateKey), u"final_exec"_qs);
  QList<MissedQuestion> questions;
  // Eight questions, three more than are expected to be sent. The number makes each one distinct,
  // and each text is longer than 20 graphemes so that the failure line has something to cut.
  for (int i = 1; i <= 8; ++i) {
    questions.append(missed(u8("これは質問番号%1ですが、少し長めに書いてあります").arg(i)));
  }
  // An answer with a Chinese part but no Japanese one, which the test expects to count as
  // unreadable.
  const QString unreadable = u8("中文：只有中文，没有日语");
  // Replies are matched to questions by position: the third is the unreadable one, the first has
  // both languages, and the others are Japanese only.
  server.script("POST", "/v1/ai/stream",
                {reply(u8("御社(おんしゃ)を志望します。\n中文：我想进贵公司")), reply(u8("はい。")),
                 reply(unreadable), reply(u8("頑張ります。")), reply(u8("以上です。"))});
  AssistProfile persona = AssistProfile::jobInterviewPreset();

  const MissedQuestionDrafts::DraftCall call =
      MissedQuestionDrafts::draftCall(*router, *defaults, support_.path());
  const auto generated = serving([&] {
    return MissedQuestionDrafts::generate(questions, u8("ミライ"), u8("会社メモ"), persona,
                                          *defaults, call);
  });

  const auto requests = server.requests("/v1/ai/stream");
  // ASSERT rather than EXPECT, because the loop below indexes five requests.
  ASSERT_EQ(requests.size(), 5u) << "the last three are not sent";
  for (int i = 0; i < 5; ++i) {
    const QJsonObject body = requests[static_cast<size_t>(i)].jsonBody();
    EXPECT_EQ(body.value("task").toString(), u"rewrite"_qs);
    // Requests must arrive in question order, since the scripted replies are tied to questions
    // only by that order.
    EXPECT_EQ(body.value("heard").toString(), questions[i].question);
    EXPECT_EQ(body.value("template").toString(), u"final_exec"_qs);
    EXPECT_EQ(body.value("company_notes").toString(), u8("会社メモ"));
    // These questions have no bank entry behind them, so the fields describing one must be absent
    // from the body, not merely empty.
    for (const char* bankField : {"bank_question", "bank_answer", "cautions", "current_answer"}) {
      EXPECT_FALSE(body.contains(QLatin1String(bankField))) << bankField;
    }
  }

  // Five sent and one unreadable leaves four drafts. The failed question leaves no gap, so
  // drafts[2] belongs to questions[3].
  ASSERT_EQ(generated.drafts.size(), 4);
  EXPECT_EQ(generated.drafts[0].first, questions[0].id);
  // The reading in parentheses after 御社 is dropped, and the Chinese line moves to its own field
  // without its label.
  EXPECT_EQ(generated.drafts[0].second.sampleAnswerJA, u8("御社を志望します。"));
  EXPECT_EQ(generated.drafts[0].second.sampleAnswerZH, u8("我想进贵公司"));
  EXPECT_EQ(generated.drafts[1].second.sampleAnswerZH, std::nullopt);
  EXPECT_EQ(generated.drafts[2].first, questions[3].id);
  ASSERT_EQ(generated.failures.size(), 1);
  EXPECT_EQ(generated.failures[0],
            u8("「") + text::graphemePrefix(questions[2].question, 20) + u8("」") +
                LegacyAssistResponse::CLIError::unreadable(unreadable).localizedDescription());
  // Spells out the 20-grapheme cut: これは質問番号3 is 8, ですが、 brings it to 12, and 少し長めに書いて ends at 20.
  EXPECT_TRUE(generated.failures[0].startsWith(u8("「これは質問番号3ですが、少し長めに書いて」")));
}

TEST_F(MissedQuestionDraftsCloudTest, TheRouterFailureIsPassedOn) {
  server.script("POST", "/v1/ai/stream", {test::ScriptedReply::json(500, R"({"error":"boom"})")});
  InterviewRewriteRequest request;
  request.heard = u8("自己紹介をお願いします");
  const auto answer = serving([&] {
    return MissedQuestionDrafts::requestDraft(request, *router, *defaults, support_.path());
  });
  ASSERT_FALSE(answer.has_value());
  // The error must still be an AssistFailure underneath, so a caller can tell what went wrong with
  // the request.
  EXPECT_NE(answer.error().as<AssistFailure>(), nullptr);
}

// One sentence gives one point, five sentences are capped at three, and an empty answer gives
// none. The same rows check that the title is trimmed and that a Chinese text of blanks becomes no
// value at all.
TEST(MissedQuestionDraftsTest, PointsFromTheAnswerSentences) {
  struct Row {
    const char* answer;
    qsizetype points;
  };
  const Row rows[] = {
      {"私は東京大学で経済学を専攻しました。", 1},
      {"私は東京大学で経済学を専攻しました。在学中はマーケティング研究会に所属しました。"
       "三年間リーダーを務めました。そこで分析力を鍛えました。御社でも活かしたいです。",
       3},
      {"", 0},
  };
  for (const Row& row : rows) {
    ReplyOption answer;
    answer.ja = u8(row.answer);
    answer.zh = u"  "_qs;
    const MissingBankDraft draft = MissedQuestionDrafts::makeDraft(u8(" 自己紹介を \n"), answer);
    EXPECT_EQ(draft.points.size(), row.points) << row.answer;
    EXPECT_EQ(draft.title, u8("自己紹介を"));
    EXPECT_EQ(draft.sampleAnswerZH, std::nullopt);
    EXPECT_TRUE(draft.cautions.isEmpty());
    EXPECT_TRUE(draft.isSelected);
  }
}

class MissedQuestionPreviewTest : public test::TempDirTest {};

// Matching goes by question key, not by exact text: 何？ finds 何ですか, and full-width ＡＢＣ with a
// closing 。 finds plain ABC.
TEST_F(MissedQuestionPreviewTest, ListsReplacedAndAddedByQuestionKey) {
  const CustomBankDocument existing{.company = u8("ミライ"),
                                    .notes = {},
                                    .entries = {{.question = u8("当社を選んだ理由は何ですか"),
                                                 .answer = {u8("理念です。")},
                                                 .points = {},
                                                 .extra = {}},
                                                {.question = u8("ABCの経験について"),
                                                 .answer = {u8("あります。")},
                                                 .points = {},
                                                 .extra = {}}},
                                    .reverseQuestions = {}};
  writeFile(u8("bank/题库/ミライ.md"), existing.markdown().toUtf8());
  ReplyOption answer;
  answer.ja = u8("理念に共感しました。");
  const QList<MissingBankDraft> drafts = {
      MissedQuestionDrafts::makeDraft(u8("当社を選んだ理由は何？"), answer),
      MissedQuestionDrafts::makeDraft(u8("将来の夢は"), answer),
      MissedQuestionDrafts::makeDraft(u8("ＡＢＣの経験について。"), answer),
  };

  const auto preview = MissedQuestionDrafts::preview(u8("ミライ"), drafts, path(u"bank"_qs));
  EXPECT_EQ(preview.company, u8("ミライ"));
  EXPECT_EQ(preview.targetPath, path(u8("bank/题库/ミライ.md")));
  EXPECT_TRUE(preview.fileExists);
  // Replaced questions are listed in the draft's wording and in draft order, not in the wording of
  // the bank file.
  EXPECT_EQ(preview.replaced,
            (QStringList{u8("当社を選んだ理由は何？"), u8("ＡＢＣの経験について。")}));
  EXPECT_EQ(preview.added, QStringList{u8("将来の夢は")});
  EXPECT_EQ(preview.markdown, MissedQuestionDrafts::document(u8("ミライ"), drafts).markdown());

  // No file exists for this company, so the same three drafts all count as added.
  const auto none = MissedQuestionDrafts::preview(u8("アサヒ"), drafts, path(u"bank"_qs));
  EXPECT_FALSE(none.fileExists);
  EXPECT_TRUE(none.replaced.isEmpty());
  EXPECT_EQ(none.added.size(), 3);
}

// The file bank/x.md is a decoy one level above the 题库 folder and holds the same question as the
// draft. If a company name led to it, the question would be listed as replaced and fileExists
// would be true.
TEST_F(MissedQuestionPreviewTest, ACompanyNameNeverReadsOutsideTheBankFolder) {
  writeFile(u"bank/x.md"_qs, u8("# x 题库\n\n**Q1. 将来の夢は**\n> 夢です。\n").toUtf8());
  ReplyOption answer;
  answer.ja = u8("夢です。");
  const QList<MissingBankDraft> drafts = {
      MissedQuestionDrafts::makeDraft(u8("将来の夢は"), answer)};
  struct Row {
    const char* company;
    bool hasTarget;
  };
  // Two of the names give no target path at all. The third, a/../../x, does give one, but it must
  // lie directly in 题库.
  for (const Row& row : {Row{"../x", false}, Row{"a/../../x", true}, Row{"..", false}}) {
    const auto preview = MissedQuestionDrafts::preview(u8(row.company), drafts, path(u"bank"_qs));
    EXPECT_EQ(preview.company, u8(row.company)) << "kept as passed in";
    EXPECT_EQ(preview.targetPath.has_value(), row.hasTarget) << row.company;
    if (preview.targetPath) {
      EXPECT_EQ(QFileInfo(*preview.targetPath).absolutePath(), path(u8("bank/题库")))
          << row.company;
    }
    EXPECT_FALSE(preview.fileExists) << row.company;
    EXPECT_EQ(preview.added, QStringList{u8("将来の夢は")}) << row.company;
  }
}

// An answer with a space between sentences becomes one quoted line per sentence. Without points
// the 答题要点 line is left out entirely, while the note asking for a check stays on both entries.
TEST(MissedQuestionDraftsTest, DocumentEntries) {
  MissingBankDraft withPoints{.id = QUuid::createUuid(),
                              .title = u8("志望動機"),
                              .points = {u8("理念"), u8("成長")},
                              .sampleAnswerJA = u8("理念に共感しました。 成長したいです。"),
                              .sampleAnswerZH = std::nullopt,
                              .cautions = {},
                              .isSelected = true};
  MissingBankDraft bare = withPoints;
  bare.title = u8("強み");
  bare.points = {};
  bare.sampleAnswerJA = u8("粘り強さです。");
  EXPECT_EQ(
      MissedQuestionDrafts::document(u8("ミライ"), {withPoints, bare}).markdown(),
      u8("# ミライ 题库\n\n## 公司速查卡\n\n- 【要確認】公司信息还没有补充\n\n"
         "## 面试常见问题 + 参考回答\n\n"
         "**Q1. 志望動機**\n> 理念に共感しました。\n> 成長したいです。\n\n答题要点：理念 / 成長\n"
         "（※确认：AI 生成的草稿，经历和数字核对后删掉这一行）\n\n"
         "**Q2. 強み**\n> 粘り強さです。\n"
         "（※确认：AI 生成的草稿，经历和数字核对后删掉这一行）\n"));
}

TEST(MissedQuestionDraftsTest, OutsideChatPrompt) {
  const QString prompt = MissedQuestionDrafts::outsideChatPrompt(
      u8("ミライ"), {u8("自己紹介をお願いします"), u8("志望動機は")});
  EXPECT_EQ(
      prompt,
      u8("我在「ミライ」的面试里被问到了下面这些题，题库里没有准备。请根据你已经知道的我的简历和"
         "经历（不知道的先问我，不要编造经历、数字、资格），给每题写一个面试时能直接说出口的日语参"
         "考"
         "回答（です・ます体，30〜45 秒）。没有依据的地方写【要確認：…】。\n\n"
         "1. 自己紹介をお願いします\n2. 志望動機は\n\n只输出下面这个格式，不要别的文字：\n\n"
         "# ミライ 题库\n\n## 面试常见问题 + 参考回答\n\n**Q1. （题目，用面试官的原话）**\n"
         "> 参考回答（日语）\n\n答题要点：要点1 / 要点2 / 要点3"));
  // Without a company the placeholder has to appear in both places that name it: the opening
  // sentence and the heading of the requested format.
  const QString anonymous = MissedQuestionDrafts::outsideChatPrompt(std::nullopt, {u8("質問")});
  EXPECT_TRUE(anonymous.startsWith(u8("我在「［目标公司］」的面试里")));
  EXPECT_TRUE(anonymous.contains(u8("\n\n1. 質問\n\n")));
  EXPECT_TRUE(anonymous.contains(u8("# ［目标公司］ 题库\n")));
}

}  // namespace
}  // namespace orvane
