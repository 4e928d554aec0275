#include "platform/desktop/keyboard_keeper.h"

#include <xcb/xcb.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <memory>

namespace orvane::platform {

namespace {

bool takesFocus(const QWindow& window) {
  return !window.flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

bool takesFocus(const QWidget& window) {
  return !window.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

// The X server's focus on `window`, which must be viewable: the window manager is not asked, as
// it never gives the focus to a window that does not take it.
bool focusDirectly(QWindow& window) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 == nullptr || x11->connection() == nullptr) return false;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, id),
                                      nullptr),
      &std::free);
  if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return false;
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
  xcb_flush(connection);
  return true;
}

// A popup, a dialog or a window the window manager does not manage takes the keyboard itself,
// a moment after it shows: handing the focus to a home then would close or starve it.
bool takesTheKeyboardItself(const QWindow& window) {
  const Qt::WindowFlags flags = window.flags();
  const Qt::WindowType type = window.type();
  return takesFocus(window) && (type == Qt::Popup || type == Qt::Dialog || type == Qt::Sheet ||
                                flags.testFlag(Qt::X11BypassWindowManagerHint));
}

}  // namespace

KeyboardKeeper::KeyboardKeeper(Scheduler& scheduler, Homes homes)
    : scheduler_(scheduler), homes_(std::move(homes)) {
  if (qGuiApp != nullptr) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyboardKeeper::focusChanged);
    // Not a hand-over when none of ours had the keyboard yet: the window manager is about to
    // focus the windows the application has just shown.
    if (QGuiApplication::focusWindow() != nullptr) focusChanged(QGuiApplication::focusWindow());
    qGuiApp->installEventFilter(this);
  }
}

bool KeyboardKeeper::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWindowType()) {
    shown(static_cast<QWindow*>(watched));
  } else if (event->type() == QEvent::Hide && watched->isWindowType() && watched == last_) {
    // Qt says nothing when the window with the keyboard is destroyed right after it hid, as a
    // question's is once answered.
    settleThenHandOver();
  }
  return false;
}

void KeyboardKeeper::settleThenHandOver() {
  if (!hadFocus_ || settle_.isActive()) return;
  // Once the window system has settled where the focus went: the click that folded the shell
  // may be opening a popover of ours, which then takes the keyboard itself.
  settle_ = scheduler_.after(kSettle, [this] { handOver(); });
}

void KeyboardKeeper::shown(QWindow* window) {
  if (window == nullptr || !takesFocus(*window) || window->type() == Qt::Popup ||
      window->type() == Qt::ToolTip || window->type() == Qt::SplashScreen) {
    return;
  }
  std::erase_if(shown_, [window](const Shown& s) { return !s.window || s.window == window; });
  shown_.push_back({window, scheduler_.now()});
}

bool KeyboardKeeper::awaitingFocus(const QList<QWidget*>& homes) {
  const TimePoint now = scheduler_.now();
  std::erase_if(shown_, [now](const Shown& s) {
    return !s.window || !s.window->isVisible() || now - s.at >= kAwaitFocusFor;
  });
  return std::ranges::any_of(shown_, [&homes](const Shown& s) {
    return std::ranges::none_of(
        homes, [&s](QWidget* home) { return home != nullptr && home->windowHandle() == s.window; });
  });
}

KeyboardKeeper::~KeyboardKeeper() = default;

QWidget* KeyboardKeeper::choose(const QList<QWidget*>& windows) {
  QWidget* shown = nullptr;
  for (QWidget* window : windows) {
    if (window == nullptr || !window->isVisible()) continue;
    if (takesFocus(*window)) return window;
    if (shown == nullptr) shown = window;
  }
  return shown;
}

void KeyboardKeeper::focusChanged(QWindow* window) {
  if (window != nullptr) {
    std::erase_if(shown_, [window](const Shown& s) { return !s.window || s.window == window; });
    last_ = window;
    hadFocus_ = true;
    lastTookFocus_ = takesFocus(*window);
    return;
  }
  // Gone, hidden or no longer taking the focus: our own doing, not the user's.
  const bool ours = !last_ || !last_->isVisible() || (lastTookFocus_ && !takesFocus(*last_));
  if (ours) settleThenHandOver();
}

bool KeyboardKeeper::handOver() {
  // A hidden window may still be Qt's focus window for a moment.
  const QWindow* focus = QGuiApplication::focusWindow();
  if ((focus != nullptr && focus->isVisible()) || !homes_) return false;
  for (const QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && takesTheKeyboardItself(*window)) return false;
  }
  const QList<QWidget*> homes = homes_();
  // The window manager is about to focus a window of ours the user just opened: a home focused
  // now would take the keyboard from under it. Asked again once it has had its time.
  if (awaitingFocus(homes)) {
    settle_ = scheduler_.after(kSettle, [this] { handOver(); });
    return false;
  }
  QWidget* home = choose(homes);
  if (home == nullptr || home->windowHandle() == nullptr) return false;
  if (takesFocus(*home)) {
    home->activateWindow();
    return true;
  }
  return focusDirectly(*home->windowHandle());
}

}  // namespace orvane::platform
