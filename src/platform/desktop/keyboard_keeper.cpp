#include "platform/desktop/keyboard_keeper.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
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

// A popup, a modal dialog or a window the window manager does not manage takes the keyboard
// itself, a moment after it shows: handing the focus to a home then would close or starve it. A
// window that is not modal, such as a download's progress, leaves the keyboard to the user; just
// shown, it is left its time as every window is.
bool takesTheKeyboardItself(const QWindow& window) {
  const Qt::WindowFlags flags = window.flags();
  const Qt::WindowType type = window.type();
  const bool modal = (type == Qt::Dialog || type == Qt::Sheet) && window.modality() != Qt::NonModal;
  return takesFocus(window) &&
         (type == Qt::Popup || modal || flags.testFlag(Qt::X11BypassWindowManagerHint));
}

}  // namespace

KeyboardKeeper::KeyboardKeeper(Scheduler& scheduler, InputFocus& focus, Homes homes)
    : scheduler_(scheduler), focus_(focus), homes_(std::move(homes)) {
  if (qGuiApp != nullptr) {
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            &KeyboardKeeper::focusWindowChanged);
    // Not a hand-over when none of ours had the keyboard yet: the window manager is about to
    // focus the windows the application has just shown.
    if (QGuiApplication::focusWindow() != nullptr)
      focusWindowChanged(QGuiApplication::focusWindow());
    qGuiApp->installEventFilter(this);
  }
}

bool KeyboardKeeper::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
      if (watched->isWindowType() || watched->isWidgetType()) userActed(event);
      break;
    case QEvent::Close:
      // The window manager's close button; a close of our own follows a key or a click.
      if (event->spontaneous() && watched->isWindowType()) userActed(event);
      break;
    case QEvent::Show:
      if (watched->isWindowType()) shown(static_cast<QWindow*>(watched));
      break;
    case QEvent::Hide:
      // Qt says nothing when the window with the keyboard is destroyed right after it hid, as a
      // question's is once answered. A window that hides without the keyboard (the pill making
      // way for the answers while the user types elsewhere) leaves it where it is.
      if (watched->isWindowType() && watched == last_ &&
          QGuiApplication::focusWindow() == watched) {
        settleThenHandOver();
      }
      break;
    default:
      break;
  }
  return false;
}

void KeyboardKeeper::userActed(QEvent* event) {
  acted_ = true;
  // The press the server delivered last is this event's when the stamps agree, or when this is
  // the first event of ours since it came (Qt stamps some of the events it derives with its own
  // clock); an event a test made has none.
  const InputFocus::ServerTime latest = focus_.lastInputTime();
  const auto stamp =
      event->isInputEvent()
          ? static_cast<InputFocus::ServerTime>(static_cast<const QInputEvent*>(event)->timestamp())
          : latest;
  actedAt_ = stamp == latest || latest != matched_ ? latest : InputFocus::kNoTime;
  matched_ = latest;
}

void KeyboardKeeper::userLeft() {
  acted_ = false;
  settle_.cancel();
}

void KeyboardKeeper::settleThenHandOver() {
  if (!hadFocus_ || !acted_ || settle_.isActive()) return;
  // Once the window system has settled where the focus went: the click that folded the shell
  // may be opening a popover of ours, which then takes the keyboard itself.
  settle_ = scheduler_.after(kSettle, [this] {
    if (acted_) handOver();
  });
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

void KeyboardKeeper::focusWindowChanged(QWindow* window) {
  if (window != nullptr) {
    std::erase_if(shown_, [window](const Shown& s) { return !s.window || s.window == window; });
    last_ = window;
    hadFocus_ = true;
    lastTookFocus_ = takesFocus(*window);
    return;
  }
  // Gone, hidden or no longer taking the focus is our own doing; still there and taking it, the
  // user took the keyboard elsewhere, as a click into another program does whatever our windows
  // do in answer.
  const bool ours = !last_ || !last_->isVisible() || (lastTookFocus_ && !takesFocus(*last_));
  if (!ours || focus_.holder() == FocusHolder::other) {
    userLeft();
    return;
  }
  settleThenHandOver();
}

bool KeyboardKeeper::handOver() {
  // A hidden window may still be Qt's focus window for a moment.
  const QWindow* focus = QGuiApplication::focusWindow();
  if ((focus != nullptr && focus->isVisible()) || !homes_) return false;
  for (const QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->isVisible() && takesTheKeyboardItself(*window)) return false;
  }
  if (focus_.holder() == FocusHolder::other) {
    userLeft();
    return false;
  }
  const QList<QWidget*> homes = homes_();
  // The window manager is about to focus a window of ours the user just opened: a home focused
  // now would take the keyboard from under it. Asked again once it has had its time.
  if (awaitingFocus(homes)) {
    settle_ = scheduler_.after(kSettle, [this] {
      if (acted_) handOver();
    });
    return false;
  }
  QWidget* home = choose(homes);
  if (home == nullptr || home->windowHandle() == nullptr) return false;
  if (takesFocus(*home)) {
    home->activateWindow();
    return true;
  }
  // As of the user's key or click: a later focus change, such as the window manager's for a
  // click into another program that it has yet to make, wins over this one.
  QWindow& window = *home->windowHandle();
  if (focus_.focus(window, actedAt_)) return true;
  // The window manager's own change once our window went, to nobody, is stamped later than that
  // key; one to another program stays.
  if (actedAt_ == InputFocus::kNoTime || focus_.holder() == FocusHolder::other) return false;
  return focus_.focus(window, InputFocus::kNoTime);
}

}  // namespace orvane::platform
