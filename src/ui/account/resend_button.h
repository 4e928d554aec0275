#pragma once

#include <QPushButton>
#include <QString>
#include <functional>

#include "foundation/scheduler.h"
#include "ui/design/design_color.h"

namespace orvane {

// What the resend button shows at `now` for a code sent at `sentAt`. Both come from the
// monotonic clock, so setting the system clock back never lengthens the wait.
struct ResendCountdown {
  static constexpr qint64 kWaitSeconds = 60;

  // 60 right after the send, 1 after 59 s, 0 or less from 60 s on.
  static qint64 remaining(TimePoint sentAt, TimePoint now);
  // The countdown form while seconds remain, then "Resend".
  static QString label(qint64 remaining);
  // Pressable only after the countdown and while the host's send is not pending.
  static bool isEnabled(qint64 remaining, bool hostDisabled);
  static ColorToken color(qint64 remaining);
  // How long after `now` the label next changes (the next whole second since `sentAt`).
  static Duration untilNextTick(TimePoint sentAt, TimePoint now);
};

// The small text button under a code row: counts down from the last send, then offers a new
// one. Redrawn each second on the scheduler while a countdown runs.
class ResendButton final : public QPushButton {
  Q_OBJECT

 public:
  ResendButton(Scheduler& scheduler, QWidget* parent = nullptr);

  // Starts the countdown over from `sentAt`.
  void setSentAt(TimePoint sentAt);
  // True while the host's send is pending.
  void setHostDisabled(bool disabled);
  qint64 remaining() const;

 private:
  void refresh();

  Scheduler& scheduler_;
  TimePoint sentAt_;
  bool hostDisabled_ = false;
  TimerHandle tick_;
};

}  // namespace orvane
