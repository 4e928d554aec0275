/*
 * Compares the encoded JSON of aiRequest with whole expected strings, so a missing key fails a
 * case just as an unexpected one does. Each case starts from baseRequest and changes only what it
 * is about. The persona block is taken out of these comparisons and checked in a test of its own,
 * while the text prompts are only searched for the pieces they must contain.
 */
#include "interview/records/interview_rewrite_request.h"

#include <gtest/gtest.h>

#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_source.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using Kind = InterviewRewriteRequest::Kind;

// The fixed id and source play no part in the expected texts; the cases differ by the four
// parameters only.
InterviewEntry entry(const QString& question, const QString& answer, QStringList points = {},
                     QStringList cautions = {}) {
  InterviewEntry made;
  made.id = 3;
  made.source = QStringLiteral("テスト社");
  made.question = question;
  made.answer = answer;
  made.points = std::move(points);
  made.cautions = std::move(cautions);
  return made;
}

// These values recur in the expected bodies: the notes, the heard question, "final_exec" and
// "s-1". A change here means changing those strings as well. The identity is read by the profile
// and prompt tests.
InterviewRewriteRequest baseRequest() {
  InterviewRewriteRequest request;
  request.heard = QStringLiteral("志望動機は？");
  request.companyNotes = QStringLiteral("メモ");
  request.profile.identity = QStringLiteral("学生");
  request.answerTemplate = AnswerTemplate::finalExec;
  request.session = QStringLiteral("s-1");
  return request;
}

// Both ends are included: prefix "a" from 1 to 5 gives a1 to a5.
QStringList numbered(const QString& prefix, int from, int to) {
  QStringList items;
  for (int i = from; i <= to; ++i) items.append(prefix + QString::number(i));
  return items;
}

class InterviewRewriteRequestTest : public ::testing::Test {
 protected:
  // The compact body without its persona block, which one test checks on its own.
  QString bodyWithoutProfile(const InterviewRewriteRequest& request, bool directions = false) {
    AIRequest body = request.aiRequest(QStringLiteral("背景"), directions, *defaults);
    // Checked before the reset, which would otherwise hide a profile that was never set.
    EXPECT_TRUE(body.profile.has_value());
    body.profile.reset();
    // A failed encoding becomes a text that matches no expected body, so it shows up as an
    // ordinary mismatch of the case.
    return QString::fromUtf8(body.encode().value_or("encoding failed"));
  }

  // GoogleTest builds the fixture anew for each test, so a level set by one test is not carried
  // over to the next through this member.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(InterviewRewriteRequestTest, Bodies) {
  // The expected texts are raw literals: a \n in them stays a backslash and an n, which is how
  // JSON writes a line break. Their keys stand in sorted order, and a new key has to be put in its
  // sorted place.
  struct Case {
    const char* name;
    std::function<void(InterviewRewriteRequest&)> change;
    bool directions;
    const char* expected;
  };
  // The part from "※確認" on must not appear in an expected bank answer. Five cautions here and
  // three in the next entry exceed the shared limit of six.
  const InterviewEntry strengths =
      entry(QStringLiteral("あなたの強みは？"), QStringLiteral("粘り強いです。※確認：数字"), {},
            numbered(QStringLiteral("a"), 1, 5));
  const InterviewEntry weaknesses =
      entry(QStringLiteral("あなたの短所は？"), QStringLiteral("心配性です。"), {},
            numbered(QStringLiteral("b"), 1, 3));
  const std::vector<Case> cases =
      {
          {"no entry: the second entry and the compound keys are not used",
           [&](InterviewRewriteRequest& r) {
             // With no first entry both settings are ignored, and the body has no bank keys at
             // all.
             r.secondEntry = weaknesses;
             r.compoundParts = {QStringLiteral("強み"), QStringLiteral("短所")};
           },
           false,
           R"({"company_notes":"メモ","glossary":"（无）","heard":"志望動機は？","interview_memory":"","recent":[],"session":"s-1","task":"rewrite","template":"final_exec"})"},
          {"seven recent entries: the last four",
           [](InterviewRewriteRequest& r) {
             // Builds q1 to q7. With a limit of four the cut starts at index 3, so q4 to q7
             // remain, still oldest first.
             r.recentContext = numbered(QStringLiteral("面试官：q"), 1, 7);
             for (QString& line : r.recentContext) line += QStringLiteral("\n我的回答：a");
             // A second answer label in the same entry: the split is made at the first one, and
             // the second stays in the answer's text.
             r.recentContext[6] += QStringLiteral("\n我的回答：b");
           },
           false,
           R"({"company_notes":"メモ","glossary":"（无）","heard":"志望動機は？","interview_memory":"","recent":[{"a":"a","q":"q4"},{"a":"a","q":"q5"},{"a":"a","q":"q6"},{"a":"a\n我的回答：b","q":"q7"}],"session":"s-1","task":"rewrite","template":"final_exec"})"},
          {"a labelled question without an answer",
           [](InterviewRewriteRequest& r) {
             // Without an answer label the turn is kept and its answer is sent as an empty string.
             r.recentContext = {QStringLiteral("面试官：自己紹介を")};
             r.interviewMemory = QStringLiteral("記憶");
             // An opening of blanks only is left out of the body, unlike the empty memory in other
             // cases, which is sent as "".
             r.interviewerOpening = QStringLiteral(" \n ");
             r.targetTraits = {QStringLiteral("主体性")};
             r.speculative = true;
           },
           false,
           R"({"company_notes":"メモ","glossary":"（无）","heard":"志望動機は？","interview_memory":"記憶","recent":[{"a":"","q":"自己紹介を"}],"session":"s-1","speculative":true,"target_traits":["主体性"],"task":"rewrite","template":"final_exec"})"},
          {"an empty draft whose points all need confirming",
           [](InterviewRewriteRequest& r) {
             // The first point falls out by its leading "⚠", the other two by their confirmation
             // markers. The bank answer is then sent empty rather than left out, since an entry
             // did match.
             r.entry = entry(QStringLiteral("志望動機"), QStringLiteral("※確認中です。"),
                             {QStringLiteral("⚠ 未定"), QStringLiteral("年収※"),
                              QStringLiteral("待核实的数字")});
             // An opening with real text keeps the blanks around it; the blank check only decides
             // whether it is sent.
             r.interviewerOpening = QStringLiteral(" 本日は… ");
           },
           false,
           R"({"bank_answer":"","bank_question":"志望動機","cautions":[],"company_notes":"メモ","glossary":"（无）","heard":"志望動機は？","interview_memory":"","interviewer_opening":" 本日は… ","recent":[],"session":"s-1","task":"rewrite","template":"final_exec"})"},
          {"the points stand in for an answer that needs confirming",
           [](InterviewRewriteRequest& r) {
             // Two of the four points survive and are joined by a line break in their old order.
             r.entry = entry(QStringLiteral("志望動機"), QString(),
                             {QStringLiteral("⚠ 未定"), QStringLiteral("理念に共感"),
                              QStringLiteral("要確認の件"), QStringLiteral("成長環境")});
           },
           false,
           R"({"bank_answer":"理念に共感\n成長環境","bank_question":"志望動機","cautions":[],"company_notes":"メモ","glossary":"（无）","heard":"志望動機は？","interview_memory":"","recent":[],"session":"s-1","task":"rewrite","template":"final_exec"})"},
          {"two matched entries: both drafts under the compound keys, six cautions",
           [&](InterviewRewriteRequest& r) {
             // The eight cautions are cut to six, so b2 and b3 are lost. The keys label the two
             // halves of the answer, while the bank question still shows both full questions.
             r.entry = strengths;
             r.secondEntry = weaknesses;
             r.compoundParts = {QStringLiteral("強み"), QStringLiteral("短所")};
           },
           false,
           R"({"bank_answer":"【前半：強み】粘り強いです。\n【後半：短所】心配性です。","bank_question":"あなたの強みは？ ／ あなたの短所は？","cautions":["a1","a2","a3","a4","a5","b1"],"company_notes":"メモ","glossary":"（无）","heard":"志望動機は？","interview_memory":"","recent":[],"session":"s-1","task":"rewrite","template":"final_exec"})"},
          {"two matched entries without compound keys: their questions",
           [&](InterviewRewriteRequest& r) {
             // Without keys each half is labelled with the question of its own entry.
             r.entry = strengths;
             r.secondEntry = weaknesses;
           },
           false,
           R"({"bank_answer":"【前半：あなたの強みは？】粘り強いです。\n【後半：あなたの短所は？】心配性です。","bank_question":"あなたの強みは？ ／ あなたの短所は？","cautions":["a1","a2","a3","a4","a5","b1"],"company_notes":"メモ","glossary":"（无）","heard":"志望動機は？","interview_memory":"","recent":[],"session":"s-1","task":"rewrite","template":"final_exec"})"},
          {"one entry of a two-part question",
           [&](InterviewRewriteRequest& r) {
             // Only one side was matched, so the answer covers that side alone and the question
             // names both keys. The cautions are passed on uncut in this branch.
             r.entry = weaknesses;
             r.compoundParts = {QStringLiteral("強み"), QStringLiteral("短所")};
           },
           false, R"({"bank_answer":"心配性です。","bank_question":"あなたの短所は？（复合问题：強み ／ 短所，两件都答）","cautions":["b1","b2","b3"],"company_notes":"メモ","glossary":"（无）","heard":"志望動機は？","interview_memory":"","recent":[],"session":"s-1","task":"rewrite","template":"final_exec"})"},
          {"a follow-up with a blank previous answer keeps the bank answer",
           [&](InterviewRewriteRequest& r) {
             // The previous answer is only a blank and a line break. The bank question is
             // replaced, but the entry's answer, its cautions and the answer on screen remain.
             r.kind = Kind::deepen;
             r.entry = weaknesses;
             r.currentAnswer = QStringLiteral("画面の回答");
             r.followUp =
                 InterviewFollowUpContext{InterviewFollowUp::Kind::concrete,
                                          QStringLiteral("短所は？"), QStringLiteral(" \n")};
           },
           false,
           R"({"bank_answer":"心配性です。","bank_question":"（追问）上一题：短所は？","cautions":["b1","b2","b3"],"company_notes":"メモ","current_answer":"画面の回答","glossary":"（无）","heard":"志望動機は？","interview_memory":"","recent":[],"session":"s-1","task":"deepen","template":"final_exec"})"},
          {"a follow-up's previous answer replaces the bank and screen answers of a deepen",
           [&](InterviewRewriteRequest& r) {
             // With no entry there is no cautions key. The leading blank of the previous answer
             // survives in both places, which shows that it is copied untrimmed.
             r.kind = Kind::deepen;
             r.currentAnswer = QStringLiteral("画面の回答");
             r.followUp =
                 InterviewFollowUpContext{InterviewFollowUp::Kind::continuation,
                                          QStringLiteral("短所は？"), QStringLiteral(" 前の答え")};
           },
           false,
           R"({"bank_answer":" 前の答え","bank_question":"（追问）上一题：短所は？","company_notes":"メモ","current_answer":" 前の答え","glossary":"（无）","heard":"志望動機は？","interview_memory":"","recent":[],"session":"s-1","task":"deepen","template":"final_exec"})"},
          {"directions: no template, whatever the kind",
           [](InterviewRewriteRequest& r) {
             // The kind is deepen, yet the task is directions. Resetting the session removes its
             // key, and the company turns up only as a glossary line.
             r.kind = Kind::deepen;
             r.session.reset();
             r.company = QStringLiteral("テスト社");
             r.profile.asrGlossary = {
                 ASRGlossaryEntry{QStringLiteral("React"), {QStringLiteral("リアクト")}}};
           },
           true,
           R"({"company_notes":"メモ","glossary":"- テスト社（今回の応募先。音が近い言葉はこの社名として扱う）\n- React（誤認識の例：リアクト）","heard":"志望動機は？","interview_memory":"","recent":[],"task":"directions"})"},
      };
  // Each row gets a fresh request, and EXPECT_EQ lets the remaining rows run after a failure; the
  // name tells which row it was.
  for (const Case& c : cases) {
    InterviewRewriteRequest request = baseRequest();
    c.change(request);
    EXPECT_EQ(bodyWithoutProfile(request, c.directions), QString::fromUtf8(c.expected)) << c.name;
  }
}

// Guards against a length limit on the way into the body: 5000 characters must come out unchanged.
// The literals stop and resume at the quotation marks around the notes.
TEST_F(InterviewRewriteRequestTest, LongCompanyNotesReachTheBodyWhole) {
  InterviewRewriteRequest request = baseRequest();
  const QString notes = QStringLiteral("社").repeated(5000);
  request.companyNotes = notes;
  EXPECT_EQ(bodyWithoutProfile(request),
            QStringLiteral(R"({"company_notes":")") + notes +
                QStringLiteral(
                    R"(","glossary":"（无）","heard":"志望動機は？","interview_memory":"",)"
                    R"("recent":[],"session":"s-1","task":"rewrite","template":"final_exec"})"));
}

TEST_F(InterviewRewriteRequestTest, TheProfileCarriesPersonaBackgroundAndLevel) {
  // Set before aiRequest is called, because the level is read from the defaults there and is not a
  // field of the request.
  defaults->set(QString::fromLatin1(kJapaneseLevelKey), QStringLiteral("N3"));
  InterviewRewriteRequest request = baseRequest();
  request.kind = Kind::deepen;
  request.profile.answerLength = AnswerLength::shortLength;
  // The blanks around this text must be gone in the result, and an empty line must separate it
  // from the job background.
  request.profile.background = QStringLiteral("  留学生  ");
  request.profile.strengths = {QStringLiteral("粘り強さ")};
  AIRequest body = request.aiRequest(QStringLiteral("職務経歴"), false, *defaults);
  ASSERT_TRUE(body.profile.has_value());
  // Built by the same make function, so equality only proves that aiRequest passes the right
  // arguments. The single fields checked below pin down what make does with them.
  const AIRequest::Profile expected =
      AIRequest::Profile::make(profileSource(request.profile), QStringLiteral("職務経歴"), true,
                               JapaneseLevel::n3, *defaults);
  EXPECT_EQ(*body.profile, expected);
  EXPECT_EQ(body.profile->background, QStringLiteral("留学生\n\n職務経歴"));
  EXPECT_EQ(body.profile->lengthSeconds, 45) << "a deepen lifts a short answer";
  EXPECT_EQ(body.profile->jlpt, QStringLiteral("N3"));
  EXPECT_EQ(body.profile->gistLanguage, QStringLiteral("简体中文"));
  EXPECT_EQ(body.profile->identity, QStringLiteral("学生"));
}

// The marked sentence stands between two clean ones. Its word 年収 must be gone from the draft while
// some text remains.
TEST_F(InterviewRewriteRequestTest, AnswerDraftDropsSentencesToConfirm) {
  const InterviewEntry withAnswer =
      entry(QStringLiteral("q"), QStringLiteral("> 結論です。年収は※確認。\n理由です。"),
            {QStringLiteral("要点")});
  EXPECT_FALSE(InterviewRewriteRequest::answerDraft(withAnswer).contains(QStringLiteral("年収")));
  EXPECT_FALSE(InterviewRewriteRequest::answerDraft(withAnswer).isEmpty());
}

// A deepen with both an entry and an answer on screen, so that userPrompt has to include each of
// its optional parts.
TEST_F(InterviewRewriteRequestTest, PromptsForTheOutsideService) {
  InterviewRewriteRequest request = baseRequest();
  request.kind = Kind::deepen;
  request.currentAnswer = QStringLiteral("画面の回答");
  request.entry = entry(QStringLiteral("あなたの短所は？"), QStringLiteral("心配性です。"));
  const QString system = request.systemPrompt(JapaneseLevel::unsure);
  // An unsure level must still name a level to write for, here N2.
  EXPECT_TRUE(system.contains(QStringLiteral("日语水平不确定，按 N2 写"))) << qPrintable(system);
  EXPECT_TRUE(system.contains(QStringLiteral("学生")));
  EXPECT_TRUE(system.contains(QStringLiteral("中文：")));
  const QString user = request.userPrompt(QStringLiteral("職務経歴"));
  for (const char* piece :
       {"志望動機は？", "あなたの短所は？", "心配性です。", "画面の回答", "職務経歴"}) {
    EXPECT_TRUE(user.contains(QString::fromUtf8(piece))) << piece;
  }
}

}  // namespace
}  // namespace orvane
