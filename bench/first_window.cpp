// Launch to first viewable window: the application against a bare Qt Widgets window.
//
// On an X server of its own (Xvfb with Openbox and a session bus), the application binary under
// a returning user's profile and a bare Qt Widgets program showing one QLabel (this program, run
// with --bare-window) are launched in turn, seven times each after one unmeasured launch of both.
// Each time runs from the spawn to the first window of that process the X server reports viewable
// (its _NET_WM_PID, map state IsViewable: what `xdotool search --onlyvisible --pid` finds). The
// time shown is the application's; the counters are both medians and their ratio, the figure that
// compares across machines and loads, since the bare window is the floor of any Qt program here.
// Without Xvfb or Openbox it says why and measures nothing.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <expected>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kLaunches = 7;
constexpr auto kWindowDeadline = 60s;

int bareWindow(int argc, char** argv) {
  QApplication application(argc, argv);
  QLabel label(QStringLiteral("Orvane"));
  label.show();
  return QApplication::exec();
}

// The environment of the process plus `extra`, which replaces variables of the same name.
std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string pair(*entry);
    const std::string name = pair.substr(0, pair.find('='));
    const bool replaced = std::any_of(extra.begin(), extra.end(), [&name](const std::string& e) {
      return e.compare(0, name.size() + 1, name + '=') == 0;
    });
    if (!replaced) result.push_back(pair);
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

// Spawns `argv` with `environment`, its output into `logPath`, and `keepFd` left open; -1 when
// it could not start.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& logPath, int keepFd = -1) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
  env.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(),
                                   O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  if (keepFd >= 0) posix_spawn_file_actions_adddup2(&actions, keepFd, keepFd);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

// Ends `pid` with SIGTERM, and with SIGKILL when it has not ended within `grace`.
void end(pid_t pid, std::chrono::milliseconds grace) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  const auto deadline = Clock::now() + grace;
  while (Clock::now() < deadline) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(5ms);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name) {
  const auto cookie =
      xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  if (reply == nullptr) return XCB_ATOM_NONE;
  const xcb_atom_t atom = reply->atom;
  std::free(reply);
  return atom;
}

// Xvfb, Openbox and a session bus in a folder of their own, taken down at the end.
class Desk {
 public:
  static std::expected<std::unique_ptr<Desk>, std::string> start() {
    auto desk = std::unique_ptr<Desk>(new Desk());
    if (!desk->folder_.isValid()) return std::unexpected("no temporary folder");
    if (auto started = desk->startServer(); !started) return std::unexpected(started.error());
    if (auto started = desk->startWindowManager(); !started) {
      return std::unexpected(started.error());
    }
    desk->startBus();
    return desk;
  }

  ~Desk() {
    end(bus_, 2000ms);
    end(windowManager_, 2000ms);
    if (connection_ != nullptr) xcb_disconnect(connection_);
    end(server_, 2000ms);
  }

  std::string path(const char* name) const { return (folder_.path() + '/' + name).toStdString(); }
  const std::string& display() const { return display_; }
  const std::string& busAddress() const { return busAddress_; }

  // Whether a window of `pid` is viewable: mapped, and every window above it too.
  bool hasViewableWindow(pid_t pid) {
    std::vector<xcb_window_t> level{root_};
    while (!level.empty()) {
      std::vector<xcb_query_tree_cookie_t> trees;
      for (xcb_window_t window : level) trees.push_back(xcb_query_tree(connection_, window));
      std::vector<xcb_window_t> next;
      for (const auto& cookie : trees) {
        xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection_, cookie, nullptr);
        if (reply == nullptr) continue;
        const xcb_window_t* children = xcb_query_tree_children(reply);
        next.insert(next.end(), children, children + xcb_query_tree_children_length(reply));
        std::free(reply);
      }
      std::vector<xcb_get_property_cookie_t> pids;
      for (xcb_window_t window : next) {
        pids.push_back(xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1));
      }
      std::vector<xcb_window_t> ours;
      for (std::size_t i = 0; i < next.size(); ++i) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_, pids[i], nullptr);
        if (reply == nullptr) continue;
        if (xcb_get_property_value_length(reply) == 4 &&
            *static_cast<uint32_t*>(xcb_get_property_value(reply)) == uint32_t(pid)) {
          ours.push_back(next[i]);
        }
        std::free(reply);
      }
      for (xcb_window_t window : ours) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool viewable =
            attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (viewable) return true;
      }
      level = std::move(next);
    }
    return false;
  }

 private:
  Desk() = default;

  std::expected<void, std::string> startServer() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return std::unexpected("no pipe");
    // The child keeps its end: dup2 onto itself clears close-on-exec.
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24",
                     "-nolisten", "tcp", "-noreset"},
                    environmentWith({}), path("xvfb.log"), fds[1]);
    ::close(fds[1]);
    if (server_ < 0) {
      ::close(fds[0]);
      return std::unexpected("Xvfb did not start (is it installed?)");
    }
    std::string number;
    const auto deadline = Clock::now() + 20s;
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
      pollfd wait{.fd = fds[0], .events = POLLIN, .revents = 0};
      if (::poll(&wait, 1, 100) <= 0) continue;
      char buffer[16];
      const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      number.append(buffer, std::size_t(n));
    }
    ::close(fds[0]);
    if (number.find('\n') == std::string::npos) return std::unexpected("Xvfb gave no display");
    display_ = ':' + number.substr(0, number.find('\n'));
    connection_ = xcb_connect(display_.c_str(), nullptr);
    if (xcb_connection_has_error(connection_) != 0) {
      return std::unexpected("no connection to Xvfb on " + display_);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    pidAtom_ = internAtom(connection_, "_NET_WM_PID");
    return {};
  }

  std::expected<void, std::string> startWindowManager() {
    windowManager_ =
        spawn({"openbox"}, environmentWith({"DISPLAY=" + display_}), path("openbox.log"));
    if (windowManager_ < 0) return std::unexpected("Openbox did not start (is it installed?)");
    // Running once it names itself on the root window.
    const xcb_atom_t check = internAtom(connection_, "_NET_SUPPORTING_WM_CHECK");
    const auto deadline = Clock::now() + 20s;
    while (Clock::now() < deadline) {
      xcb_get_property_reply_t* reply = xcb_get_property_reply(
          connection_, xcb_get_property(connection_, 0, root_, check, XCB_ATOM_WINDOW, 0, 1),
          nullptr);
      const bool named = reply != nullptr && xcb_get_property_value_length(reply) == 4;
      std::free(reply);
      if (named) return {};
      if (::waitpid(windowManager_, nullptr, WNOHANG) == windowManager_) break;
      std::this_thread::sleep_for(10ms);
    }
    return std::unexpected("Openbox did not take the display");
  }

  // A bus as a desktop has one; without dbus-daemon the programs find none, as they would.
  void startBus() {
    const std::string socket = path("bus");
    busAddress_ = "unix:path=" + socket;
    bus_ = spawn({"dbus-daemon", "--session", "--nofork", "--address=" + busAddress_},
                 environmentWith({"DISPLAY=" + display_}), path("bus.log"));
    const auto deadline = Clock::now() + 10s;
    struct stat info {};
    while (bus_ > 0 && Clock::now() < deadline && ::stat(socket.c_str(), &info) != 0) {
      std::this_thread::sleep_for(5ms);
    }
  }

  QTemporaryDir folder_;
  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  pid_t bus_ = -1;
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_WINDOW_NONE;
  xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
  std::string display_;
  std::string busAddress_;
};

// A home that has run the application before: onboarding done, English to Spanish on the
// device, transcripts saved, the shell folded at launch.
std::vector<std::string> returningUserEnvironment(const Desk& desk) {
  const QString home = QString::fromStdString(desk.path("home"));
  const QString runtime = QString::fromStdString(desk.path("runtime"));
  QDir().mkpath(home + QStringLiteral("/.config/Orvane"));
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile settings(home + QStringLiteral("/.config/Orvane/defaults.json"));
  if (!settings.exists() && settings.open(QIODevice::WriteOnly)) {
    settings.write(R"({"sourceLanguageID": "en-US", "targetLanguageID": "es-ES",
 "selectedModelID": "apple-system", "translationTier": "ultra", "orvane.jevEnabled": false,
 "audioInputSource": "systemAudio", "isTranscriptPersistenceEnabled": true,
 "savedTranscriptContentMode": "originalAndTranslation", "orvane.simplifiedSettings.v1": true,
 "orvane.simplifiedSettings.v2.floatingCaption": true, "orvane.onboarding.completed": true,
 "orvane.shell.autoExpand": false})");
  }
  const std::string h = home.toStdString();
  return environmentWith({
      "DISPLAY=" + desk.display(),
      "QT_QPA_PLATFORM=xcb",
      "HOME=" + h,
      "XDG_CONFIG_HOME=" + h + "/.config",
      "XDG_DATA_HOME=" + h + "/.local/share",
      "XDG_CACHE_HOME=" + h + "/.cache",
      "XDG_RUNTIME_DIR=" + runtime.toStdString(),
      "DBUS_SESSION_BUS_ADDRESS=" + desk.busAddress(),
      // The cloud and the update check reach a closed port on this machine, nowhere else.
      "ORVANE_API_URL=http://127.0.0.1:9",
      "LANG=C.UTF-8",
      "LANGUAGE=en_US:en",
  });
}

// Milliseconds from the spawn of `argv` to its first viewable window; the process is ended
// before this returns.
std::expected<double, std::string> timeToFirstWindow(Desk& desk,
                                                     const std::vector<std::string>& argv,
                                                     const std::vector<std::string>& environment) {
  const auto start = Clock::now();
  const pid_t pid = spawn(argv, environment, desk.path("launches.log"));
  if (pid < 0) return std::unexpected(argv[0] + " did not start");
  std::optional<double> elapsed;
  while (Clock::now() - start < kWindowDeadline) {
    if (desk.hasViewableWindow(pid)) {
      elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      return std::unexpected(argv[0] + " ended before it showed a window");
    }
    std::this_thread::sleep_for(1ms);
  }
  end(pid, 20000ms);
  if (!elapsed) return std::unexpected(argv[0] + " showed no window within a minute");
  return *elapsed;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_FirstWindowViewable(benchmark::State& state, Desk* desk, std::string self) {
  const std::vector<std::string> application{ORVANE_APPLICATION_PATH};
  const std::vector<std::string> bare{self, "--bare-window"};
  const std::vector<std::string> environment = returningUserEnvironment(*desk);
  // Unmeasured: the profile's files are made, and both programs' pages are in the cache.
  for (const auto* argv : {&bare, &application}) {
    if (const auto first = timeToFirstWindow(*desk, *argv, environment); !first) {
      state.SkipWithError(first.error().c_str());
      return;
    }
  }
  std::vector<double> ours;
  std::vector<double> floor;
  for (auto _ : state) {
    const auto bareTime = timeToFirstWindow(*desk, bare, environment);
    const auto ourTime = timeToFirstWindow(*desk, application, environment);
    if (!bareTime || !ourTime) {
      state.SkipWithError((bareTime ? ourTime.error() : bareTime.error()).c_str());
      return;
    }
    floor.push_back(*bareTime);
    ours.push_back(*ourTime);
    state.SetIterationTime(*ourTime / 1000.0);
  }
  const double ourMedian = median(ours);
  const double floorMedian = median(floor);
  state.counters["orvane_median_ms"] = ourMedian;
  state.counters["bare_qt_median_ms"] = floorMedian;
  state.counters["ratio"] = ourMedian / floorMedian;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) return bareWindow(argc, argv);
  benchmark::Initialize(&argc, argv);
  auto desk = Desk::start();
  if (!desk) {
    std::printf("bench_first_window: skipped, no X server for it: %s\n", desk.error().c_str());
    return 0;
  }
  const std::string self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")).toStdString();
  benchmark::RegisterBenchmark("BM_FirstWindowViewable", BM_FirstWindowViewable, desk->get(), self)
      ->Iterations(kLaunches)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
