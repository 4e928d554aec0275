/*
 * Pins down the difference between the two readers of the live state. A table of replies goes
 * through parseReply, each row with a check of what survived. The remaining tests write a state
 * with jsonText or toJson and read it back, or damage one part of a complete object and expect
 * fromJson to refuse it.
 */
#include "briefing/briefing_live_state.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <functional>

#include "support/qt_printing.h"

namespace orvane {
namespace {

using State = BriefingLiveState;

TEST(BriefingLiveStateTest, RepliesReadElementByElement) {
  struct Row {
    const char* name;
    const char* reply;
    std::function<void(const State&)> check;  // null: nothing read
  };
  const Row rows[] = {
      {"fenced with prose", "现在的状态：\n```json\n{\"points\": [\"研修三か月\"]}\n```\n以上",
       [](const State& s) { EXPECT_EQ(s.points, QStringList{QStringLiteral("研修三か月")}); }},
      {"an array around one object", "[{\"asked\": [1]}]",
       [](const State& s) { EXPECT_EQ(s.asked, QList<qint64>{1}); }},
      {"an array around two objects", "[{\"asked\": [1]}, {\"asked\": [2]}]", nullptr},
      {"no object", "没有", nullptr},
      {"not an object", "{1, 2}", nullptr},
      {"points of text, number, empty text and text",
       "{\"points\": [\"一\", 2, \"\", \"二\", null]}",
       [](const State& s) {
         EXPECT_EQ(s.points, QStringList({"一", "二"}));
       }},
      {"points not an array", "{\"points\": \"一\"}",
       [](const State& s) { EXPECT_TRUE(s.points.isEmpty()); }},
      {"asked of 0, 2.0, 1.5 and \"1\"", "{\"asked\": [0, 2.0, 1.5, \"1\", -4, 1e30]}",
       [](const State& s) {
         // 2.0 counts as whole and becomes 2, and a negative index passes. 1.5, the text "1" and
         // 1e30, which is beyond 64 bits, are dropped one by one.
         EXPECT_EQ(s.asked, QList<qint64>({0, 2, -4}));
       }},
      {"answered of an object and a number", "{\"answered\": [{\"i\": 0, \"quote\": \"q\"}, 1]}",
       [](const State& s) { EXPECT_TRUE(s.answered.isEmpty()); }},
      {"answered of two objects, one without i",
       "{\"answered\": [{\"quote\": \"x\"}, {\"i\": 7, \"quote\": \"q\"}, {\"i\": 1.5}]}",
       [](const State& s) {
         // The entry without i and the one with 1.5 go, yet the valid one between them stays: all
         // three are objects, so the list itself is not dropped.
         ASSERT_EQ(s.answered.size(), 1);
         EXPECT_EQ(s.answered[0], (State::Answered{7, QStringLiteral("q")}));
       }},
      {"a numeric quote", "{\"answered\": [{\"i\": 2, \"quote\": 5}]}",
       [](const State& s) {
         ASSERT_EQ(s.answered.size(), 1);
         // The number is not turned into the text "5"; the entry stays with an empty quote.
         EXPECT_EQ(s.answered[0], (State::Answered{2, QString()}));
       }},
      {"suggestions with an empty ja",
       "{\"suggestions\": [{\"ja\": \"\", \"zh\": \"z\"}, {\"ja\": \"配属は？\"},"
       " {\"zh\": \"only\"}, {\"ja\": \"研修は？\", \"zh\": \"培训？\", \"why\": 1}]}",
       [](const State& s) {
         // The first entry has an empty ja and the third has none, so the second and fourth
         // remain; the numeric why of the last becomes empty.
         ASSERT_EQ(s.suggestions.size(), 2);
         EXPECT_EQ(s.suggestions[0], (State::Suggestion{QStringLiteral("配属は？"), {}, {}}));
         EXPECT_EQ(s.suggestions[1],
                   (State::Suggestion{QStringLiteral("研修は？"), QStringLiteral("培训？"), {}}));
       }},
      {"suggestions with a text among them", "{\"suggestions\": [{\"ja\": \"a\"}, \"b\"]}",
       [](const State& s) { EXPECT_TRUE(s.suggestions.isEmpty()); }},
      {"none of the keys", "{\"other\": 1}", [](const State& s) { EXPECT_EQ(s, State{}); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto state = State::parseReply(QString::fromUtf8(row.reply));
    // A null check doubles as the expectation that nothing is read. ASSERT leaves the test on a
    // mismatch, before an empty function or an empty state could be used.
    ASSERT_EQ(state.has_value(), row.check != nullptr);
    if (state) row.check(*state);
  }
}

TEST(BriefingLiveStateTest, JsonTextOfTheEmptyStateHasFourEmptyArrays) {
  const QString text = State{}.jsonText();
  // The state holds no text of its own, so a space or line break here could come only from the
  // formatting.
  EXPECT_FALSE(text.contains(u' '));
  EXPECT_FALSE(text.contains(u'\n'));
  const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
  EXPECT_EQ(object.size(), 4);
  for (const char* key : {"points", "answered", "asked", "suggestions"}) {
    // A missing key would give an undefined value, which is not equal to an empty array, so this
    // also proves presence.
    EXPECT_EQ(object.value(QString::fromLatin1(key)), QJsonArray()) << key;
  }
}

TEST(BriefingLiveStateTest, JsonTextRoundTripsStrictly) {
  State state;
  state.points = {QStringLiteral("研修は三か月")};
  // The second index is 2^53 + 1, which a double would round to 9007199254740992. Its null quote
  // is written as "" and still compares equal, since QString treats null and empty as equal.
  state.answered = {{0, QStringLiteral("三か月です")}, {9007199254740993LL, {}}};
  state.asked = {1, -1};
  state.suggestions = {
      {QStringLiteral("配属は？"), QStringLiteral("分配？"), QStringLiteral("因为")}};
  const QString text = state.jsonText();
  const auto back = State::fromJson(QJsonDocument::fromJson(text.toUtf8()).object());
  ASSERT_TRUE(back) << qPrintable(back.error().message());
  EXPECT_EQ(*back, state);
  // What the reply parser makes of the same text.
  EXPECT_EQ(State::parseReply(text), state);
}

TEST(BriefingLiveStateTest, StrictReadingNeedsEveryKey) {
  const QJsonObject full = State{}.toJson();
  // One key is removed at a time from an otherwise valid object, so nothing else can cause the
  // refusal.
  for (const QString& key : full.keys()) {
    QJsonObject missing = full;
    missing.remove(key);
    EXPECT_FALSE(State::fromJson(missing)) << qPrintable(key);
  }
  QJsonObject bad = full;
  bad.insert(QStringLiteral("asked"), QJsonArray{1.5});
  EXPECT_FALSE(State::fromJson(bad));
  // Starts again from the full object; otherwise the bad "asked" would still cause the failure and
  // hide the next check.
  bad = full;
  // An entry without a quote is refused here, while parseReply would keep it with an empty one.
  bad.insert(QStringLiteral("answered"), QJsonArray{QJsonObject{{"i", 1}}});
  EXPECT_FALSE(State::fromJson(bad));
  EXPECT_FALSE(State::fromJson(QJsonValue(3)));
}

}  // namespace
}  // namespace orvane
