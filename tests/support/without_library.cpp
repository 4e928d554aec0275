/*
 * Reruns the current test in a child process where an empty file shadows a library. The parent
 * calls runCurrentTestWithout(), which sets an environment variable; in the child
 * withoutLibraryFolder() finds it, and the test can take its other branch there instead of
 * starting yet another copy.
 */
#include "support/without_library.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace orvane::test {

namespace {

constexpr auto kFolderVariable = "ORVANE_TEST_WITHOUT_LIBRARY";
// A sanitised Qt process starting on a busy machine.
constexpr int kRunTimeoutMs = 120'000;

}  // namespace

std::optional<QString> withoutLibraryFolder() {
  if (!qEnvironmentVariableIsSet(kFolderVariable)) return std::nullopt;
  return qEnvironmentVariable(kFolderVariable);
}

std::expected<QString, QString> runCurrentTestWithout(const QString& soname) {
  // Has to live until the copy has ended, since it is deleted on return.
  QTemporaryDir folder;
  if (!folder.isValid()) return std::unexpected(QStringLiteral("no temporary folder"));
  // The loader takes the first file of that name on the path and refuses it as too short.
  QFile empty(folder.filePath(soname));
  if (!empty.open(QIODevice::WriteOnly)) return std::unexpected(empty.errorString());
  empty.close();

  // Null outside a running test, so call this only from within one.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const QString filter =
      QString::fromUtf8(test->test_suite_name()) + u'.' + QString::fromUtf8(test->name());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  const QString path = environment.value(QStringLiteral("LD_LIBRARY_PATH"));
  // Put in front of the existing path, so the copy still finds its other libraries.
  environment.insert(QStringLiteral("LD_LIBRARY_PATH"),
                     path.isEmpty() ? folder.path() : folder.path() + u':' + path);
  environment.insert(QString::fromLatin1(kFolderVariable), folder.path());

  QProcess copy;
  copy.setProcessEnvironment(environment);
  copy.setProcessChannelMode(QProcess::MergedChannels);
  copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
  if (!copy.waitForFinished(kRunTimeoutMs)) {
    // The second wait collects the killed process, and its output so far goes into the reason.
    copy.kill();
    copy.waitForFinished();
    return std::unexpected(QStringLiteral("did not end: ") +
                           QString::fromLocal8Bit(copy.readAll()));
  }
  const QString output = QString::fromLocal8Bit(copy.readAll());
  // The exit code is not enough: GoogleTest also exits with 0 when the test was skipped or the
  // filter matched nothing, and then reports 0 tests passed.
  if (copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0 ||
      !output.contains(QStringLiteral("[  PASSED  ] 1 test"))) {
    return std::unexpected(output);
  }
  return output;
}

}  // namespace orvane::test
