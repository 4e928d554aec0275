/*
 * Implements a shared button base and three buttons that paint themselves from it. Qt's pressed
 * and released signals set the target of one motion value, whose callback asks for a repaint, and
 * paintEvent then takes the blended scale and opacity from currentLook(). Colours and fonts are
 * looked up while painting, so an appearance change needs no more than the repaint connected in
 * the base constructor.
 */
#include "ui/design/design_buttons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"

namespace orvane {

DesignButton::DesignButton(ButtonStyle style, Scheduler& scheduler,
                           platform::DesktopAppearance& appearance, QWidget* parent)
    : QAbstractButton(parent),
      style_(style),
      appearance_(appearance),
      press_(scheduler, 0, [this] { update(); }) {
  setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::pressed, this, &DesignButton::followPressedState);
  connect(this, &QAbstractButton::released, this, &DesignButton::followPressedState);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

// press_ is 0 at rest and 1 when held, and says how far to blend towards the pressed look. Reduce
// Motion is read on each call, so a changed setting shows at the next paint.
PressedLook DesignButton::currentLook() const {
  return blendPressedLook(pressedLook(style_, true, reduceMotion()), press_.value());
}

void DesignButton::followPressedState() {
  // Qt updates isDown() before it emits either signal, so one slot can serve both.
  press_.animateTo(isDown() ? 1.0 : 0.0, DesignMotion::fast, reduceMotion());
  // IconButton also paints from isDown(), which flips at once, so a repaint is requested whatever
  // press_ does.
  update();
}

OrvanePressButton::OrvanePressButton(const QString& text, Scheduler& scheduler,
                                     platform::DesktopAppearance& appearance, QWidget* parent)
    : DesignButton(ButtonStyle::press, scheduler, appearance, parent) {
  setText(text);
}

void OrvanePressButton::setSymbolName(const QString& name) {
  symbolName_ = name;
  // Gaining or losing a symbol changes sizeHint(), so the layout has to ask again.
  updateGeometry();
  update();
}

QSize OrvanePressButton::sizeHint() const {
  const QFontMetricsF metrics(DesignFont::body.font());
  // The symbol is a square as high as the text line, plus a gap of 6. With a 16 high line and 40.2
  // of text the width is 62.2, rounded up to 63.
  const double symbol = symbolName_.isEmpty() ? 0 : metrics.height() + 6;
  return QSize(static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + symbol)),
               static_cast<int>(std::ceil(metrics.height())));
}

void OrvanePressButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const PressedLook look = currentLook();
  const QPointF centre = QRectF(rect()).center();
  // Moving the origin to the centre and back makes the button shrink in place instead of towards
  // its top left corner.
  painter.translate(centre);
  painter.scale(look.scale, look.scale);
  painter.translate(-centre);
  painter.setOpacity(look.opacity);
  const QColor color = DesignColor::textPrimary.resolve(scheme());
  const QFont font = DesignFont::body.font();
  QRectF area = rect();
  if (!symbolName_.isEmpty()) {
    const double side = QFontMetricsF(font).height();
    DesignIcons::paint(painter, QRectF(0, (height() - side) / 2, side, side), symbolName_, color);
    // This gap must match the one in sizeHint(), or the text no longer fits its width.
    area.setLeft(side + 6);
  }
  painter.setFont(font);
  painter.setPen(color);
  painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text());
}

PillButton::PillButton(PillButtonKind kind, const QString& text, Scheduler& scheduler,
                       platform::DesktopAppearance& appearance, QWidget* parent)
    : DesignButton(ButtonStyle::pill, scheduler, appearance, parent), kind_(kind) {
  setText(text);
  setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

void PillButton::setKind(PillButtonKind kind) {
  if (kind_ == kind) return;
  kind_ = kind;
  update();
}

QSize PillButton::sizeHint() const {
  const QFontMetricsF metrics(DesignFont::button.font());
  const QSizeF size = pillButtonSize({metrics.horizontalAdvance(text()), metrics.height()});
  return size.toSize();
}

void PillButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintPillButton(painter, rect(), kind_, text(), currentLook(), scheme());
}

IconButton::IconButton(const QString& symbolName, Scheduler& scheduler,
                       platform::DesktopAppearance& appearance, QWidget* parent)
    : DesignButton(ButtonStyle::icon, scheduler, appearance, parent), symbolName_(symbolName) {
  setFixedSize(kIconButtonSize.toSize());
}

void IconButton::setSymbolName(const QString& name) {
  symbolName_ = name;
  update();
}

QSize IconButton::sizeHint() const { return kIconButtonSize.toSize(); }

void IconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintIconButton(painter, rect(), symbolName_, isDown(), currentLook(), scheme());
}

}  // namespace orvane
