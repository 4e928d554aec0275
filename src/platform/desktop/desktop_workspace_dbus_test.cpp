// Revealing a file through the file manager's D-Bus interface, on the private session bus of
// dbus-run-session: each test runs itself again under it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QUrl>

#include "platform/desktop/desktop_workspace.h"
#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

// Set in the child's environment, so the inner run knows where it is and does not start yet
// another one.
constexpr const char* kInsidePrivateBus = "ORVANE_TEST_INSIDE_DBUS_RUN_SESSION";

// The file manager's ShowItems, recording what it was asked to show.
class StandInFileManager : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

 public:
  QStringList shown() const {
    QMutexLocker lock(&mutex_);
    return shown_;
  }

 public slots:
  // The slot's name and parameter types form the D-Bus method, a string list and a string, and
  // must match what revealFile() sends.
  void ShowItems(const QStringList& uris, const QString& startupId) {
    Q_UNUSED(startupId);
    QMutexLocker lock(&mutex_);
    shown_ += uris;
  }

 private:
  // Guards shown_, which ShowItems fills on the serving thread and shown() reads on the test's
  // thread.
  mutable QMutex mutex_;
  QStringList shown_;
};

// Gives each test a workspace whose opener only records addresses in `opened` and reports success,
// so no real application is launched for them.
class SessionBusWorkspaceTest : public test::TempDirTest {
 protected:
  // Outside the private bus: runs this test again under dbus-run-session; true when this is
  // the run inside it.
  bool insidePrivateBus() {
    if (qEnvironmentVariableIsSet(kInsidePrivateBus)) return true;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInsidePrivateBus), QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    // The child's output goes straight to this process's own, so its failed expectations can be
    // read here.
    run.setProcessChannelMode(QProcess::ForwardedChannels);
    // The filter names the current test alone, such as
    // SessionBusWorkspaceTest.WithoutAFileManagerTheFolderOpens; without it the child would run
    // every test in the program.
    run.start(QStringLiteral("dbus-run-session"),
              {QStringLiteral("--"), QCoreApplication::applicationFilePath(),
               QStringLiteral("--gtest_filter=%1.%2")
                   .arg(QString::fromLatin1(info->test_suite_name()),
                        QString::fromLatin1(info->name()))});
    EXPECT_TRUE(run.waitForStarted(10000)) << "dbus-run-session (package dbus-daemon) is needed";
    EXPECT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << "the run under dbus-run-session failed";
    // The outer run has taken its result from the child's exit code, so the caller must return
    // without running the test body.
    return false;
  }

  QString reportFile() {
    // The spaces and CJK characters make the encoded URI differ from the plain path, which the
    // test relies on.
    const QString file = path(QStringLiteral("A社/2026-05-06 09-30 面试复盘.md"));
    EXPECT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    return file;
  }

  QList<QUrl> opened;
  DesktopWorkspace workspace{{}, [this](const QUrl& url) {
                               opened.append(url);
                               return true;
                             }};
};

TEST_F(SessionBusWorkspaceTest, TheFileManagerIsAskedToShowTheFile) {
  if (!insidePrivateBus()) return;
  // The stand-in answers on a thread of its own while the workspace waits for its reply.
  QThread serving;
  serving.start();
  StandInFileManager manager;
  // Done before the object is registered, so calls from the bus are handled on the serving thread
  // from the first one.
  manager.moveToThread(&serving);
  // A named connection of its own: the workspace calls over sessionBus(), so the caller and the
  // service are separate peers.
  QDBusConnection bus =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in"));
  ASSERT_TRUE(bus.isConnected());
  ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                 QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

  const QString file = reportFile();
  EXPECT_TRUE(workspace.revealFile(file));
  const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
  EXPECT_EQ(manager.shown(), QStringList{uri});
  EXPECT_FALSE(uri.contains(u' ')) << "an encoded URI";
  EXPECT_TRUE(opened.isEmpty()) << "the file manager showed it: no folder is opened";

  // The object leaves the bus before its thread stops. wait() then lets the thread finish, since a
  // QThread must not be destroyed while it runs.
  bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
  QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
  serving.quit();
  serving.wait();
}

TEST_F(SessionBusWorkspaceTest, WithoutAFileManagerTheFolderOpens) {
  if (!insidePrivateBus()) return;
  const QString file = reportFile();
  EXPECT_TRUE(workspace.revealFile(file));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(QFileInfo(file).absolutePath()));

  // openFile() uses the same opener, so the folder's entry is dropped first to keep the expected
  // count at one.
  opened.clear();
  EXPECT_TRUE(workspace.openFile(file));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0], QUrl::fromLocalFile(file));
}

}  // namespace
}  // namespace orvane::platform

#include "desktop_workspace_dbus_test.moc"
