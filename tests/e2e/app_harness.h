#pragma once

#include <QElapsedTimer>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <expected>
#include <memory>
#include <optional>

#include "support/fake_cloud_server.h"
#include "support/private_sound_server.h"
#include "support/window_manager.h"

namespace orvane::test {

// Everything one run of the application needs of its own: an X server with a window manager on
// it (Openbox, as a light desktop has one), a PulseAudio server with
// a null sink, the loopback fake of the cloud service and a private home with its XDG folders and
// a settings file (English to Spanish on the device, transcripts saved, onboarding done).
class AppHarness {
 public:
  struct Options {
    // Expand the shell at launch (the launch hook of "orvane.shell.autoExpand").
    bool autoExpand = true;
    // More values for the settings file, over the harness's own.
    QJsonObject settings = {};
  };

  // Each server is retried on a fresh display, folder or port when it does not come up; the
  // reasons when one never did. A test asserts on it and returns.
  static std::expected<std::unique_ptr<AppHarness>, QString> start(const QString& folder,
                                                                   Options options);
  ~AppHarness();

  // The application under test: ORVANE_E2E_BINARY, else the build's own.
  static QString binary();
  // The environment of a launch, with `extra` added.
  QProcessEnvironment environment(const QStringList& extra = {}) const;
  // Starts the application; its standard output and error stay separate.
  std::unique_ptr<QProcess> launch(const QStringList& extra = {}) const;
  // Starts the application in a mount namespace of its own in which each of `readOnlyFolders`
  // (made when missing) is mounted read-only, as a full or read-only disk leaves them; the
  // process is the application itself, running as this account. Needs unshare(1) and a kernel
  // that lets an account make user namespaces, not root: the reason when it cannot.
  std::expected<std::unique_ptr<QProcess>, QString> launchWithReadOnlyFolders(
      const QStringList& readOnlyFolders, const QStringList& extra = {}) const;

  FakeCloudServer& cloud() { return cloud_; }
  PrivateSoundServer& sound() { return *sound_; }
  const QString& display() const { return display_; }
  QString home() const;
  QString dataHome() const;
  QString settingsFile() const;

  // Runs a tool on the harness's display; its standard output, or the failure.
  std::expected<QString, QString> runTool(const QString& program, const QStringList& arguments,
                                          int timeoutMs = 10000) const;
  // Once window `id` is viewable, focuses it, waits until it has the focus and presses `keys`
  // (xdotool's names); the last reason when that did not come about within `timeoutMs`.
  std::expected<void, QString> pressKeys(const QString& id, const QString& keys,
                                         int timeoutMs = 30000) const;
  // Waits until two grabs of the screen in a row are the same (what was just shown is drawn),
  // at most `timeoutMs`; whether it came to rest (a blinking caret never does).
  bool waitForStillScreen(int timeoutMs = 10000) const;
  // The size of the largest mapped window of the application, read with xwininfo.
  std::optional<QSize> largestAppWindow() const;
  // Every mapped window of the application with its frame on the root window.
  QList<QRect> appWindows() const;
  // The X window id of the largest mapped window of the application.
  std::optional<QString> largestAppWindowId() const;
  // The shell's window once it is open: the launch hook opens it a moment after its pill shows,
  // and the pill takes no keys. None while only the pill shows.
  std::optional<QString> openShellId() const;
  // Starts `trayer` as the display's tray host and waits until it is up; false when it is not
  // installed or did not come up.
  bool startTray();

 private:
  AppHarness() = default;

  struct Window {
    QString id;
    QSize size;
  };
  // The largest mapped window of the application, read with xwininfo: what the three above ask.
  std::optional<Window> largestWindow() const;

  QString folder_;
  std::unique_ptr<ManagedDisplay> desktop_;
  QString display_;
  std::unique_ptr<PrivateSoundServer> sound_;
  FakeCloudServer cloud_;
  std::unique_ptr<QProcess> tray_;
};

// A launch of the sanitised build on a machine kept busy by others may take long to show.
inline constexpr int kWindowTimeoutMs = 90000;
// From the launch to a running session: the recogniser and the translation engine load first.
inline constexpr int kSessionTimeoutMs = 90000;
// From the end of the speech to its caption (and its translation) on the board.
inline constexpr int kCaptionTimeoutMs = 60000;

// Reads standard output until `process` ends or `timeoutMs` passes; everything it wrote.
QByteArray readUntilFinished(QProcess& process, int timeoutMs);

// Whether process `pid` has its own handler for `signal` (read from /proc): the application then
// takes it and ends in order rather than being ended by it.
bool catchesSignal(qint64 pid, int signal);

// Tries `ready` until it holds or `timeoutMs` passes, calling `between` after each miss. The
// answer is the last try's: asking once more could miss a window that is being replaced.
template <class Ready, class Between>
bool pollUntil(Ready ready, int timeoutMs, Between between) {
  QElapsedTimer clock;
  clock.start();
  while (true) {
    if (ready()) return true;
    if (clock.elapsed() >= timeoutMs) return false;
    between();
  }
}

}  // namespace orvane::test
