/*
 * Builds and paints the widgets the briefing pages share: a coloured label, a capsule button, a
 * header with a close symbol and a trailing row of buttons. Colours travel as tokens and are
 * resolved late, by the buttons in each paintEvent and by the label into its palette. These
 * widgets keep a reference to the DesktopAppearance and listen to its changed signal, so the
 * appearance must outlive them. A capsule button's state first passes through
 * BriefingPageButtonLook::of, which decides fill, label, stroke and opacity without painting, so
 * tests can compare looks directly.
 */
#include "ui/briefing/briefing_page_kit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include "model/text/ui_text_briefing_pages.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_icons.h"

namespace orvane {

namespace {

constexpr int kButtonPaddingX = 20;
constexpr int kButtonPaddingY = 9;
constexpr double kStrokeOpacity = 0.6;
constexpr double kDisabledOpacity = 0.4;

// The bare close symbol in the tertiary text colour, without bezel or hover fill.
class CloseSymbolButton : public QAbstractButton {
 public:
  CloseSymbolButton(const platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), appearance_(appearance) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    // update() is enough because paintEvent resolves the tint again each time. Passing this as
    // context ends the connection with the button.
    connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
  }
  QSize sizeHint() const override {
    // The symbol of 18 gives a side of 22, leaving 2 free on each side.
    const int side = qCeil(BriefingPageFont::closeSymbolSize) + 4;
    return {side, side};
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = DesignColor::textTertiary.resolve(colorSchemeOf(appearance_));
    // Scales the token's own alpha instead of replacing it, so a translucent tint stays in
    // proportion when pressed.
    if (isDown()) tint.setAlphaF(tint.alphaF() * 0.6f);
    const double side = BriefingPageFont::closeSymbolSize;
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    DesignIcons::paint(painter, box, QStringLiteral("xmark.circle.fill"), tint);
  }

 private:
  const platform::DesktopAppearance& appearance_;
};

}  // namespace

// An outlined look leaves fill empty and a filled one gets a stroke of opacity 0; paintEvent skips
// either part on that basis. Filled and disabled, for example, gives fill in the colour, label in
// onAccent, no stroke and opacity 0.4.
BriefingPageButtonLook BriefingPageButtonLook::of(ColorToken color, bool filled, bool enabled) {
  BriefingPageButtonLook look;
  if (filled) look.fill = color;
  look.label = filled ? DesignColor::onAccent : color;
  look.stroke = color.withOpacity(filled ? 0.0 : kStrokeOpacity);
  look.opacity = enabled ? 1.0 : kDisabledOpacity;
  return look;
}

BriefingPageLabel::BriefingPageLabel(const QString& text, FontToken font, ColorToken color,
                                     const platform::DesktopAppearance& appearance, QWidget* parent)
    : QLabel(text, parent), color_(color), appearance_(appearance) {
  setFont(font.font());
  // Without this QLabel guesses the format, and a title that looks like markup would be rendered
  // as rich text.
  setTextFormat(Qt::PlainText);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { applyColor(); });
  // The signal reports only later changes, so the first colour has to be set here.
  applyColor();
}

void BriefingPageLabel::applyColor() {
  // Starts from the current palette so that roles other than the two text ones keep their colours.
  QPalette colors = palette();
  colors.setColor(QPalette::WindowText, color_.resolve(colorSchemeOf(appearance_)));
  colors.setColor(QPalette::Text, color_.resolve(colorSchemeOf(appearance_)));
  setPalette(colors);
}

BriefingPageButton::BriefingPageButton(const QString& title, ColorToken color, bool filled,
                                       const platform::DesktopAppearance& appearance,
                                       QWidget* parent)
    : BriefingPageButton(title, color, filled, BriefingPageFont::button,
                         QSize(kButtonPaddingX, kButtonPaddingY), appearance, parent) {}

BriefingPageButton::BriefingPageButton(const QString& title, ColorToken color, bool filled,
                                       const FontToken& font, QSize padding,
                                       const platform::DesktopAppearance& appearance,
                                       QWidget* parent)
    : QAbstractButton(parent),
      color_(color),
      filled_(filled),
      padding_(padding),
      appearance_(appearance) {
  setText(title);
  setAccessibleName(title);
  setFont(font.font());
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { update(); });
}

BriefingPageButtonLook BriefingPageButton::look() const {
  return BriefingPageButtonLook::of(color_, filled_, isEnabled());
}

// The padding counts per side, so it is added twice. A text 41.3 wide with padding 20 gives 42 +
// 40 = 82; rounding up keeps the last glyph from being cut.
QSize BriefingPageButton::sizeHint() const {
  const QFontMetricsF metrics(font());
  return {qCeil(metrics.horizontalAdvance(text())) + 2 * padding_.width(),
          qCeil(metrics.height()) + 2 * padding_.height()};
}

void BriefingPageButton::changeEvent(QEvent* event) {
  // look() depends on isEnabled(), so a change of that state needs a repaint. The event still goes
  // on to the base class, which has its own handling for it.
  if (event->type() == QEvent::EnabledChange) update();
  QAbstractButton::changeEvent(event);
}

void BriefingPageButton::paintEvent(QPaintEvent*) {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  const BriefingPageButtonLook current = look();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The painter's opacity applies to everything drawn below, label and focus ring included. An
  // enabled button held down is drawn at 1.0 * 0.8 = 0.8.
  painter.setOpacity(current.opacity * (isDown() ? 0.8 : 1.0));
  const QRectF bounds = QRectF(rect());
  const double radius = bounds.height() / 2;
  if (current.fill) {
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, radius, radius);
    painter.fillPath(capsule, current.fill->resolve(scheme));
  }
  if (current.stroke.opacity > 0) {
    // A 1-point stroke inside the capsule's edge.
    painter.setPen(QPen(current.stroke.resolve(scheme), 1));
    painter.setBrush(Qt::NoBrush);
    // The pen straddles its path, so moving the path in by half its width keeps the line within
    // the widget. Bounds of 82 by 35 give a path of 81 by 34 with radius 17.
    const QRectF inner = bounds.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
  }
  painter.setPen(current.label.resolve(scheme));
  painter.setFont(font());
  painter.drawText(bounds, Qt::AlignCenter, text());
  if (hasFocus()) {
    QPen ring(DesignColor::accent.resolve(scheme), 2);
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // The same reasoning for a pen of width 2: moved in by 1, the ring covers the outer 2 units.
    // It comes last so that it lies over the fill and the stroke.
    const QRectF focus = bounds.adjusted(1, 1, -1, -1);
    painter.drawRoundedRect(focus, focus.height() / 2, focus.height() / 2);
  }
}

BriefingPageHeader::BriefingPageHeader(const QString& title, std::function<void()> close,
                                       const platform::DesktopAppearance& appearance,
                                       QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(24, 20, 24, 12);
  row->setSpacing(8);
  title_ = new BriefingPageLabel(title, BriefingPageFont::title, DesignColor::textPrimary,
                                 appearance, this);
  title_->setObjectName(QStringLiteral("orvane.briefingPage.title"));
  title_->setWordWrap(true);
  close_ = new CloseSymbolButton(appearance, this);
  close_->setObjectName(QStringLiteral("orvane.briefingPage.close"));
  close_->setAccessibleName(UIText::briefingPageClose());
  close_->setToolTip(UIText::briefingPageClose());
  // The title alone has a stretch factor, so it takes the spare width and pushes the close symbol
  // to the trailing edge.
  row->addWidget(title_, 1, Qt::AlignVCenter);
  row->addWidget(close_, 0, Qt::AlignVCenter);
  // The callback is moved into the connection and lives as long as it does. An empty function is
  // accepted, and a click then does nothing.
  connect(close_, &QAbstractButton::clicked, this, [close = std::move(close)] {
    if (close) close();
  });
}

// The holder becomes the parent of the buttons and deletes them with itself, so callers must not
// delete them separately. The leading stretch pushes them to the trailing edge in list order.
QWidget* briefingPageButtonRow(std::initializer_list<QWidget*> buttons, QWidget* parent) {
  auto* holder = new QWidget(parent);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(24, 24, 24, 24);
  row->setSpacing(12);
  row->addStretch(1);
  for (QWidget* button : buttons) {
    button->setParent(holder);
    row->addWidget(button, 0, Qt::AlignVCenter);
  }
  return holder;
}

}  // namespace orvane
