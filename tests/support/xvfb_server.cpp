#include "xvfb_server.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <chrono>
#include <cstdlib>
#include <string>

extern char** environ;

namespace orvane::test {

XvfbServer::XvfbServer() {
  int fds[2];
  if (::pipe(fds) != 0) {
    error_ = QStringLiteral("pipe failed");
    return;
  }
  const std::string fd = std::to_string(fds[1]);
  std::string program = "Xvfb";
  std::string displayFd = "-displayfd";
  std::string noTcp = "-nolisten";
  std::string tcp = "tcp";
  std::string screen = "-screen";
  std::string zero = "0";
  std::string geometry = "1280x800x24";
  std::string fdCopy = fd;
  char* argv[] = {program.data(), displayFd.data(), fdCopy.data(),   noTcp.data(), tcp.data(),
                  screen.data(),  zero.data(),      geometry.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const int spawned = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    pid_ = -1;
    ::close(fds[0]);
    error_ = QStringLiteral("Xvfb could not be started (is the xvfb package installed?)");
    return;
  }
  // The server writes its display number and a line feed once it accepts connections.
  QByteArray number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!number.endsWith('\n') && std::chrono::steady_clock::now() < deadline) {
    pollfd wait{fds[0], POLLIN, 0};
    if (::poll(&wait, 1, 200) <= 0) continue;
    char buffer[16];
    const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, got);
  }
  ::close(fds[0]);
  if (!number.endsWith('\n')) {
    error_ = QStringLiteral("Xvfb did not report its display");
    return;
  }
  display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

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
