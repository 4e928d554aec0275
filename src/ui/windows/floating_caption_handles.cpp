/*
 * Turns pointer, keyboard and accessibility input on two widgets into new frames for their host
 * window. Each input reads a starting frame, passes it through the frame arithmetic, clamps the
 * result to the screen and hands it to the host's setter. Drags measure from the frame and pointer
 * stored at the press, while keys and accessibility actions start from the window's current frame.
 * The grip is also offered to assistive technology through a factory registered with Qt.
 */
#include "ui/windows/floating_caption_handles.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "model/text/ui_text_capture.h"
#include "ui/windows/floating_caption_frame.h"

namespace orvane {

using platform::Rect;

namespace {

// Screen pointer travel in y-up points (Qt's global y grows downwards).
std::pair<double, double> travel(const QPointF& from, const QPointF& to) {
  // Only y is reversed: a pointer going from (10, 10) to (40, 30) on screen gives (30, -20), which
  // is right and down in y-up points.
  return {to.x() - from.x(), from.y() - to.y()};
}

// The grip as assistive technology sees it: a handle that grows and shrinks the window.
class ResizeHandleAccessible final : public QAccessibleWidget {
 public:
  explicit ResizeHandleAccessible(FloatingCaptionResizeHandle* grip)
      : QAccessibleWidget(grip, QAccessible::Grip), grip_(grip) {}

  QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
  void doAction(const QString& name) override {
    // The names are compared with Qt's own action constants, the same ones listed by
    // actionNames(). Any other name does nothing.
    if (name == increaseAction()) grip_->increment();
    if (name == decreaseAction()) grip_->decrement();
  }

 private:
  FloatingCaptionResizeHandle* grip_;
};

// Qt offers objects of other classes to this factory too. Returning null for them leaves the
// choice to other factories, so the cast must stay.
QAccessibleInterface* resizeHandleAccessible(const QString&, QObject* object) {
  if (auto* grip = qobject_cast<FloatingCaptionResizeHandle*>(object)) {
    return new ResizeHandleAccessible(grip);
  }
  return nullptr;
}

}  // namespace

FloatingCaptionDragSurface::FloatingCaptionDragSurface(FloatingFrameHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host)) {
  setCursor(Qt::OpenHandCursor);
}

void FloatingCaptionDragSurface::mousePressEvent(QMouseEvent* event) {
  // Moves are measured from this stored pair and not from the previous move. Clamping at a screen
  // edge therefore loses no travel: when the pointer comes back, the window follows to where it
  // was.
  initialFrame_ = host_.frame();
  initialPointer_ = event->globalPosition();
  event->accept();
}

void FloatingCaptionDragSurface::mouseMoveEvent(QMouseEvent* event) {
  // A move event carries no button of its own, so the held buttons are what tells a drag from
  // plain hovering.
  if (!(event->buttons() & Qt::LeftButton)) return;
  const auto [dx, dy] = travel(initialPointer_, event->globalPosition());
  host_.setFrame(clampOnScreen(draggedFrame(initialFrame_, dx, dy), host_.visibleFrame(),
                               host_.minimumSize()));
}

FloatingCaptionResizeHandle::FloatingCaptionResizeHandle(FloatingFrameHost host,
                                                         platform::Size minimumSize,
                                                         QWidget* parent)
    : QWidget(parent), host_(std::move(host)), minimumSize_(minimumSize) {
  setCursor(Qt::CrossCursor);
  // The arrow keys work only while the grip has focus, which it takes by a click and not by the
  // Tab key.
  setFocusPolicy(Qt::ClickFocus);
  setAccessibleName(UIText::floatingCaptionResizeHandle());
  // A static initializer runs once per process, so the factory is registered a single time however
  // many grips are made.
  static const bool installed = [] {
    QAccessible::installFactory(resizeHandleAccessible);
    return true;
  }();
  Q_UNUSED(installed);
}

void FloatingCaptionResizeHandle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double right = width();
  const double bottom = height();
  QPainterPath path;
  // Each reach gives one diagonal across the corner, 6 points in from both edges. For 10 it runs
  // from (right - 10, bottom - 6) to (right - 6, bottom - 10).
  for (const double reach : {10.0, 16.0, 22.0}) {
    path.moveTo(right - reach, bottom - 6);
    path.lineTo(right - 6, bottom - reach);
  }
  // The wider dark stroke goes first and leaves a rim of one point on both sides of the light one,
  // so the lines show on light and dark backgrounds. The reverse order would cover the light
  // lines.
  painter.strokePath(path, QPen(QColor(0, 0, 0, qRound(0.55 * 255)), 3.4));
  painter.strokePath(path, QPen(QColor(255, 255, 255, qRound(0.9 * 255)), 1.4));
}

void FloatingCaptionResizeHandle::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  initialFrame_ = host_.frame();
  initialPointer_ = event->globalPosition();
  event->accept();
}

void FloatingCaptionResizeHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const auto [dx, dy] = travel(initialPointer_, event->globalPosition());
  setClamped(gripResizedFrame(initialFrame_, dx, dy));
}

void FloatingCaptionResizeHandle::keyPressEvent(QKeyEvent* event) {
  std::optional<ResizeKey> key;
  switch (event->key()) {
    case Qt::Key_Left:
      key = ResizeKey::Left;
      break;
    case Qt::Key_Right:
      key = ResizeKey::Right;
      break;
    case Qt::Key_Down:
      key = ResizeKey::Down;
      break;
    case Qt::Key_Up:
      key = ResizeKey::Up;
      break;
    default:
      // Qt's default handler ignores the event, so keys the grip does not use can still reach the
      // parent widget.
      QWidget::keyPressEvent(event);
      return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  // Starting from the current frame makes repeated presses add up, unlike a drag, which keeps its
  // starting frame.
  setClamped(keyResizedFrame(host_.frame(), *key, shift));
  event->accept();
}

void FloatingCaptionResizeHandle::apply(bool increment) {
  setClamped(accessibilityResizedFrame(host_.frame(), increment));
}

void FloatingCaptionResizeHandle::setClamped(const Rect& frame) {
  // The grip clamps with its own minimum, which can be changed through setMinimumFrameSize(); the
  // host's minimumSize callback is used only by the drag surface.
  host_.setFrame(clampOnScreen(frame, host_.visibleFrame(), minimumSize_));
}

}  // namespace orvane
