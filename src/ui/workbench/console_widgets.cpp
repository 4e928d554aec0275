/*
 * Hand-painted labels, buttons and segments that look up their colours at paint time, so a change
 * of appearance takes no more than a repaint. Size hints and paint code count the same gaps and
 * insets, and a text that still gets less room is elided. The two menu buttons create their menu
 * on the first call of menu() and open it from their own clicked signal. The segment row only
 * reports a press; what it shows as checked follows setCurrentIndex(). The appearance object is
 * held by reference and has to outlive the widgets.
 */
#include "ui/workbench/console_widgets.h"

#include <QButtonGroup>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>

#include "ui/design/button_styles.h"
#include "ui/design/design_icons.h"

namespace orvane {

namespace {

constexpr double kSymbolGap = 6;

// One unit larger than the font, so 14 for a 13 font. Hints and painting both call this and cannot
// drift apart.
double symbolSize(const FontToken& font) { return font.size + 1; }

// Opens at the button's lower left corner in screen coordinates. popup() returns at once, so the
// click handler ends before an entry is picked.
void openBelow(QAbstractButton& button, QMenu& menu) {
  menu.popup(button.mapToGlobal(QPoint(0, button.height())));
}

// One choice of a SegmentPicker. It does not listen to the appearance itself; the picker's
// update() repaints it as a child.
class Segment : public QAbstractButton {
 public:
  Segment(const QString& title, platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), appearance_(appearance) {
    setText(title);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }

  QSize sizeHint() const override {
    const QFontMetricsF metrics(DesignFont::body.font());
    // Leaves 10 on each side of the text: a 50 wide text asks for 70 by 28. Painting insets by
    // only 6, so 8 are spare before anything is elided.
    return QSizeF(metrics.horizontalAdvance(text()) + 20, 28).toSize();
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(appearance_);
    if (!isEnabled()) painter.setOpacity(0.4);
    if (isChecked()) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(DesignColor::accentTint.resolve(scheme));
      painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 6, 6);
    }
    painter.setFont(DesignFont::body.font());
    painter.setPen(
        (isChecked() ? DesignColor::textPrimary : DesignColor::textSecondary).resolve(scheme));
    const QRectF inner = QRectF(rect()).adjusted(6, 0, -6, 0);
    painter.drawText(
        inner, Qt::AlignCenter,
        QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, inner.width()));
    if (hasFocus()) {
      painter.setPen(QPen(DesignColor::accent.resolve(scheme), 1.5));
      // The checked fill above left a brush set; without this the focus ring would be filled over
      // the text.
      painter.setBrush(Qt::NoBrush);
      painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 7, 7);
    }
  }

 private:
  platform::DesktopAppearance& appearance_;
};

}  // namespace

// Sets three roles because widget classes read different ones for their text, and sets them for
// disabled widgets too. The colour is resolved once, so the caller has to call again when the
// scheme changes.
void setTextColor(QWidget& widget, const ColorToken& token, ColorScheme scheme) {
  QPalette colours = widget.palette();
  colours.setColor(QPalette::WindowText, token.resolve(scheme));
  colours.setColor(QPalette::ButtonText, token.resolve(scheme));
  colours.setColor(QPalette::Text, token.resolve(scheme));
  widget.setPalette(colours);
}

SymbolLabel::SymbolLabel(const QString& symbolName, const QString& text, const FontToken& font,
                         const ColorToken& tint, platform::DesktopAppearance& appearance,
                         QWidget* parent)
    : QWidget(parent),
      symbolName_(symbolName),
      text_(text),
      font_(font),
      tint_(tint),
      appearance_(appearance) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setAccessibleName(text);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

// An equal text returns early and spares the layout a pass. A new one changes sizeHint(), so
// updateGeometry() has to go with the repaint.
void SymbolLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text);
  updateGeometry();
  update();
}

// The symbol fills the same square whatever its name, so the size hint stays valid and a repaint
// is enough.
void SymbolLabel::setSymbolName(const QString& name) {
  symbolName_ = name;
  update();
}

QSize SymbolLabel::sizeHint() const {
  const QFontMetricsF metrics(font_.font());
  // With a 13 font and a 50 wide text this is 14 + 6 + 50 + 1 = 71. The extra 1 keeps rounding to
  // whole pixels from eliding a text that fits.
  return QSizeF(symbolSize(font_) + kSymbolGap + metrics.horizontalAdvance(text_) + 1,
                std::max(metrics.height(), symbolSize(font_)))
      .toSize();
}

QSize SymbolLabel::minimumSizeHint() const {
  const QFontMetricsF metrics(font_.font());
  // Room for the symbol and a lone ellipsis, the least a layout may squeeze the label to.
  return QSizeF(symbolSize(font_) + kSymbolGap + metrics.horizontalAdvance(QStringLiteral("…")),
                std::max(metrics.height(), symbolSize(font_)))
      .toSize();
}

void SymbolLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QColor tint = tint_.resolve(colorSchemeOf(appearance_));
  const double symbol = symbolSize(font_);
  DesignIcons::paint(painter, QRectF(0, (height() - symbol) / 2, symbol, symbol), symbolName_,
                     tint);
  painter.setFont(font_.font());
  painter.setPen(tint);
  const QRectF textRect(symbol + kSymbolGap, 0, width() - symbol - kSymbolGap, height());
  painter.drawText(
      textRect, Qt::AlignLeft | Qt::AlignVCenter,
      QFontMetricsF(painter.font()).elidedText(text_, Qt::ElideRight, textRect.width()));
}

ChipButton::ChipButton(const QString& text, const QString& symbolName, const ColorToken& tint,
                       platform::DesktopAppearance& appearance, QWidget* parent)
    : QAbstractButton(parent), symbolName_(symbolName), tint_(tint), appearance_(appearance) {
  setText(text);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
  // The menu is looked up at click time, so one created after construction opens too.
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (menu_) openBelow(*this, *menu_);
  });
}

void ChipButton::setChipText(const QString& text) {
  if (text == this->text()) return;
  setText(text);
  updateGeometry();
  update();
}

// The button is the menu's parent and deletes it. The menu's name is built from the object name at
// the first call, so set the object name before that.
QMenu& ChipButton::menu() {
  if (!menu_) {
    menu_ = new QMenu(this);
    menu_->setObjectName(objectName() + QStringLiteral(".menu"));
  }
  return *menu_;
}

QSize ChipButton::sizeHint() const {
  const QFontMetricsF metrics(DesignFont::chip.font());
  return chipSize({metrics.horizontalAdvance(text()), metrics.height()}, !symbolName_.isEmpty())
      .toSize();
}

QSize ChipButton::minimumSizeHint() const {
  const QFontMetricsF metrics(DesignFont::chip.font());
  return chipSize({metrics.horizontalAdvance(QStringLiteral("…")), metrics.height()},
                  !symbolName_.isEmpty())
      .toSize();
}

void ChipButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  if (isDown()) painter.setOpacity(0.7);
  // setOpacity() replaces the earlier value, so a disabled button paints at 0.4 even while down.
  if (!isEnabled()) painter.setOpacity(0.4);
  paintChip(painter, rect(), text(), symbolName_, tint_, scheme);
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(DesignColor::accent.resolve(scheme), 1.5));
    painter.setBrush(Qt::NoBrush);
    // Inset by half the 1.5 pen, which keeps the whole stroke inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 12, 12);
  }
}

SymbolButton::SymbolButton(const QString& symbolName, const QString& text, const FontToken& font,
                           const ColorToken& tint, platform::DesktopAppearance& appearance,
                           QWidget* parent)
    : QAbstractButton(parent),
      symbolName_(symbolName),
      font_(font),
      tint_(tint),
      appearance_(appearance) {
  setText(text);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (menu_) openBelow(*this, *menu_);
  });
}

// Measures again even if the text is unchanged, since gaining or losing a symbol changes the width
// as well.
void SymbolButton::setLabel(const QString& symbolName, const QString& text) {
  symbolName_ = symbolName;
  setText(text);
  updateGeometry();
  update();
}

QMenu& SymbolButton::menu() {
  if (!menu_) {
    menu_ = new QMenu(this);
    menu_->setObjectName(objectName() + QStringLiteral(".menu"));
  }
  return *menu_;
}

QSize SymbolButton::sizeHint() const {
  const QFontMetricsF metrics(font_.font());
  double textWidth = metrics.horizontalAdvance(text()) + 1;
  // A maximum of 0 means no limit. With 120, a 200 wide text reserves 120 and is elided when
  // painted.
  if (maxTextWidth_ > 0) textWidth = std::min(textWidth, maxTextWidth_);
  const double symbol = symbolName_.isEmpty() ? 0 : symbolSize(font_) + kSymbolGap;
  // The 12 is the 6 that paintEvent leaves at either side. A 14 symbol and a 50 wide text give 20
  // + 51 + 12 = 83.
  return QSizeF(symbol + textWidth + 12, height_).toSize();
}

QSize SymbolButton::minimumSizeHint() const { return sizeHint(); }

void SymbolButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  if (isDown()) painter.setOpacity(0.6);
  if (!isEnabled()) painter.setOpacity(0.4);
  const QColor tint = tint_.resolve(scheme);
  double x = 6;
  if (!symbolName_.isEmpty()) {
    const double symbol = symbolSize(font_);
    DesignIcons::paint(painter, QRectF(x, (height() - symbol) / 2, symbol, symbol), symbolName_,
                       tint);
    x += symbol + kSymbolGap;
  }
  painter.setFont(font_.font());
  painter.setPen(tint);
  // At a width of 83 with a 14 symbol, x is 26 and 51 remain, just what sizeHint() reserved for
  // the text.
  const QRectF textRect(x, 0, width() - x - 6, height());
  painter.drawText(
      textRect, Qt::AlignLeft | Qt::AlignVCenter,
      QFontMetricsF(painter.font()).elidedText(text(), Qt::ElideRight, textRect.width()));
  if (hasFocus()) {
    painter.setPen(QPen(DesignColor::accent.resolve(scheme), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
  }
}

SegmentPicker::SegmentPicker(const QStringList& titles, platform::DesktopAppearance& appearance,
                             QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(2);
  for (int index = 0; index < titles.size(); ++index) {
    auto* segment = new Segment(titles[index], appearance, this);
    segments_.append(segment);
    row->addWidget(segment);
    // With 0 current, a press on 1 checks segment 1, the handler unchecks it again, and it stays
    // so until the owner calls setCurrentIndex(1). setChecked() does not emit clicked, so the
    // reset cannot call this handler again.
    connect(segment, &QAbstractButton::clicked, this, [this, index] {
      // The owner sets the choice that holds; the press alone changes nothing shown.
      setCurrentIndex(current_);
      emit chosen(index);
    });
  }
  setAttribute(Qt::WA_StyledBackground, false);
  connect(&appearance, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void SegmentPicker::setCurrentIndex(int index) {
  current_ = index;
  // An index outside the list, such as the initial -1, leaves every segment unchecked.
  for (int at = 0; at < segments_.size(); ++at) segments_[at]->setChecked(at == index);
}

// Has to run after the picker's own name is set, and again if that changes: under the name "tabs"
// the first segment becomes "tabs.0".
void SegmentPicker::nameSegments() {
  for (int at = 0; at < segments_.size(); ++at) {
    segments_[at]->setObjectName(objectName() + QLatin1Char('.') + QString::number(at));
  }
}

ConsoleDivider::ConsoleDivider(double height, platform::DesktopAppearance& appearance,
                               QWidget* parent)
    : BorderRule(Qt::Vertical, appearance, parent) {
  // The cast drops the fraction, so 18.9 becomes 18.
  setFixedHeight(static_cast<int>(height));
}

}  // namespace orvane
