#include "app/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QScopeGuard>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "foundation/env.h"
#include "foundation/scheduler.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Kind = SingleInstance::Claim::Kind;

// An account that is not the one running the tests.
constexpr uid_t kStranger = 65534;

mode_t modeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
  return st.st_mode & 07777;
}

class SingleInstanceTest : public test::TempDirTest {
 protected:
  QString socket() const { return path(QStringLiteral("orvane.sock")); }

  // Real sockets: the server side runs on the event loop.
  template <class Ready>
  bool pumpUntil(Ready ready) {
    QElapsedTimer clock;
    clock.start();
    while (!ready() && clock.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return ready();
  }
};

TEST_F(SingleInstanceTest, ALaterLaunchHandsOverBeforeTheFirstHasBuiltAnything) {
  SingleInstance::Claim first = SingleInstance::claim(path());
  ASSERT_EQ(first.kind(), Kind::first) << qPrintable(first.error());
  // The first launch is still building its application: the hand-over waits in the queue.
  SingleInstance::Claim second = SingleInstance::claim(path());
  EXPECT_EQ(second.kind(), Kind::handedOver) << qPrintable(second.error());

  int expands = 0;
  SingleInstance serving(std::move(first), [&] { ++expands; });
  ASSERT_TRUE(serving.isListening());
  EXPECT_EQ(serving.listeningPath(), socket());
  EXPECT_TRUE(pumpUntil([&] { return expands == 1; }));
  EXPECT_EQ(SingleInstance::claim(path()).kind(), Kind::handedOver);
  EXPECT_TRUE(pumpUntil([&] { return expands == 2; }));
}

TEST_F(SingleInstanceTest, OfLaunchesAtTheSameMomentExactlyOneRuns) {
  constexpr int kLaunches = 12;
  std::vector<std::optional<SingleInstance::Claim>> claims(kLaunches);
  {
    std::vector<std::jthread> launches;
    for (int i = 0; i < kLaunches; ++i) {
      launches.emplace_back([&, i] { claims[size_t(i)].emplace(SingleInstance::claim(path())); });
    }
  }
  int running = 0;
  int handedOver = 0;
  std::optional<SingleInstance::Claim> winner;
  for (auto& claim : claims) {
    ASSERT_TRUE(claim.has_value());
    if (claim->kind() == Kind::first) {
      ++running;
      winner = std::move(claim);
    } else if (claim->kind() == Kind::handedOver) {
      ++handedOver;
    } else {
      ADD_FAILURE() << qPrintable(claim->error());
    }
  }
  EXPECT_EQ(running, 1);
  EXPECT_EQ(handedOver, kLaunches - 1);
  ASSERT_TRUE(winner.has_value());
  int expands = 0;
  SingleInstance serving(std::move(*winner), [&] { ++expands; });
  EXPECT_TRUE(pumpUntil([&] { return expands == kLaunches - 1; }));
}

TEST_F(SingleInstanceTest, ASocketFileLeftByACopyThatEndedIsReplaced) {
  // A killed copy leaves its socket file; no one holds the lock any more.
  writeFile(QStringLiteral("orvane.sock"), "");
  writeFile(QStringLiteral("orvane.lock"), "");
  SingleInstance::Claim first = SingleInstance::claim(path());
  ASSERT_EQ(first.kind(), Kind::first) << qPrintable(first.error());
  int expands = 0;
  SingleInstance serving(std::move(first), [&] { ++expands; });
  EXPECT_EQ(SingleInstance::claim(path()).kind(), Kind::handedOver);
  EXPECT_TRUE(pumpUntil([&] { return expands == 1; }));
}

TEST_F(SingleInstanceTest, ARunningCopyNobodyCanReachIsNoReasonToStartASecond) {
  SingleInstance::Claim first = SingleInstance::claim(path());
  ASSERT_EQ(first.kind(), Kind::first);
  // Someone removed the socket file of the running copy.
  ASSERT_TRUE(QFile::remove(socket()));
  SingleInstance::Claim second = SingleInstance::claim(path());
  EXPECT_EQ(second.kind(), Kind::failed);
  EXPECT_TRUE(second.error().contains(socket())) << qPrintable(second.error());
}

TEST_F(SingleInstanceTest, WithoutAUsableFolderTheLaunchRunsUnguarded) {
  const SingleInstance::Claim claim = SingleInstance::claim(path(QStringLiteral("missing")));
  EXPECT_EQ(claim.kind(), Kind::unguarded);
  EXPECT_FALSE(claim.error().isEmpty());
}

TEST_F(SingleInstanceTest, OtherWordsDoNothing) {
  int expands = 0;
  SingleInstance first(SingleInstance::claim(path()), [&] { ++expands; });
  ASSERT_TRUE(first.isListening());
  QLocalSocket client;
  client.connectToServer(socket());
  ASSERT_TRUE(client.waitForConnected(1000));
  client.write("quit\nexpand-all\n");
  client.waitForBytesWritten(1000);
  // The server reads one line and hangs up.
  EXPECT_TRUE(pumpUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(expands, 0);
}

// A connection of this user that is still open: a raw socket, not a Qt one, so that nothing on
// the test's side reads or answers on the event loop.
struct RawClient {
  explicit RawClient(const QString& socketPath) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawClient() { ::close(fd); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;
  void send(const char* text) const { (void)::send(fd, text, std::strlen(text), MSG_NOSIGNAL); }
  // The server hung up: an end of file, or a reset when it closed with our bytes unread.
  bool isClosed() {
    char byte = 0;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    closed = closed || got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    return closed;
  }
  int fd = -1;
  bool connected = false;
  bool closed = false;
};

// The descriptors of this process that are connections accepted on `socketPath`: the server's
// end carries the socket's name, a client's end has none.
int acceptedDescriptors(const QString& socketPath) {
  const QByteArray native = QFile::encodeName(socketPath);
  int count = 0;
  for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files)) {
    const int fd = name.toInt();
    sockaddr_un address{};
    socklen_t length = sizeof address;
    int listening = 0;
    socklen_t flagLength = sizeof listening;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.sun_family != AF_UNIX ||
        ::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &flagLength) != 0 ||
        listening != 0) {
      continue;
    }
    if (native == QByteArray(address.sun_path)) ++count;
  }
  return count;
}

// A script of the same user that opens many connections and sends nothing, or half a line,
// neither holds descriptors for ever nor keeps a later launch from being heard.
TEST_F(SingleInstanceTest, SilentConnectionsAreReadAFewAtATimeAndClosedAfterTheirTime) {
  constexpr int kBound = SingleInstance::kMaximumOpenConnections;
  ManualScheduler scheduler;
  int expands = 0;
  SingleInstance serving(
      SingleInstance::claim(path()), [&] { ++expands; }, &scheduler);
  ASSERT_TRUE(serving.isListening());
  int mostOpen = 0;
  int mostHeld = 0;
  const auto turn = [&] {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    scheduler.runPending();
    mostOpen = std::max(mostOpen, serving.openConnections());
    mostHeld = std::max(mostHeld, acceptedDescriptors(socket()));
  };
  const auto pump = [&](auto ready) {
    QElapsedTimer clock;
    clock.start();
    while (!ready() && clock.elapsed() < 10000) turn();
    return ready();
  };
  // Each connection being read holds one descriptor and one armed time-out, and nothing more.
  const auto reading = [&](int count) {
    return serving.openConnections() == count && acceptedDescriptors(socket()) == count &&
           scheduler.pendingCount() == size_t(count);
  };

  constexpr int kSilent = 3 * kBound;
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < kSilent; ++i) {
    clients.push_back(std::make_unique<RawClient>(socket()));
    ASSERT_TRUE(clients.back()->connected);
    if (i % 2 == 1) clients.back()->send("exp");
  }
  const auto closedCount = [&] {
    int closed = 0;
    for (const auto& client : clients) closed += client->isClosed() ? 1 : 0;
    return closed;
  };
  ASSERT_TRUE(pump([&] { return reading(kBound); }))
      << serving.openConnections() << " open, " << acceptedDescriptors(socket()) << " held";
  // Given time, no more are taken: the rest wait in the listen queue.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) turn();
  EXPECT_TRUE(reading(kBound)) << serving.openConnections() << " open, "
                               << acceptedDescriptors(socket()) << " held";
  EXPECT_EQ(closedCount(), 0);

  // Each round of time-outs closes the taken ones and lets the next ones in, each with its own
  // time-out; time moves on only once they are in.
  for (int round = 0; round < 3; ++round) {
    scheduler.advance(SingleInstance::kLineTimeout);
    const int closed = (round + 1) * kBound;
    const int next = std::min(kBound, kSilent - closed);
    ASSERT_TRUE(pump([&] { return closedCount() == closed && reading(next); }))
        << "round " << round << ": " << closedCount() << " closed, " << serving.openConnections()
        << " open, " << acceptedDescriptors(socket()) << " held, " << scheduler.pendingCount()
        << " timers";
  }
  EXPECT_EQ(expands, 0);
  EXPECT_EQ(mostOpen, kBound);
  EXPECT_EQ(mostHeld, kBound);

  // A launch after them is heard at once, and leaves nothing open.
  EXPECT_EQ(SingleInstance::claim(path()).kind(), Kind::handedOver);
  EXPECT_TRUE(pump([&] { return expands == 1 && reading(0); }));
}

// The flood that filled the descriptor table once: an accept that fails for want of descriptors
// does not end the listening: the connection waits in the queue and is heard later.
TEST_F(SingleInstanceTest, ALaunchThatCannotBeAcceptedForWantOfDescriptorsIsHeardLater) {
  ManualScheduler scheduler;
  int expands = 0;
  SingleInstance serving(
      SingleInstance::claim(path()), [&] { ++expands; }, &scheduler);
  ASSERT_TRUE(serving.isListening());
  const auto heard = [&](int count) {
    return pumpUntil([&] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      scheduler.runPending();
      return expands == count && serving.openConnections() == 0;
    });
  };
  // One launch is heard before the descriptors run out; it also lets the sanitizers see every
  // type they check on the way, as they cannot look one up without a descriptor.
  EXPECT_EQ(SingleInstance::claim(path()).kind(), Kind::handedOver);
  ASSERT_TRUE(heard(1));
  EXPECT_FALSE(scheduler.nextDueTime().has_value());
  RawClient launch(socket());
  ASSERT_TRUE(launch.connected);
  launch.send(SingleInstance::kExpandMessage);

  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  {
    // No descriptor can be opened from here: the lowest free one is at the limit.
    const int lowest = ::dup(STDERR_FILENO);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit lowered = saved;
    lowered.rlim_cur = rlim_t(lowest);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &saved); });
    // The failed accept is tried again later, on the scheduler.
    EXPECT_TRUE(pumpUntil([&] {
      scheduler.runPending();
      return scheduler.nextDueTime().has_value();
    }));
  }
  EXPECT_EQ(expands, 1);
  EXPECT_EQ(serving.openConnections(), 0);
  EXPECT_TRUE(serving.isListening());

  ASSERT_TRUE(scheduler.nextDueTime().has_value());
  scheduler.advance(*scheduler.nextDueTime() - scheduler.now());
  EXPECT_TRUE(heard(2));
  EXPECT_TRUE(launch.isClosed());
  // And so is the next launch.
  EXPECT_EQ(SingleInstance::claim(path()).kind(), Kind::handedOver);
  EXPECT_TRUE(heard(3));
}

// --- A lock that cannot be taken ---

struct BrokenLockCase {
  const char* name;
  std::function<void(const QString& at)> make;
};

class BrokenLock : public SingleInstanceTest,
                   public ::testing::WithParamInterface<BrokenLockCase> {};

// Something that is not a lock file at the lock's or the gate's name is not trusted: every launch
// passes to the same next folder and meets the others there.
TEST_P(BrokenLock, EveryLaunchMeetsAtTheNextPrivateFolder) {
  const QString run = path(QStringLiteral("run"));
  QDir().mkpath(run);
  ::chmod(QFile::encodeName(run).constData(), 0700);
  QDir().mkpath(path(QStringLiteral("tmp")));
  ::chmod(QFile::encodeName(path(QStringLiteral("tmp"))).constData(), 01777);
  const env::ScopedOverride runtime("XDG_RUNTIME_DIR", run);
  const env::ScopedOverride temporary("TMPDIR", path(QStringLiteral("tmp")));
  GetParam().make(run);

  SingleInstance::Claim first = SingleInstance::claim();
  ASSERT_EQ(first.kind(), Kind::first) << qPrintable(first.error());
  const QString next = path(QStringLiteral("tmp/orvane-%1").arg(::geteuid()));
  EXPECT_EQ(first.socketPath(), next + QStringLiteral("/orvane.sock"));
  EXPECT_TRUE(first.error().contains(run)) << "said, not silent: " << qPrintable(first.error());
  EXPECT_EQ(SingleInstance::unguardedReason(), std::nullopt);
  int expands = 0;
  SingleInstance serving(std::move(first), [&] { ++expands; });
  EXPECT_EQ(SingleInstance::claim().kind(), Kind::handedOver);
  EXPECT_TRUE(pumpUntil([&] { return expands == 1; }));
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLock,
    ::testing::Values(
        BrokenLockCase{
            "folderAtTheLock",
            [](const QString& at) { QDir().mkpath(at + QStringLiteral("/orvane.lock")); }},
        BrokenLockCase{
            "danglingLinkAtTheLock",
            [](const QString& at) {
              ASSERT_EQ(
                  ::symlink("gone",
                            QFile::encodeName(at + QStringLiteral("/orvane.lock")).constData()),
                  0);
            }},
        BrokenLockCase{
            "linkToAFileAtTheGate",
            [](const QString& at) {
              ASSERT_TRUE(QFile(at + QStringLiteral("/elsewhere")).open(QIODevice::WriteOnly));
              ASSERT_EQ(
                  ::symlink("elsewhere",
                            QFile::encodeName(at + QStringLiteral("/orvane.gate")).constData()),
                  0);
            }},
        BrokenLockCase{
            "pipeAtTheLock",
            [](const QString& at) {
              ASSERT_EQ(::mkfifo(QFile::encodeName(at + QStringLiteral("/orvane.lock")).constData(),
                                 0600),
                        0);
            }}),
    [](const auto& test) { return std::string(test.param.name); });

// --- A lock without a listener ---

class LockChain : public SingleInstanceTest {
 protected:
  void SetUp() override {
    for (const QString& folder : {run(), temporary()}) {
      QDir().mkpath(folder);
      ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
    ::chmod(QFile::encodeName(temporary()).constData(), 01777);
  }
  QString run() const { return path(QStringLiteral("run")); }
  QString temporary() const { return path(QStringLiteral("tmp")); }
  QString ownTemporary() const {
    return temporary() + QStringLiteral("/orvane-%1").arg(::geteuid());
  }
  QString cache() const { return path(QStringLiteral("cache/Orvane/runtime")); }

  // Holds `folder`'s lock as a copy does that listens nowhere.
  void holdLock(const QString& folder) {
    QDir().mkpath(folder);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/orvane.lock")).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    held_.push_back(fd);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  }
  void TearDown() override {
    for (const int fd : held_) ::close(fd);
  }

  const env::ScopedOverride runtime_{"XDG_RUNTIME_DIR", path(QStringLiteral("run"))};
  const env::ScopedOverride temporary_{"TMPDIR", path(QStringLiteral("tmp"))};
  const env::ScopedOverride cache_{"XDG_CACHE_HOME", path(QStringLiteral("cache"))};
  std::vector<int> held_;
};

// The runtime folder kept an earlier run's socket name where no socket can be made again (here
// a folder at the name; a read-only folder does the same): the first launch holds the lock there
// and listens in the next folder, and every later launch passes the first folder and hands over.
TEST_F(LockChain, AFirstLaunchThatCannotListenWhereItTookTheLockListensFurtherDown) {
  ASSERT_TRUE(QDir().mkpath(run() + QStringLiteral("/orvane.sock/kept")));
  SingleInstance::Claim first = SingleInstance::claim();
  ASSERT_EQ(first.kind(), Kind::first) << qPrintable(first.error());
  EXPECT_EQ(first.socketPath(), ownTemporary() + QStringLiteral("/orvane.sock"));
  EXPECT_TRUE(first.error().contains(run() + QStringLiteral("/orvane.sock")))
      << "said, not silent: " << qPrintable(first.error());
  int expands = 0;
  SingleInstance serving(std::move(first), [&] { ++expands; });
  ASSERT_TRUE(serving.isListening());
  for (int launch = 1; launch <= 2; ++launch) {
    const SingleInstance::Claim later = SingleInstance::claim();
    EXPECT_EQ(later.kind(), Kind::handedOver) << qPrintable(later.error());
    EXPECT_TRUE(pumpUntil([&] { return expands == launch; }));
  }
}

// A copy holds a lock and nobody listens there (one of an earlier version that could not
// listen, or whose socket file was removed): a launch never runs a second copy beside it, and
// fails with where it looked, for the user to be told.
TEST_F(LockChain, ALockHeldWithNobodyListeningAndNoListenerFurtherDownIsNoReasonToRunASecond) {
  struct Case {
    const char* name;
    bool holdTemporary;
    bool holdCache;
  };
  for (const Case c :
       {Case{"only the first place", false, false}, Case{"every place", true, true}}) {
    SCOPED_TRACE(c.name);
    for (const int fd : std::exchange(held_, {})) ::close(fd);
    ASSERT_NO_FATAL_FAILURE(holdLock(run()));
    if (c.holdTemporary) {
      ASSERT_NO_FATAL_FAILURE(holdLock(ownTemporary()));
    }
    if (c.holdCache) {
      ASSERT_NO_FATAL_FAILURE(holdLock(cache()));
    }
    const SingleInstance::Claim claim = SingleInstance::claim();
    EXPECT_EQ(claim.kind(), Kind::failed) << qPrintable(claim.error());
    EXPECT_TRUE(claim.error().contains(run() + QStringLiteral("/orvane.sock")))
        << qPrintable(claim.error());
    EXPECT_EQ(SingleInstance::unguardedReason(), std::nullopt);
  }
}

// Taking the lock and listening nowhere: the lock alone keeps a second copy out, and each later
// launch is told it cannot reach it.
TEST_F(LockChain, AFirstLaunchThatCanListenNowhereRunsOnItsLock) {
  for (const QString& folder : {run(), ownTemporary(), cache()}) {
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/orvane.sock/kept")));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
  }
  SingleInstance::Claim first = SingleInstance::claim();
  ASSERT_EQ(first.kind(), Kind::first) << qPrintable(first.error());
  EXPECT_TRUE(first.error().contains(cache())) << qPrintable(first.error());
  SingleInstance serving(std::move(first), [] {});
  EXPECT_FALSE(serving.isListening());
  const SingleInstance::Claim later = SingleInstance::claim();
  EXPECT_EQ(later.kind(), Kind::failed) << qPrintable(later.error());
}

// When no folder gives a lock, the launch runs, and the reason is kept for the user to be told.
TEST_F(SingleInstanceTest, WithoutALockAnywhereTheReasonIsKeptForTheUser) {
  const QString run = path(QStringLiteral("run"));
  QDir().mkpath(run + QStringLiteral("/orvane.lock"));
  ::chmod(QFile::encodeName(run).constData(), 0700);
  // Files where the other two folders would be made.
  writeFile(QStringLiteral("tmp"), "");
  writeFile(QStringLiteral("cache"), "");
  const env::ScopedOverride runtime("XDG_RUNTIME_DIR", run);
  const env::ScopedOverride temporary("TMPDIR", path(QStringLiteral("tmp")));
  const env::ScopedOverride cache("XDG_CACHE_HOME", path(QStringLiteral("cache")));
  const SingleInstance::Claim claim = SingleInstance::claim();
  EXPECT_EQ(claim.kind(), Kind::unguarded);
  ASSERT_TRUE(SingleInstance::unguardedReason().has_value());
  EXPECT_TRUE(SingleInstance::unguardedReason()->contains(run + QStringLiteral("/orvane.lock")))
      << qPrintable(*SingleInstance::unguardedReason());
  EXPECT_TRUE(SingleInstance::unguardedReason()->contains(path(QStringLiteral("tmp"))));
}

// The reason reaches the user's notice in the interface language; the log keeps its English.
TEST_F(SingleInstanceTest, TheUnguardedReasonReadsInTheInterfaceLanguage) {
  // Three folders that other users may write in: none of them may hold the lock.
  const QString run = path(QStringLiteral("run"));
  const QString tmp = path(QStringLiteral("tmp"));
  const QString perUser = tmp + QStringLiteral("/orvane-%1").arg(::geteuid());
  const QString cache = path(QStringLiteral("cache"));
  const QString runtime = cache + QStringLiteral("/Orvane/runtime");
  for (const QString& folder : {run, perUser, runtime}) {
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
  }
  const env::ScopedOverride xdgRuntime("XDG_RUNTIME_DIR", run);
  const env::ScopedOverride temporary("TMPDIR", tmp);
  const env::ScopedOverride xdgCache("XDG_CACHE_HOME", cache);
  const test::UiLanguage korean("ko-KR");
  const SingleInstance::Claim claim = SingleInstance::claim();
  EXPECT_EQ(claim.kind(), Kind::unguarded);
  EXPECT_TRUE(claim.error().contains(QStringLiteral("others may write in it")))
      << qPrintable(claim.error());
  const std::optional<QString> reason = SingleInstance::unguardedReason();
  ASSERT_TRUE(reason.has_value());
  for (const QString& folder : {run, perUser, runtime}) {
    EXPECT_TRUE(
        reason->contains(folder + QString::fromUtf8(": 다른 사용자도 쓸 수 있는 폴더입니다")))
        << qPrintable(*reason);
  }
  EXPECT_FALSE(reason->contains(QStringLiteral("others may write"))) << qPrintable(*reason);
}

// --- The folder ---

TEST_F(SingleInstanceTest, TheLockLivesInThePrivateRuntimeFolder) {
  const env::ScopedOverride runtime("XDG_RUNTIME_DIR", path());
  ::chmod(QFile::encodeName(path()).constData(), 0700);
  EXPECT_EQ(SingleInstance::runtimeFolder().value(), path());
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderAFolderOfOurOwnIsMadeInTheTemporaryFolder) {
  QDir().mkpath(path(QStringLiteral("tmp")));
  ::chmod(QFile::encodeName(path(QStringLiteral("tmp"))).constData(), 01777);
  const env::ScopedOverride runtime("XDG_RUNTIME_DIR", std::nullopt);
  const env::ScopedOverride temporary("TMPDIR", path(QStringLiteral("tmp")));
  const QString ours = path(QStringLiteral("tmp/orvane-%1").arg(::geteuid()));
  EXPECT_EQ(SingleInstance::runtimeFolder().value(), ours);
  EXPECT_EQ(modeOf(ours), 0700u);
  // Never the old name right in the shared folder, which anyone could have listened on first.
  const SingleInstance::Claim claim = SingleInstance::claim();
  EXPECT_EQ(claim.kind(), Kind::first);
  EXPECT_EQ(claim.socketPath(), ours + QStringLiteral("/orvane.sock"));
}

TEST_F(SingleInstanceTest, AFolderOthersMayWriteOrAnotherUserMadeIsNotUsed) {
  QDir().mkpath(path(QStringLiteral("tmp")));
  QDir().mkpath(path(QStringLiteral("run")));
  ::chmod(QFile::encodeName(path(QStringLiteral("run"))).constData(), 0777);
  const env::ScopedOverride runtime("XDG_RUNTIME_DIR", path(QStringLiteral("run")));
  const env::ScopedOverride temporary("TMPDIR", path(QStringLiteral("tmp")));
  const env::ScopedOverride cache("XDG_CACHE_HOME", path(QStringLiteral("cache")));
  const QString squatted = path(QStringLiteral("tmp/orvane-%1").arg(::geteuid()));
  const QString cacheFolder = path(QStringLiteral("cache/Orvane/runtime"));

  struct Case {
    const char* name;
    std::function<void()> prepare;
  };
  const std::vector<Case> cases = {
      {"open to everyone",
       [&] {
         QDir().mkpath(squatted);
         ::chmod(QFile::encodeName(squatted).constData(), 0777);
       }},
      {"a link to a folder of ours",
       [&] {
         QDir().mkpath(path(QStringLiteral("elsewhere")));
         ::chmod(QFile::encodeName(path(QStringLiteral("elsewhere"))).constData(), 0700);
         ASSERT_EQ(::symlink(QFile::encodeName(path(QStringLiteral("elsewhere"))).constData(),
                             QFile::encodeName(squatted).constData()),
                   0);
       }},
      {"another user's",
       [&] {
         if (::geteuid() != 0) return;  // only the superuser can give a folder away
         QDir().mkpath(squatted);
         ::chmod(QFile::encodeName(squatted).constData(), 0700);
         ASSERT_EQ(::chown(QFile::encodeName(squatted).constData(), kStranger, kStranger), 0);
       }},
  };
  for (const Case& c : cases) {
    QDir(squatted).removeRecursively();
    QFile::remove(squatted);
    QDir(path(QStringLiteral("cache"))).removeRecursively();
    c.prepare();
    if (!QFileInfo::exists(squatted) && !QFileInfo(squatted).isSymLink()) continue;
    auto folder = SingleInstance::runtimeFolder();
    ASSERT_TRUE(folder.has_value()) << c.name << ": " << qPrintable(folder.error());
    EXPECT_EQ(*folder, cacheFolder) << c.name;
    EXPECT_EQ(modeOf(cacheFolder), 0700u) << c.name;
  }
}

// --- The peer ---

TEST_F(SingleInstanceTest, NothingIsHandedToAListenerOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the superuser to listen as another user";
  // The stranger listens in a folder anyone may write, as the old name in /tmp allowed.
  const QString shared = path(QStringLiteral("shared"));
  QDir().mkpath(shared);
  ::chmod(QFile::encodeName(path()).constData(), 0711);
  ::chmod(QFile::encodeName(shared).constData(), 0777);
  const QByteArray at = QFile::encodeName(shared + QStringLiteral("/orvane.sock"));
  int ready[2];
  int heard[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(heard), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only system calls from here: the test process has threads.
    if (::setgid(kStranger) != 0 || ::setuid(kStranger) != 0) ::_exit(2);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, at.constData(), size_t(at.size()));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 4) != 0) {
      ::_exit(3);
    }
    (void)::write(ready[1], "r", 1);
    const int client = ::accept(fd, nullptr, nullptr);
    char buffer[64];
    char total = 0;
    ssize_t count;
    while ((count = ::read(client, buffer, sizeof buffer)) > 0) total = char(total + count);
    (void)::write(heard[1], &total, 1);
    ::_exit(0);
  }
  // Closed here, so that a read ends should the child fail before it writes.
  ::close(ready[1]);
  ::close(heard[1]);
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the stranger could not listen";

  const auto handed = SingleInstance::handOver(QFile::decodeName(at));
  ASSERT_FALSE(handed.has_value());
  EXPECT_TRUE(handed.error().contains(QStringLiteral("user %1").arg(kStranger)))
      << qPrintable(handed.error());
  char received = -1;
  ASSERT_EQ(::read(heard[0], &received, 1), 1);
  EXPECT_EQ(received, 0) << "bytes reached the stranger";
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ::close(heard[0]);
}

}  // namespace
}  // namespace orvane
