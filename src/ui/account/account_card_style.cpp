/*
 * Draws the account cards and builds their labels and buttons so that they can change between
 * light and dark after creation. Widgets keep an unresolved style sheet or symbol description in
 * dynamic properties, and the visible sheet or pixmap is derived from it for the scheme in force.
 * That scheme is a property on an ancestor, found by walking up the parents. Applying a scheme to
 * a root stores it there and then derives everything below again.
 */
#include "ui/account/account_card_style.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "ui/design/design_icons.h"

namespace orvane {

AccountCard::AccountCard(AccountCardStyle style, QWidget* parent)
    : QFrame(parent), style_(style), content_(new QVBoxLayout(this)) {
  const int padding = static_cast<int>(style_.padding);
  content_->setContentsMargins(padding, padding, padding, padding);
  content_->setSpacing(10);
}

// Only a repaint is requested: the margins were fixed in the constructor, so highlighting does not
// move the content.
void AccountCard::setHighlight(bool highlight) {
  style_.highlight = highlight;
  update();
}

void AccountCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double width = style_.outlineWidth();
  // The outline lies inside the card's edge, so it never grows the card.
  const QRectF outline = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), AccountCardStyle::kCornerRadius,
                       AccountCardStyle::kCornerRadius);
  // Looked up at paint time, so the card needs no stored style and a plain update is enough after
  // a scheme change.
  const ColorScheme scheme = accountSchemeOf(this);
  painter.fillPath(shape, DesignColor::surface.resolve(scheme));
  QPen pen(style_.outlineColor().resolve(scheme), width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on its path, which is inset by half the width. Taking the same half off the
  // radius keeps the outer edge of the stroke on the filled corner: a width of 2 insets by 1 and
  // shortens the radius by 1.
  const double radius = AccountCardStyle::kCornerRadius - width / 2;
  painter.drawRoundedRect(outline, radius, radius);
}

// Asks for about eight average characters instead of the width of the text, so a layout can
// squeeze the label and leave the shortening to painting.
QSize MiddleElidedLabel::minimumSizeHint() const {
  return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()};
}

void MiddleElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QRect area = contentsRect();
  // Shortened afresh for the current width at every paint; the label's text itself stays complete.
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}

namespace {

// These properties hold the scheme-independent source. A resolved sheet or pixmap has lost its
// other colour and could not be switched back.
constexpr const char* kCssProperty = "orvaneAccountCss";
constexpr const char* kSchemeProperty = "orvaneAccountScheme";
constexpr const char* kSymbolProperty = "orvaneAccountSymbol";

// A token travels in a style sheet as "@dark/light/opacity@".
const QRegularExpression& tokenPattern() {
  static const QRegularExpression pattern(
      QStringLiteral("@([0-9A-F]{6})/([0-9A-F]{6})/([0-9.]+)@"));
  return pattern;
}

struct SymbolLook {
  QString name;
  ColorToken tint;
  int side = 0;
};

QImage renderSymbol(const SymbolLook& look, ColorScheme scheme) {
  const qreal ratio = 2;  // sharp on a scaled screen too
  // A side of 16 is rendered at 32 pixels, and the ratio set below makes it still occupy 16 in the
  // layout.
  QImage image = DesignIcons::render(look.name, QSize(look.side, look.side) * ratio,
                                     look.tint.resolve(scheme));
  image.setDevicePixelRatio(ratio);
  return image;
}

void resolveSymbol(QWidget* widget, ColorScheme scheme) {
  const QVariant value = widget->property(kSymbolProperty);
  if (!value.isValid()) return;
  const QStringList parts = value.toString().split(QLatin1Char('|'));
  // The fields are name, dark, light, opacity and side. A name containing the separator would
  // change the count, and the symbol would be skipped.
  if (parts.size() != 5) return;
  const SymbolLook look{
      parts[0],
      {parts[1].toUInt(nullptr, 16), parts[2].toUInt(nullptr, 16), parts[3].toDouble()},
      parts[4].toInt()};
  const QPixmap pixmap = QPixmap::fromImage(renderSymbol(look, scheme));
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    label->setPixmap(pixmap);
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    button->setIcon(QIcon(pixmap));
  }
}

void keepSymbol(QWidget* widget, const QString& name, const ColorToken& tint, int side) {
  widget->setProperty(kSymbolProperty, QStringLiteral("%1|%2|%3|%4|%5")
                                           .arg(name)
                                           .arg(tint.dark, 6, 16, QChar('0'))
                                           .arg(tint.light, 6, 16, QChar('0'))
                                           .arg(tint.opacity)
                                           .arg(side));
  // Shown at once with the scheme visible from here. A widget not yet under a root with a scheme
  // gets the light look until one is applied above it.
  resolveSymbol(widget, accountSchemeOf(widget));
}

void resolveStyle(QWidget* widget, ColorScheme scheme) {
  const QVariant css = widget->property(kCssProperty);
  if (!css.isValid()) return;
  const QString resolved = resolveAccountCss(css.toString(), scheme);
  // Setting a sheet makes Qt work out the widget's style again, so an unchanged one is left alone.
  if (widget->styleSheet() != resolved) widget->setStyleSheet(resolved);
}

}  // namespace

// Hex digits come out in lower case and the token pattern accepts upper case only, hence the final
// conversion. Dark 1a2b3c, light ffffff and opacity 0.4 give @1A2B3C/FFFFFF/0.4@.
QString cssColor(const ColorToken& token) {
  return QStringLiteral("@%1/%2/%3@")
      .arg(token.dark, 6, 16, QChar('0'))
      .arg(token.light, 6, 16, QChar('0'))
      .arg(token.opacity)
      .toUpper();
}

// Copies the text between tokens unchanged and replaces the tokens with colour names, so a sheet
// without tokens comes back as it was.
QString resolveAccountCss(const QString& css, ColorScheme scheme) {
  QString out;
  qsizetype last = 0;
  auto matches = tokenPattern().globalMatch(css);
  while (matches.hasNext()) {
    const QRegularExpressionMatch match = matches.next();
    out += css.mid(last, match.capturedStart() - last);
    const ColorToken token{match.captured(1).toUInt(nullptr, 16),
                           match.captured(2).toUInt(nullptr, 16), match.captured(3).toDouble()};
    // This format writes the alpha first, as #AARRGGBB, so translucent colours survive in the
    // sheet.
    out += token.resolve(scheme).name(QColor::HexArgb);
    last = match.capturedEnd();
  }
  out += css.mid(last);
  return out;
}

ColorScheme accountSchemeOf(const QWidget* widget) {
  // The nearest ancestor with a scheme wins, starting with the widget itself.
  for (const QWidget* at = widget; at != nullptr; at = at->parentWidget()) {
    const QVariant scheme = at->property(kSchemeProperty);
    if (scheme.isValid()) return static_cast<ColorScheme>(scheme.toInt());
  }
  return ColorScheme::light;
}

void setAccountStyle(QWidget* widget, const QString& css) {
  // The source is stored before resolving, because resolving reads it back from the property.
  widget->setProperty(kCssProperty, css);
  resolveStyle(widget, accountSchemeOf(widget));
}

void applyAccountScheme(QWidget* root, ColorScheme scheme) {
  // Has to come before the loop, which finds the scheme by walking up to this property.
  root->setProperty(kSchemeProperty, static_cast<int>(scheme));
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  // The search returns descendants only, so the root is added by hand.
  widgets.prepend(root);
  for (QWidget* widget : widgets) {
    // Asked per widget instead of using the argument, so a subtree that was given its own scheme
    // keeps it.
    const ColorScheme own = accountSchemeOf(widget);
    resolveStyle(widget, own);
    resolveSymbol(widget, own);
    widget->update();
  }
}

QLabel* symbolLabel(const QString& name, const ColorToken& tint, int side, QWidget* parent) {
  auto* label = new QLabel(parent);
  setSymbol(label, name, tint, side);
  label->setFixedSize(side, side);
  return label;
}

void setSymbol(QLabel* label, const QString& name, const ColorToken& tint, int side) {
  keepSymbol(label, name, tint, side);
}

void setSymbolIcon(QAbstractButton* button, const QString& name, const ColorToken& tint, int side) {
  keepSymbol(button, name, tint, side);
  // The icon size is set to the symbol's side so that the button shows it at its intended size.
  button->setIconSize(QSize(side, side));
}

QPushButton* capsuleButton(const QString& text, bool prominent, const ColorToken& tint,
                           QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  const QString color = cssColor(tint);
  const QString faded = cssColor(tint.withOpacity(0.4));
  button->setCursor(Qt::PointingHandCursor);
  // Twice the 16 pixel corner radius in the sheets below, which makes the ends half circles at
  // this height.
  button->setMinimumHeight(32);
  if (prominent) {
    // When disabled, the filled form fades its background and border but keeps the text colour;
    // the outlined form fades text and border.
    setAccountStyle(button,
                    QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %1; "
                                   "border-radius: 16px; padding: 6px 16px; font-weight: 500; } "
                                   "QPushButton:disabled { background: %3; border-color: %3; }")
                        .arg(color, cssColor(DesignColor::onAccent), faded));
  } else {
    setAccountStyle(
        button,
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; "
                       "border-radius: 16px; padding: 6px 16px; font-weight: 500; } "
                       "QPushButton:disabled { color: %2; border-color: %2; }")
            .arg(color, faded));
  }
  return button;
}

QPushButton* plainButton(const QString& text, const ColorToken& color, int pointSize,
                         QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  setAccountStyle(button, QStringLiteral("QPushButton { border: none; background: transparent; "
                                         "color: %1; font-size: %2pt; padding: 2px 4px; } "
                                         "QPushButton:disabled { color: %3; }")
                              .arg(cssColor(color))
                              .arg(pointSize)
                              .arg(cssColor(color.withOpacity(0.4))));
  return button;
}

// Size and weight go into the font while the colour goes through the stored sheet, so a scheme
// change touches the colour alone.
QLabel* textLabel(const QString& text, const ColorToken& color, int pointSize, QFont::Weight weight,
                  QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSize(pointSize);
  font.setWeight(weight);
  label->setFont(font);
  label->setWordWrap(true);
  setAccountStyle(label, QStringLiteral("color: %1;").arg(cssColor(color)));
  return label;
}

}  // namespace orvane
