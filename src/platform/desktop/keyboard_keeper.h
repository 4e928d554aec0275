#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <vector>

#include "foundation/scheduler.h"
#include "platform/desktop/input_focus.h"

class QWidget;

namespace orvane::platform {

// Keeps the keyboard with the application while the user works in it. When a window of ours
// that had the focus goes away or stops taking the focus because of what the user did in one of
// our windows (a key, a shortcut, a click on a control of ours, a close), the window manager
// would hand the focus to another program or to nobody, and the application's shortcuts would
// stop until a click. The keeper then hands it on to the first of the homes on screen that takes
// the focus, activated as a window is; when none does, to the first on screen, given directly as
// of the time of that key or click, as a non-activating panel that the window manager never
// focuses on a click holds it. It never takes the keyboard from another program: not while one
// holds it, and not after the user went to one or to the desktop (until the user acts in a window
// of ours again), whatever our windows do in answer (the shell folding on that click, the tray's
// popover closing as it loses the focus, a panel hiding). Main thread.
class KeyboardKeeper final : public QObject {
 public:
  // The windows that may hold the keyboard, most wanted first; hidden ones are skipped.
  using Homes = std::function<QList<QWidget*>()>;

  static constexpr Duration kSettle = std::chrono::milliseconds(250);
  // How long a window of ours that was just shown is left to the window manager to focus; on a
  // busy machine that takes a while.
  static constexpr Duration kAwaitFocusFor = std::chrono::seconds(3);

  // `focus` must outlive the keeper.
  KeyboardKeeper(Scheduler& scheduler, InputFocus& focus, Homes homes);
  ~KeyboardKeeper() override;

  // Gives the keyboard to the first home on screen unless a window of ours or another program
  // has it; true when one was given it.
  bool handOver();

  // Marks `window` as just shown: until it has had the focus, is hidden or was left to the
  // window manager for `kAwaitFocusFor`, `handOver` leaves the keyboard to it.
  void shown(QWindow* window);

  // Qt's focus window is now `window`, none when the application lost the keyboard; heard from
  // Qt from the construction on.
  void focusWindowChanged(QWindow* window);

  // The user clicked outside our windows: what our windows do in answer leaves the keyboard where
  // the user put it.
  void userLeft();

  // Whether the user's latest doing was in a window of ours, so that a window of ours losing the
  // keyboard now is our own doing.
  bool userIsWithUs() const { return acted_; }

  // The home `handOver` picks among `windows`: the first visible one that takes the focus, else
  // the first visible one; none when none shows.
  static QWidget* choose(const QList<QWidget*>& windows);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Shown {
    QPointer<QWindow> window;
    TimePoint at;
  };

  void userActed(QEvent* event);
  void settleThenHandOver();
  // True while a window of ours other than the homes was shown a moment ago and still waits for
  // the focus the window manager gives it.
  bool awaitingFocus(const QList<QWidget*>& homes);

  Scheduler& scheduler_;
  InputFocus& focus_;
  Homes homes_;
  QPointer<QWindow> last_;
  bool hadFocus_ = false;
  bool lastTookFocus_ = false;
  bool acted_ = false;
  // The server time of the key or click that `acted_` stands for; none when a test made it.
  InputFocus::ServerTime actedAt_ = InputFocus::kNoTime;
  // The latest press time already matched to an event of ours.
  InputFocus::ServerTime matched_ = InputFocus::kNoTime;
  TimerHandle settle_;
  std::vector<Shown> shown_;
};

}  // namespace orvane::platform
