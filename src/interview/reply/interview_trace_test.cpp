/*
 * Checks the interview trace by the bytes that reach standard output, and its line builder and
 * switch directly. The fixture's helpers form a chain: written() forces the switch on and captures
 * what a set of calls prints, and messages() strips the checked prefix so that a test compares
 * plain messages. The environment variable itself is tested in a child process, where nothing has
 * forced the switch.
 */
#include "interview/reply/interview_trace.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTimeZone>

#include "foundation/env.h"
#include "support/qt_printing.h"
#include "support/stdout_capture.h"

namespace orvane {
namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

// The trailing space belongs to the match, so cutting a line at capturedLength() leaves exactly
// the message.
const QRegularExpression kLinePattern(
    QStringLiteral("^ORVANE_INTERVIEW \\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "));

class InterviewTraceTest : public testing::Test {
 protected:
  // The switch is shared by the whole process, so a test that forced it on must not leave it on
  // for the next one.
  void TearDown() override { interview_trace::setEnabledForTesting(false); }

  // What the calls write with the trace on, as text.
  template <typename Calls>
  static QString written(Calls&& calls) {
    interview_trace::setEnabledForTesting(true);
    test::StdoutCapture capture;
    calls();
    return QString::fromUtf8(capture.finish());
  }

  // The messages of the written lines, each checked for the line form.
  static QStringList messages(const QString& output) {
    QStringList result;
    for (const QString& line : output.split(u'\n', Qt::SkipEmptyParts)) {
      const auto found = kLinePattern.match(line);
      // A line without the prefix fails the test but is still kept whole, because a failed match
      // has a captured length of 0.
      EXPECT_TRUE(found.hasMatch()) << qPrintable(line);
      result.append(line.mid(found.capturedLength()));
    }
    return result;
  }
};

TEST_F(InterviewTraceTest, LineHasTheUtcTimeOfDayWithMilliseconds) {
  // 09:05:07.042 at nine hours east of UTC is 00:05:07.042 UTC, which also shows the zero padding
  // of the fields.
  const QDateTime tokyo(QDate(2026, 3, 1), QTime(9, 5, 7, 42), QTimeZone(9 * 3600));
  EXPECT_EQ(interview_trace::line(tokyo, u8("hit")),
            QByteArray("ORVANE_INTERVIEW 00:05:07.042 hit\n"));
  // A line feed inside the message passes through unescaped; only the closing one is added.
  EXPECT_EQ(
      interview_trace::line(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59, 999), QTimeZone::utc()),
                            u8("「改行\nあり」")),
      u8("ORVANE_INTERVIEW 23:59:59.999 「改行\nあり」\n").toUtf8());
}

TEST_F(InterviewTraceTest, SwitchIsOnOnlyForOne) {
  EXPECT_TRUE(interview_trace::switchValue(QStringLiteral("1")));
  // Unset, empty, a word, a leading zero and a leading space: the value is compared as it stands,
  // neither trimmed nor read as a number.
  for (const std::optional<QString>& value :
       {std::optional<QString>(), std::optional(QString()), std::optional(QStringLiteral("true")),
        std::optional(QStringLiteral("01")), std::optional(QStringLiteral(" 1"))}) {
    EXPECT_FALSE(interview_trace::switchValue(value)) << (value ? qPrintable(*value) : "unset");
  }
}

TEST_F(InterviewTraceTest, DeferredMessageIsBuiltOnlyWhenTheTraceIsOn) {
  int built = 0;
  const auto message = [&] {
    ++built;
    return QStringLiteral("built");
  };
  interview_trace::setEnabledForTesting(false);
  test::StdoutCapture quiet;
  interviewTrace(message);
  // The named operations must be silent too when the switch is off, not just the deferred form.
  interviewTraceNoHit(u8("聞こえた"));
  EXPECT_EQ(quiet.finish(), QByteArray());
  EXPECT_EQ(built, 0);

  EXPECT_EQ(messages(written([&] { interviewTrace(message); })), QStringList{u8("built")});
  EXPECT_EQ(built, 1);
}

TEST_F(InterviewTraceTest, NamedOperationsWriteTheirMessages) {
  InterviewMatch match;
  match.entry.source = u8("通用");
  match.entry.question = u8("志望動機を教えてください");
  const QString output = written([&] {
    interviewTraceDecision(InterviewFollowUp::Kind::continuation, u8("前の質問"), u8("それで？"));
    interviewTraceShown(u8("志望理由は"), match);
    interviewTraceNoHit(u8("天気は"));
    interviewTraceQueuedFollowUp(u8("具体的には"));
    interviewTraceRemarkKept(u8("なるほど"));
    // The same operation with and without a match: first the entry's question is written, then the
    // heard text.
    interviewTraceQueued(u8("志望理由は"), match);
    interviewTraceQueued(u8("天気は"), std::nullopt);
    interviewTraceRewriteFailed(u8("タイムアウト"));
  });
  EXPECT_EQ(
      messages(output),
      (QStringList{u8("follow-up (continuation) on 「前の質問」: 「それで？」"),
                   u8("hit heard=「志望理由は」 → 通用 / 志望動機を教えてください"),
                   u8("no hit heard=「天気は」 → 3 answer directions"),
                   u8("queued follow-up: 具体的には"), u8("remark, answer kept: 「なるほど」"),
                   u8("queued: 志望動機を教えてください"), u8("queued: 天気は"),
                   u8("rewrite failed: タイムアウト")}));
}

TEST_F(InterviewTraceTest, HeardTextWithALineBreakSpansTwoLines) {
  const QString output = written([] { interviewTraceNoHit(u8("一行目\n二行目")); });
  const QStringList lines = output.split(u'\n');
  ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the final line feed
  EXPECT_TRUE(kLinePattern.match(lines[0]).hasMatch());
  EXPECT_TRUE(lines[0].endsWith(u8("no hit heard=「一行目")));
  EXPECT_EQ(lines[1], u8("二行目」 → 3 answer directions"));
  EXPECT_EQ(lines[2], QString());
}

constexpr const char* kChildVariable = "ORVANE_INTERVIEW_TRACE_TEST_CHILD";

// Runs only as the child of the test below, with the environment it sets.
TEST(InterviewTraceChild, TracesAsTheEnvironmentSays) {
  // A skipped test leaves the exit code at 0, so an ordinary run of the whole suite is not
  // disturbed.
  if (!env::value(kChildVariable)) GTEST_SKIP() << "runs as a child process only";
  // Under the parent's filter nothing has forced the switch in this process, so this first call
  // reads the environment.
  interviewTraceNoHit(u8("子"));
  interviewTrace([] { return QStringLiteral("deferred"); });
  EXPECT_EQ(interviewTraceEnabled(), env::equals("ORVANE_INTERVIEW_TRACE", QStringLiteral("1")));
}

TEST(InterviewTraceEnvironment, ChildProcessTracesForOneButNotForTrue) {
  struct Case {
    const char* value;
    QStringList expected;
  };
  for (const Case& row :
       {Case{"1", {u8("no hit heard=「子」 → 3 answer directions"), u8("deferred")}},
        Case{"true", {}}}) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVANE_INTERVIEW_TRACE"), QString::fromLatin1(row.value));
    environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // The filter picks only the child suite, so the child does not run this test and start
    // children of its own.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=InterviewTraceChild.*")});
    ASSERT_TRUE(child.waitForFinished(60'000)) << row.value;
    EXPECT_EQ(child.exitCode(), 0) << row.value;
    QStringList traced;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n')) {
      // The child's standard output also carries GoogleTest's own report; only trace lines are
      // compared. For "true" none may remain.
      if (!line.startsWith(QStringLiteral("ORVANE_INTERVIEW "))) continue;
      const auto found = kLinePattern.match(line);
      EXPECT_TRUE(found.hasMatch()) << qPrintable(line);
      traced.append(line.mid(found.capturedLength()));
    }
    EXPECT_EQ(traced, row.expected) << row.value;
  }
}

}  // namespace
}  // namespace orvane
