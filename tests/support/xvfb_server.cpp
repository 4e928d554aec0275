#include "xvfb_server.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <string>

extern char** environ;

namespace orvane::test {
namespace {

// Servers that pick their own number (-displayfd alone) crowd the low ones.
constexpr int kFirstDisplay = 1000;
constexpr int kDisplays = 30000;
// Generous for a machine that other builds keep busy.
constexpr auto kStartTimeout = std::chrono::seconds(30);

bool connects(const QString& display) {
  const QByteArray name = display.toLatin1();
  xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
  const bool usable = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return usable;
}

}  // namespace

XvfbServer::XvfbServer() {
  QStringList reasons;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const int number =
        kFirstDisplay +
        static_cast<int>(QRandomGenerator::global()->bounded(static_cast<quint32>(kDisplays)));
    const std::optional<QString> failed = startOn(number);
    if (!failed) {
      error_.clear();
      return;
    }
    reasons.append(*failed);
    stop();
    if (missing_) break;
  }
  error_ = reasons.join(QStringLiteral("; "));
}

std::optional<QString> XvfbServer::startOn(int number) {
  const QString display = QStringLiteral(":%1").arg(number);
  int fds[2];
  if (::pipe(fds) != 0) return QStringLiteral("pipe failed");
  std::string program = "Xvfb";
  std::string displayName = display.toStdString();
  std::string displayFd = "-displayfd";
  std::string fd = std::to_string(fds[1]);
  // Without it the server resets each time its last client leaves, as the connection check
  // below does, just before the window manager connects.
  std::string noReset = "-noreset";
  std::string noTcp = "-nolisten";
  std::string tcp = "tcp";
  std::string screen = "-screen";
  std::string zero = "0";
  std::string geometry = "1280x800x24";
  char* argv[] = {program.data(), displayName.data(), displayFd.data(), fd.data(),
                  noReset.data(), noTcp.data(),       tcp.data(),       screen.data(),
                  zero.data(),    geometry.data(),    nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int spawned = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    pid_ = -1;
    missing_ = true;
    ::close(fds[0]);
    return QStringLiteral("Xvfb could not be started (is the xvfb package installed?)");
  }
  // The server writes its display number and a line feed once it accepts connections; it ends
  // at once, closing the pipe, when the number is taken.
  QByteArray written;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!written.endsWith('\n') && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{fds[0], POLLIN, 0};
    if (::poll(&wait, 1, 200) <= 0) continue;
    char buffer[16];
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    written.append(buffer, got);
  }
  ::close(fds[0]);
  if (!written.endsWith('\n')) return QStringLiteral("Xvfb did not come up on ") + display;
  if (QString::fromLatin1(written.trimmed()) != QString::number(number)) {
    return QStringLiteral("Xvfb reported ") + QString::fromLatin1(written.trimmed()) +
           QStringLiteral(" instead of ") + display;
  }
  display_ = display;
  if (!isUsable()) {
    display_.reset();
    return QStringLiteral("Xvfb on ") + display + QStringLiteral(" took no connection");
  }
  return std::nullopt;
}

bool XvfbServer::isUsable() const {
  if (pid_ <= 0 || !display_) return false;
  // Still ours: a server that ended (its socket taken over by another) has a status to collect,
  // left for stop() to collect.
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid != 0) {
    return false;
  }
  return connects(*display_);
}

void XvfbServer::stop() {
  display_.reset();
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  pid_ = -1;
}

XvfbServer::~XvfbServer() { stop(); }

namespace {
XvfbServer* processServer = nullptr;
}

XvfbForProcess::XvfbForProcess() {
  static XvfbServer server;
  processServer = &server;
  if (server.display()) {
    ::setenv("DISPLAY", server.display()->toLatin1().constData(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
}

const XvfbServer& XvfbForProcess::server() { return *processServer; }

}  // namespace orvane::test
