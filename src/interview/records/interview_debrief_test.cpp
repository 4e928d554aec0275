/*
 * Pins down how a model's debrief reply becomes an InterviewDebrief, and how that debrief is
 * written out again as JSON and Markdown. The element tests feed small JSON values to the fromJson
 * readers, which forgive wrong types and odd spellings but turn down a value that is not an
 * object. The Markdown tests cover the heading rule and the summary split, which serve replies
 * that yield no usable JSON. The reply tests then run the whole path: candidates are cut from the
 * text, tried in order, and replaced by the Markdown fallback when none of them will do.
 */
#include "interview/records/interview_debrief.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include "interview/records/interview_debrief_runner.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using Status = InterviewQuestionStatus;

// QJsonDocument reads an object or array at the top level, so each sample is wrapped as {"v":...},
// which lets a bare string or number be tested too. Malformed JSON would give an undefined value
// here rather than an error, so a typo in a sample shows up as a failed expectation later.
QJsonValue parsed(const char* json) {
  return QJsonDocument::fromJson(QByteArray(json)).object().value("v");
}

TEST(DebriefAskedQuestionTest, LenientReading) {
  struct Case {
    const char* json;
    const char* heard;
    std::optional<QString> title;
    Status status;
  };
  // A status word that is recognised decides by itself: " HIT " is matched although its title
  // reads as absent, and "新题" is missing although a title is given. With an unknown word the title
  // decides, so "whatever" is matched beside "強み" and missing beside "无". Members of the wrong
  // type count as absent, which leaves heard empty instead of refusing the question.
  const Case cases[] = {
      {R"({"v":{"heard":" 志望動機は？ ","status":"命中"}})", "志望動機は？", std::nullopt,
       Status::matched},
      {R"({"v":{"heard":"a","matchedBankQuestion":" 強み ","status":"whatever"}})", "a",
       QStringLiteral("強み"), Status::matched},
      {R"({"v":{"heard":"a","matchedBankQuestion":"无","status":"whatever"}})", "a", std::nullopt,
       Status::missing},
      {R"({"v":{"heard":"a","matchedBankQuestion":"N/A","status":" HIT "}})", "a", std::nullopt,
       Status::matched},
      {R"({"v":{"heard":"a","matchedBankQuestion":"強み","status":"新题"}})", "a",
       QStringLiteral("強み"), Status::missing},
      {R"({"v":{"heard":3,"matchedBankQuestion":null,"status":null}})", "", std::nullopt,
       Status::missing},
      {R"({"v":{"heard":"a","matchedBankQuestion":7,"status":1}})", "a", std::nullopt,
       Status::missing},
  };
  for (const Case& c : cases) {
    const auto question = DebriefAskedQuestion::fromJson(parsed(c.json));
    ASSERT_TRUE(question.has_value()) << c.json;
    EXPECT_EQ(question->heard, QString::fromUtf8(c.heard)) << c.json;
    EXPECT_EQ(question->matchedBankQuestion, c.title) << c.json;
    EXPECT_EQ(question->status, c.status) << c.json;
    // No sample carries an id, so the reader has to make one itself.
    EXPECT_FALSE(question->id.isNull());
  }
  // Leniency ends at the value itself: text or an array in place of the object gives no question
  // at all.
  EXPECT_EQ(DebriefAskedQuestion::fromJson(parsed(R"({"v":"text"})")), std::nullopt);
  EXPECT_EQ(DebriefAskedQuestion::fromJson(parsed(R"({"v":[]})")), std::nullopt);
}

TEST(DebriefAskedQuestionTest, WrittenWithoutIdAndAbsentTitle) {
  DebriefAskedQuestion question{QUuid::createUuid(), QStringLiteral("q"), std::nullopt,
                                Status::missing, QStringLiteral("f")};
  // Comparing whole objects also proves what is left out: neither the id nor a key for the absent
  // title may appear.
  EXPECT_EQ(question.toJson(),
            (QJsonObject{{"heard", "q"}, {"status", "missing"}, {"feedback", "f"}}));
  question.matchedBankQuestion = QStringLiteral("t");
  EXPECT_EQ(question.toJson().value("matchedBankQuestion"), "t");
}

TEST(MissingBankDraftTest, OtherKeySpellingsReadTheSame) {
  const auto standard = MissingBankDraft::fromJson(parsed(
      R"({"v":{"title":" 軸 ","points":[" p1 ",""],"sampleAnswerJA":" 答え ","sampleAnswerZH":" 回答 ","cautions":["c"]}})"));
  const auto other = MissingBankDraft::fromJson(parsed(
      R"({"v":{"question":" 軸 ","keyPoints":[" p1 ",""],"ja":" 答え ","zh":" 回答 ","notes":["c"]}})"));
  ASSERT_TRUE(standard && other);
  // Both spellings must give the same trimmed fields, with the blank second point dropped. A draft
  // that has just been read starts out selected.
  for (const auto& draft : {*standard, *other}) {
    EXPECT_EQ(draft.title, QStringLiteral("軸"));
    EXPECT_EQ(draft.points, QStringList{"p1"});
    EXPECT_EQ(draft.sampleAnswerJA, QStringLiteral("答え"));
    EXPECT_EQ(draft.sampleAnswerZH, QStringLiteral("回答"));
    EXPECT_EQ(draft.cautions, QStringList{"c"});
    EXPECT_TRUE(draft.isSelected);
  }
  // The ids are made on reading, so two drafts with equal content still differ.
  EXPECT_NE(standard->id, other->id);

  // A wrongly typed first key gives way to the next; nothing usable gives empties.
  const auto fallback = MissingBankDraft::fromJson(
      parsed(R"({"v":{"title":null,"question":"Q","points":"x","keyPoints":["k"],"zh":"  "}})"));
  // title is null, so question supplies "Q"; points is a string, so keyPoints supplies the list.
  ASSERT_TRUE(fallback.has_value());
  EXPECT_EQ(fallback->title, QStringLiteral("Q"));
  EXPECT_EQ(fallback->points, QStringList{"k"});
  // The two answers differ when nothing usable is there: the Japanese one is an empty string,
  // while a blank Chinese one becomes nullopt. QString compares null and empty as equal, so this
  // line does not tell those two apart.
  EXPECT_EQ(fallback->sampleAnswerJA, QString());
  EXPECT_EQ(fallback->sampleAnswerZH, std::nullopt);
  EXPECT_TRUE(fallback->cautions.isEmpty());
  EXPECT_EQ(MissingBankDraft::fromJson(parsed(R"({"v":1})")), std::nullopt);

  // The keys written are the standard spellings, and neither the id nor the selection is among
  // them.
  EXPECT_EQ(standard->toJson(), (QJsonObject{{"title", "軸"},
                                             {"points", QJsonArray{"p1"}},
                                             {"sampleAnswerJA", "答え"},
                                             {"sampleAnswerZH", "回答"},
                                             {"cautions", QJsonArray{"c"}}}));
}

// A plain title needs no confirmation. After that each change alone must raise the flag: any
// caution at all, or a marker in the title, in either answer or in a point that is not the first.
TEST(MissingBankDraftTest, NeedsConfirmation) {
  MissingBankDraft draft;
  draft.title = QStringLiteral("軸");
  EXPECT_FALSE(draft.needsConfirmation());
  for (const auto& change : std::vector<std::function<void(MissingBankDraft&)>>{
           [](MissingBankDraft& d) { d.cautions = {QStringLiteral("x")}; },
           [](MissingBankDraft& d) { d.title += QStringLiteral("※"); },
           [](MissingBankDraft& d) { d.sampleAnswerJA = QStringLiteral("要確認"); },
           [](MissingBankDraft& d) { d.sampleAnswerZH = QStringLiteral("待核实"); },
           [](MissingBankDraft& d) {
             d.points = {QStringLiteral("a"), QStringLiteral("要确认")};
           },
       }) {
    // Each change works on its own copy. On a shared draft the caution set by the first change
    // would make every later check pass.
    MissingBankDraft changed = draft;
    change(changed);
    EXPECT_TRUE(changed.needsConfirmation());
  }
}

TEST(MissingBankDraftTest, MarkdownBlock) {
  MissingBankDraft draft;
  draft.title = QStringLiteral("他社との比較");
  // The heading is followed by an empty line and the lines are joined with "\n", so a draft with
  // only a title ends in one line feed, while the full block below ends without one.
  EXPECT_EQ(draft.markdownBlock(), QStringLiteral("### 他社との比較\n"));
  draft.points = {QStringLiteral("軸"), QStringLiteral("理由")};
  // The answer mixes what a model may send: outer spaces, a blank line, a line that is already
  // quoted, a CR LF and a tab. Each remaining line must come out trimmed behind exactly one "> ",
  // and the blank line must vanish so that the quote stays in one piece.
  draft.sampleAnswerJA = QStringLiteral("  結論です。\n\n> 引用です。\r\n\t理由です。 ");
  draft.sampleAnswerZH = QStringLiteral("结论。");
  // Four stages of marking: a bare caution gets the whole "（※确认：…）" wrapper, one that starts with
  // ※ gets just the brackets, and those that already open with a full-width or half-width bracket
  // stay as they are.
  draft.cautions = {QStringLiteral(" 年収 "), QStringLiteral("（※确认：已有括号）"),
                    QStringLiteral("※数字"), QStringLiteral("(要確認) 半角")};
  EXPECT_EQ(draft.markdownBlock(), QStringLiteral("### 他社との比較\n"
                                                  "\n"
                                                  "- 答题要点：軸 / 理由\n"
                                                  "> 結論です。\n"
                                                  "> 引用です。\n"
                                                  "> 理由です。\n"
                                                  "- 中文参考：结论。\n"
                                                  "- （※确认：年収）\n"
                                                  "- （※确认：已有括号）\n"
                                                  "- （※数字）\n"
                                                  "- (要確認) 半角"));
}

TEST(MarkdownHeadingTest, Titles) {
  struct Case {
    const char* line;
    std::optional<QString> title;
  };
  // A heading has one to six hashes, then white space, then some text. Indentation before the
  // hashes and white space after the title are ignored, and a seventh hash makes the line ordinary
  // text.
  const Case cases[] = {
      {"# 总结", QStringLiteral("总结")},
      {"  #### 标题 \t", QStringLiteral("标题")},
      {"###### six", QStringLiteral("six")},
      {"####### seven", std::nullopt},
      {"##no space", std::nullopt},
      {"## ", std::nullopt},  // trimmed first: nothing follows the hashes
      {"#", std::nullopt},
      {"text # no", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(markdownHeadingTitle(QString::fromUtf8(c.line)), c.title) << c.line;
  }
}

TEST(MarkdownSummaryTest, SplitsAtHeadingsOutsideFences) {
  // The "# 不是标题" line stands inside a code fence and must not start a section. The summary section
  // leaves the body together with its heading, and the remaining parts are joined by a blank line.
  // "空" has no content, yet its heading is kept.
  const auto split = InterviewDebrief::splitMarkdownSummary(QStringLiteral(
      "前言\n\n## 逐题\n内容\n```\n# 不是标题\n```\n## 总结\n 整体不错。 \n#### 空\n"));
  EXPECT_TRUE(split.hasSections);
  EXPECT_EQ(split.summary, QStringLiteral("整体不错。"));
  EXPECT_EQ(split.body, QStringLiteral("前言\n\n## 逐题\n内容\n```\n# 不是标题\n```\n\n#### 空"));

  // Without any heading the whole text is the summary and the body is empty, which is what a reply
  // in plain prose ends up as.
  const auto preamble =
      InterviewDebrief::splitMarkdownSummary(QStringLiteral("只有一段话。\n第二行"));
  EXPECT_FALSE(preamble.hasSections);
  EXPECT_EQ(preamble.summary, QStringLiteral("只有一段话。\n第二行"));
  EXPECT_EQ(preamble.body, QString());

  // An English heading is accepted as the summary too, and the empty text before it adds nothing
  // to the body.
  const auto overview =
      InterviewDebrief::splitMarkdownSummary(QStringLiteral("\n# Overview\nGood.\n# Next\nMore"));
  EXPECT_EQ(overview.summary, QStringLiteral("Good."));
  EXPECT_EQ(overview.body, QStringLiteral("# Next\nMore"));

  // When there are sections but none is a summary, the summary stays empty instead of borrowing
  // the first section. The body gains a blank line between the sections, so it is not a byte for
  // byte copy of the input.
  const auto noSummary = InterviewDebrief::splitMarkdownSummary(QStringLiteral("# A\nx\n# B\n"));
  EXPECT_EQ(noSummary.summary, QString());
  EXPECT_EQ(noSummary.body, QStringLiteral("# A\nx\n\n# B"));
}

TEST(DebriefParseTest, Replies) {
  const QDateTime at(QDate(2026, 5, 6), QTime(7, 8), QTimeZone::utc());
  const auto parse = [&](const QString& reply) {
    return InterviewDebriefRunner::parse(reply, QStringLiteral("会社"), AssistProvider::orvaneCloud,
                                         at);
  };
  // Each list holds one usable entry and one that must go: a question without heard, a draft
  // without a title and an empty action.
  const QString object = QStringLiteral(
      R"({"summary":" 良い ","askedQuestions":[{"heard":"q1","status":"matched"},{"status":"missing"}],)"
      R"("missingDrafts":[{"title":"t"},{"points":["x"]}],"followUpActions":[" a ",""]})");

  const auto bare = parse(object);
  ASSERT_TRUE(bare.has_value());
  EXPECT_EQ(bare->summary, QStringLiteral("良い"));
  ASSERT_EQ(bare->askedQuestions.size(), 1) << "a question without heard is dropped";
  ASSERT_EQ(bare->missingDrafts.size(), 1) << "a draft without a title is dropped";
  EXPECT_EQ(bare->followUpActions, QStringList{"a"});
  EXPECT_EQ(bare->fallbackMarkdown, std::nullopt);
  EXPECT_EQ(bare->company, QStringLiteral("会社"));
  EXPECT_EQ(bare->generatedAt, at);
  EXPECT_EQ(bare->provider, AssistProvider::orvaneCloud);

  // The fence's language tag is in capitals and there is prose on both sides, so neither may hide
  // the object.
  const auto fenced =
      parse(QStringLiteral("这是复盘：\n```JSON\n") + object + QStringLiteral("\n```\n以上。"));
  ASSERT_TRUE(fenced.has_value());
  EXPECT_EQ(fenced->summary, QStringLiteral("良い"));

  // With no fence, the object is found by its outermost braces.
  const auto inProse = parse(QStringLiteral("前文 ") + object + QStringLiteral(" 后文"));
  ASSERT_TRUE(inProse.has_value());
  EXPECT_EQ(inProse->askedQuestions.size(), 1);

  // A candidate that says nothing, or has a wrongly typed member, gives way to the next.
  const auto later =
      parse(QStringLiteral("```json\n{\"summary\":\"\",\"askedQuestions\":[]}\n```\n"
                           "```\n{\"summary\":5}\n```\n```json\n{\"summary\":\"第三\"}\n```"));
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(later->summary, QStringLiteral("第三"));

  // Valid JSON that says nothing is treated like no JSON: the reply itself becomes the fallback
  // Markdown, and its summary is taken from that text.
  const auto empty = parse(QStringLiteral(
      R"({"summary":"","askedQuestions":[],"missingDrafts":[],"followUpActions":[]})"));
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->fallbackMarkdown.has_value());
  EXPECT_EQ(empty->summary, *empty->fallbackMarkdown) << "no headings: all summary";

  // An element that is not an object spoils the whole candidate, so even the usable summary "x" is
  // given up for the fallback. This differs from the object without heard above, which is dropped
  // alone.
  const auto badElement = parse(QStringLiteral(R"({"summary":"x","askedQuestions":["q"]})"));
  ASSERT_TRUE(badElement.has_value());
  EXPECT_TRUE(badElement->fallbackMarkdown.has_value());

  // A blank reply is the failing case, and the error keeps the text untrimmed.
  const auto blank = parse(QStringLiteral(" \n\t "));
  ASSERT_FALSE(blank.has_value());
  EXPECT_EQ(blank.error().raw(), QStringLiteral(" \n\t "));
}

TEST(DebriefParseTest, JsonCandidates) {
  // Fenced blocks come first, each cut down to its braces, and the block without braces adds
  // nothing. Last comes the span from the first "{" to the last "}" of the whole reply, which here
  // runs from the first {1} across all the fences to the final {1}.
  EXPECT_EQ(
      InterviewDebriefRunner::jsonCandidates(QStringLiteral(
          "a ```json\n x {1} y \n``` b ```\n{2}\n``` c ```json\nno braces\n``` {1}")),
      (QStringList{"{1}", "{2}", "{1} y \n``` b ```\n{2}\n``` c ```json\nno braces\n``` {1}"}));
  EXPECT_EQ(InterviewDebriefRunner::jsonCandidates(QStringLiteral("```json\n{a}\n```")),
            QStringList{"{a}"})
      << "the whole reply's braces equal the block's: not added twice";
  // The last "}" stands before the first "{", so there is no span to take.
  EXPECT_EQ(InterviewDebriefRunner::jsonCandidates(QStringLiteral("} {")), QStringList{});
}

TEST(DebriefQueriesTest, CountsAndSelection) {
  InterviewDebrief debrief;
  for (const Status status : {Status::matched, Status::missing, Status::matched}) {
    debrief.askedQuestions.append(
        DebriefAskedQuestion{QUuid::createUuid(), QStringLiteral("q"), std::nullopt, status, {}});
  }
  for (const bool selected : {true, false, true}) {
    MissingBankDraft draft;
    draft.title = selected ? QStringLiteral("yes") : QStringLiteral("no");
    draft.isSelected = selected;
    debrief.missingDrafts.append(draft);
  }
  EXPECT_EQ(debrief.matchedCount(), 2);
  EXPECT_EQ(debrief.missingCount(), 1);
  ASSERT_EQ(debrief.selectedDrafts().size(), 2);
  // Blocks are joined by "\n\n". As a block with only a title already ends in "\n", three line
  // feeds stand between the headings. Passing true keeps just the selected drafts, in their order.
  EXPECT_EQ(debrief.draftsMarkdown(true), QStringLiteral("### yes\n\n\n### yes\n"));
  EXPECT_EQ(debrief.draftsMarkdown(false), QStringLiteral("### yes\n\n\n### no\n\n\n### yes\n"));
}

}  // namespace
}  // namespace orvane
