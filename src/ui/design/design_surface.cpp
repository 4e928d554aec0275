/*
 * Provides a container that paints a shared surface behind its children, and a ring that tracks
 * another widget's focus. The surface keeps its state in flags and an animated hover amount;
 * setters and animation frames request repaints, and painting reads the current state and colour
 * scheme. The ring watches its target through an event filter and brings position, visibility and
 * focus signal up to date in one place, follow().
 */
#include "ui/design/design_surface.h"

#include <QEnterEvent>
#include <QPainter>

#include "ui/design/accessibility.h"
#include "ui/design/surfaces.h"

namespace orvane {

DesignSurface::DesignSurface(Kind kind, Scheduler& scheduler,
                             platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      appearance_(appearance),
      hover_(scheduler, 0, [this] { update(); }) {
  // Contents margins keep a child layout inside the painted area: within a stage block's padding,
  // or clear of the console's shadow.
  if (kind_ == Kind::stageBlock) {
    const QMarginsF padding = stageBlockPadding(false);
    setContentsMargins(padding.toMargins());
  } else if (kind_ == Kind::console) {
    setContentsMargins(kConsoleShadowRoom);
  }
  if (kind_ == Kind::interactive) setAttribute(Qt::WA_Hover);
  // qOverload picks the update() without arguments. With this as receiver, Qt drops the connection
  // when the surface is destroyed.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

// For stage blocks only: the margins are replaced whatever the kind, so a console would lose its
// shadow room.
void DesignSurface::setLive(bool live) {
  if (isLive_ == live) return;
  isLive_ = live;
  // The padding is the same either way: nothing inside moves.
  setContentsMargins(stageBlockPadding(live).toMargins());
  update();
}

void DesignSurface::setSelected(bool selected) {
  if (isSelected_ == selected) return;
  isSelected_ = selected;
  update();
}

void DesignSurface::setTint(const ColorToken& tint) {
  tint_ = tint;
  update();
}

QRectF DesignSurface::surfaceRect() const {
  // A 300 by 100 console paints its surface at (12, 8), 276 by 76, and leaves the rest to the
  // shadow.
  if (kind_ == Kind::console) return QRectF(rect().marginsRemoved(kConsoleShadowRoom));
  return QRectF(rect());
}

void DesignSurface::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  switch (kind_) {
    case Kind::raised:
      paintRaisedSurface(painter, surfaceRect(), scheme);
      break;
    case Kind::console:
      paintConsoleSurface(painter, surfaceRect(), scheme);
      break;
    case Kind::stageBlock:
      paintStageBlock(painter, surfaceRect(), isLive_, scheme);
      break;
    case Kind::interactive:
      paintInteractiveSurface(painter, surfaceRect(), isSelected_, hover_.value(), tint_, scheme);
      break;
  }
}

void DesignSurface::enterEvent(QEnterEvent* event) {
  setHovering(true);
  QWidget::enterEvent(event);
}

void DesignSurface::leaveEvent(QEvent* event) {
  setHovering(false);
  QWidget::leaveEvent(event);
}

// Enter and leave events reach the other kinds too, so the kind is checked here. Leaving halfway
// through the fade runs back from the current amount, and Reduce Motion is read afresh at each
// change.
void DesignSurface::setHovering(bool hovering) {
  if (kind_ != Kind::interactive || isHovering_ == hovering) return;
  isHovering_ = hovering;
  hover_.animateTo(hovering ? 1.0 : 0.0, DesignMotion::fast, appearance_.reducesMotion());
}

FocusRing::FocusRing(QWidget* target, double cornerRadius, platform::DesktopAppearance& appearance)
    : QWidget(target ? target->parentWidget() : nullptr),
      target_(target),
      cornerRadius_(cornerRadius),
      appearance_(appearance) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  setFocusPolicy(Qt::NoFocus);
  hideFromAccessibility(this);
  hide();
  if (target_) target_->installEventFilter(this);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
  // Picks up the target's present geometry and focus, since the filter reports only later events.
  follow();
}

bool FocusRing::isFocused() const { return target_ && target_->hasFocus(); }

void FocusRing::setFocused(bool focused) {
  if (!target_ || focused == isFocused()) return;
  if (focused) {
    target_->setFocus(Qt::OtherFocusReason);
  } else {
    target_->clearFocus();
  }
  // Focus events may have called follow() already; a repeat emits nothing, because the signal
  // depends on a change of focused_.
  follow();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == target_) {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
        follow();
        break;
      default:
        break;
    }
  }
  // The event is passed on, so the ring observes the target without swallowing its input.
  return QWidget::eventFilter(watched, event);
}

void FocusRing::follow() {
  if (!target_ || !parentWidget()) return;
  const bool focused = isFocused();
  // Both widgets share a parent, so the geometry carries over: a target at (100, 50) sized 200 by
  // 30 gives a ring at (97, 47) sized 206 by 36.
  setGeometry(target_->geometry().adjusted(-kOutset, -kOutset, kOutset, kOutset));
  setVisible(focused && target_->isVisible());
  if (isVisible()) raise();
  if (focused != focused_) {
    // Stored before the signal, so a slot that calls back into setFocused() does not trigger the
    // same notification again.
    focused_ = focused;
    emit focusedChanged(focused);
  }
}

void FocusRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Undoes the outset to recover the target's rectangle in ring coordinates; the 3 around it is
  // room for the stroke.
  const QRectF content = QRectF(rect()).adjusted(kOutset, kOutset, -kOutset, -kOutset);
  paintFocusRing(painter, content, cornerRadius_, colorSchemeOf(appearance_));
}

}  // namespace orvane
