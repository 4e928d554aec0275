/*
 * Paints two kinds of small symbol button and handles their state. Both draw through one shared
 * function that centres the glyph, and setters that change the look ask for a repaint, while
 * labels and actions need none. One button runs a replaceable action on a click; the other only
 * shows whether it is active, which its owner decides.
 */
#include "ui/prompter/capture_button.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/design/design_color.h"
#include "ui/design/design_icons.h"

namespace orvane {

// The side is rounded to whole units: size 12 gives 13.8, so 14, and in a 26 x 22 frame the glyph
// starts at (6, 4).
void paintPrompterSymbol(QPainter& painter, const QRectF& frame, const QString& symbol, double size,
                         const QColor& tint) {
  // A symbol of a point size fills about its cap height and a little more.
  const double side = std::round(size * 1.15);
  const QRectF glyph(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
  DesignIcons::paint(painter, glyph, symbol, tint);
}

CaptureButton::CaptureButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(sizeHint());
  connect(this, &QAbstractButton::clicked, this, [this] {
    // A copy: the action may replace itself.
    const std::function<void()> action = action_;
    // Calling an empty std::function throws, so a button without an action ignores the click.
    if (action) action();
  });
}

void CaptureButton::setSymbol(const QString& symbol) {
  if (symbol == symbol_) return;
  symbol_ = symbol;
  update();
}

void CaptureButton::setLabel(const QString& label) {
  setToolTip(label);
  setAccessibleName(label);
}

void CaptureButton::setTint(const QColor& tint) {
  if (tint == tint_) return;
  tint_ = tint;
  update();
}

void CaptureButton::setAction(std::function<void()> action) { action_ = std::move(action); }

void CaptureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Disabled is tested first and wins over pressed. The opacity multiplies with the tint's own
  // alpha.
  painter.setOpacity(!isEnabled() ? 0.35 : isDown() ? 0.7 : 1.0);
  paintPrompterSymbol(painter, rect(), symbol_, 12, tint_);
}

PrompterIconButton::PrompterIconButton(const QString& symbol, const QString& label,
                                       const QColor& colour, double symbolSize, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol), colour_(colour), symbolSize_(symbolSize) {
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setToolTip(label);
  setAccessibleName(label);
  // Checked carries the selected state for assistive tools; a click never toggles it.
  setCheckable(true);
  setFixedSize(sizeHint());
}

// Keeps the checked state in step with active_. Clicks can't change it, because nextCheckState()
// does nothing.
void PrompterIconButton::setActive(bool active) {
  if (active == active_) return;
  active_ = active;
  setChecked(active);
  update();
}

void PrompterIconButton::setIdleOpacity(double opacity) {
  idleOpacity_ = opacity;
  update();
}

void PrompterIconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (isDown()) painter.setOpacity(0.7);
  // Drawn before the symbol so that the fill lies under it.
  if (active_) {
    QColor fill = NotchColor::selectedLabel.resolve(ColorScheme::dark);
    fill.setAlphaF(0.14);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(shape, fill);
  }
  QColor tint = active_ ? NotchColor::accent.resolve(ColorScheme::dark) : colour_;
  // The idle opacity scales the colour's own alpha: 0.5 at 0.9 gives 0.45. The accent is left as
  // it is.
  if (!active_) tint.setAlphaF(tint.alphaF() * idleOpacity_);
  paintPrompterSymbol(painter, rect(), symbol_, symbolSize_, tint);
}

}  // namespace orvane
