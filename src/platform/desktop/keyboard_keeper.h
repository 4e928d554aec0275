#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <functional>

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

  KeyboardKeeper(Scheduler& scheduler, Homes homes);
  ~KeyboardKeeper() override;

  // Gives the keyboard to the first home on screen unless a window of ours has it; true when one
  // was given it.
  bool handOver();

  // The home `handOver` picks among `windows`: the first visible one that takes the focus, else
  // the first visible one; none when none shows.
  static QWidget* choose(const QList<QWidget*>& windows);

 private:
  void focusChanged(QWindow* window);

  Scheduler& scheduler_;
  Homes homes_;
  QPointer<QWindow> last_;
  bool lastTookFocus_ = false;
  TimerHandle settle_;
};

}  // namespace orvane::platform
