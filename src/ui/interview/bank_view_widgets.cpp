/*
 * Colours labels, icons and hairlines from design tokens, keeps them in step with the desktop
 * appearance, and clears widgets out of layouts. A label holds its colour in its palette, so the
 * palette has to be written again on each appearance change. The icon and hairline widgets resolve
 * their colour while painting, so a change needs no more than a repaint.
 */
#include "ui/interview/bank_view_widgets.h"

#include <QPainter>
#include <utility>

#include "ui/design/design_icons.h"

namespace orvane::bank_views {

void tint(QLabel* label, const ColorToken& color, platform::DesktopAppearance& appearance) {
  auto apply = [label, color, &appearance] {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolve(colorSchemeOf(appearance)));
    palette.setColor(QPalette::Text, color.resolve(colorSchemeOf(appearance)));
    // Inside a button a label draws in the button's text role.
    palette.setColor(QPalette::ButtonText, color.resolve(colorSchemeOf(appearance)));
    label->setPalette(palette);
  };
  apply();
  // The label is the connection's context object, so the connection ends with it and the captured
  // pointer is not used after the label is gone. The token is captured by value because the lambda
  // outlives this call.
  QObject::connect(&appearance, &platform::DesktopAppearance::changed, label, apply);
}

QLabel* label(const QString& text, const FontToken& font, const ColorToken& color,
              platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* made = new QLabel(text, parent);
  made->setFont(font.font());
  made->setTextFormat(Qt::PlainText);
  tint(made, color, appearance);
  return made;
}

void retire(QWidget* widget) {
  widget->hide();
  widget->setObjectName(QString());
  for (QObject* child : widget->findChildren<QObject*>()) child->setObjectName(QString());
  // Deletion waits for the event loop, so a widget can be retired from a slot that its own signal
  // called.
  widget->deleteLater();
}

void retireAll(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) retire(widget);
    // takeAt hands the item over to the caller, and deleting it leaves the widget alive, which is
    // why the widget is retired separately.
    delete item;
  }
}

SymbolView::SymbolView(QString name, double size, const ColorToken& color,
                       platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), size_(size), color_(color), appearance_(appearance) {
  setFixedSize(sizeHint());
  setAttribute(Qt::WA_TransparentForMouseEvents);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
}

QSize SymbolView::sizeHint() const {
  // The 3 points are room around the symbol and the fraction is cut off: size 16 gives a side of
  // 19, size 13.5 gives 16.
  const int side = static_cast<int>(size_ + 3);
  return {side, side};
}

void SymbolView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Centres the symbol: at size 16 in a 19-wide widget it starts at 1.5.
  const QRectF box((width() - size_) / 2, (height() - size_) / 2, size_, size_);
  DesignIcons::paint(painter, box, name_, color_.resolve(colorSchemeOf(appearance_)));
}

HairlineBox::HairlineBox(bool top, bool bottom, platform::DesktopAppearance& appearance,
                         QWidget* parent)
    : QWidget(parent), top_(top), bottom_(bottom), appearance_(appearance) {
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
}

void HairlineBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor line = DesignColor::divider.resolve(colorSchemeOf(appearance_));
  if (top_) painter.fillRect(QRect(0, 0, width(), 1), line);
  if (bottom_) painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}

}  // namespace orvane::bank_views
