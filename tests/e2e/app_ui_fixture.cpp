/*
 * Runs the application inside the test process, on one display shared by the tests and with a
 * sound server and a fake cloud started for each test. prepareApplicationUiProcess() has to come
 * first, before the Qt application object is created, because Qt reads the display and platform
 * variables then. Settings have to be written before launch(); after it the helpers find widgets
 * by object name and send them clicks and keys. Test and application share one thread, so waits
 * turn the event loop instead of blocking it.
 */
#include "e2e/app_ui_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdlib>

#include "app/application.h"
#include "e2e/returning_user_settings.h"
#include "session/translation_session_store.h"
#include "support/spoken_audio.h"
#include "support/window_manager.h"
#include "ui/design/action_text.h"
#include "ui/windows/notch_shell_controller.h"

#ifndef ORVANE_SCREENSHOT_DIR
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane::test {
namespace {

// Not owned: the static inside prepareApplicationUiProcess() owns the display. Null means that the
// preparation did not happen or failed; processDesktopError holds the reason for a failure.
const ManagedDisplay* processDesktop = nullptr;
QString processDesktopError;

void setVariable(const char* name, const QString& value) { qputenv(name, value.toUtf8()); }

}  // namespace

bool prepareApplicationUiProcess(QString* error) {
  // English through LANGUAGE, on a locale every system has: Apertium's stages end at once on a
  // LANG that names a locale the system does not have installed.
  ::setenv("LANG", "C.UTF-8", 1);
  ::setenv("LANGUAGE", "en_US:en", 1);
  // LC_ALL and LC_MESSAGES would take precedence over LANG. ORVANE_API_URL is set again in
  // SetUp(), once there is a cloud server to point at.
  for (const char* name :
       {"LC_ALL", "LC_MESSAGES", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "XDG_DOCUMENTS_DIR",
        "ORVANE_UI_BENCH", "ORVANE_LATENCY_TRACE", "ORVANE_INTERVIEW_TRACE", "ORVANE_API_URL"}) {
    ::unsetenv(name);
  }
  // The window manager starts before the application's first window, as on a desktop.
  static std::expected<std::unique_ptr<ManagedDisplay>, QString> desktop = ManagedDisplay::start();
  // The static is initialised on the first call, so a second call repeats the first outcome and
  // starts no other display.
  if (!desktop) {
    processDesktopError = desktop.error();
    if (error != nullptr) *error = desktop.error();
    return false;
  }
  processDesktop = desktop->get();
  ::setenv("DISPLAY", processDesktop->display().toLatin1().constData(), 1);
  ::setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

void ApplicationUiTest::SetUp() {
  // A fatal failure in SetUp() makes GoogleTest skip the test body but still run TearDown(), which
  // therefore has to cope with members that were never filled.
  ASSERT_NE(processDesktop, nullptr)
      << "no X server with a window manager: "
      << (processDesktopError.isEmpty() ? std::string("not prepared")
                                        : processDesktopError.toStdString());
  ASSERT_TRUE(processDesktop->isUsable()) << "the X server or the window manager on "
                                          << processDesktop->display().toStdString() << " ended";
  auto sound = PrivateSoundServer::start(path(QStringLiteral("sound")));
  ASSERT_TRUE(sound) << sound.error().toStdString();
  sound_ = std::move(*sound);
  cloud_ = std::make_unique<FakeCloudServer>();
  ASSERT_TRUE(cloud_->isListening());

  for (const char* sub : {"home/.config", "home/.local/share", "home/.cache", "run"}) {
    ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(sub))));
  }
  QFile::setPermissions(path(QStringLiteral("run")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // These change the test process itself, since the application runs in it, and stay set until the
  // next SetUp() overwrites them. The servers start first because two values are their addresses.
  setVariable("HOME", home());
  setVariable("XDG_CONFIG_HOME", home() + QStringLiteral("/.config"));
  setVariable("XDG_DATA_HOME", dataHome());
  setVariable("XDG_CACHE_HOME", home() + QStringLiteral("/.cache"));
  setVariable("XDG_RUNTIME_DIR", path(QStringLiteral("run")));
  setVariable("PULSE_SERVER", sound_->address());
  setVariable("ORVANE_API_URL", cloud_->baseUrl());
}

void ApplicationUiTest::TearDown() {
  // The application ends its session and releases the recogniser before its servers go.
  app_.reset();
  settle(std::chrono::milliseconds(200));
  cloud_.reset();
  sound_.reset();
}

// The given object becomes the whole file; nothing is merged with earlier settings. A failed
// assertion returns from this function alone, so the test goes on unless it checks for a fatal
// failure.
void ApplicationUiTest::writeSettings(const QJsonObject& settings) {
  ASSERT_FALSE(app_) << "settings are written before the launch";
  ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile()).path()));
  QFile out(settingsFile());
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  ASSERT_GT(out.write(QJsonDocument(settings).toJson()), 0);
}

Application& ApplicationUiTest::launch() {
  // The assignment destroys an old application only after the new one is built, so the two would
  // overlap if launch() were called twice; relaunch() empties app_ first.
  app_ = std::make_unique<Application>(QStringList{QStringLiteral("orvane")});
  app_->finishLaunching();
  return *app_;
}

// The home folder and the servers are kept, so the second run finds what the first one stored
// there. References to the earlier Application are dead afterwards.
Application& ApplicationUiTest::relaunch() {
  app_.reset();
  settle(std::chrono::milliseconds(200));
  return launch();
}

bool ApplicationUiTest::waitUntil(const std::function<bool()>& ready,
                                  std::chrono::milliseconds timeout) {
  QDeadlineTimer deadline(timeout);
  // The condition is asked before the clock is read, so one that came true during the last turn
  // still counts.
  while (!ready()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QTest::qWait(10);
  }
  return true;
}

void ApplicationUiTest::settle(std::chrono::milliseconds duration) {
  QTest::qWait(static_cast<int>(duration.count()));
}

QWidget* ApplicationUiTest::findVisible(const QString& objectName) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (window->objectName() == objectName) return window;
    for (QWidget* child : window->findChildren<QWidget*>(objectName)) {
      if (child->isVisible()) return child;
    }
  }
  return nullptr;
}

void ApplicationUiTest::click(QWidget* widget) {
  ASSERT_NE(widget, nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void ApplicationUiTest::activate(QWidget* window) {
  ASSERT_NE(window, nullptr);
  // A window the server has not made viewable yet cannot take the focus.
  ASSERT_TRUE(waitUntil(
      [window] { return window->windowHandle() != nullptr && window->windowHandle()->isExposed(); },
      kWindowTimeout))
      << window->objectName().toStdString() << " was never shown on the screen";
  // A popup holds the keyboard while it shows; a window made never to take the focus gets its
  // keys sent straight.
  if (window->windowType() == Qt::Popup) {
    ASSERT_TRUE(
        waitUntil([window] { return QApplication::activePopupWidget() == window; }, kWindowTimeout))
        << window->objectName().toStdString() << " never held the keyboard";
    return;
  }
  // Such windows are not made active, so waiting for isActiveWindow() below would end in the
  // timeout.
  if ((window->windowFlags() & (Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)) !=
          0 ||
      window->windowType() == Qt::ToolTip) {
    return;
  }
  // The window manager gives the focus, also to a panel shown without taking it, which takes it
  // when asked as a click gives it; wait until Qt heard of it, asking again meanwhile: a request
  // made while another window was being mapped may be lost.
  QDeadlineTimer ask;
  // A default-constructed QDeadlineTimer has already expired, so the first try asks at once and
  // later ones at most once a second. If the focus comes after 1.5 seconds, it was asked for at 0
  // and at about 1 second.
  ASSERT_TRUE(waitUntil(
      [window, &ask] {
        if (window->isActiveWindow()) return true;
        if (ask.hasExpired()) {
          window->activateWindow();
          ask.setRemainingTime(std::chrono::seconds(1));
        }
        return false;
      },
      kWindowTimeout))
      << window->metaObject()->className() << " " << window->objectName().toStdString()
      << " never took the focus";
}

void ApplicationUiTest::press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  ASSERT_NE(widget, nullptr);
  // An assertion in activate() returns from activate() alone; the wrapper keeps a key from being
  // sent to a window that is not ready.
  ASSERT_NO_FATAL_FAILURE(activate(widget->window()));
  QTest::keyClick(widget, static_cast<Qt::Key>(key), modifiers);
}

void ApplicationUiTest::typeKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers) {
  ASSERT_NE(widget, nullptr);
  QWidget* window = widget->window();
  ASSERT_NO_FATAL_FAILURE(activate(window));
  ASSERT_NE(window->windowHandle(), nullptr);
  // The key enters at the native window, so Qt picks the receiver as it does for a real keyboard;
  // `widget` serves to find the window. press() hands the key to the widget itself.
  QTest::keyClick(window->windowHandle(), static_cast<Qt::Key>(key), modifiers);
}

QAbstractButton* ApplicationUiTest::waitForQuickStart() {
  return waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.quickStart"));
}

void ApplicationUiTest::expandPanel() {
  // Collapsing keeps the content alive. The pill may also show over the open panel, where a
  // click on it would fold the panel away.
  const auto collapsed = [this] {
    return app_ && !app_->shell().state().isExpanded() &&
           find(QStringLiteral("orvane.shell.pill")) != nullptr;
  };
  // Running out of the 5 seconds is taken to mean that the panel is already open, and nothing is
  // clicked. A caller with an open panel thus waits the full 5 seconds.
  if (!waitUntil(collapsed, std::chrono::seconds(5))) return;
  click(find(QStringLiteral("orvane.shell.pill")));
  waitForWidget(QStringLiteral("orvane.workbench"));
  settle();
}

QWidget* ApplicationUiTest::openCaptionsPage() {
  expandPanel();
  auto* captions = waitForWidget<QAbstractButton>(QStringLiteral("orvane.workbench.liveCaptions"));
  if (captions == nullptr) return nullptr;
  click(captions);
  return waitForWidget(QStringLiteral("orvane.captionFeed.scrollArea"));
}

bool ApplicationUiTest::chooseMenuEntry(const QString& menuName, const QString& text) {
  auto* menu = waitForWidget<QMenu>(menuName);
  if (menu == nullptr) return false;
  for (QAction* action : menu->actions()) {
    // An entry's "&" is doubled so that it shows.
    if (action->text() != text && action->text() != literalActionText(text)) continue;
    // A click at the entry's place, unlike action->trigger(), goes through the menu's own mouse
    // handling, which also closes it.
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    return true;
  }
  ADD_FAILURE() << "no entry " << text.toStdString() << " in " << menuName.toStdString();
  return false;
}

QString ApplicationUiTest::screenshotFolder() { return QStringLiteral(ORVANE_SCREENSHOT_DIR); }

namespace {

// Failures are recorded without stopping the test, and the empty string tells the caller that no
// file was saved.
QString savePixmap(const QPixmap& pixmap, const QString& name) {
  const QString folder = QStringLiteral(ORVANE_SCREENSHOT_DIR);
  if (!QDir().mkpath(folder) || pixmap.isNull()) {
    ADD_FAILURE() << "cannot grab " << name.toStdString();
    return {};
  }
  const QString file = folder + u'/' + name + QStringLiteral(".png");
  if (!pixmap.save(file, "PNG")) {
    ADD_FAILURE() << "cannot write " << file.toStdString();
    return {};
  }
  return file;
}

}  // namespace

QString ApplicationUiTest::grab(const QWidget* widget, const QString& name) {
  if (widget == nullptr) {
    ADD_FAILURE() << "nothing to grab for " << name.toStdString();
    return {};
  }
  // Whatever was just shown is on the X server before the grab reads it back.
  settle(std::chrono::milliseconds(300));
  QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
  // The grab copies the screen's area under the widget, so whatever lies over it is in the
  // picture. Its coordinates count from the screen's corner: a widget at 2020,50 on a screen that
  // starts at 1920,0 is grabbed from 100,50.
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
  return savePixmap(
      screen->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height()), name);
}

QString ApplicationUiTest::grabScreen(const QString& name) {
  settle(std::chrono::milliseconds(300));
  return savePixmap(QGuiApplication::primaryScreen()->grabWindow(0), name);
}

bool ApplicationUiTest::speak(const QString& text) {
  const QString folder = path(QStringLiteral("speech-%1").arg(++spoken_));
  if (!QDir().mkpath(folder)) return false;
  const auto speech = renderSpeech(folder, text, QStringLiteral("en-us+klatt"), 16000);
  if (!speech) {
    ADD_FAILURE() << speech.error().toStdString();
    return false;
  }
  std::unique_ptr<QProcess> player =
      sound_->play(withRoomNoise(speech->samples, speech->sampleRate), speech->sampleRate);
  if (!player) {
    ADD_FAILURE() << "cannot play into the sound server";
    return false;
  }
  // The application reads the recording on the event loop's turns meanwhile.
  const bool played =
      waitUntil([&] { return player->state() == QProcess::NotRunning; }, kWindowTimeout);
  if (!played) {
    player->kill();
    player->waitForFinished(5000);
    ADD_FAILURE() << "the speech did not finish playing";
  }
  return played;
}

bool ApplicationUiTest::isRecording() const {
  const auto outputs = sound_->pactl({QStringLiteral("list"), QStringLiteral("source-outputs")});
  // A source output is PulseAudio's name for a recording stream. A failed pactl call counts as not
  // recording.
  return outputs && outputs->contains(QLatin1String("Source Output #"));
}

bool ApplicationUiTest::waitUntilListening() {
  const TranslationSessionStore& session = app().session();
  // The checks inside the process come first, so pactl is not run until the session is going and
  // samples have arrived. The application has to be launched before this call.
  return waitUntil(
      [&] { return session.isRunning() && session.audioSampleCount() > 0 && isRecording(); },
      kSessionTimeout);
}

QString ApplicationUiTest::home() const { return path(QStringLiteral("home")); }

QString ApplicationUiTest::dataHome() const { return home() + QStringLiteral("/.local/share"); }

QString ApplicationUiTest::settingsFile() const {
  return home() + QStringLiteral("/.config/Orvane/defaults.json");
}

}  // namespace orvane::test
