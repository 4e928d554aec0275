/*
 * Runs the application as a child process in surroundings of its own and watches it from outside
 * with X command-line tools. start() brings up a display and a sound server, checks the fake cloud
 * and writes a home with a settings file; environment() turns those into the variables through
 * which a launched process finds them. The window queries and key presses go through runTool(),
 * which points its tools at the same display. A process that launch() returns belongs to the
 * caller.
 */
#include "e2e/app_harness.h"

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include "e2e/returning_user_settings.h"
#include "foundation/env.h"

namespace orvane::test {

std::expected<std::unique_ptr<AppHarness>, QString> AppHarness::start(const QString& folder,
                                                                      Options options) {
  std::unique_ptr<AppHarness> harness(new AppHarness());
  harness->folder_ = folder;
  auto desktop = ManagedDisplay::start();
  if (!desktop) return std::unexpected(desktop.error());
  harness->desktop_ = std::move(*desktop);
  harness->display_ = harness->desktop_->display();
  if (!harness->cloud_.isListening()) {
    return std::unexpected(QStringLiteral("the fake cloud server does not listen"));
  }
  auto sound = PrivateSoundServer::start(QDir(folder).filePath(QStringLiteral("sound")));
  if (!sound) return std::unexpected(sound.error());
  harness->sound_ = std::move(*sound);

  for (const char* sub : {"home", "home/.config", "home/.local/share", "home/.cache", "run"}) {
    if (!QDir().mkpath(QDir(folder).filePath(QString::fromLatin1(sub)))) {
      return std::unexpected(QStringLiteral("cannot create %1").arg(QLatin1String(sub)));
    }
  }
  QFile::setPermissions(QDir(folder).filePath(QStringLiteral("run")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  const QJsonObject settings = returningUserSettings(options.autoExpand);
  QJsonObject merged = settings;
  // insert() replaces a key that is already there, so the caller's options win over the returning
  // user's values. This works on top-level keys: an object given for a key takes the place of the
  // whole old object and is not merged into it.
  for (auto value = options.settings.begin(); value != options.settings.end(); ++value) {
    merged.insert(value.key(), value.value());
  }
  const QString file = harness->settingsFile();
  QDir().mkpath(QFileInfo(file).path());
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(merged).toJson()) < 0) {
    return std::unexpected(QStringLiteral("cannot write the settings file"));
  }
  return harness;
}

AppHarness::~AppHarness() {
  // tray_ is null unless startTray() was called. This body runs before the members are destroyed,
  // so the display still stands here.
  if (tray_) {
    tray_->kill();
    tray_->waitForFinished(5000);
  }
}

bool AppHarness::startTray() {
  tray_ = std::make_unique<QProcess>();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display_);
  environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  tray_->setProcessEnvironment(environment);
  tray_->start(QStringLiteral("trayer"),
               {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request"),
                QStringLiteral("--height"), QStringLiteral("24"), QStringLiteral("--SetDockType"),
                QStringLiteral("true"), QStringLiteral("--transparent"), QStringLiteral("false")});
  if (!tray_->waitForStarted(5000)) return false;
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 60000) {
    const auto found = runTool(QStringLiteral("xdotool"),
                               {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                QStringLiteral("--class"), QStringLiteral("trayer")});
    if (found && !found->trimmed().isEmpty()) return true;
    // This is both the pause between searches and what lets QProcess notice an exit: with no event
    // loop turning here, state() would keep saying Running after trayer had died.
    tray_->waitForFinished(100);
    if (tray_->state() == QProcess::NotRunning) return false;
  }
  return false;
}

QString AppHarness::binary() {
  const std::optional<QString> chosen = env::value("ORVANE_E2E_BINARY");
  return chosen && !chosen->isEmpty() ? *chosen : QStringLiteral(ORVANE_APP_BINARY);
}

QString AppHarness::home() const { return QDir(folder_).filePath(QStringLiteral("home")); }

QString AppHarness::dataHome() const { return home() + QStringLiteral("/.local/share"); }

QString AppHarness::settingsFile() const {
  return home() + QStringLiteral("/.config/Orvane/defaults.json");
}

// Later steps win over earlier ones: the inherited environment comes first, then the removals,
// then the harness's values and `extra` last, so a test can override even HOME or DISPLAY. sound_
// is dereferenced, so this needs a harness that start() returned.
QProcessEnvironment AppHarness::environment(const QStringList& extra) const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // An inherited LC_ALL would take precedence over the LANG set below. QT_QPA_PLATFORM and
  // LANGUAGE get new values further down.
  for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                           "ORVANE_UI_BENCH", "ORVANE_LATENCY_TRACE", "ORVANE_INTERVIEW_TRACE",
                           "LANGUAGE", "LC_ALL", "XDG_DOCUMENTS_DIR"}) {
    environment.remove(QString::fromLatin1(name));
  }
  environment.insert(QStringLiteral("DISPLAY"), display_);
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("HOME"), home());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
  environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
  environment.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                     QDir(folder_).filePath(QStringLiteral("run")));
  environment.insert(QStringLiteral("PULSE_SERVER"), sound_->address());
  // English through LANGUAGE, on a locale every system has: Apertium's stages end at once on a
  // LANG that names a locale the system does not have installed.
  environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en_US:en"));
  environment.insert(QStringLiteral("ORVANE_API_URL"), cloud_.baseUrl());
  // Leaks of system libraries we cannot free are no finding of ours.
  environment.insert(QStringLiteral("LSAN_OPTIONS"),
                     QStringLiteral("suppressions=" ORVANE_E2E_SOURCE_DIR "/lsan.supp"));
  for (const QString& pair : extra) {
    // The split is at the first '=', so "A=b=c" sets A to "b=c" and "A=" sets A to the empty
    // string. Entries without '=' (index -1) or without a name (index 0) are passed over, so
    // `extra` can set variables but not remove them.
    const qsizetype equals = pair.indexOf(u'=');
    if (equals > 0) environment.insert(pair.left(equals), pair.mid(equals + 1));
  }
  return environment;
}

std::unique_ptr<QProcess> AppHarness::launch(const QStringList& extra) const {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(environment(extra));
  process->setWorkingDirectory(home());
  process->start(binary(), {});
  // The outcome is not passed on: after a failed start the caller gets a process in the NotRunning
  // state and finds the cause in its error().
  process->waitForStarted(10000);
  return process;
}

// The script binds each folder onto itself, since a read-only remount needs a mount point, then
// remounts it read-only; a failed mount exits with 97. With ids 1000 and 1000 and a folder /a it
// gets "1000 1000 /a -- program": the ids are shifted off, /a is mounted, the loop stops at "--"
// and the rest is run. Private propagation keeps the mounts out of the parent namespace. unshare
// and the script both exec what follows, so the process id stays the same.
std::expected<std::unique_ptr<QProcess>, QString> AppHarness::launchWithReadOnlyFolders(
    const QStringList& readOnlyFolders, const QStringList& extra) const {
  const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
  if (unshare.isEmpty()) return std::unexpected(QStringLiteral("unshare is not installed"));
  // A user namespace in which this account is root may mount in a mount namespace of its own;
  // the application then runs in a second user namespace as this account again, so that it
  // meets its files as it would outside. The script's arguments: the account's ids, the
  // folders, then "--" and the program.
  QStringList arguments{QStringLiteral("--user"),
                        QStringLiteral("--map-root-user"),
                        QStringLiteral("--mount"),
                        QStringLiteral("--propagation"),
                        QStringLiteral("private"),
                        QStringLiteral("/bin/sh"),
                        QStringLiteral("-c"),
                        QStringLiteral("user=$1 group=$2; shift 2; "
                                       "while [ \"$1\" != -- ]; do "
                                       "mount --bind \"$1\" \"$1\" && "
                                       "mount -o remount,ro,bind \"$1\" \"$1\" || exit 97; "
                                       "shift; done; shift; "
                                       "exec unshare --user --map-user=\"$user\" "
                                       "--map-group=\"$group\" -- \"$@\""),
                        QStringLiteral("sh"),
                        QString::number(::getuid()),
                        QString::number(::getgid())};
  for (const QString& folder : readOnlyFolders) {
    if (!QDir().mkpath(folder)) return std::unexpected(QStringLiteral("cannot make ") + folder);
    arguments.append(folder);
  }
  arguments << QStringLiteral("--");
  // A trial run first, so that a kernel that refuses the namespaces is told now, with its reason,
  // not as an application that never came.
  QProcess trial;
  // The trial does the same mounts with /bin/true as the program, added to a copy so that
  // `arguments` still ends in "--" for the real run. Its mounts go away with its namespace.
  trial.start(unshare, arguments + QStringList{QStringLiteral("/bin/true")});
  if (!trial.waitForFinished(30000) || trial.exitStatus() != QProcess::NormalExit ||
      trial.exitCode() != 0) {
    // The kill is for a trial still running after 30 seconds; it does nothing to one that has
    // ended.
    trial.kill();
    trial.waitForFinished(5000);
    return std::unexpected(QStringLiteral("no private mount namespace here: ") +
                           QString::fromUtf8(trial.readAllStandardError()).trimmed());
  }
  arguments << binary();
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(environment(extra));
  process->setWorkingDirectory(home());
  process->start(unshare, arguments);
  if (!process->waitForStarted(10000)) {
    return std::unexpected(QStringLiteral("unshare did not start: ") + process->errorString());
  }
  return process;
}

std::expected<QString, QString> AppHarness::runTool(const QString& program,
                                                    const QStringList& arguments,
                                                    int timeoutMs) const {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), display_);
  tool.setProcessEnvironment(environment);
  tool.start(program, arguments);
  // This is false on a timeout and also when the program could not be started, so a tool that is
  // not installed is reported as "did not finish" too.
  if (!tool.waitForFinished(timeoutMs)) {
    tool.kill();
    tool.waitForFinished();
    return std::unexpected(program + QStringLiteral(" did not finish"));
  }
  if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
    return std::unexpected(program + QStringLiteral(": ") +
                           QString::fromUtf8(tool.readAllStandardError()));
  }
  return QString::fromUtf8(tool.readAllStandardOutput());
}

std::expected<void, QString> AppHarness::pressKeys(const QString& id, const QString& keys,
                                                   int timeoutMs) const {
  QString reason = QStringLiteral("no try");
  const bool focused = pollUntil(
      [&] {
        const auto info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        if (!info) {
          reason = info.error();
          return false;
        }
        if (!info->contains(QLatin1String("IsViewable"))) {
          reason = QStringLiteral("window ") + id + QStringLiteral(" is not viewable");
          return false;
        }
        // With --sync xdotool waits for the focus to arrive; the 5 second limit turns a focus that
        // does not come into one miss. The last try may run past `timeoutMs`.
        const auto focus =
            runTool(QStringLiteral("xdotool"),
                    {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}, 5000);
        if (!focus) {
          reason = focus.error();
          return false;
        }
        return true;
      },
      timeoutMs,
      // The poll's interval, not a wait for a speed.
      [] { QThread::msleep(100); });
  if (!focused) return std::unexpected(reason);
  // No window is named here: the keys go to whatever has the focus, hence the focusing above.
  const auto pressed = runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
  if (!pressed) return std::unexpected(pressed.error());
  return {};
}

bool AppHarness::waitForStillScreen(int timeoutMs) const {
  // runTool() is not used because it decodes output as UTF-8, which would mangle raw pixels. Raw
  // RGB has no header, so equal pixels give equal bytes. A failed grab is an empty array.
  const auto grab = [this]() -> QByteArray {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("import"),
               {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("rgb:-")});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0) return {};
    return tool.readAllStandardOutput();
  };
  QByteArray previous = grab();
  return pollUntil(
      [&] {
        const QByteArray now = grab();
        // Two failed grabs in a row are equal as well, so emptiness is ruled out first. With
        // frames A, B, B the first try compares B with A and misses, then `previous` becomes B and
        // the second try succeeds.
        const bool still = !now.isEmpty() && now == previous;
        previous = now;
        return still;
      },
      timeoutMs, [] {});
}

QList<QRect> AppHarness::appWindows() const {
  QList<QRect> frames;
  const auto ids =
      runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--class"), QStringLiteral("orvane")});
  if (!ids) return frames;
  // xwininfo prints these fields on separate lines with others between them, hence the option that
  // lets '.' match a line break. The corner may be negative.
  static const QRegularExpression geometry(
      QStringLiteral("Absolute upper-left X:\\s+(-?\\d+).*Absolute upper-left "
                     "Y:\\s+(-?\\d+).*Width:\\s+(\\d+).*"
                     "Height:\\s+(\\d+)"),
      QRegularExpression::DotMatchesEverythingOption);
  for (const QString& id : ids->split(u'\n', Qt::SkipEmptyParts)) {
    const auto info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id.trimmed()});
    if (!info) continue;
    const auto match = geometry.match(*info);
    if (!match.hasMatch()) continue;
    frames.append(QRect(match.captured(1).toInt(), match.captured(2).toInt(),
                        match.captured(3).toInt(), match.captured(4).toInt()));
  }
  return frames;
}

std::optional<AppHarness::Window> AppHarness::largestWindow() const {
  const auto ids =
      runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--class"), QStringLiteral("orvane")});
  if (!ids) return std::nullopt;
  std::optional<Window> largest;
  static const QRegularExpression width(QStringLiteral("Width:\\s+(\\d+)"));
  static const QRegularExpression height(QStringLiteral("Height:\\s+(\\d+)"));
  for (const QString& raw : ids->split(u'\n', Qt::SkipEmptyParts)) {
    const QString id = raw.trimmed();
    const auto info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    if (!info) continue;
    const auto w = width.match(*info);
    const auto h = height.match(*info);
    if (!w.hasMatch() || !h.hasMatch()) continue;
    const QSize size(w.captured(1).toInt(), h.captured(1).toInt());
    // Compared by area, widened to 64 bits before multiplying. 400x300 (120000) replaces 600x40
    // (24000); on equal areas the window found first stays.
    if (!largest || qint64(size.width()) * size.height() >
                        qint64(largest->size.width()) * largest->size.height()) {
      largest = Window{id, size};
    }
  }
  return largest;
}

std::optional<QString> AppHarness::largestAppWindowId() const {
  const std::optional<Window> largest = largestWindow();
  if (!largest) return std::nullopt;
  return largest->id;
}

std::optional<QString> AppHarness::openShellId() const {
  // The open panel is several hundred pixels high; its pill a few dozen.
  constexpr int kOpenHeight = 300;
  // The window judged is the largest by area; a height of exactly 300 counts as open.
  const std::optional<Window> largest = largestWindow();
  if (!largest || largest->size.height() < kOpenHeight) return std::nullopt;
  return largest->id;
}

std::optional<QSize> AppHarness::largestAppWindow() const {
  const std::optional<Window> largest = largestWindow();
  if (!largest) return std::nullopt;
  return largest->size;
}

bool catchesSignal(qint64 pid, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigCgt:")) continue;
    bool parsed = false;
    // mid(7) drops the "SigCgt:" prefix; the rest is a hexadecimal mask in which bit n-1 stands
    // for signal n. SIGTERM is 15, so its bit is 0x4000, and a mask of 4002 means handlers for
    // signals 2 and 15. `signal` has to lie between 1 and 64 for the shift.
    const qulonglong caught = line.mid(7).trimmed().toULongLong(&parsed, 16);
    return parsed && (caught & (1ULL << (signal - 1))) != 0;
  }
  return false;
}

// A timeout leaves the process running, with the caller to end it. What is returned has been taken
// out of the QProcess.
QByteArray readUntilFinished(QProcess& process, int timeoutMs) {
  QByteArray out;
  QElapsedTimer clock;
  clock.start();
  while (process.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs) {
    // Short waits keep the time limit checked at least about ten times a second, and they are what
    // updates state() when no event loop runs.
    process.waitForReadyRead(100);
    out += process.readAllStandardOutput();
  }
  // Output written just before the exit may arrive after the loop's last read, so one more read
  // follows.
  process.waitForFinished(1000);
  out += process.readAllStandardOutput();
  return out;
}

}  // namespace orvane::test
