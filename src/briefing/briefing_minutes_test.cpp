/*
 * Checks how minutes are read from AI replies and stored JSON, written back, and condensed into
 * the background digest. A table of replies runs through parseReply, each row with its own check
 * or with none when the reply must give nothing. Stored JSON goes straight to fromJson, which
 * shows where the two entrances differ: key spelling and name checks that correct nothing. The
 * writing tests count keys and compare a full round trip, using minutes from fullMinutes. The
 * digest tests fix the line order, the item limits and what counts as one character.
 */
#include "briefing/briefing_minutes.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <functional>

#include "support/qt_printing.h"

namespace orvane {
namespace {

using Minutes = BriefingMinutes;

// The replies are plain UTF-8 literals, so they are decoded here once and the table can hold
// Chinese and Japanese text directly.
std::optional<Minutes> parse(const char* reply) {
  return Minutes::parseReply(QString::fromUtf8(reply));
}

TEST(BriefingMinutesTest, RepliesReadLeniently) {
  struct Row {
    const char* name;
    const char* reply;
    // Checks the minutes read; null: the reply gives nothing.
    std::function<void(const Minutes&)> check;
  };
  // The first rows settle which replies hold an object. Prose, a code fence or an array around a
  // single object does no harm, but two objects give nothing, since neither could be preferred.
  const Row rows[] = {
      {"fenced with a language tag and prose around",
       "以下是纪要：\n```json\n{\"company\": \"トヨタ\", \"summary\": \"概要\"}\n```\n请查收。",
       [](const Minutes& m) {
         EXPECT_EQ(m.company, QStringLiteral("トヨタ"));
         EXPECT_EQ(m.summary, QStringLiteral("概要"));
       }},
      {"two objects with prose between", "{\"summary\": \"a\"} 还有 {\"summary\": \"b\"}", nullptr},
      {"closing brace before the opening one", "} 然后 {", nullptr},
      {"no opening brace", "summary: none }", nullptr},
      {"an array around one object", "[{\"summary\": \"一\"}]",
       [](const Minutes& m) { EXPECT_EQ(m.summary, QStringLiteral("一")); }},
      {"an array around two objects", "[{\"summary\": \"一\"}, {\"summary\": \"二\"}]", nullptr},
      {"not JSON", "{summary: 一}", nullptr},
      {"a summary alone", "{\"summary\": \"只有概要\"}",
       [](const Minutes& m) {
         // Comparing with fresh minutes that have only the summary set shows in one step that the
         // other fields take their defaults.
         Minutes expected;
         expected.summary = QStringLiteral("只有概要");
         EXPECT_EQ(m, expected);
         EXPECT_FALSE(m.fit);
         EXPECT_FALSE(m.research);
       }},
      {"business of a text and a number", "{\"business\": [\"汽车\", 3], \"culture\": [\"x\"]}",
       [](const Minutes& m) {
         // The number 3 costs the whole business list, 汽车 included, but not the culture list next
         // to it.
         EXPECT_TRUE(m.business.isEmpty());
         EXPECT_EQ(m.culture, QStringList{QStringLiteral("x")});
       }},
      {"quotable of object, text, object",
       "{\"quotable\": [{\"quote\": \"一\", \"use\": \"用\"}, \"二\", {\"quote\": \"三\"}]}",
       [](const Minutes& m) {
         // The bare text in the middle is skipped and the third element moves up to index 1. Its
         // missing `use` reads as an empty text.
         ASSERT_EQ(m.quotable.size(), 2);
         EXPECT_EQ(m.quotable[0], (Minutes::Quote{QStringLiteral("一"), QStringLiteral("用")}));
         EXPECT_EQ(m.quotable[1], (Minutes::Quote{QStringLiteral("三"), QString()}));
       }},
      {"name checks that correct nothing are dropped",
       "{\"name_check\": [{\"heard\": \"ソニ\", \"likely\": \"ソニー\", \"reason\": \"r\"},"
       " {\"heard\": \"A\", \"likely\": \"\"}, {\"heard\": \"B\", \"likely\": \"B\"},"
       " {\"heard\": \"C\", \"likely\": \"D\"}]}",
       [](const Minutes& m) {
         // An empty `likely` and one equal to `heard` are dropped. C to D stays although it gives
         // no reason, since only the correction itself counts.
         ASSERT_EQ(m.nameCheck.size(), 2);
         EXPECT_EQ(m.nameCheck[0].likely, QStringLiteral("ソニー"));
         EXPECT_EQ(m.nameCheck[0].reason, QStringLiteral("r"));
         EXPECT_EQ(m.nameCheck[1].heard, QStringLiteral("C"));
       }},
      {"prepared answers: empty status, no asked",
       "{\"prepared_questions\": [{\"question\": \"Q\", \"status\": \"\"},"
       " {\"question\": \"R\", \"status\": \"partial\", \"asked\": \"yes\"},"
       " {\"status\": 1, \"asked\": \"maybe\"}]}",
       [](const Minutes& m) {
         // An entry is kept even when its question is missing. A status that is empty or a number
         // falls back to "not_covered", while the unknown word "maybe" is a text and passes
         // through unchanged.
         ASSERT_EQ(m.preparedQuestions.size(), 3);
         EXPECT_EQ(m.preparedQuestions[0].status, QStringLiteral("not_covered"));
         EXPECT_EQ(m.preparedQuestions[0].asked, QStringLiteral("unknown"));
         EXPECT_EQ(m.preparedQuestions[1].status, QStringLiteral("partial"));
         EXPECT_EQ(m.preparedQuestions[1].asked, QStringLiteral("yes"));
         EXPECT_EQ(m.preparedQuestions[2].status, QStringLiteral("not_covered"));
         EXPECT_EQ(m.preparedQuestions[2].asked, QStringLiteral("maybe"));
       }},
      {"score 72.9", "{\"fit\": {\"score\": 72.9, \"reasons\": [\"r\"]}}",
       [](const Minutes& m) {
         // The fraction is cut off, not rounded, which would have given 73.
         ASSERT_TRUE(m.fit);
         EXPECT_EQ(m.fit->score, 72);
         EXPECT_EQ(m.fit->reasons, QStringList{QStringLiteral("r")});
       }},
      {"score -3.7 truncates toward zero", "{\"fit\": {\"score\": -3.7}}",
       [](const Minutes& m) { EXPECT_EQ(m.fit->score, -3); }},
      {"score as a text", "{\"fit\": {\"score\": \"72\"}}",
       [](const Minutes& m) {
         // The text "72" is not converted to a number. The fit itself is still present, so a bad
         // score can be told apart from a missing fit.
         ASSERT_TRUE(m.fit);
         EXPECT_FALSE(m.fit->score);
       }},
      {"score 1e300", "{\"fit\": {\"score\": 1e300, \"gaps\": [\"g\"]}}",
       [](const Minutes& m) {
         // 1e300 is finite but far beyond 64 bits, so the score is none and the gaps beside it
         // survive.
         ASSERT_TRUE(m.fit);
         EXPECT_FALSE(m.fit->score);
         EXPECT_EQ(m.fit->gaps, QStringList{QStringLiteral("g")});
       }},
      {"score -1e19", "{\"fit\": {\"score\": -1e19}}",
       [](const Minutes& m) { EXPECT_FALSE(m.fit->score); }},
      {"score at the top of 64 bits", "{\"fit\": {\"score\": 9223372036854775807}}",
       [](const Minutes& m) { EXPECT_EQ(m.fit->score, 9223372036854775807LL); }},
      {"fit as an array", "{\"fit\": [{\"score\": 1}]}",
       [](const Minutes& m) { EXPECT_FALSE(m.fit); }},
      {"idealPerson and research as texts", "{\"ideal_person\": \"谁都行\", \"research\": \"无\"}",
       [](const Minutes& m) {
         // The same mistake has two outcomes: idealPerson is a plain member and becomes empty,
         // research is optional and becomes none.
         EXPECT_EQ(m.idealPerson, Minutes::IdealPerson{});
         EXPECT_FALSE(m.research);
       }},
      {"nested snake case keys",
       "{\"ideal_person\": {\"wanted\": [\"w\"], \"not_fit\": [\"n\"]},"
       " \"selection\": {\"steps\": [{\"label\": \"一次\"}, 2], \"notes\": [\"x\"]}}",
       [](const Minutes& m) {
         // not_fit lies one level down, so finding it shows that keys are converted inside nested
         // objects too. The number 2 among the steps is skipped.
         EXPECT_EQ(m.idealPerson.wanted, QStringList{QStringLiteral("w")});
         EXPECT_EQ(m.idealPerson.notFit, QStringList{QStringLiteral("n")});
         ASSERT_EQ(m.selection.steps.size(), 1);
         EXPECT_EQ(m.selection.steps[0].label, QStringLiteral("一次"));
       }},
      {"source_url read, sourceURL not",
       "{\"research\": {\"items\": [{\"topic\": \"t\", \"source_url\": \"https://a\"},"
       " {\"topic\": \"u\", \"sourceURL\": \"https://b\"}], \"not_found\": [\"n\"]}}",
       [](const Minutes& m) {
         // source_url turns into sourceUrl. sourceURL has no underscore to convert and keys are
         // compared by case, so it does not match and the address stays empty.
         ASSERT_TRUE(m.research);
         ASSERT_EQ(m.research->items.size(), 2);
         EXPECT_EQ(m.research->items[0].sourceUrl, QStringLiteral("https://a"));
         EXPECT_EQ(m.research->items[1].sourceUrl, QString());
         EXPECT_EQ(m.research->notFound, QStringList{QStringLiteral("n")});
       }},
      {"no expected key at all", "{\"x\": 1}", [](const Minutes& m) { EXPECT_EQ(m, Minutes{}); }},
  };
  for (const Row& row : rows) {
    // The checks run inside lambdas, where a failure would report only the line in the lambda; the
    // trace adds the name of the row.
    SCOPED_TRACE(row.name);
    const auto minutes = parse(row.reply);
    // A row without a check must give nothing, and a row with one must give minutes. A failure
    // here ends the whole test, whereas an ASSERT inside a check leaves only that lambda and the
    // next rows still run.
    ASSERT_EQ(minutes.has_value(), row.check != nullptr);
    if (minutes) row.check(*minutes);
  }
}

TEST(BriefingMinutesTest, StoredNameChecksAreAllKept) {
  // parseReply would drop both of these name checks, since neither corrects anything; fromJson
  // keeps them. Only the text "junk" goes, because it is not an object.
  const QJsonObject stored = QJsonDocument::fromJson(
                                 R"({"nameCheck": [{"heard": "A", "likely": ""},
                                                   {"heard": "B", "likely": "B"}, "junk"]})")
                                 .object();
  const auto minutes = Minutes::fromJson(stored);
  ASSERT_TRUE(minutes);
  EXPECT_EQ(minutes->nameCheck.size(), 2);
  // Stored files use the field names only: a snake case key is not read there.
  EXPECT_TRUE(Minutes::fromJson(QJsonDocument::fromJson(R"({"name_check": [{}]})").object())
                  ->nameCheck.isEmpty());
  EXPECT_FALSE(Minutes::fromJson(QJsonValue(QStringLiteral("text"))));
  // A default QJsonValue is null, which is no object either.
  EXPECT_FALSE(Minutes::fromJson(QJsonValue()));
}

// Fills every field except fit and research, which the tests add themselves. The texts within one
// struct differ, so a key mixed up with its neighbour shows in the round trip. The prepared answer
// uses "answered" and "no" instead of the defaults, so a lost key cannot pass unnoticed.
Minutes fullMinutes() {
  Minutes m;
  m.company = QStringLiteral("トヨタ");
  m.position = QStringLiteral("エンジニア");
  m.summary = QStringLiteral("概要");
  m.nameCheck = {{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}};
  m.business = {QStringLiteral("汽车")};
  m.idealPerson = {{QStringLiteral("w")}, {QStringLiteral("f")}, {QStringLiteral("n")}};
  m.training = {QStringLiteral("t")};
  m.workStyle = {QStringLiteral("ws")};
  m.culture = {QStringLiteral("c")};
  m.selection = {{{QStringLiteral("一次"), QStringLiteral("3月"), QStringLiteral("线上")}},
                 {QStringLiteral("note")}};
  m.quotable = {{QStringLiteral("q"), QStringLiteral("u")}};
  m.reverseQuestions = {{QStringLiteral("ja"), QStringLiteral("zh"), QStringLiteral("why")}};
  m.preparedQuestions = {{QStringLiteral("Q"), QStringLiteral("answered"), QStringLiteral("A"),
                          QStringLiteral("quote"), QStringLiteral("no")}};
  m.myQuestions = {{QStringLiteral("asked"), QStringLiteral("answer"), QStringLiteral("quote")}};
  m.positionFocus = {QStringLiteral("p")};
  m.cards = {{QStringLiteral("title"), QStringLiteral("body"), QStringLiteral("tag")}};
  return m;
}

TEST(BriefingMinutesTest, WritesSixteenKeysOrEighteen) {
  Minutes m = fullMinutes();
  EXPECT_EQ(m.toJson().size(), 16);
  EXPECT_FALSE(m.toJson().contains(QStringLiteral("fit")));
  EXPECT_FALSE(m.toJson().contains(QStringLiteral("research")));
  // Empty minutes have the same 16 keys, with empty lists written as arrays instead of being left
  // out.
  EXPECT_EQ(Minutes{}.toJson().size(), 16);
  EXPECT_TRUE(Minutes{}.toJson().value(QStringLiteral("quotable")).isArray());

  // A fit without a score still counts as present: the object has its key, and only the score
  // inside it is missing.
  m.fit = Minutes::Fit{std::nullopt, {QStringLiteral("r")}, {}};
  m.research = Minutes::Research{{{QStringLiteral("t"), QStringLiteral("f"),
                                   QStringLiteral("https://x"), QStringLiteral("2025-03-05")}},
                                 {QStringLiteral("n")}};
  const QJsonObject written = m.toJson();
  EXPECT_EQ(written.size(), 18);
  EXPECT_FALSE(written.value(QStringLiteral("fit")).toObject().contains(QStringLiteral("score")));
  EXPECT_EQ(Minutes::fromJson(written), m);

  m.fit->score = 88;
  EXPECT_EQ(
      m.toJson().value(QStringLiteral("fit")).toObject().value(QStringLiteral("score")).toInteger(),
      88);
  // Compared once more now that a score is set, so both the absent and the present score are shown
  // to survive writing and reading.
  EXPECT_EQ(Minutes::fromJson(m.toJson()), m);
}

TEST(BriefingMinutesTest, DigestLinesInOrderAndCut) {
  Minutes m;
  // With nothing filled in there are no lines, so no lone label appears.
  EXPECT_EQ(m.backgroundDigest(1000), QString());

  m.summary = QStringLiteral("说明会概要");
  m.positionFocus = {"一", "二", "三", "四", "五"};
  m.idealPerson.wanted = {"主体性", "協調性"};
  m.idealPerson.fit = {"爱挑战的人"};
  m.business = {"汽车", "金融"};
  m.quotable = {{QStringLiteral("現場が大事"), QStringLiteral("use")},
                {QStringLiteral("挑戦"), {}}};
  m.workStyle = {"リモート可"};
  m.selection.steps = {{QStringLiteral("一次面接"), QStringLiteral("3月"), {}}};
  // Of the five entries in positionFocus only the first three appear. The second quote has no
  // `use` and looks no different, as that field is not shown.
  const QString expected = QStringLiteral(
      "概要：说明会概要\n"
      "职位侧重：一；二；三\n"
      "求める人物像：主体性、協調性\n"
      "适合的人：爱挑战的人\n"
      "事业：汽车；金融\n"
      "可呼应的原话：「現場が大事」 「挑戦」\n"
      "働き方：リモート可\n"
      "选考：一次面接 3月");
  EXPECT_EQ(m.backgroundDigest(1000), expected);
  // The first line takes eight characters and the line break is the ninth, which leaves one for
  // the next line. The cut may fall inside a label and adds no sign that text is missing.
  EXPECT_EQ(m.backgroundDigest(10), QStringLiteral("概要：说明会概要\n职"));
  EXPECT_EQ(m.backgroundDigest(0), QString());
}

TEST(BriefingMinutesTest, DigestCountsCharactersNotUnits) {
  Minutes m;
  // Each family is three emoji held together by joiners, eight UTF-16 units in total, and the é is
  // an e followed by a combining accent. Counting units would break the first family apart at a
  // limit of 4.
  m.summary = QStringLiteral("👨‍👩‍👧👨‍👩‍👧 e\u0301");
  // "概要：" is three characters; the family emoji and "é" are one each.
  EXPECT_EQ(m.backgroundDigest(4), QStringLiteral("概要：👨‍👩‍👧"));
  // Three for the label, two families, a space and the é make exactly seven, so nothing is cut.
  EXPECT_EQ(m.backgroundDigest(7),
            QStringLiteral("概要：👨‍👩‍👧👨‍👩‍👧 e\u0301"));
}

TEST(BriefingMinutesTest, DigestSelectionSteps) {
  struct Row {
    QList<Minutes::Step> steps;
    const char* expected;
  };
  // The note in the first row does not appear. The blank step in the second row keeps its place
  // between the arrows, and in the third row the seventh step is left out.
  const Row rows[] = {
      {{{QStringLiteral("一次面接"), {}, QStringLiteral("note")}}, "选考：一次面接"},
      {{{QStringLiteral("一次"), {}, {}}, {}, {{}, QStringLiteral("4月"), {}}},
       "选考：一次 →  → 4月"},
      {{{"1", {}, {}},
        {"2", {}, {}},
        {"3", {}, {}},
        {"4", {}, {}},
        {"5", {}, {}},
        {"6", {}, {}},
        {"7", {}, {}}},
       "选考：1 → 2 → 3 → 4 → 5 → 6"},
  };
  for (const Row& row : rows) {
    Minutes m;
    m.selection.steps = row.steps;
    // The limit of 100 is far above the longest expected line, so only the rules for steps decide
    // the result, not the cut.
    EXPECT_EQ(m.backgroundDigest(100), QString::fromUtf8(row.expected));
  }
}

}  // namespace
}  // namespace orvane
