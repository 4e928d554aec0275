/*
 * Pins the trace at three depths: how the switch reads its text, the exact bytes of a line built
 * for a given uptime, and what marks really put on standard output. The first two are plain calls
 * whose results are compared directly. The last forces the switch and captures standard output
 * around the marks. The forced switch outlives the test that sets it, so each test of marks sets
 * it first, and the one that turns it on turns it off again after capturing.
 */
#include "foundation/latency_trace.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <cmath>
#include <limits>
#include <thread>

#include "support/stdout_capture.h"

namespace orvane {
namespace {

const QByteArray kPrefix = "ORVANE_LATENCY ";

// Strips the prefix and the line feed so that tests compare the JSON alone. It uses EXPECT because
// ASSERT cannot be used in a function that returns a value; a missing line records a failure and
// gives an empty array.
QByteArray jsonOf(const std::optional<QByteArray>& line) {
  EXPECT_TRUE(line.has_value());
  if (!line) return {};
  EXPECT_TRUE(line->startsWith(kPrefix));
  EXPECT_TRUE(line->endsWith('\n'));
  return line->mid(kPrefix.size(), line->size() - kPrefix.size() - 1);
}

TEST(LatencyTraceSwitch, OnlyTheExactTextOneTurnsItOn) {
  struct Case {
    std::optional<QString> value;
    bool enabled;
  };
  // The near misses matter most: reading the text as a number would accept "01", and trimming it
  // would accept " 1" and "1 ".
  const Case cases[] = {
      {QStringLiteral("1"), true},
      {std::nullopt, false},
      {QString(), false},
      {QStringLiteral("true"), false},
      {QStringLiteral("yes"), false},
      {QStringLiteral("01"), false},
      {QStringLiteral(" 1"), false},
      {QStringLiteral("1 "), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(latency_trace::switchValue(c.value), c.enabled)
        << c.value.value_or("<unset>").toStdString();
  }
}

TEST(LatencyTraceLine, KeysAreSortedCompactAndIdOnlyWhenPresent) {
  EXPECT_EQ(
      jsonOf(latency_trace::line("caption.present", "0A1B2C3D-0000-4000-8000-00000000000F",
                                 {{"characters", 12}}, 5.25)),
      R"({"characters":12,"id":"0A1B2C3D-0000-4000-8000-00000000000F","stage":"caption.present","uptime":5.25})");
  // An empty id leaves the key out instead of writing "id":"", and the whole number 7 is written
  // without a fraction.
  EXPECT_EQ(jsonOf(latency_trace::line("main.minimized", "", {}, 7)),
            R"({"stage":"main.minimized","uptime":7})");
}

TEST(LatencyTraceLine, OwnKeysReplaceCallerFieldsAndNonFiniteFieldsAreDropped) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  auto json = jsonOf(latency_trace::line("translation.start", "R1",
                                         {{"stage", 1},
                                          {"id", 2},
                                          {"uptime", 3},
                                          {"queue_ms", nan},
                                          {"a", inf},
                                          {"b", -inf},
                                          {"final", 0}},
                                         42.5));
  // Of seven fields only "final" survives. Three lose to the line's own id, stage and uptime, and
  // three are NaN or infinite, which JSON cannot express. A zero is an ordinary value and stays.
  EXPECT_EQ(json, R"({"final":0,"id":"R1","stage":"translation.start","uptime":42.5})");
}

TEST(LatencyTraceLine, EscapesSolidusAndKeepsFractionsExact) {
  // 0.1 has no exact binary form, so it must be written with digits that read back to the same
  // double; 1e6 must come out as 1000000, without an exponent.
  auto json = jsonOf(latency_trace::line("a/b", "x\"y", {{"ms", 0.1}, {"count", 1e6}}, 1.5));
  EXPECT_EQ(json, R"({"count":1000000,"id":"x\"y","ms":0.1,"stage":"a\/b","uptime":1.5})");
  auto parsed = QJsonDocument::fromJson(json).object();
  EXPECT_EQ(parsed.value("ms").toDouble(), 0.1);
  EXPECT_EQ(parsed.value("stage").toString(), "a/b");
}

TEST(LatencyTraceLine, TextWithoutAUtf8FormWritesNothing) {
  QString lone;
  // A high surrogate without its low half has no UTF-8 encoding. It is tried in turn as stage, id
  // and field name, so a check on just one of them would not pass.
  lone.append(QChar(0xD800));
  EXPECT_FALSE(latency_trace::line(lone, "", {}, 1).has_value());
  EXPECT_FALSE(latency_trace::line("s", lone, {}, 1).has_value());
  EXPECT_FALSE(latency_trace::line("s", "", {{lone, 1}}, 1).has_value());
}

TEST(LatencyMark, TwoThreadsWriteWholeLinesThatNeverInterleave) {
  latency_trace::setEnabledForTesting(true);
  // Capturing starts before the threads do and finishes after both joins, so it covers all 2000
  // marks.
  test::StdoutCapture capture;
  auto writer = [](const QString& stage) {
    for (int i = 0; i < 1000; ++i) {
      latencyMark(stage, QString::number(i), {{"characters", double(i)}, {"duration", 0.02}});
    }
  };
  std::thread a(writer, QStringLiteral("speech.audio"));
  std::thread b(writer, QStringLiteral("speech.result"));
  a.join();
  b.join();
  QByteArray out = capture.finish();
  latency_trace::setEnabledForTesting(false);

  QList<QByteArray> lines = out.split('\n');
  // Splitting "a\nb\n" gives "a", "b" and an empty piece; taking that last piece off leaves one
  // element per line.
  ASSERT_EQ(lines.takeLast(), QByteArray());  // output ends with a line feed
  ASSERT_EQ(lines.size(), 2000);
  int perStage[2] = {0, 0};
  for (const auto& line : lines) {
    ASSERT_TRUE(line.startsWith(kPrefix)) << line.toStdString();
    QJsonParseError error{};
    auto doc = QJsonDocument::fromJson(line.mid(kPrefix.size()), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    auto object = doc.object();
    // Re-serialising with Qt (which sorts keys) must give the same bytes: the keys were sorted.
    ASSERT_EQ(QJsonDocument(object).toJson(QJsonDocument::Compact).replace("/", "\\/"),
              line.mid(kPrefix.size()));
    // Two keys come from the caller and three from the line itself.
    ASSERT_EQ(object.keys(), (QStringList{"characters", "duration", "id", "stage", "uptime"}));
    ++perStage[object.value("stage").toString() == "speech.audio" ? 0 : 1];
  }
  EXPECT_EQ(perStage[0], 1000);
  EXPECT_EQ(perStage[1], 1000);
}

TEST(LatencyMark, WritesNothingWhileOff) {
  // Set explicitly, so the result depends neither on the environment nor on which test ran before.
  latency_trace::setEnabledForTesting(false);
  test::StdoutCapture capture;
  latencyMark("caption.present", "X", {{"characters", 1}});
  EXPECT_TRUE(capture.finish().isEmpty());
}

}  // namespace
}  // namespace orvane
