// The application binary at the edges of its run: stored files that are not files at start, a
// start that hangs, signals while it ends, and a runtime folder that cannot be written.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <cstring>
#include <iostream>
#include <vector>

#include "e2e/app_harness.h"
#include "support/temp_dir.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane::test {
namespace {

constexpr int kEndTimeoutMs = 60000;

// Sends `signal` to the process, never to a pid of 0 (this test's own group) once it ended.
bool sendSignal(const QProcess& process, int signal) {
  const auto pid = static_cast<pid_t>(process.processId());
  return pid > 0 && ::kill(pid, signal) == 0;
}

class StartEndEndToEnd : public TempDirTest {
 protected:
  void TearDown() override {
    for (auto& process : launches) {
      if (process && process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(5000);
      }
    }
    for (const int fd : heldFds) ::close(fd);
  }

  // Why a server of the harness did not come up; the test asserts on it and returns.
  testing::AssertionResult startHarness(AppHarness::Options options = {}) {
    auto started = AppHarness::start(path(), std::move(options));
    if (!started) return testing::AssertionFailure() << started.error().toStdString();
    harness = std::move(*started);
    return testing::AssertionSuccess();
  }

  QProcess& launch(const QStringList& extra = {}) {
    launches.push_back(harness->launch(extra));
    return *launches.back();
  }

  // The application in a user and mount namespace of its own in which each of `readOnlyFolders`
  // is mounted read-only over itself: no superuser needed. The reason when that cannot be.
  std::expected<QProcess*, QString> launchWithReadOnlyFolders(const QStringList& readOnlyFolders,
                                                              const QStringList& extra = {}) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) return std::unexpected(QStringLiteral("unshare is not installed"));
    QStringList arguments{QStringLiteral("--user"),
                          QStringLiteral("--map-root-user"),
                          QStringLiteral("--mount"),
                          QStringLiteral("--propagation"),
                          QStringLiteral("private"),
                          QStringLiteral("/bin/sh"),
                          QStringLiteral("-c"),
                          QStringLiteral("while [ \"$1\" != -- ]; do "
                                         "mount --bind \"$1\" \"$1\" && "
                                         "mount -o remount,ro,bind \"$1\" \"$1\" || exit 97; "
                                         "shift; done; shift; exec \"$@\""),
                          QStringLiteral("sh")};
    arguments.append(readOnlyFolders);
    arguments << QStringLiteral("--") << AppHarness::binary();
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(harness->environment(extra));
    process->setWorkingDirectory(harness->home());
    process->start(unshare, arguments);
    if (!process->waitForStarted(10000)) {
      return std::unexpected(QStringLiteral("unshare did not start: ") + process->errorString());
    }
    launches.push_back(std::move(process));
    return launches.back().get();
  }

  template <class Ready>
  static bool poll(Ready ready, int timeoutMs) {
    return pollUntil(ready, timeoutMs, [] { QThread::msleep(50); });
  }
  // The same, taking in what `process` writes meanwhile.
  template <class Ready>
  static bool poll(QProcess& process, Ready ready, int timeoutMs) {
    return pollUntil(ready, timeoutMs, [&process] {
      if (!process.waitForReadyRead(50)) QThread::msleep(10);
    });
  }

  // Runs, with a window of its own, and takes its termination signals.
  bool runsWithItsWindow(QProcess& process) const {
    return process.state() == QProcess::Running && harness->largestAppWindow().has_value() &&
           catchesSignal(process.processId(), SIGTERM);
  }

  // Sends `signal` and expects the orderly end: exit status 0, no crash.
  static testing::AssertionResult endsInOrderBy(QProcess& process, int signal) {
    if (!sendSignal(process, signal)) {
      return testing::AssertionFailure() << "ended before the signal: " << process.exitCode();
    }
    if (!process.waitForFinished(kEndTimeoutMs)) {
      return testing::AssertionFailure()
             << "still running " << kEndTimeoutMs << " ms after " << strsignal(signal);
    }
    const QByteArray err = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
      return testing::AssertionFailure()
             << (process.exitStatus() == QProcess::NormalExit ? "exit status " : "ended by signal ")
             << process.exitCode() << ":\n"
             << err.right(6000).toStdString();
    }
    return testing::AssertionSuccess();
  }

  QString grabScreen(const QString& name) const {
    const QString shots = QStringLiteral(ORVANE_SCREENSHOT_DIR);
    QDir().mkpath(shots);
    const QString shot = shots + u'/' + name + QStringLiteral(".png");
    const auto grabbed = harness->runTool(
        QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot});
    EXPECT_TRUE(grabbed.has_value()) << grabbed.error().toStdString();
    return shot;
  }

  // A private folder that would do for the instance lock, made for the test.
  static void makePrivateFolder(const QString& folder) {
    ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
  }

  // The three places of the lock chain in this test's environment.
  QString runtimeFolder() const { return path(QStringLiteral("run")); }
  QString temporaryFolder() const { return path(QStringLiteral("tmp")); }
  QString ownTemporaryFolder() const {
    return temporaryFolder() + QStringLiteral("/orvane-%1").arg(::geteuid());
  }
  QString cacheRuntimeFolder() const {
    return harness->home() + QStringLiteral("/.cache/Orvane/runtime");
  }
  QStringList withOwnTemporaryFolder() const {
    return {QStringLiteral("TMPDIR=") + temporaryFolder()};
  }

  std::unique_ptr<AppHarness> harness;
  std::vector<std::unique_ptr<QProcess>> launches;
  std::vector<int> heldFds;
};

// --- Stored files at start ------------------------------------------------------------------

// Whether a reader sits in the named pipe at `path`: a writer that does not wait gets in only
// then. It lets that reader go on (it reads an empty file), so that the next one shows.
bool releaseWaitingReader(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// A named pipe that nothing writes to, at the name of every stored file the start reads (a
// returning user's first start, with a folder of the application's earlier name to take over):
// none is waited on, the window shows, the personas and the missed questions set aside what
// stood at their names and the start says where, and the run ends in order.
TEST_F(StartEndEndToEnd, PipesAtTheStoredFilesTheStartReadsAreNotWaitedOn) {
  ASSERT_TRUE(startHarness());
  const QString data = harness->dataHome() + QStringLiteral("/Orvane");
  const QString token =
      QString::fromLatin1(
          QCryptographicHash::hash(harness->cloud().baseUrl().toUtf8(), QCryptographicHash::Sha256)
              .toHex()) +
      QStringLiteral(".token");
  const QString profiles = data + QStringLiteral("/assist-profiles.json");
  const QString missed = data + QStringLiteral("/interview-missed.json");
  const QStringList pipes{
      profiles,
      missed,
      data + QStringLiteral("/Cloud/sessions/") + token,
      data + QString::fromUtf8("/InterviewBank/面试答案/InterviewBank.md"),
      data + QString::fromUtf8("/面试记录/Acme/project.json"),
      data + QStringLiteral("/Briefings/records/briefing.json"),
      harness->home() + QStringLiteral("/.config/user-dirs.dirs"),
      harness->home() + QStringLiteral("/.config/Brenvik/defaults.json"),
      harness->dataHome() + QStringLiteral("/Brenvik/notes.json"),
  };
  for (const QString& pipe : pipes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(pipe).path()));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0) << pipe.toStdString();
  }

  QProcess& app = launch();
  QStringList waitedOn;
  QByteArray err;
  QElapsedTimer sinceLook;
  sinceLook.start();
  const bool shown = poll(
      app,
      [&] {
        err += app.readAllStandardError();
        if (app.state() != QProcess::Running) return true;
        // A reader in a pipe stays there for good: a look now and then finds it.
        if (sinceLook.elapsed() >= 1000) {
          for (const QString& pipe : pipes) {
            if (releaseWaitingReader(pipe)) waitedOn.append(pipe);
          }
          sinceLook.restart();
        }
        return harness->openShellId().has_value() && catchesSignal(app.processId(), SIGTERM);
      },
      kWindowTimeoutMs);
  EXPECT_TRUE(waitedOn.isEmpty()) << "waited on: " << waitedOn.join(u' ').toStdString();
  ASSERT_TRUE(shown) << "no window: " << err.right(4000).toStdString();
  ASSERT_EQ(app.state(), QProcess::Running) << err.right(4000).toStdString();

  // Told, once the launch finished: where the two pipes went.
  ASSERT_TRUE(poll(
      app,
      [&] {
        err += app.readAllStandardError();
        return err.contains("Notice: ");
      },
      kWindowTimeoutMs))
      << err.right(4000).toStdString();
  for (const QString& file : {profiles, missed}) {
    const QStringList aside = QDir(data).entryList(
        {QFileInfo(file).fileName() + QStringLiteral(".unreadable-*")}, QDir::System);
    EXPECT_EQ(aside.size(), 1) << file.toStdString() << " was not set aside";
    EXPECT_FALSE(QFileInfo(file).exists() && !QFileInfo(file).isFile())
        << file.toStdString() << " still holds the pipe";
    EXPECT_TRUE(err.contains(QFile::encodeName(file + QStringLiteral(": not a regular file"))))
        << err.right(4000).toStdString();
  }
  harness->waitForStillScreen();
  grabScreen(QStringLiteral("e2e-stored-file-set-aside-notice"));
  EXPECT_TRUE(endsInOrderBy(app, SIGTERM));
}

// --- A start that hangs ----------------------------------------------------------------------

// An X server that takes the connection and never answers: the start hangs inside the toolkit,
// where nothing of ours runs. The first SIGTERM waits for the event loop as ever; a second one
// ends the process, as Ctrl+C pressed twice in a terminal would.
TEST_F(StartEndEndToEnd, ASecondSignalEndsAStartThatHangs) {
  ASSERT_TRUE(startHarness());
  int listener = -1;
  int display = 0;
  for (display = 40; display < 100; ++display) {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(6000 + display));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener, 4) == 0) {
      break;
    }
    ::close(listener);
    listener = -1;
  }
  ASSERT_GE(listener, 0) << "no free X display port on the loopback";
  heldFds.push_back(listener);

  for (const auto& [first, second] : {std::pair{SIGTERM, SIGTERM}, std::pair{SIGHUP, SIGINT}}) {
    SCOPED_TRACE(std::string(strsignal(first)) + " then " + strsignal(second));
    QProcess& app = launch({QStringLiteral("DISPLAY=127.0.0.1:%1").arg(display)});
    // It took the signals and waits for the silent server's answer.
    ASSERT_TRUE(poll(
        app,
        [&] {
          pollfd pending{.fd = listener, .events = POLLIN, .revents = 0};
          return app.state() == QProcess::NotRunning ||
                 (catchesSignal(app.processId(), SIGTERM) && ::poll(&pending, 1, 0) == 1);
        },
        kWindowTimeoutMs));
    ASSERT_EQ(app.state(), QProcess::Running) << app.readAllStandardError().toStdString();
    ASSERT_TRUE(sendSignal(app, first));
    // The first one waits for the event loop: a moment to show that it did not end the process.
    ASSERT_FALSE(app.waitForFinished(1000))
        << "the first signal ended it: status " << app.exitStatus() << ", code " << app.exitCode()
        << "\n"
        << app.readAllStandardError().right(4000).toStdString();
    ASSERT_TRUE(sendSignal(app, second));
    ASSERT_TRUE(app.waitForFinished(kEndTimeoutMs))
        << "a second signal did not end a start that hangs";
    EXPECT_EQ(app.exitStatus(), QProcess::CrashExit) << "ended by the signal itself";
    // The connection it left behind.
    const int accepted = ::accept(listener, nullptr, nullptr);
    if (accepted >= 0) ::close(accepted);
  }
}

// --- The end --------------------------------------------------------------------------------

// Ctrl+Q, then a log-out's SIGTERM or a closed terminal's SIGHUP while the application is being
// taken down: the end goes on in order and nothing crashes. The signal comes at several moments
// of the end, from the key press until the windows have gone and after.
TEST_F(StartEndEndToEnd, ASignalDuringTheEndAfterAQuitDoesNotCrashIt) {
  ASSERT_TRUE(startHarness());
  struct Moment {
    int signal;
    int afterWindowsGoneMs;  // -1: right after the key press
  };
  for (const Moment moment : {Moment{SIGTERM, -1}, Moment{SIGHUP, 0}, Moment{SIGTERM, 0},
                              Moment{SIGTERM, 100}, Moment{SIGHUP, 250}}) {
    SCOPED_TRACE(std::string(strsignal(moment.signal)) + " " +
                 std::to_string(moment.afterWindowsGoneMs) + " ms after the windows went");
    QProcess& app = launch();
    std::optional<QString> shell;
    ASSERT_TRUE(poll(
        app,
        [&] {
          shell = harness->openShellId();
          return shell.has_value() && catchesSignal(app.processId(), SIGTERM);
        },
        kWindowTimeoutMs))
        << "the shell never opened: " << app.readAllStandardError().right(4000).toStdString();
    const auto pressed = harness->pressKeys(*shell, QStringLiteral("ctrl+q"), kWindowTimeoutMs);
    ASSERT_TRUE(pressed.has_value()) << pressed.error().toStdString();
    if (moment.afterWindowsGoneMs >= 0) {
      // Finely: the windows go at the start of the end, the rest follows within a second.
      ASSERT_TRUE(pollUntil(
          [&] {
            return app.state() == QProcess::NotRunning || !harness->largestAppWindow().has_value();
          },
          kWindowTimeoutMs, [] {}));
      if (moment.afterWindowsGoneMs > 0) QThread::msleep(moment.afterWindowsGoneMs);
    }
    if (!sendSignal(app, moment.signal)) std::cout << "ended before the signal" << std::endl;
    ASSERT_TRUE(app.waitForFinished(kEndTimeoutMs)) << "the end did not finish";
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit)
        << app.readAllStandardError().right(6000).toStdString();
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().right(6000).toStdString();
  }
}

// The timed start-up run of the README ends in order under a SIGTERM at any of its steps: at
// several moments after a step's figure, so that the end meets the run's next action.
TEST_F(StartEndEndToEnd, TheTimedStartUpRunEndsInOrderOnASignalAtAnyStep) {
  ASSERT_TRUE(startHarness());
  struct Moment {
    const char* step;
    int afterMs;  // after its figure was printed
  };
  for (const Moment moment :
       {Moment{"launch_first_runloop_turn", 0}, Moment{"expand_first", 250},
        Moment{"expand_first", 450}, Moment{"expand_warm_2", 350}, Moment{"settings_first", 400},
        Moment{"settings_warm_3", 250}, Moment{"mode_first_window", 700},
        Moment{"mode_warm_captionBar", 500}}) {
    SCOPED_TRACE(std::string(moment.step) + " + " + std::to_string(moment.afterMs) + " ms");
    QProcess& app = launch({QStringLiteral("ORVANE_UI_BENCH=1")});
    QByteArray out;
    const QByteArray line = QByteArray("ORVANE_UIBENCH ") + moment.step + '=';
    ASSERT_TRUE(pollUntil(
        [&] {
          out += app.readAllStandardOutput();
          return out.contains(line) || app.state() == QProcess::NotRunning;
        },
        kWindowTimeoutMs, [&] { app.waitForReadyRead(5); }))
        << out.toStdString();
    // The moment of the signal, not a wait for something to happen.
    if (moment.afterMs > 0) QThread::msleep(moment.afterMs);
    ASSERT_EQ(app.state(), QProcess::Running) << out.toStdString();
    EXPECT_TRUE(endsInOrderBy(app, SIGTERM));
    out += app.readAllStandardOutput();
    EXPECT_FALSE(out.contains("ORVANE_UIBENCH done=1")) << "ended by the signal, not the run";
  }
}

// --- The lock chain -------------------------------------------------------------------------

// A socket file at `path` that nobody listens on, as a copy that was killed leaves it.
void leaveStaleSocket(const QString& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray native = QFile::encodeName(path);
  ASSERT_LT(size_t(native.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
  ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
      << std::strerror(errno);
  ::close(fd);
}

// The runtime folder became read-only while it still holds an earlier run's lock files: the
// first launch takes the lock there but cannot listen, so it listens in the next folder of the
// chain; a later launch finds nobody at the first place, goes on and hands over there.
TEST_F(StartEndEndToEnd, AReadOnlyRuntimeFolderWithAnEarlierRunsLockFilesStillHandsOver) {
  ASSERT_TRUE(startHarness({.autoExpand = false}));
  for (const char* name : {"orvane.lock", "orvane.gate"}) {
    QFile file(runtimeFolder() + u'/' + QLatin1String(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  ASSERT_NO_FATAL_FAILURE(leaveStaleSocket(runtimeFolder() + QStringLiteral("/orvane.sock")));
  ASSERT_TRUE(QDir().mkpath(temporaryFolder()));
  ::chmod(QFile::encodeName(temporaryFolder()).constData(), 01777);

  auto first = launchWithReadOnlyFolders({runtimeFolder()}, withOwnTemporaryFolder());
  ASSERT_TRUE(first.has_value()) << first.error().toStdString();
  QProcess& app = **first;
  std::optional<QSize> collapsed;
  ASSERT_TRUE(poll(
      app,
      [&] {
        collapsed = harness->largestAppWindow();
        return app.state() != QProcess::Running ||
               (collapsed.has_value() && catchesSignal(app.processId(), SIGTERM));
      },
      kWindowTimeoutMs))
      << "the first launch shows nothing";
  ASSERT_EQ(app.state(), QProcess::Running)
      << "exit " << app.exitCode() << ": " << app.readAllStandardError().toStdString();
  EXPECT_TRUE(QFileInfo(ownTemporaryFolder() + QStringLiteral("/orvane.sock")).exists())
      << "it listens nowhere further down the chain";

  // Twice: each launch is a reopen of the one that runs.
  for (int i = 0; i < 2; ++i) {
    auto later = launchWithReadOnlyFolders({runtimeFolder()}, withOwnTemporaryFolder());
    ASSERT_TRUE(later.has_value()) << later.error().toStdString();
    ASSERT_TRUE((*later)->waitForFinished(kWindowTimeoutMs));
    EXPECT_EQ((*later)->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ((*later)->exitCode(), 0) << (*later)->readAllStandardError().toStdString();
  }
  std::optional<QSize> expanded;
  EXPECT_TRUE(poll(
      app,
      [&] {
        expanded = harness->largestAppWindow();
        return expanded && collapsed && expanded->height() > collapsed->height();
      },
      kWindowTimeoutMs))
      << "the running copy did not open its shell";
  EXPECT_EQ(app.state(), QProcess::Running) << "the first one goes on";
  EXPECT_TRUE(endsInOrderBy(app, SIGTERM));
}

// A copy holds the lock at every place of the chain and listens nowhere (a copy of an earlier
// version, or one whose socket file was removed): a launch does not start a second copy beside
// it, and says on screen why nothing else opens.
TEST_F(StartEndEndToEnd, ALaunchThatCannotReachTheRunningCopySaysWhyOnScreen) {
  ASSERT_TRUE(startHarness());
  for (const QString& folder : {runtimeFolder(), ownTemporaryFolder(), cacheRuntimeFolder()}) {
    ASSERT_NO_FATAL_FAILURE(makePrivateFolder(folder));
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/orvane.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    heldFds.push_back(fd);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  }
  ::chmod(QFile::encodeName(temporaryFolder()).constData(), 01777);

  QProcess& app = launch(withOwnTemporaryFolder());
  std::optional<QString> message;
  ASSERT_TRUE(poll(
      app,
      [&] {
        message = harness->largestAppWindowId();
        return message.has_value() || app.state() == QProcess::NotRunning;
      },
      kWindowTimeoutMs));
  ASSERT_TRUE(message.has_value())
      << "ended with " << app.exitCode()
      << " and nothing on screen: " << app.readAllStandardError().toStdString();
  harness->waitForStillScreen();
  grabScreen(QStringLiteral("e2e-launch-not-handed-over"));
  const auto title =
      harness->runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), *message});
  EXPECT_TRUE(title && title->trimmed() == QStringLiteral("Orvane"))
      << (title ? title->toStdString() : title.error().toStdString());
  EXPECT_FALSE(catchesSignal(app.processId(), SIGTERM)) << "no application was built";
  // Closing it ends the launch, as a failure.
  const auto pressed = harness->pressKeys(*message, QStringLiteral("Return"));
  ASSERT_TRUE(pressed.has_value()) << pressed.error().toStdString();
  ASSERT_TRUE(app.waitForFinished(kEndTimeoutMs));
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app.exitCode(), 1);
  const QByteArray err = app.readAllStandardError();
  EXPECT_TRUE(err.contains(QFile::encodeName(runtimeFolder() + QStringLiteral("/orvane.sock"))))
      << err.toStdString();
}

}  // namespace
}  // namespace orvane::test
