/*
 * Keeps a wheel turn meant for scrolling from changing a slider, spin box or combo box that
 * happens to be under the pointer. A filter on the whole application classifies the widget, looks
 * for a scroll area around it, and passes the turn to that area unless the control has the focus.
 */
#include "ui/design/wheel_focus_policy.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace orvane {

// Scroll bars are tested first because QScrollBar is itself a QAbstractSlider and would otherwise
// count as a slider.
WheelControl wheelControlOf(const QWidget& widget) {
  if (qobject_cast<const QScrollBar*>(&widget) != nullptr) return WheelControl::none;
  if (qobject_cast<const QAbstractSlider*>(&widget) != nullptr) return WheelControl::slider;
  if (qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr) return WheelControl::stepper;
  if (qobject_cast<const QComboBox*>(&widget) != nullptr) return WheelControl::dropDown;
  return WheelControl::none;
}

bool controlTakesWheel(WheelControl control, bool hasFocus, bool insideScrollArea) {
  if (control == WheelControl::none) return true;
  return hasFocus || !insideScrollArea;
}

QAbstractScrollArea* enclosingScrollArea(const QWidget& widget) {
  for (QWidget* parent = widget.parentWidget(); parent != nullptr;
       parent = parent->parentWidget()) {
    if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) return area;
    // Checked after the cast, so a scroll area that is itself a window still counts, while the
    // search never goes on into the window's owner.
    if (parent->isWindow()) return nullptr;
  }
  return nullptr;
}

void WheelFocusPolicy::install() {
  // Becomes null when the filter is destroyed, so a later call can install a new one; while it
  // lives, further calls do nothing.
  static QPointer<WheelFocusPolicy> installed;
  if (installed || qApp == nullptr) return;
  installed = new WheelFocusPolicy(qApp);
  qApp->installEventFilter(installed);
}

bool WheelFocusPolicy::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::Wheel && type != QEvent::Polish) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  const WheelControl control = wheelControlOf(*widget);
  if (control == WheelControl::none) return false;
  if (type == QEvent::Polish) {
    // A wheel turn would otherwise hand the focus over before the rule is asked.
    if (widget->focusPolicy() == Qt::WheelFocus) widget->setFocusPolicy(Qt::StrongFocus);
    // The polish event itself still has to reach the widget.
    return false;
  }
  QAbstractScrollArea* area = enclosingScrollArea(*widget);
  // Past this line `area` is not null, since a control outside a scroll area takes the wheel.
  if (controlTakesWheel(control, widget->hasFocus(), area != nullptr)) return false;
  // The scroll area around the control scrolls instead, handed the turn directly: a turn
  // that is not the window system's own is not passed on to parents by Qt.
  const auto* wheel = static_cast<QWheelEvent*>(event);
  QWidget* viewport = area->viewport();
  // The local position is recomputed for the viewport; everything else is carried over unchanged.
  QWheelEvent forwarded(viewport->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                        wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                        wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
  QApplication::sendEvent(viewport, &forwarded);
  event->accept();
  // Ends delivery here, so the control never sees the turn.
  return true;
}

}  // namespace orvane
