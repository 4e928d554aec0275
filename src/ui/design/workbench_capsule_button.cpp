/*
 * Paints two capsule-shaped buttons and styles a small caption, all of which follow the desktop
 * appearance. In both buttons sizeHint measures the text and passes it through the static size,
 * and paintEvent passes the button's state through the static opacity, so these numbers can be
 * checked without a widget. The buttons resolve their colours at each paint, so an appearance
 * change needs only a repaint; the caption keeps its colour in its palette and has to set it
 * again. The appearance is held by reference and must outlive the widgets.
 */
#include "ui/design/workbench_capsule_button.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/design/design_icons.h"

namespace orvane {

WorkbenchCapsuleButton::WorkbenchCapsuleButton(const QString& text, bool isProminent,
                                               const ColorToken& tint,
                                               platform::DesktopAppearance& appearance,
                                               QWidget* parent)
    : QAbstractButton(parent), isProminent_(isProminent), tint_(tint), appearance_(appearance) {
  setText(text);
  setFont(kFont.font());
  setCursor(Qt::PointingHandCursor);
  // Reachable with the Tab key, while a click leaves the keyboard focus where it was.
  setFocusPolicy(Qt::TabFocus);
  // Fixed in both directions, so a layout gives the capsule its sizeHint and does not stretch it.
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // update has several overloads; qOverload<> picks the one without arguments.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

double WorkbenchCapsuleButton::opacity(bool isEnabled, bool isPressed) {
  if (!isEnabled) return 0.4;
  return isPressed ? 0.78 : 1.0;
}

QSizeF WorkbenchCapsuleButton::size(const QSizeF& label) {
  // Only the height has a floor: a label of 40 by 16 gives 72 by 32, and one 40 high stays 40
  // high.
  return {label.width() + 2 * kSidePadding, std::max(label.height(), kMinimumHeight)};
}

ColorToken WorkbenchCapsuleButton::labelColor(bool isProminent, const ColorToken& tint) {
  return isProminent ? DesignColor::onAccent : tint;
}

void WorkbenchCapsuleButton::setSymbolName(const QString& name) {
  if (name == symbolName_) return;
  symbolName_ = name;
  // The symbol is part of sizeHint, so the layout has to ask again; a repaint alone would draw the
  // wider content into the old width.
  updateGeometry();
  update();
}

namespace {
constexpr double kSymbolSpacing = 6;
}  // namespace

// The symbol is as high as the label's capitals and square.
double WorkbenchCapsuleButton::symbolWidth() const {
  // Rounded up to whole pixels: a font height of 16 gives 12.8 and so 13. The value 0 also tells
  // sizeHint and paintEvent that there is no symbol and no gap.
  return symbolName_.isEmpty() ? 0 : std::ceil(QFontMetricsF(font()).height() * 0.8);
}

QSize WorkbenchCapsuleButton::sizeHint() const {
  const QFontMetricsF metrics(font());
  const double symbol = symbolWidth();
  // The gap counts only beside a symbol: a text 50 wide with a symbol of 13 makes 50 + 13 + 6 =
  // 69, and 101 once padded.
  const QSizeF label(metrics.horizontalAdvance(text()) + (symbol > 0 ? symbol + kSymbolSpacing : 0),
                     metrics.height());
  const QSizeF whole = size(label);
  // Rounded up, since cutting off a fraction would leave the text less room than it measured.
  return {static_cast<int>(std::ceil(whole.width())), static_cast<int>(std::ceil(whole.height()))};
}

void WorkbenchCapsuleButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  // Set before anything is drawn, so the fill, outline, symbol and text fade together.
  painter.setOpacity(opacity(isEnabled(), isDown()));
  // A pen 1 wide is centred on its path, so half a pixel of inset keeps the outline inside the
  // widget. A button 32 high gets a shape 31 high and a radius of 15.5, which makes the ends half
  // circles.
  const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = shape.height() / 2;
  if (isProminent_) {
    QPainterPath path;
    path.addRoundedRect(shape, radius, radius);
    painter.fillPath(path, tint_.resolve(scheme));
  }
  painter.setPen(QPen(tint_.resolve(scheme), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(shape, radius, radius);
  if (hasFocus()) {
    // On a prominent button the ring lies on the fill, where the plain accent would vanish into an
    // accent tint.
    painter.setPen(QPen(DesignColor::accent.resolve(scheme).lighter(130), 1.5));
    // The radius shrinks by the same 1.5 as the rectangle, which keeps the ring parallel to the
    // outline.
    painter.drawRoundedRect(shape.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
  }
  painter.setFont(font());
  const QColor color = labelColor(isProminent_, tint_).resolve(scheme);
  painter.setPen(color);
  const double symbol = symbolWidth();
  if (symbol <= 0) {
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    return;
  }
  const double textWidth = QFontMetricsF(font()).horizontalAdvance(text());
  // Symbol, gap and text are centred as one group: in a width of 101 with a symbol of 13 and a
  // text of 50, left is (101 - 13 - 6 - 50) / 2 = 16 and the text starts at 35.
  const double left = (width() - symbol - kSymbolSpacing - textWidth) / 2;
  DesignIcons::paint(painter, QRectF(left, (height() - symbol) / 2, symbol, symbol), symbolName_,
                     color);
  // One spare pixel of width keeps rounding from clipping the last letter.
  painter.drawText(QRectF(left + symbol + kSymbolSpacing, 0, textWidth + 1, height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

QuietCapsuleButton::QuietCapsuleButton(const QString& text, platform::DesktopAppearance& appearance,
                                       QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance) {
  setText(text);
  setFont(kFont.font());
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

double QuietCapsuleButton::opacity(bool isEnabled, bool isPressed) {
  if (!isEnabled) return 0.4;
  return isPressed ? 0.6 : 1.0;
}

QSizeF QuietCapsuleButton::size(const QSizeF& label) {
  return {label.width() + 2 * kSidePadding, std::max(label.height(), kMinimumHeight)};
}

QSize QuietCapsuleButton::sizeHint() const {
  const QFontMetricsF metrics(font());
  const QSizeF whole = size(QSizeF(metrics.horizontalAdvance(text()), metrics.height()));
  return {static_cast<int>(std::ceil(whole.width())), static_cast<int>(std::ceil(whole.height()))};
}

void QuietCapsuleButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  painter.setOpacity(opacity(isEnabled(), isDown()));
  const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = shape.height() / 2;
  painter.setPen(QPen(DesignColor::borderStrong.resolve(scheme), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(shape, radius, radius);
  if (hasFocus()) {
    painter.setPen(QPen(DesignColor::accent.resolve(scheme), 1.5));
    // Inset by 1.5 on each side, so the ring runs inside the border and does not cover it.
    painter.drawRoundedRect(shape.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
  }
  painter.setFont(font());
  painter.setPen(DesignColor::textPrimary.resolve(scheme));
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
}

WorkbenchMonoLabel::WorkbenchMonoLabel(const QString& text, platform::DesktopAppearance& appearance,
                                       QWidget* parent)
    : QLabel(shownText(text), parent), appearance_(appearance) {
  QFont mono = monospacedFont({11, QFont::Medium});
  mono.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  setFont(mono);
  // The signal reports only later changes, so the first colour is set here.
  applyColor();
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &WorkbenchMonoLabel::applyColor);
}

QString WorkbenchMonoLabel::shownText(const QString& text) { return text.toUpper(); }

QFont WorkbenchMonoLabel::monospacedFont(const FontToken& token) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Pixel sizes are whole numbers, so the token's size is rounded to the nearest: 11 stays 11 and
  // 11.5 becomes 12.
  font.setPixelSize(static_cast<int>(std::lround(token.size)));
  font.setWeight(token.weight);
  return font;
}

void WorkbenchMonoLabel::applyColor() {
  // Starts from the current palette, so the other colour roles stay as they are.
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText,
                   DesignColor::textSecondary.resolve(colorSchemeOf(appearance_)));
  setPalette(colours);
}

}  // namespace orvane
