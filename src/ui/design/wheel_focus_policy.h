#pragma once

// Sliders, steppers and drop-downs inside a scrolling page take the mouse wheel only once they
// have the keyboard focus: a page scrolled by the wheel must not change a value that happens to
// pass under the pointer. Unfocused, the wheel scrolls the page around them.

#include <QObject>

class QAbstractScrollArea;
class QWidget;

namespace orvane {

enum class WheelControl { none, slider, stepper, dropDown };

// What kind of value control `widget` is; scroll bars are none (they are the scrolling).
WheelControl wheelControlOf(const QWidget& widget);

// Whether a value control takes a wheel turn.
bool controlTakesWheel(WheelControl control, bool hasFocus, bool insideScrollArea);

// The innermost scroll area of its window that `widget` lies inside; none at the top.
QAbstractScrollArea* enclosingScrollArea(const QWidget& widget);

// The application-wide filter applying the rule to every window; installed once on the
// application. Main thread only.
class WheelFocusPolicy final : public QObject {
 public:
  // Installs the one filter on the running application (a second call does nothing).
  static void install();

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using QObject::QObject;
};

}  // namespace orvane
