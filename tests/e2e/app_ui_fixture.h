#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "e2e/returning_user_settings.h"
#include "support/fake_cloud_server.h"
#include "support/private_sound_server.h"
#include "support/temp_dir.h"

namespace orvane {
class Application;
}

namespace orvane::test {

// The real application, built in this process by its composition root, as a person meets it:
// a private home with its XDG folders (and a settings file, when the test writes one), the X
// server this executable started in main() with a window manager on it (Openbox, as a light
// desktop has one), a private PulseAudio server with a null sink and the
// loopback fake of the cloud service at ORVANE_API_URL. Tests find controls by object name, act on
// them with mouse and keys, and grab what the screen shows.
//
// Each test runs in a process of its own (one ctest entry per test): the application's
// singletons live as long as the process.
class ApplicationUiTest : public TempDirTest {
 protected:
  // Generous for the sanitised build on a busy machine.
  static constexpr std::chrono::milliseconds kWindowTimeout{30000};
  // From a press of Start to a running session: the recogniser and the engine load first.
  static constexpr std::chrono::milliseconds kSessionTimeout{90000};
  // From the end of speech to its caption (and its translation) on the board.
  static constexpr std::chrono::milliseconds kCaptionTimeout{60000};

  void SetUp() override;
  void TearDown() override;

  // Writes the settings file (returningUserSettings() with a test's changes); before launch().
  // Without it the home has no settings at all.
  void writeSettings(const QJsonObject& settings);

  // Builds the application and finishes its launch, as main() does.
  Application& launch();
  // Ends the application as a quit does and launches it again on the same home and servers.
  Application& relaunch();
  Application& app() const { return *app_; }
  bool isLaunched() const { return app_ != nullptr; }

  // The visible widget of that object name in any window of the application, or nothing.
  template <class W = QWidget>
  W* find(const QString& objectName) const {
    return qobject_cast<W*>(findVisible(objectName));
  }
  // Waits until a widget of that name shows; nothing after `timeout` (the test then fails).
  template <class W = QWidget>
  W* waitForWidget(const QString& objectName, std::chrono::milliseconds timeout = kWindowTimeout) {
    waitUntil([&] { return find<W>(objectName) != nullptr; }, timeout);
    W* found = find<W>(objectName);
    if (found == nullptr) ADD_FAILURE() << "no visible " << objectName.toStdString();
    return found;
  }
  // Runs the event loop until `ready` holds or `timeout` passes; whether it holds.
  static bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout);
  // Lets the event loop run for `duration` (animations settle, a repaint lands).
  static void settle(std::chrono::milliseconds duration = std::chrono::milliseconds(500));

  // A left click in the middle of `widget`, as the pointer gives it.
  static void click(QWidget* widget);
  // A key press with `modifiers` on `widget`'s window, made active first as a click would.
  static void press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // What the screen shows of `widget` (its window's area on the X server's root window, with
  // whatever lies under translucent parts) as build/test/screenshots/<name>.png; the file's
  // path, or an empty string (the test then fails).
  static QString grab(const QWidget* widget, const QString& name);
  // The whole screen as <name>.png.
  static QString grabScreen(const QString& name);
  static QString screenshotFolder();

  // Waits until `window` is shown on the screen and has the focus, asking for it; the test fails
  // when it never does.
  static void activate(QWidget* window);
  // A key press as the keyboard gives it: through the window system to whatever control has the
  // focus in `widget`'s window (made active first), passed up to its parents when left.
  static void typeKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

  // The work window's Start on its prepare page, once the panel shows it.
  QAbstractButton* waitForQuickStart();
  // A start on the live step collapses the panel for the answers; a click on its pill opens it.
  void expandPanel();
  // Presses the live step's Captions and waits for the captions page; its caption feed.
  QWidget* openCaptionsPage();
  // Picks the entry titled `text` of the open menu of that object name.
  bool chooseMenuEntry(const QString& menuName, const QString& text);

  // Plays `text`, spoken by espeak-ng, into the sound server and waits until it has played;
  // false (the test then fails) when it could not.
  bool speak(const QString& text);
  // Whether a recording of the sound server is running (the application's capture).
  bool isRecording() const;
  // Waits until the application listens: its session runs, the sound server records for it, and
  // the recording's buffers reach the running pipeline, so that speech played now is heard.
  bool waitUntilListening();

  FakeCloudServer& cloud() { return *cloud_; }
  PrivateSoundServer& sound() { return *sound_; }
  QString home() const;
  QString dataHome() const;
  QString settingsFile() const;

 private:
  static QWidget* findVisible(const QString& objectName);

  std::unique_ptr<PrivateSoundServer> sound_;
  std::unique_ptr<FakeCloudServer> cloud_;
  std::unique_ptr<Application> app_;
  int spoken_ = 0;
};

// The environment every test of the executable shares, set before the QApplication exists:
// the X server of its own, an English interface on a locale every system has, no session bus
// and none of the application's trace switches. False when no X server could be started.
bool prepareApplicationUiProcess(QString* error);

}  // namespace orvane::test
