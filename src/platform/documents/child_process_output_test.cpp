/*
 * Runs small system programs to check that arguments arrive literally and that each kind of
 * failure yields no output.
 */
#include "platform/documents/child_process_output.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

using namespace std::chrono_literals;

class ChildProcessOutputTest : public test::TempDirTest {};

TEST_F(ChildProcessOutputTest, ArgumentsReachTheChildUnread) {
  const QString marker = path(QStringLiteral("made"));
  // Both places get the marker path. A shell would create the file through the substitution or the
  // second command, so its absence shows that none was involved.
  const QString injected = QStringLiteral("$(touch %1); touch %1").arg(marker);
  EXPECT_EQ(childProcessOutput(QStringLiteral("/bin/echo"), {injected}), injected.toUtf8() + "\n");
  EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(ChildProcessOutputTest, FailuresAndLimitsGiveNothing) {
  EXPECT_EQ(childProcessOutput(QStringLiteral("/bin/false"), {}), std::nullopt);
  // This one fails at the start, unlike /bin/false, which runs and exits with 1.
  EXPECT_EQ(childProcessOutput(path(QStringLiteral("no-such-program")), {}), std::nullopt);
  // Endless output stops at the cap; a child that never ends stops at the time limit.
  EXPECT_EQ(childProcessOutput(QStringLiteral("/usr/bin/yes"), {},
                               {.timeLimit = 20s, .maxOutputBytes = 64 * 1024}),
            std::nullopt);
  // Left alone, sleep would exit with success and give an empty output, so nullopt here can come
  // only from the time limit.
  EXPECT_EQ(childProcessOutput(QStringLiteral("/bin/sleep"), {QStringLiteral("30")},
                               {.timeLimit = 300ms, .maxOutputBytes = 1024}),
            std::nullopt);
}

}  // namespace
}  // namespace orvane::platform
