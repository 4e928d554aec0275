/*
 * Runs openbox as a child process on a given X display and pairs it with an Xvfb server.
 * WindowManager::start() spawns it with a changed environment, then polls both the child and the
 * display until isManaged() sees a manager or the time is up. pid_ carries the state: it is
 * positive only while there is a child still to be collected, and isRunning() and stop() rely on
 * that. ManagedDisplay::start() builds server and manager together and drops both when the manager
 * fails.
 */
#include "window_manager.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace orvane::test {
namespace {

// Whether a window manager manages the display's first screen: the root names a check window
// that still exists (a manager that ended took its window along).
bool isManaged(const QString& display) {
  const QByteArray name = display.toLatin1();
  xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
  // xcb_connect returns an object even when it fails, and that one has to be disconnected too, so
  // it is owned before the error check.
  const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> owned(connection,
                                                                           &xcb_disconnect);
  if (xcb_connection_has_error(connection) != 0) return false;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return false;
  static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
  // The 1 asks for the atom only if it exists. When no client has created the name yet, the answer
  // is XCB_ATOM_NONE, which means no manager so far.
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, std::strlen(kCheck), kCheck),
                            nullptr),
      &std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return false;
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
          nullptr),
      &std::free);
  // One window id takes 4 bytes; an unset property has length 0.
  if (!property || xcb_get_property_value_length(property.get()) < 4) return false;
  xcb_window_t check = 0;
  std::memcpy(&check, xcb_get_property_value(property.get()), sizeof check);
  std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, check),
                                      nullptr),
      &std::free);
  // For a window that is gone the server answers with an error and the reply is null, so an id
  // left behind on the root does not count.
  return attributes != nullptr;
}

}  // namespace

WindowManager::WindowManager(QString display) : display_(std::move(display)) {
  char folder[] = "/tmp/orvane-wm-XXXXXX";
  if (::mkdtemp(folder) == nullptr) {
    error_ = QStringLiteral("no folder for the window manager");
    return;
  }
  home_ = QString::fromLocal8Bit(folder);
  start();
}

WindowManager::~WindowManager() {
  stop();
  if (!home_.isEmpty()) QDir(home_).removeRecursively();
}

bool WindowManager::start() {
  if (pid_ > 0) return true;
  if (home_.isEmpty()) return false;
  // Its own home: no configuration, session or cache of the user's.
  const std::string home = home_.toStdString();
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string variable(*entry);
    const std::string key = variable.substr(0, variable.find('='));
    // Inherited values are dropped so that the ones added below do not appear twice. XDG_DATA_HOME
    // and the session bus address get no replacement.
    if (key == "HOME" || key == "DISPLAY" || key == "XDG_CONFIG_HOME" || key == "XDG_CACHE_HOME" ||
        key == "XDG_DATA_HOME" || key == "DBUS_SESSION_BUS_ADDRESS") {
      continue;
    }
    variables.push_back(variable);
  }
  variables.push_back("HOME=" + home);
  variables.push_back("XDG_CONFIG_HOME=" + home + "/.config");
  variables.push_back("XDG_CACHE_HOME=" + home + "/.cache");
  variables.push_back("DISPLAY=" + display_.toStdString());
  std::vector<char*> envp;
  // These pointers lead into the strings of `variables`, which must not change from here until the
  // last spawn.
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  std::string program = "openbox";
  std::string noSession = "--sm-disable";
  char* argv[] = {program.data(), noSession.data(), nullptr};
  // Generous for a machine that other builds keep busy.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // On a busy machine openbox now and then fails to open a display that takes connections, for
  // a second or more: it is started again on the same display after a growing pause.
  QStringList endings;
  for (int start = 0; start < kStarts; ++start) {
    // The pauses are 0, 250, 500, 750 and 1000 ms, 2.5 s in all, and they count against the one
    // deadline that the starts share.
    if (start > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250) * start);
    if (::posix_spawnp(&pid_, "openbox", nullptr, nullptr, argv, envp.data()) != 0) {
      pid_ = -1;
      error_ = QStringLiteral("openbox could not be started (is the openbox package installed?)");
      return false;
    }
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        // waitpid has collected the child, so its number may be given to another process. Clearing
        // it keeps stop() from signalling that one.
        pid_ = -1;
        endings.append(QStringLiteral("exit status %1").arg(status));
        ended = true;
        break;
      }
      if (isManaged(display_)) {
        error_.clear();
        return true;
      }
      // The poll's interval, not a wait for a speed.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The deadline passed with openbox still alive, so another start would have no time left.
    if (!ended) break;
  }
  // Without a child here, each start ended by itself; otherwise the last one still runs and has to
  // be stopped below.
  if (pid_ <= 0) {
    error_ = QStringLiteral("openbox ended at once on ") + display_ + QStringLiteral(" (") +
             endings.join(QStringLiteral(", ")) + QStringLiteral(")");
    return false;
  }
  stop();
  error_ = QStringLiteral("openbox did not manage ") + display_;
  return false;
}

bool WindowManager::isRunning() const {
  if (pid_ <= 0) return false;
  // Left for stop() to collect.
  siginfo_t info{};
  // WNOWAIT leaves the exit status in place. With WNOHANG, si_pid stays 0 while the child has not
  // ended, which is why info starts out zeroed.
  return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0;
}

void WindowManager::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Blocks until openbox has gone, so that no zombie remains.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::expected<std::unique_ptr<ManagedDisplay>, QString> ManagedDisplay::start() {
  QStringList reasons;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The constructor is private, which std::make_unique could not call. An attempt that fails is
    // destroyed at the end of its round, the manager before the server it is connected to.
    std::unique_ptr<ManagedDisplay> started(new ManagedDisplay);
    started->server_ = std::make_unique<XvfbServer>();
    if (!started->server_->display()) {
      // Each server already tried a few fresh numbers.
      reasons.append(started->server_->error());
      break;
    }
    started->display_ = *started->server_->display();
    started->manager_ = std::make_unique<WindowManager>(started->display_);
    // A failed start leaves no child behind, so this tells success from failure.
    if (started->manager_->isRunning()) return started;
    reasons.append(started->manager_->error());
  }
  return std::unexpected(reasons.join(QStringLiteral("; ")));
}

}  // namespace orvane::test
