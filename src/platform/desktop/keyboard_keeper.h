#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>
#include <vector>

#include "foundation/scheduler.h"

class QWidget;

namespace orvane::platform {

// Keeps the keyboard with the application while the user works in it. When a window of ours
// that had the focus goes away or stops taking the focus (the shell folding to its pill after a
// start, the settings window closing, the tray's popover closing), the window manager would
// hand the focus to another program or to nobody, and the application's shortcuts would stop
// until a click. The keeper hands it on to the first of the homes on screen that takes the focus,
// activated as a window is; when none does, to the first on screen, given directly, as a
// non-activating panel that the window manager never focuses on a click holds it. A window that
// loses the focus while it still shows and takes it (the user went to another program) leaves
// the focus where the user put it. Main thread.
class KeyboardKeeper final : public QObject {
 public:
  // The windows that may hold the keyboard, most wanted first; hidden ones are skipped.
  using Homes = std::function<QList<QWidget*>()>;

  static constexpr Duration kSettle = std::chrono::milliseconds(250);
  // How long a window of ours that was just shown is left to the window manager to focus; on a
  // busy machine that takes a while.
  static constexpr Duration kAwaitFocusFor = std::chrono::seconds(3);

  KeyboardKeeper(Scheduler& scheduler, Homes homes);
  ~KeyboardKeeper() override;

  // Gives the keyboard to the first home on screen unless a window of ours has it; true when one
  // was given it.
  bool handOver();

  // Marks `window` as just shown: until it has had the focus, is hidden or was left to the
  // window manager for `kAwaitFocusFor`, `handOver` leaves the keyboard to it.
  void shown(QWindow* window);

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

  void focusChanged(QWindow* window);
  void settleThenHandOver();
  // True while a window of ours other than the homes was shown a moment ago and still waits for
  // the focus the window manager gives it.
  bool awaitingFocus(const QList<QWidget*>& homes);

  Scheduler& scheduler_;
  Homes homes_;
  QPointer<QWindow> last_;
  bool hadFocus_ = false;
  bool lastTookFocus_ = false;
  TimerHandle settle_;
  std::vector<Shown> shown_;
};

}  // namespace orvane::platform
