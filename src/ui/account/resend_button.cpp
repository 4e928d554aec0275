/*
 * Computes a 60-second resend wait from two clock readings and shows it on a button. The button
 * stores the send time rather than a counter, so a late tick still displays the right number. Its
 * setters and its timer end in refresh(), which redraws and plans the next tick.
 */
#include "ui/account/resend_button.h"

#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "ui/account/account_card_style.h"
#include "ui/design/design_font.h"

namespace orvane {

using namespace std::chrono_literals;

qint64 ResendCountdown::remaining(TimePoint sentAt, TimePoint now) {
  // The cast drops fractions: 18.7 s elapsed counts as 18 and leaves 42.
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(now - sentAt).count();
  return kWaitSeconds - elapsed;
}

QString ResendCountdown::label(qint64 remaining) {
  return remaining > 0 ? UIText::resendCountdown(remaining) : UIText::account::resend();
}

bool ResendCountdown::isEnabled(qint64 remaining, bool hostDisabled) {
  return remaining < 1 && !hostDisabled;
}

ColorToken ResendCountdown::color(qint64 remaining) {
  return remaining < 1 ? DesignColor::accent : DesignColor::textTertiary;
}

Duration ResendCountdown::untilNextTick(TimePoint sentAt, TimePoint now) {
  // A send time still ahead of now waits until that moment first.
  if (now < sentAt) return sentAt - now;
  const Duration elapsed = now - sentAt;
  const Duration intoSecond = elapsed % Duration(1s);
  // At 18.3 s the wait is 700 ms; on an exact second it is a full second, never zero, so refresh()
  // cannot spin.
  return Duration(1s) - intoSecond;
}

// Starts out counting from its own creation, so it is disabled until a wait has run out.
ResendButton::ResendButton(Scheduler& scheduler, QWidget* parent)
    : QPushButton(parent), scheduler_(scheduler), sentAt_(scheduler.now()) {
  setObjectName(QStringLiteral("resendCode"));
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setFont(DesignFont::footnote.font());
  refresh();
}

void ResendButton::setSentAt(TimePoint sentAt) {
  sentAt_ = sentAt;
  refresh();
}

void ResendButton::setHostDisabled(bool disabled) {
  hostDisabled_ = disabled;
  refresh();
}

qint64 ResendButton::remaining() const {
  return ResendCountdown::remaining(sentAt_, scheduler_.now());
}

void ResendButton::refresh() {
  const qint64 left = remaining();
  setText(ResendCountdown::label(left));
  setEnabled(ResendCountdown::isEnabled(left, hostDisabled_));
  setAccountStyle(this, QStringLiteral("QPushButton { border: none; background: transparent; "
                                       "color: %1; padding: 2px 4px; }")
                            .arg(cssColor(ResendCountdown::color(left))));
  // Setters can call this while a tick is pending; without the cancel, two chains of ticks would
  // run side by side.
  tick_.cancel();
  if (left > 0) {
    tick_ = scheduler_.after(ResendCountdown::untilNextTick(sentAt_, scheduler_.now()),
                             [this] { refresh(); });
  }
}

}  // namespace orvane
