/*
 * Draws a current value with a small chevron behind it, and wraps that face in a button that opens
 * a menu. Measuring and painting share the same three parts, text, gap and chevron: sizeHint()
 * adds them up, while drawnValue() takes gap and chevron from the width and cuts the text to what
 * is left. The button keeps its label at its own size and asks drawnValue() whether the value was
 * cut, which decides the tool tip. addNameEntry() cuts long menu entries in a similar way.
 */
#include "ui/design/menu_value_label.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <cmath>

#include "ui/design/action_text.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"

namespace orvane {

namespace {

// Rounds up because a widget even a fraction too narrow would cut its value: a width of 41.2 asks
// for 42 pixels.
int ceiled(double value) { return static_cast<int>(std::ceil(value)); }

// Measured apart from the value: shaped together, a value ending in CJK text lends its font to
// the spaces, so the joined width is not the sum the painter lays out.
double gapWidth(const QFontMetricsF& metrics) {
  return metrics.horizontalAdvance(QStringLiteral("  "));
}

}  // namespace

MenuValueLabel::MenuValueLabel(const QString& text, double size,
                               platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), text_(text), size_(size), appearance_(appearance) {
  // Set on the widget so that the size hints, the cut and the painting all measure with the same
  // font().
  setFont(valueFont(size_));
  // Lets a press on the face fall through to the button underneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(text_);
  // Colours are resolved at paint time, so a repaint is enough to follow a new scheme.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

QFont MenuValueLabel::valueFont(double size) { return FontToken{size, QFont::Medium}.font(); }

void MenuValueLabel::setText(const QString& text) {
  if (text_ == text) return;
  text_ = text;
  setAccessibleName(text_);
  // The new text changes the size hint, which a layout only asks for again when told.
  updateGeometry();
  update();
}

QSize MenuValueLabel::sizeHint() const {
  const QFontMetricsF metrics(font());
  return {ceiled(metrics.horizontalAdvance(text_) + gapWidth(metrics) + chevronSize(size_)),
          ceiled(metrics.height())};
}

// Leaves no width for the value, so a layout may shrink the label until only gap and chevron fit.
QSize MenuValueLabel::minimumSizeHint() const {
  const QFontMetricsF metrics(font());
  return {ceiled(gapWidth(metrics) + chevronSize(size_)), ceiled(metrics.height())};
}

QString MenuValueLabel::drawnValue() const {
  const QFontMetricsF metrics(font());
  // At width 100 with a chevron of 8 and a gap of 6, the text gets 86. A label narrower than
  // chevron and gap gets 0, not a negative width.
  const double room = std::max(0.0, width() - chevronSize(size_) - gapWidth(metrics));
  return metrics.elidedText(text_, Qt::ElideRight, room);
}

void MenuValueLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  const QFontMetricsF metrics(font());
  const double chevron = chevronSize(size_);
  const double gap = gapWidth(metrics);
  const double room = std::max(0.0, width() - chevron - gap);
  const QString value = drawnValue();
  painter.setFont(font());
  painter.setPen(DesignColor::textPrimary.resolve(scheme));
  const QRectF textRect(0, 0, room, height());
  painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, value);
  // The chevron follows the text as drawn, not the right edge, so spare width stays empty behind
  // it.
  const double x = metrics.horizontalAdvance(value) + gap;
  const QRectF symbol(x, (height() - chevron) / 2, chevron, chevron);
  DesignIcons::paint(painter, symbol, QStringLiteral("chevron.up.chevron.down"),
                     DesignColor::textTertiary.resolve(scheme));
}

MenuValueButton::MenuValueButton(const QString& text, double size,
                                 platform::DesktopAppearance& appearance, QWidget* parent)
    : QAbstractButton(parent) {
  label_ = new MenuValueLabel(text, size, appearance, this);
  menu_ = new QMenu(this);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(text);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // The point is the button's lower left corner, turned into screen coordinates as popup()
  // expects.
  connect(this, &QAbstractButton::clicked, this,
          [this] { menu_->popup(mapToGlobal(QPoint(0, height()))); });
}

void MenuValueButton::setValueText(const QString& text) {
  // Must come before the tip is worked out, which compares the label's text with what it draws.
  label_->setText(text);
  showWholeValueOnHover();
  setAccessibleName(text);
  updateGeometry();
}

QSize MenuValueButton::sizeHint() const { return label_->sizeHint(); }
QSize MenuValueButton::minimumSizeHint() const { return label_->minimumSizeHint(); }

void MenuValueButton::paintEvent(QPaintEvent*) {
  // The child label paints the face; the button itself adds only a frame for keyboard focus.
  if (!hasFocus()) return;
  QPainter painter(this);
  painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
  // One pixel less each way, since a one-pixel outline is drawn on the far edges and would fall
  // outside the widget.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void MenuValueButton::resizeEvent(QResizeEvent*) {
  // No layout manages the label. It is sized first because the tip depends on its width.
  label_->setGeometry(rect());
  showWholeValueOnHover();
}

void MenuValueButton::showWholeValueOnHover() {
  // Only a tip this button set itself is replaced: an owner's own tip stays.
  const QString tip = label_->drawnValue() != label_->text() ? label_->text() : QString();
  // An empty tip may be filled, and one equal to ownTip_ may be replaced or, once the value fits,
  // cleared.
  if (toolTip() != ownTip_ && !toolTip().isEmpty()) return;
  ownTip_ = tip;
  setToolTip(tip);
}

QAction* addNameEntry(QMenu& menu, const QString& name) {
  const QString shown = QFontMetrics(menu.font()).elidedText(name, Qt::ElideRight, kMenuNameWidth);
  QAction* entry = addLiteralAction(menu, shown);
  if (shown != name) {
    entry->setToolTip(name);
    // A QMenu does not show its entries' tool tips unless this is switched on.
    menu.setToolTipsVisible(true);
  }
  return entry;
}

}  // namespace orvane
