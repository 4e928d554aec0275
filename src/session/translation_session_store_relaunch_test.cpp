/*
 * Runs a real /bin/sleep as the old process, gives its pid and a small shell script to the store,
 * and calls relaunch() with a quit callback that merely sets a flag. The script creates a marker
 * file, so its absence while sleep runs and its presence afterwards show that the start waited for
 * the old process.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "platform/desktop/desktop_workspace.h"
#include "session/translation_session_store.h"
#include "session/translation_session_store_test_fixture.h"

namespace orvane {
namespace {

bool waitForFile(const QString& path, int milliseconds) {
  // Looks every 20 ms, so 200 ms gives ten looks; the return after the loop catches a file made
  // during the last sleep.
  for (int waited = 0; waited < milliseconds; waited += 20) {
    if (QFile::exists(path)) return true;
    QThread::msleep(20);
  }
  return QFile::exists(path);
}

// The real shell: it waits for the old process to end, then starts the program.
class RelaunchShellTest : public test::TranslationSessionStoreTest {};

TEST_F(RelaunchShellTest, StartsTheProgramOnceTheOldProcessHasEnded) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString marker = folder.filePath(QStringLiteral("relaunched"));
  const QString program = folder.filePath(QStringLiteral("program"));
  {
    // The inner scope closes the script before anything runs it, so the buffered text has reached
    // the file by then.
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
  }
  ASSERT_TRUE(
      QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

  QProcess oldProcess;
  oldProcess.start(QStringLiteral("/bin/sleep"), {QStringLiteral("0.6")});
  ASSERT_TRUE(oldProcess.waitForStarted());
  const qint64 oldPid = oldProcess.processId();

  platform::DesktopWorkspace desktop;
  workspaceOverride = &desktop;
  processId = [oldPid] { return oldPid; };
  applicationPath = [program] { return program; };
  TranslationSessionStore& s = makeStore();
  bool quit = false;
  s.quitApplication = [&] { quit = true; };
  s.relaunch();
  ASSERT_TRUE(quit);
  ASSERT_TRUE(s.isRelaunching());

  // These 200 ms fall inside the 0.6 s the old process sleeps.
  EXPECT_FALSE(waitForFile(marker, 200)) << "started while the old process still ran";
  ASSERT_TRUE(oldProcess.waitForFinished(5000));  // reaped, so kill -0 no longer finds it
  EXPECT_TRUE(waitForFile(marker, 5000));
}

}  // namespace
}  // namespace orvane
