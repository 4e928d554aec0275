/*
 * Pins down the exact bytes, values and error kinds expected of the JSON functions, so a change in
 * output format shows up as a failed comparison. Writer tests mostly go through compact() and
 * compare whole byte strings, while the round-trip tests hand that output to parseObject() and
 * compare what comes back. The field reader tests share one parsed object whose fields include
 * near misses for the readers. Date tests compare instants as milliseconds since the epoch as well
 * as text. Table-driven suites take their cases from the INSTANTIATE_TEST_SUITE_P lists.
 */
#include "foundation/json.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace orvane::json {
namespace {

// A write error is reported with its message but does not stop the test: an empty array comes
// back, so the caller's comparison normally fails as well. error() may be read only when no value
// is held, hence the conditional.
QByteArray compact(const QJsonValue& value, WriteOptions options = {}) {
  auto written = writeCompact(value, options);
  EXPECT_TRUE(written.has_value()) << (written ? "" : qPrintable(written.error().message()));
  return written.value_or(QByteArray());
}

TEST(JsonWriter, SortsKeysByUtf16CodeUnits) {
  QJsonObject object;
  // U+1F600 is a surrogate pair (D83D DE00): UTF-16 order puts it before U+FF5A.
  for (const char* key : {"b", "a", "B", "\xc3\xa4", "\xef\xbd\x9a", "\xf0\x9f\x98\x80", ""}) {
    object.insert(QString::fromUtf8(key), 1);
  }
  // Sorting by UTF-8 bytes would swap the last two keys: U+FF5A starts with EF and U+1F600 with
  // F0, yet the code unit D83D is below FF5A. The empty key is legal and comes first.
  EXPECT_EQ(compact(object), QByteArray("{\"\":1,\"B\":1,\"a\":1,\"b\":1,\"\xc3\xa4\":1,"
                                        "\"\xf0\x9f\x98\x80\":1,\"\xef\xbd\x9a\":1}"));
}

TEST(JsonWriter, SortsNestedObjectsToo) {
  // Built with z before m and used both directly and inside an array, so the expected text shows
  // sorting in each position.
  const QJsonObject inner{{"z", true}, {"m", false}};
  const QJsonObject outer{{"y", QJsonArray{inner}}, {"x", inner}};
  EXPECT_EQ(compact(outer), QByteArray(R"({"x":{"m":false,"z":true},"y":[{"m":false,"z":true}]})"));
}

struct EscapeCase {
  // Becomes the suffix of the generated test name, so it must be unique within the table and hold
  // only characters that are valid there.
  const char* name;
  QString input;
  bool escapeSlashes;
  QByteArray expected;
};

class JsonEscapes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(JsonEscapes, WritesStringAsExpected) {
  const EscapeCase& c = GetParam();
  EXPECT_EQ(compact(QJsonValue(c.input), WriteOptions{.escapeSlashes = c.escapeSlashes}),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonEscapes,
    ::testing::Values(
        EscapeCase{"plain", "abc", true, "\"abc\""},
        EscapeCase{"quoteAndBackslash", "a\"b\\c", true, R"("a\"b\\c")"},
        EscapeCase{"slashEscapedByDefault", "a/b", true, R"("a\/b")"},
        EscapeCase{"slashKept", "a/b", false, R"("a/b")"},
        EscapeCase{"namedControls", "\n\r\t\b\f", true, R"("\n\r\t\b\f")"},
        EscapeCase{"otherControls", QString(QChar(0x01)) + QChar(0x1F) + QChar(0x00), true,
                   R"("\u0001\u001f\u0000")"},
        EscapeCase{"deleteIsNotAControlEscape", QString(QChar(0x7F)), true, "\"\x7f\""},
        EscapeCase{"lineSeparatorAsUtf8", QString(QChar(0x2028)) + QChar(0x2029), true,
                   "\"\xe2\x80\xa8\xe2\x80\xa9\""},
        EscapeCase{"cjkAsUtf8", QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac"), true,
                   "\"\xe6\x97\xa5\xe6\x9c\xac\""},
        EscapeCase{"astralAsUtf8", QString::fromUtf8("\xf0\x9f\x98\x80"), true,
                   "\"\xf0\x9f\x98\x80\""},
        EscapeCase{"loneSurrogateEscaped", QString(QChar(0xD800)) + u'x', true, R"("\ud800x")"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(JsonWriter, EscapesKeysLikeValues) {
  EXPECT_EQ(compact(QJsonObject{{"a/\"b", 1}}), QByteArray(R"({"a\/\"b":1})"));
}

TEST(JsonWriter, EscapedStringsReadBackUnchanged) {
  // Mixes characters that are written as escapes (slash, quote, backslash, newline, U+0001) with
  // ones written as raw UTF-8, so both paths must survive the same trip.
  const QString text = QString::fromUtf8("x/\"\\\n\x01\xe2\x80\xa8\xf0\x9f\x98\x80\xe6\x97\xa5");
  auto parsed = parseObject(compact(QJsonObject{{"k", text}}));
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->value("k").toString(), text);
}

struct NumberCase {
  const char* name;
  QJsonValue value;
  QByteArray expected;
};

class JsonNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumbers, WritesShortestExactText) {
  EXPECT_EQ(compact(GetParam().value), GetParam().expected);
}

// The integer form depends on size and storage, not only on being whole. 2^53 as a double is still
// written in full, 1e300 is whole but too large and gets an exponent, and the largest qint64 keeps
// all its digits because it is stored as an integer. Exponents carry a sign and at least two
// digits, as in 1e-07.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonNumbers,
    ::testing::Values(
        NumberCase{"wholeDouble", QJsonValue(12.0), "12"},
        NumberCase{"negativeWhole", QJsonValue(-3.0), "-3"},
        NumberCase{"zero", QJsonValue(0.0), "0"},
        NumberCase{"twoTo53", QJsonValue(9007199254740992.0), "9007199254740992"},
        NumberCase{"minusTwoTo53", QJsonValue(-9007199254740992.0), "-9007199254740992"},
        NumberCase{"exactInt64", QJsonValue(qint64(9223372036854775807LL)), "9223372036854775807"},
        NumberCase{"tenth", QJsonValue(0.1), "0.1"}, NumberCase{"half", QJsonValue(-1.5), "-1.5"},
        NumberCase{"huge", QJsonValue(1e300), "1e+300"},
        NumberCase{"tiny", QJsonValue(1e-7), "1e-07"},
        NumberCase{"third", QJsonValue(1.0 / 3.0), "0.3333333333333333"}),
    [](const auto& test) { return std::string(test.param.name); });

class JsonRoundTrip : public ::testing::TestWithParam<double> {};

TEST_P(JsonRoundTrip, ReadsBackTheSameDouble) {
  const double number = GetParam();
  auto parsed = parseObject(compact(QJsonObject{{"v", number}}));
  ASSERT_TRUE(parsed.has_value());
  const double back = parsed->value("v").toDouble();
  // Compares the bits, which is stricter than ==: that would accept 0.0 for -0.0.
  EXPECT_EQ(std::memcmp(&back, &number, sizeof number), 0) << back << " vs " << number;
}

// Covers the extremes, from the smallest subnormal (5e-324) to DBL_MAX. 9007199254740993.0 has no
// exact double and rounds to 2^53, so the last product is 2^55: whole, but beyond the ±2^53
// integer range.
INSTANTIATE_TEST_SUITE_P(Table, JsonRoundTrip,
                         ::testing::Values(0.1, 1e300, -1e300, 1.0 / 3.0, 5e-324, DBL_MAX,
                                           123456.789, 9007199254740993.0 * 4));

TEST(JsonWriter, NonFiniteNumbersAreAnError) {
  for (double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    // The bad number sits inside an object inside an array, after valid values, so the error has
    // to travel up through each container and replace the output already begun.
    const QJsonObject nested{{"ok", 1}, {"list", QJsonArray{1, QJsonObject{{"x", bad}}}}};
    for (auto written : {writeCompact(nested), writePretty(nested), writeCompact(bad)}) {
      ASSERT_FALSE(written.has_value()) << bad;
      EXPECT_EQ(written.error().kind, JsonError::Kind::notRepresentable);
    }
  }
}

TEST(JsonWriter, PrettyOutputExactText) {
  const QJsonObject value{
      {"name", "a/b"},
      {"count", 2},
      {"items", QJsonArray{1, 2.5, QJsonObject{{"z", QJsonValue::Null}, {"b", true}}}},
      {"empty", QJsonObject{}},
      {"none", QJsonArray{}},
      {"nested", QJsonObject{{"inner", QJsonArray{QJsonArray{"x"}}}}},
  };
  auto written = writePretty(value);
  ASSERT_TRUE(written.has_value());
  // Whitespace in this raw string is part of the expectation, including the space before each
  // colon. The text ends at the closing brace because no newline follows the last line. Keys come
  // out sorted although the source object lists them in another order.
  EXPECT_EQ(*written, QByteArray(R"({
  "count" : 2,
  "empty" : {},
  "items" : [
    1,
    2.5,
    {
      "b" : true,
      "z" : null
    }
  ],
  "name" : "a\/b",
  "nested" : {
    "inner" : [
      [
        "x"
      ]
    ]
  },
  "none" : []
})"));
}

TEST(JsonWriter, ScalarsAtTopLevel) {
  // The writer takes a bare scalar as the whole document, while parseObject() accepts only an
  // object.
  EXPECT_EQ(compact(QJsonValue(true)), "true");
  EXPECT_EQ(compact(QJsonValue(QJsonValue::Null)), "null");
  EXPECT_EQ(writePretty(QJsonValue("x")).value_or(""), "\"x\"");
}

TEST(JsonParse, DistinguishesSyntaxErrorFromNonObject) {
  auto ok = parseObject(R"({"a": [1, 2]})");
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->value("a").toArray().size(), 2);

  auto broken = parseObject(R"({"a": })");
  ASSERT_FALSE(broken.has_value());
  EXPECT_EQ(broken.error().kind, JsonError::Kind::parseFailed);
  // The default offset is -1, so a value of 0 or more shows that the parser's position was filled
  // in.
  EXPECT_GE(broken.error().offset, 0);

  for (const char* notObject : {"[1]", "[]"}) {
    auto result = parseObject(notObject);
    ASSERT_FALSE(result.has_value()) << notObject;
    EXPECT_EQ(result.error().kind, JsonError::Kind::notAnObject);
  }
  EXPECT_EQ(parseObject("").error().kind, JsonError::Kind::parseFailed);
  // A top-level string is expected to give parseFailed, unlike the arrays above, which give
  // notAnObject. Callers telling the two kinds apart must not assume that every non-object lands
  // in the second.
  EXPECT_EQ(parseObject("\"text\"").error().kind, JsonError::Kind::parseFailed);
}

class JsonFieldReaders : public ::testing::Test {
 protected:
  // Built anew for each test. If the text failed to parse, the object would be empty and the
  // checks for present fields would fail. "big" is whole but outside qint64, while "boolText" and
  // "one" resemble booleans without being any.
  QJsonObject object_ = parseObject(R"({
    "s": "text", "b": true, "i": 42, "neg": -7, "f": 1.5, "big": 1e300,
    "a": [1], "o": {"k": 1}, "n": null, "boolText": "true", "one": 1
  })")
                            .value_or(QJsonObject());
};

TEST_F(JsonFieldReaders, LenientReadersGiveNulloptForAbsentAndWrongType) {
  // Comparing an optional with a plain value also checks presence, since an empty optional equals
  // no value.
  EXPECT_EQ(optionalString(object_, "s"), "text");
  EXPECT_EQ(optionalBool(object_, "b"), true);
  EXPECT_EQ(optionalInt(object_, "i"), 42);
  EXPECT_EQ(optionalInt(object_, "neg"), -7);
  EXPECT_EQ(optionalDouble(object_, "f"), 1.5);
  EXPECT_EQ(optionalDouble(object_, "i"), 42.0);
  EXPECT_EQ(optionalArray(object_, "a"), QJsonArray{1});
  // The extra parentheses keep the comma inside the braces from being read as a macro argument
  // separator.
  EXPECT_EQ(optionalObject(object_, "o"), (QJsonObject{{"k", 1}}));

  EXPECT_EQ(optionalString(object_, "missing"), std::nullopt);
  EXPECT_EQ(optionalString(object_, "n"), std::nullopt);
  EXPECT_EQ(optionalString(object_, "i"), std::nullopt);
  EXPECT_EQ(optionalBool(object_, "boolText"), std::nullopt);
  EXPECT_EQ(optionalBool(object_, "one"), std::nullopt);
  // "f" fails because it has a fraction and "big" because it exceeds the range; neither is rounded
  // or clamped.
  EXPECT_EQ(optionalInt(object_, "f"), std::nullopt);
  EXPECT_EQ(optionalInt(object_, "big"), std::nullopt);
  EXPECT_EQ(optionalInt(object_, "s"), std::nullopt);
  EXPECT_EQ(optionalDouble(object_, "b"), std::nullopt);
  EXPECT_EQ(optionalArray(object_, "o"), std::nullopt);
  EXPECT_EQ(optionalObject(object_, "a"), std::nullopt);
}

TEST_F(JsonFieldReaders, StrictReadersNameTheKeyAndTheProblem) {
  // Each fallback differs from the expected value, so a reader that returned an error could not
  // pass by accident.
  EXPECT_EQ(requireString(object_, "s").value_or(""), "text");
  EXPECT_EQ(requireInt(object_, "i").value_or(0), 42);
  EXPECT_EQ(requireBool(object_, "b").value_or(false), true);
  EXPECT_EQ(requireDouble(object_, "f").value_or(0), 1.5);
  EXPECT_TRUE(requireArray(object_, "a").has_value());
  EXPECT_TRUE(requireObject(object_, "o").has_value());

  auto missing = requireString(object_, "title");
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind, JsonError::Kind::missingKey);
  EXPECT_EQ(missing.error().key, "title");
  EXPECT_TRUE(missing.error().message().contains("\"title\" is missing"));

  auto wrong = requireInt(object_, "f");
  ASSERT_FALSE(wrong.has_value());
  EXPECT_EQ(wrong.error().kind, JsonError::Kind::wrongType);
  EXPECT_EQ(wrong.error().key, "f");
  EXPECT_TRUE(wrong.error().message().contains("\"f\" has the wrong type"))
      << qPrintable(wrong.error().message());

  // The key is present, so null must give wrongType rather than missingKey, and the message names
  // the type found.
  auto null = requireObject(object_, "n");
  ASSERT_FALSE(null.has_value());
  EXPECT_EQ(null.error().kind, JsonError::Kind::wrongType);
  EXPECT_TRUE(null.error().message().contains("null"));

  EXPECT_EQ(requireBool(object_, "boolText").error().kind, JsonError::Kind::wrongType);
  EXPECT_EQ(requireArray(object_, "o").error().kind, JsonError::Kind::wrongType);
  EXPECT_EQ(requireDouble(object_, "s").error().kind, JsonError::Kind::wrongType);
}

TEST(JsonIntegers, WholeNumbersOnlyWithinRange) {
  EXPECT_EQ(integerOf(QJsonValue(3.0)), 3);
  // Written as a subtraction because 9223372036854775808 does not fit in a long long before the
  // minus sign applies.
  EXPECT_EQ(integerOf(QJsonValue(qint64(-9223372036854775807LL - 1))), -9223372036854775807LL - 1);
  // This is 2^63, one past the largest qint64. That maximum has no exact double and rounds up to
  // this same value, so a range check on doubles must exclude the upper bound.
  EXPECT_EQ(integerOf(QJsonValue(9223372036854775808.0)), std::nullopt);
  EXPECT_EQ(integerOf(QJsonValue(2.5)), std::nullopt);
  EXPECT_EQ(integerOf(QJsonValue(std::numeric_limits<double>::quiet_NaN())), std::nullopt);
  EXPECT_EQ(integerOf(QJsonValue(true)), std::nullopt);
}

TEST(JsonDates, FormatsUtcWithAndWithoutFraction) {
  const QDateTime utc(QDate(2026, 12, 16), QTime(2, 48, 49, 123), Qt::UTC);
  EXPECT_EQ(formatIso8601(utc), "2026-12-16T02:48:49Z");
  EXPECT_EQ(formatIso8601(utc, true), "2026-12-16T02:48:49.123Z");
  // The same instant given with an offset is written in UTC.
  const QDateTime tokyo(QDate(2026, 12, 16), QTime(11, 48, 49, 5), Qt::OffsetFromUTC, 9 * 3600);
  // 11:48:49.005 at +09:00 is 02:48:49.005 in UTC. The 5 milliseconds must be padded to three
  // digits, or the fraction would read as half a second.
  EXPECT_EQ(formatIso8601(tokyo, true), "2026-12-16T02:48:49.005Z");
  EXPECT_EQ(formatIso8601(QDateTime()), "");
}

struct DateCase {
  const char* text;
  qint64 msecsSinceEpoch;
};

class JsonDateParsing : public ::testing::TestWithParam<DateCase> {};

// Fractions are scaled by position and then cut: .1 means 100 ms, and .123999 gives 123 rather
// than 124. Offsets are subtracted and may change the day: 21:18:49.5 on the 15th at -05:30 is
// 02:48:49.5 on the 16th.
TEST_P(JsonDateParsing, ReadsTheInstant) {
  auto parsed = parseIso8601(QString::fromLatin1(GetParam().text));
  ASSERT_TRUE(parsed.has_value()) << GetParam().text;
  EXPECT_EQ(parsed->toMSecsSinceEpoch(), GetParam().msecsSinceEpoch);
  // Equal instants can carry different time specs, so the conversion to UTC needs its own check.
  EXPECT_EQ(parsed->timeSpec(), Qt::UTC);
}

// 2026-12-16T02:48:49Z is 1797389329 seconds after the epoch.
INSTANTIATE_TEST_SUITE_P(Table, JsonDateParsing,
                         ::testing::Values(DateCase{"2026-12-16T02:48:49Z", 1797389329000},
                                           DateCase{"2026-12-16T02:48:49.123Z", 1797389329123},
                                           DateCase{"2026-12-16T02:48:49.1Z", 1797389329100},
                                           DateCase{"2026-12-16T02:48:49.123999Z", 1797389329123},
                                           DateCase{"2026-12-16T11:48:49+09:00", 1797389329000},
                                           DateCase{"2026-12-15T21:18:49.5-05:30", 1797389329500},
                                           DateCase{"1970-01-01T00:00:00+00:00", 0},
                                           DateCase{"2024-02-29T00:00:00Z", 1709164800000}));

TEST(JsonDates, RejectsMalformedText) {
  // Each text breaks one rule: a missing part, zone or separator, a field out of range, a day that
  // does not exist (2025 is no leap year), an empty or ten-digit fraction, an offset without its
  // colon, trailing text, or a lowercase z.
  for (const char* bad :
       {"", "2026-12-16", "2026-12-16T02:48:49", "2026-12-16 02:48:49Z", "2026-12-16T02:48Z",
        "2026-13-01T00:00:00Z", "2025-02-29T00:00:00Z", "2026-12-16T24:00:00Z",
        "2026-12-16T02:60:00Z", "2026-12-16T02:48:49.Z", "2026-12-16T02:48:49.1234567891Z",
        "2026-12-16T02:48:49+0900", "2026-12-16T02:48:49+24:00", "2026-12-16T02:48:49Zjunk",
        "26-12-16T02:48:49Z", "2026-12-16T02:48:49z"}) {
    EXPECT_EQ(parseIso8601(QString::fromLatin1(bad)), std::nullopt) << bad;
  }
}

TEST(JsonDates, FormatThenParseRoundTrips) {
  const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1797389329987, Qt::UTC);
  EXPECT_EQ(parseIso8601(formatIso8601(instant, true)), instant);
  // Without the fraction, 987 ms are dropped rather than rounded, so the second stays 1797389329.
  EXPECT_EQ(parseIso8601(formatIso8601(instant))->toMSecsSinceEpoch(), 1797389329000);
}

}  // namespace
}  // namespace orvane::json
