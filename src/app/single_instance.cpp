#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <utility>

#include "foundation/app_paths.h"
#include "foundation/env.h"
#include "foundation/files.h"
#include "foundation/log.h"
#include "model/instance_lock_problem.h"
#include "model/text/ui_text_storage.h"

namespace orvane {

namespace {

constexpr qsizetype kMaximumMessage = 64;
// A running copy whose queue of waiting connections is full gets this long.
constexpr time_t kHandOverTimeoutSeconds = 2;
// After an accept failed for want of descriptors or memory, the connection stays queued and is
// tried again this much later, not at once in a loop.
constexpr Duration kAcceptRetryDelay = std::chrono::milliseconds(500);
const QString kLogCategory = QStringLiteral("instance");
const QString kNoHandOver = QStringLiteral("a copy runs but took no hand-over: ");

void closeFd(int& fd) {
  if (fd >= 0) ::close(std::exchange(fd, -1));
}

int lockRetrying(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

bool fitsSocketAddress(const QByteArray& path) {
  return path.size() < qsizetype(sizeof(sockaddr_un::sun_path));
}

std::expected<sockaddr_un, QString> socketAddress(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (!fitsSocketAddress(native)) return std::unexpected(path + QStringLiteral(": name too long"));
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
  return address;
}

using Problem = InstanceLockProblem;

Problem systemProblem(const QString& path, int error) {
  return {.kind = Problem::Kind::system, .path = path, .systemMessage = files::errnoText(error)};
}

// For the log, which stays in English.
QString english(const Problem& problem) {
  QString reason;
  switch (problem.kind) {
    case Problem::Kind::system:
      reason = problem.systemMessage;
      break;
    case Problem::Kind::notAFolder:
      reason = QStringLiteral("not a folder");
      break;
    case Problem::Kind::otherUsersFolder:
      reason = QStringLiteral("belongs to user %1").arg(problem.owner);
      break;
    case Problem::Kind::openToOthers:
      reason = QStringLiteral("others may write in it");
      break;
    case Problem::Kind::pathTooLong:
      reason = QStringLiteral("too long for a socket name");
      break;
    case Problem::Kind::link:
      reason = QStringLiteral("a link, not a lock file");
      break;
    case Problem::Kind::notALockFile:
      reason = QStringLiteral("not a lock file");
      break;
  }
  return problem.path + QStringLiteral(": ") + reason;
}

QString english(const QList<Problem>& problems) {
  QStringList lines;
  for (const Problem& problem : problems) lines.append(english(problem));
  return lines.join(QStringLiteral("; "));
}

// A folder of this user's in which no one else may create, replace or remove a name.
std::expected<void, Problem> checkPrivateFolder(const QString& path, bool followLink) {
  const QByteArray native = QFile::encodeName(path);
  struct stat st {};
  const int result =
      followLink ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st);
  if (result != 0) return std::unexpected(systemProblem(path, errno));
  if (!S_ISDIR(st.st_mode)) {
    return std::unexpected(Problem{.kind = Problem::Kind::notAFolder, .path = path});
  }
  if (st.st_uid != ::geteuid()) {
    return std::unexpected(
        Problem{.kind = Problem::Kind::otherUsersFolder, .path = path, .owner = st.st_uid});
  }
  if ((st.st_mode & 022) != 0) {
    return std::unexpected(Problem{.kind = Problem::Kind::openToOthers, .path = path});
  }
  const QString socket = QDir(path).filePath(QString::fromLatin1(SingleInstance::kSocketName));
  if (!fitsSocketAddress(QFile::encodeName(socket))) {
    return std::unexpected(Problem{.kind = Problem::Kind::pathTooLong, .path = path});
  }
  return {};
}

std::expected<void, Problem> madePrivateFolder(const QString& path) {
  if (auto made = files::makeDirectories(path, files::kPrivateFolderMode); !made) {
    const files::FileError& error = made.error();
    if (error.sysErrno != 0) return std::unexpected(systemProblem(error.path, error.sysErrno));
    return std::unexpected(Problem{.kind = Problem::Kind::notAFolder, .path = error.path});
  }
  return checkPrivateFolder(path, false);
}

int openRetrying(const QByteArray& path, int flags) {
  int fd;
  do {
    fd = ::open(path.constData(), flags, files::kPrivateFileMode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The lock file `name` in `folder`, made when missing. A folder, a link or anything else that is
// not a plain file at the name is not trusted: another copy may not see it as this one does.
std::expected<int, Problem> openLockFile(const QString& folder, const char* name) {
  const QString path = QDir(folder).filePath(QString::fromLatin1(name));
  const QByteArray native = QFile::encodeName(path);
  int fd = openRetrying(native, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW);
  // A folder that became read-only still holds the lock file the running copy has locked.
  if (fd < 0 && (errno == EROFS || errno == EACCES)) {
    fd = openRetrying(native, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  }
  if (fd < 0) {
    if (errno == ELOOP) return std::unexpected(Problem{.kind = Problem::Kind::link, .path = path});
    return std::unexpected(systemProblem(path, errno));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::unexpected(Problem{.kind = Problem::Kind::notALockFile, .path = path});
  }
  return fd;
}

// A listening socket at `path`; whatever was there is gone (the caller holds the lock, so it
// was left by a copy that ended).
std::expected<int, QString> listenAt(const QString& path) {
  auto address = socketAddress(path);
  if (!address) return std::unexpected(address.error());
  const QByteArray native = QFile::encodeName(path);
  if (::unlink(native.constData()) != 0 && errno != ENOENT) {
    return std::unexpected(path + QStringLiteral(": ") + files::errnoText(errno));
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return std::unexpected(QStringLiteral("socket: ") + files::errnoText(errno));
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(fd, SOMAXCONN) != 0) {
    const int error = errno;
    ::close(fd);
    return std::unexpected(path + QStringLiteral(": ") + files::errnoText(error));
  }
  return fd;
}

// The user the process at the other end of `fd` runs as.
std::optional<uid_t> peerUser(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return std::nullopt;
  return credentials.uid;
}

}  // namespace

// --- Claim ------------------------------------------------------------------------------------

SingleInstance::Claim::Claim(Claim&& other) noexcept
    : kind_(other.kind_),
      error_(std::move(other.error_)),
      problem_(std::move(other.problem_)),
      socketPath_(std::move(other.socketPath_)),
      lockFd_(std::exchange(other.lockFd_, -1)),
      gateFd_(std::exchange(other.gateFd_, -1)),
      listenFd_(std::exchange(other.listenFd_, -1)),
      nobodyListens_(other.nobodyListens_),
      passed_(std::exchange(other.passed_, {})) {}

SingleInstance::Claim& SingleInstance::Claim::operator=(Claim&& other) noexcept {
  if (this != &other) {
    closeAll();
    kind_ = other.kind_;
    error_ = std::move(other.error_);
    problem_ = std::move(other.problem_);
    socketPath_ = std::move(other.socketPath_);
    lockFd_ = std::exchange(other.lockFd_, -1);
    gateFd_ = std::exchange(other.gateFd_, -1);
    listenFd_ = std::exchange(other.listenFd_, -1);
    nobodyListens_ = other.nobodyListens_;
    passed_ = std::exchange(other.passed_, {});
  }
  return *this;
}

SingleInstance::Claim::~Claim() { closeAll(); }

void SingleInstance::Claim::closeAll() {
  closeFd(listenFd_);
  closeFd(gateFd_);
  closeFd(lockFd_);
  for (Held& held : std::exchange(passed_, {})) {
    closeFd(held.gateFd);
    closeFd(held.lockFd);
  }
}

// --- Finding the folder and claiming ----------------------------------------------------------

namespace {

// The folders a lock may live in, in the order they are tried: $XDG_RUNTIME_DIR, then
// "orvane-<uid>" in the temporary folder, then "Orvane/runtime" in the cache folder.
struct Candidate {
  QString folder;
  bool isSessionFolder = false;
};

QList<Candidate> candidateFolders() {
  QList<Candidate> candidates;
  if (const std::optional<QString> runtime = env::value("XDG_RUNTIME_DIR");
      runtime && QDir::isAbsolutePath(*runtime)) {
    candidates.append({.folder = QDir::cleanPath(*runtime), .isSessionFolder = true});
  }
  const QString perUser = QStringLiteral("orvane-%1").arg(static_cast<qulonglong>(::geteuid()));
  candidates.append({.folder = QDir(app_paths::tempFolder()).filePath(perUser)});
  candidates.append({.folder = app_paths::cacheHome() + QStringLiteral("/Orvane/runtime")});
  return candidates;
}

// The session's own folder may come through a link; in a shared temporary folder anyone may
// have made the name first: it must be ours.
std::expected<void, Problem> usable(const Candidate& candidate) {
  return candidate.isSessionFolder ? checkPrivateFolder(candidate.folder, true)
                                   : madePrivateFolder(candidate.folder);
}

std::optional<QList<Problem>> gUnguardedProblems;

}  // namespace

std::expected<QString, QString> SingleInstance::runtimeFolder() {
  QList<Problem> refused;
  for (const Candidate& candidate : candidateFolders()) {
    const auto checked = usable(candidate);
    if (checked) return candidate.folder;
    refused.append(checked.error());
  }
  return std::unexpected(english(refused));
}

SingleInstance::Claim SingleInstance::claim() {
  // Every launch tries the folders in the same order and meets the same failures, so that all
  // of them meet at the same lock.
  // The log's account of every folder passed; the user is told only why no lock could be had.
  QStringList problems;
  QList<Problem> lockProblems;
  // Locks taken where this launch could not listen, their gates still held so that no later
  // launch looks past them before this one listens further down.
  std::vector<Claim::Held> passed;
  const auto releasePassed = [&passed] {
    for (Claim::Held& held : std::exchange(passed, {})) {
      closeFd(held.gateFd);
      closeFd(held.lockFd);
    }
  };
  // Where a copy holds the lock and nobody listens: it may listen further down.
  QStringList unreachable;
  const auto settled = [&](Claim claimed) {
    if (!problems.isEmpty()) {
      const QString passedOn =
          QStringLiteral("lock not taken in %1").arg(problems.join(QStringLiteral("; ")));
      claimed.error_ =
          claimed.error_.isEmpty() ? passedOn : passedOn + QStringLiteral("; ") + claimed.error_;
    }
    gUnguardedProblems.reset();
    return claimed;
  };
  for (const Candidate& candidate : candidateFolders()) {
    if (const auto checked = usable(candidate); !checked) {
      problems.append(english(checked.error()));
      lockProblems.append(checked.error());
      continue;
    }
    Claim claimed = claimIn(candidate.folder);
    switch (claimed.kind_) {
      case Claim::Kind::unguarded:
        problems.append(claimed.error_);
        if (claimed.problem_) lockProblems.append(*claimed.problem_);
        continue;
      case Claim::Kind::handedOver:
        releasePassed();
        return settled(std::move(claimed));
      case Claim::Kind::failed:
        if (!claimed.nobodyListens_) {
          releasePassed();
          claimed.error_.prepend(kNoHandOver);
          return settled(std::move(claimed));
        }
        // The copy holding it may be one that could not listen here and listens further down.
        problems.append(claimed.error_);
        unreachable.append(claimed.error_);
        continue;
      case Claim::Kind::first:
        break;
    }
    if (claimed.listenFd_ < 0) {
      problems.append(claimed.error_);
      passed.push_back({.lockFd = std::exchange(claimed.lockFd_, -1),
                        .gateFd = std::exchange(claimed.gateFd_, -1)});
      continue;
    }
    if (!unreachable.isEmpty()) break;
    lockRetrying(claimed.gateFd_, LOCK_UN);
    for (const Claim::Held& held : passed) lockRetrying(held.gateFd, LOCK_UN);
    claimed.passed_ = std::exchange(passed, {});
    claimed.error_.clear();
    return settled(std::move(claimed));
  }
  if (!unreachable.isEmpty()) {
    // Never a second copy beside one that holds a lock: say why this launch ends instead.
    releasePassed();
    Claim failed;
    failed.kind_ = Claim::Kind::failed;
    failed.error_ = kNoHandOver + unreachable.join(QStringLiteral("; "));
    gUnguardedProblems.reset();
    return failed;
  }
  if (!passed.empty()) {
    // A lock, but nowhere to listen: the lock alone keeps a second copy out; its reopen is lost.
    Claim first;
    first.kind_ = Claim::Kind::first;
    first.lockFd_ = std::exchange(passed.back().lockFd, -1);
    first.gateFd_ = std::exchange(passed.back().gateFd, -1);
    passed.pop_back();
    lockRetrying(first.gateFd_, LOCK_UN);
    for (const Claim::Held& held : passed) lockRetrying(held.gateFd, LOCK_UN);
    first.passed_ = std::exchange(passed, {});
    first.error_ = QStringLiteral("nowhere to listen for a later launch: ") +
                   problems.join(QStringLiteral("; "));
    gUnguardedProblems.reset();
    return first;
  }
  Claim unguarded;
  unguarded.kind_ = Claim::Kind::unguarded;
  unguarded.error_ =
      QStringLiteral("no instance lock could be taken: ") + problems.join(QStringLiteral("; "));
  gUnguardedProblems = lockProblems;
  return unguarded;
}

std::optional<QString> SingleInstance::unguardedReason() {
  if (!gUnguardedProblems) return std::nullopt;
  QStringList reasons;
  for (const Problem& problem : *gUnguardedProblems) {
    reasons.append(UIText::instanceLockProblem(problem));
  }
  return reasons.join(QStringLiteral("; "));
}

SingleInstance::Claim SingleInstance::claim(const QString& folder) {
  Claim claimed = claimIn(folder);
  // Alone, a folder in which this launch cannot listen still takes the lock.
  if (claimed.gateFd_ >= 0) lockRetrying(claimed.gateFd_, LOCK_UN);
  if (claimed.kind_ == Claim::Kind::failed) claimed.error_.prepend(kNoHandOver);
  return claimed;
}

SingleInstance::Claim SingleInstance::claimIn(const QString& folder) {
  Claim claim;
  claim.socketPath_ = QDir(folder).filePath(QString::fromLatin1(kSocketName));
  const auto unguarded = [&](const Problem& problem) {
    claim.kind_ = Claim::Kind::unguarded;
    claim.error_ = english(problem);
    claim.problem_ = problem;
    closeFd(claim.lockFd_);
    closeFd(claim.gateFd_);
    return std::move(claim);
  };
  const auto failedCall = [&](const char* name) {
    return systemProblem(QDir(folder).filePath(QString::fromLatin1(name)), errno);
  };

  auto gate = openLockFile(folder, kGateName);
  if (!gate) return unguarded(gate.error());
  claim.gateFd_ = *gate;
  if (lockRetrying(claim.gateFd_, LOCK_EX) != 0) return unguarded(failedCall(kGateName));
  auto lock = openLockFile(folder, kLockName);
  if (!lock) return unguarded(lock.error());
  claim.lockFd_ = *lock;

  if (lockRetrying(claim.lockFd_, LOCK_EX | LOCK_NB) == 0) {
    claim.kind_ = Claim::Kind::first;
    auto listening = listenAt(claim.socketPath_);
    if (listening) {
      claim.listenFd_ = *listening;
      lockRetrying(claim.gateFd_, LOCK_UN);
    } else {
      // The gate stays held: the caller decides whether to listen further down.
      claim.error_ = listening.error();
    }
    return claim;
  }
  if (errno != EWOULDBLOCK) return unguarded(failedCall(kLockName));

  // A copy runs, and listens unless it could not listen here: it took the gate before it
  // stopped listening.
  closeFd(claim.lockFd_);
  auto handed = handOverTo(claim.socketPath_);
  closeFd(claim.gateFd_);
  if (handed) {
    claim.kind_ = Claim::Kind::handedOver;
  } else {
    claim.kind_ = Claim::Kind::failed;
    claim.nobodyListens_ = handed.error().nobodyListens;
    claim.error_ = handed.error().message;
  }
  return claim;
}

std::expected<void, QString> SingleInstance::handOver(const QString& socketPath) {
  auto handed = handOverTo(socketPath);
  if (!handed) return std::unexpected(handed.error().message);
  return {};
}

std::expected<void, SingleInstance::HandOverError> SingleInstance::handOverTo(
    const QString& socketPath) {
  auto address = socketAddress(socketPath);
  if (!address) return std::unexpected(HandOverError{.message = address.error()});
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return std::unexpected(
        HandOverError{.message = QStringLiteral("socket: ") + files::errnoText(errno)});
  }
  const auto fail = [&](const QString& why, bool nobodyListens = false) {
    ::close(fd);
    return std::unexpected(HandOverError{.message = socketPath + QStringLiteral(": ") + why,
                                         .nobodyListens = nobodyListens});
  };
  const timeval timeout{.tv_sec = kHandOverTimeoutSeconds, .tv_usec = 0};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  int connected;
  do {
    connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
  } while (connected != 0 && errno == EINTR);
  if (connected != 0) {
    const int error = errno;
    return fail(files::errnoText(error), error == ECONNREFUSED || error == ENOENT);
  }
  const std::optional<uid_t> peer = peerUser(fd);
  if (!peer) return fail(QStringLiteral("whose listener is unknown: ") + files::errnoText(errno));
  if (*peer != ::geteuid()) return fail(QStringLiteral("listened on by user %1").arg(*peer));
  const QByteArray message(kExpandMessage);
  qsizetype sent = 0;
  while (sent < message.size()) {
    const ssize_t count =
        ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return fail(files::errnoText(errno));
    sent += count;
  }
  ::close(fd);
  return {};
}

// --- Serving ----------------------------------------------------------------------------------

SingleInstance::SingleInstance(Claim claim, std::function<void()> expand, Scheduler* scheduler,
                               QObject* parent)
    : QObject(parent), claim_(std::move(claim)), expand_(std::move(expand)) {
  if (!claim_.error_.isEmpty()) log::error(kLogCategory, claim_.error_);
  if (claim_.kind_ != Claim::Kind::first || claim_.listenFd_ < 0) return;
  if (scheduler == nullptr) {
    ownScheduler_ = std::make_unique<QtScheduler>();
    scheduler = ownScheduler_.get();
  }
  scheduler_ = scheduler;
  acceptable_ = std::make_unique<QSocketNotifier>(claim_.listenFd_, QSocketNotifier::Read);
  connect(acceptable_.get(), &QSocketNotifier::activated, this, &SingleInstance::takeConnections);
}

void SingleInstance::takeConnections() {
  if (!acceptable_ || acceptRetry_.isActive()) return;
  while (deadlines_.size() < size_t(kMaximumOpenConnections)) {
    const int fd = ::accept4(claim_.listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
      serve(fd);
      continue;
    }
    if (errno == EINTR || errno == ECONNABORTED) continue;
    if (errno == EAGAIN) break;  // the queue is empty
    // Out of descriptors or memory: the listening socket stays, and so does the connection.
    log::error(
        kLogCategory,
        QStringLiteral("cannot accept on %1: %2").arg(claim_.socketPath_, files::errnoText(errno)));
    acceptable_->setEnabled(false);
    acceptRetry_ = scheduler_->after(kAcceptRetryDelay, [this] { takeConnections(); });
    return;
  }
  acceptable_->setEnabled(deadlines_.size() < size_t(kMaximumOpenConnections));
}

void SingleInstance::serve(int fd) {
  // The folder is this user's alone; the check holds should it ever not be.
  if (peerUser(fd) != ::geteuid()) {
    ::close(fd);
    return;
  }
  auto* socket = new QLocalSocket(this);
  if (!socket->setSocketDescriptor(qintptr(fd))) {
    log::error(kLogCategory, QStringLiteral("cannot read a connection on %1: %2")
                                 .arg(claim_.socketPath_, socket->errorString()));
    delete socket;
    ::close(fd);
    return;
  }
  // A connection that sends nothing, or half a line, is not kept.
  deadlines_.emplace(socket, scheduler_->after(kLineTimeout, [socket] {
    socket->abort();
    socket->deleteLater();
  }));
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QObject::destroyed, this, [this, socket] {
    deadlines_.erase(socket);
    // Not from inside the socket's deletion.
    scheduler_->post([self = QPointer(this)] {
      if (self) self->takeConnections();
    });
  });
  connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
    if (!socket->canReadLine()) {
      if (socket->bytesAvailable() > kMaximumMessage) {
        socket->abort();
        socket->deleteLater();
      }
      return;
    }
    const QByteArray line = socket->readLine(kMaximumMessage);
    if (line == kExpandMessage && expand_) expand_();
    socket->disconnectFromServer();
  });
}

SingleInstance::~SingleInstance() {
  if (claim_.kind_ != Claim::Kind::first) return;
  // From here a launch waits at the gate until this process has ended, then runs; the locks and
  // the gates are let go by the kernel when the process ends, after every save of the shutdown.
  // In the chain's order, as every launch takes them.
  for (const Claim::Held& held : claim_.passed_) lockRetrying(held.gateFd, LOCK_EX);
  if (claim_.gateFd_ >= 0) lockRetrying(claim_.gateFd_, LOCK_EX);
  acceptable_.reset();
  acceptRetry_.cancel();
  for (auto& [socket, deadline] : std::exchange(deadlines_, {})) {
    deadline.cancel();
    disconnect(socket, nullptr, this, nullptr);
    delete socket;
  }
  closeFd(claim_.listenFd_);
  claim_.gateFd_ = -1;
  claim_.lockFd_ = -1;
  claim_.passed_.clear();
}

bool SingleInstance::isListening() const { return acceptable_ != nullptr; }

QString SingleInstance::listeningPath() const {
  return isListening() ? claim_.socketPath_ : QString();
}

}  // namespace orvane
