/*
 * Checks the reading of AI replies in the order the steps are used: cutting out the slice, parsing
 * it, converting keys and reading fields leniently. The first and third tests are tables of input
 * and expected output, and the others parse a small reply and look at the result.
 */
#include "briefing/reply_json.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane {
namespace {

TEST(ReplyJsonTest, SliceRunsFromTheFirstOpeningToTheLastClosingBrace) {
  struct Row {
    const char* reply;
    // Empty when no slice may be found, which is different from the shortest slice, "{}".
    std::optional<const char*> slice;
  };
  const Row rows[] = {
      {"好的：```json\n{\"a\": {\"b\": 1}}\n```以上。", "{\"a\": {\"b\": 1}}"},
      {"{\"a\":1} 和 {\"b\":2}", "{\"a\":1} 和 {\"b\":2}"},
      {"} 然后 {", std::nullopt},
      {"没有对象", std::nullopt},
      {"只有 {", std::nullopt},
      {"只有 }", std::nullopt},
      {"[{\"a\":1}]", "{\"a\":1}"},
      {"{}", "{}"},
  };
  for (const Row& row : rows) {
    const auto slice = replyJsonSlice(QString::fromUtf8(row.reply));
    // Presence is compared first, so the row's expected text is read only when there is one.
    ASSERT_EQ(slice.has_value(), row.slice.has_value()) << row.reply;
    if (slice) {
      EXPECT_EQ(*slice, QString::fromUtf8(*row.slice)) << row.reply;
    }
  }
}

TEST(ReplyJsonTest, OnlyASliceThatIsOneObjectReads) {
  EXPECT_TRUE(replyJsonObject(QStringLiteral("x [{\"a\":1}] y")));
  // Cutting at the braces drops the square brackets, which leaves {"a":1},{"b":2}: two objects,
  // not one. The single object in the line above survives the same cut.
  EXPECT_FALSE(replyJsonObject(QStringLiteral("[{\"a\":1},{\"b\":2}]")));
  EXPECT_FALSE(replyJsonObject(QStringLiteral("{\"a\":1} 和 {\"b\":2}")));
  EXPECT_FALSE(replyJsonObject(QStringLiteral("{\"a\":}")));
}

// "sourceURL" has no underscore and stays as it is, while "SOURCE_URL" is split into words and
// loses its capitals. Underscores at either end are kept in number, so "__a_b__" becomes "__aB__".
TEST(ReplyJsonTest, SnakeCaseKeysBecomeCamelCase) {
  struct Row {
    const char* key;
    const char* expected;
  };
  const Row rows[] = {
      {"name_check", "nameCheck"},
      {"not_fit", "notFit"},
      {"source_url", "sourceUrl"},
      {"nameCheck", "nameCheck"},
      {"sourceURL", "sourceURL"},
      {"SOURCE_URL", "sourceUrl"},
      {"a__b", "aB"},
      {"_private_key", "_privateKey"},
      {"trailing_", "trailing_"},
      {"_", "_"},
      {"", ""},
      {"__a_b__", "__aB__"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(keyFromSnakeCase(QString::fromUtf8(row.key)), QString::fromUtf8(row.expected))
        << row.key;
  }
}

TEST(ReplyJsonTest, NestedObjectsInArraysAreConvertedToo) {
  const auto object = replyJsonObject(QStringLiteral(
      R"({"research": {"items": [{"source_url": "u"}], "not_found": ["x"]}, "keep": 1})"));
  ASSERT_TRUE(object);
  const QJsonObject converted = withKeysFromSnakeCase(*object).toObject();
  const QJsonObject research = converted.value(QStringLiteral("research")).toObject();
  // The key is renamed although its value is an array of plain strings, which pass through
  // unchanged.
  EXPECT_TRUE(research.contains(QStringLiteral("notFound")));
  EXPECT_EQ(research.value(QStringLiteral("items"))
                .toArray()
                .at(0)
                .toObject()
                .value(QStringLiteral("sourceUrl"))
                .toString(),
            QStringLiteral("u"));
  EXPECT_EQ(converted.value(QStringLiteral("keep")).toInt(), 1);
}

TEST(ReplyJsonTest, LenientReadersFallBack) {
  // One field for each case: a string, a number, a null, a clean list, a mixed list and a list
  // with objects among other values.
  const auto object = replyJsonObject(QStringLiteral(
      R"({"t": "x", "n": 3, "z": null, "list": ["a", "b"], "mixed": ["a", 1], "objects": [{"v": 1}, "s", {"v": 2}, 3]})"));
  ASSERT_TRUE(object);
  EXPECT_EQ(lenientText(*object, QStringLiteral("t")), QStringLiteral("x"));
  EXPECT_EQ(lenientText(*object, QStringLiteral("n"), QStringLiteral("d")), QStringLiteral("d"));
  EXPECT_EQ(lenientText(*object, QStringLiteral("z"), QStringLiteral("d")), QStringLiteral("d"));
  // Without a fallback argument the result is an empty string.
  EXPECT_EQ(lenientText(*object, QStringLiteral("missing")), QString());
  EXPECT_EQ(lenientTextList(*object, QStringLiteral("list")), QStringList({"a", "b"}));
  EXPECT_TRUE(lenientTextList(*object, QStringLiteral("mixed")).isEmpty());
  EXPECT_TRUE(lenientTextList(*object, QStringLiteral("t")).isEmpty());
  const auto values = decodeLossyArray<int>(
      *object, QStringLiteral("objects"),
      [](const QJsonObject& o) { return o.value(QStringLiteral("v")).toInt(); });
  // Four elements give two values, because "s" and 3 are not objects and never reach the lambda.
  EXPECT_EQ(values, QList<int>({1, 2}));
  // A string in place of the array gives an empty list without calling the lambda.
  EXPECT_TRUE(decodeLossyArray<int>(*object, QStringLiteral("t"), [](const QJsonObject&) {
                return 0;
              }).isEmpty());
}

}  // namespace
}  // namespace orvane
