/*
 * Measures and paints one toast: a symbol at the left, wrapped text beside it, and a margin around
 * both for the surface's shadow. Each setter returns early when its value is unchanged and
 * otherwise requests a repaint; a new message also invalidates the layout, since the size depends
 * on the text but not on the warning or the opacity. Measuring and painting share the same margin
 * and paddings, so they have to change together.
 */
#include "ui/notch/toast_message_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <cmath>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/design_surface.h"
#include "ui/design/surfaces.h"

namespace orvane {
namespace {

constexpr double kSymbolSize = 15;
constexpr double kSymbolSpacing = 6;
constexpr double kHorizontalPadding = 12;
constexpr double kVerticalPadding = 8;

QMarginsF room() { return QMarginsF(DesignSurface::kConsoleShadowRoom); }

}  // namespace

ToastMessageView::ToastMessageView(platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
  setFont(DesignFont::body.withWeight(QFont::DemiBold).font());
  // Screen readers re-read it as it changes.
  setAccessibleDescription(QStringLiteral("updates frequently"));
  // Colours are resolved on each paint, so a repaint is enough. Passing this as the context ends
  // the connection when the widget is destroyed.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
}

void ToastMessageView::setMessage(const QString& message) {
  if (message_ == message) return;
  message_ = message;
  setAccessibleName(message);
  updateGeometry();
  update();
}

void ToastMessageView::setWarning(bool warning) {
  if (warning_ == warning) return;
  warning_ = warning;
  update();
}

void ToastMessageView::setOpacity(double opacity) {
  if (opacity_ == opacity) return;
  opacity_ = opacity;
  update();
}

// Size for the message on one line: 12 * 2 + 15 + 6 = 45 for paddings and symbol, plus the text
// and the shadow margin. Rounding up keeps a fractional text width from being cut short.
QSize ToastMessageView::sizeHint() const {
  const QFontMetricsF metrics(font());
  const double width = kHorizontalPadding * 2 + kSymbolSize + kSymbolSpacing +
                       metrics.horizontalAdvance(message_) + room().left() + room().right();
  const double height = kVerticalPadding * 2 + std::max(kSymbolSize, metrics.height()) +
                        room().top() + room().bottom();
  return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))};
}

int ToastMessageView::heightForWidth(int width) const {
  // The height of 10000 is only ample space to measure in; a surface 300 wide leaves 300 - 45 =
  // 255 for the text.
  const QRectF surface = QRectF(0, 0, width, 10000).marginsRemoved(room());
  const QRectF text = textRect(surface);
  const QFontMetricsF metrics(font());
  const QRectF bounds =
      metrics.boundingRect(QRectF(0, 0, text.width(), 10000), Qt::TextWordWrap, message_);
  const double height = kVerticalPadding * 2 + std::max(kSymbolSize, bounds.height()) +
                        room().top() + room().bottom();
  return static_cast<int>(std::ceil(height));
}

// Used for both measuring and drawing, so lines wrap at the width that was measured.
QRectF ToastMessageView::textRect(const QRectF& surface) const {
  return surface.adjusted(kHorizontalPadding + kSymbolSize + kSymbolSpacing, kVerticalPadding,
                          -kHorizontalPadding, -kVerticalPadding);
}

void ToastMessageView::paintEvent(QPaintEvent*) {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPainter painter(this);
  // Set before the first drawing call, because the painter applies it only to what is drawn
  // afterwards.
  painter.setOpacity(opacity_);
  const QRectF surface = QRectF(rect()).marginsRemoved(room());
  paintConsoleSurface(painter, surface, scheme);
  const QRectF symbol(surface.left() + kHorizontalPadding, surface.center().y() - kSymbolSize / 2,
                      kSymbolSize, kSymbolSize);
  DesignIcons::paint(
      painter, symbol,
      warning_ ? QStringLiteral("exclamationmark.triangle.fill") : QStringLiteral("checkmark"),
      (warning_ ? DesignColor::warning : DesignColor::success).resolve(scheme));
  painter.setPen(DesignColor::textPrimary.resolve(scheme));
  painter.setFont(font());
  painter.drawText(textRect(surface), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   message_);
}

}  // namespace orvane
