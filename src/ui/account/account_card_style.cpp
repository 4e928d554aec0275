#include "ui/account/account_card_style.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvane {

AccountCard::AccountCard(AccountCardStyle style, QWidget* parent)
    : QFrame(parent), style_(style), content_(new QVBoxLayout(this)) {
  const int padding = static_cast<int>(style_.padding);
  content_->setContentsMargins(padding, padding, padding, padding);
  content_->setSpacing(10);
}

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
  painter.fillPath(shape, DesignColor::surface.resolve(std::nullopt));
  QPen pen(style_.outlineColor().resolve(std::nullopt), width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const double radius = AccountCardStyle::kCornerRadius - width / 2;
  painter.drawRoundedRect(outline, radius, radius);
}

QSize MiddleElidedLabel::minimumSizeHint() const {
  return {fontMetrics().averageCharWidth() * 8, QLabel::minimumSizeHint().height()};
}

void MiddleElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QRect area = contentsRect();
  painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
}

QString cssColor(const ColorToken& token) {
  return token.resolve(std::nullopt).name(QColor::HexArgb);
}

QPushButton* capsuleButton(const QString& text, bool prominent, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  const QString accent = cssColor(DesignColor::accent);
  const QString faded = cssColor(DesignColor::accent.withOpacity(0.4));
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(30);
  if (prominent) {
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: "
                       "15px; padding: 5px 16px; font-weight: 600; } QPushButton:disabled { "
                       "background: %3; }")
            .arg(accent, cssColor(DesignColor::onAccent), faded));
  } else {
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: 1px solid %1; "
                       "border-radius: 15px; padding: 5px 16px; font-weight: 600; } "
                       "QPushButton:disabled { color: %2; border-color: %2; }")
            .arg(accent, faded));
  }
  return button;
}

QPushButton* plainButton(const QString& text, const ColorToken& color, int pointSize,
                         QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; "
                                       "color: %1; font-size: %2pt; padding: 2px 4px; } "
                                       "QPushButton:disabled { color: %3; }")
                            .arg(cssColor(color))
                            .arg(pointSize)
                            .arg(cssColor(color.withOpacity(0.4))));
  return button;
}

QLabel* textLabel(const QString& text, const ColorToken& color, int pointSize, QFont::Weight weight,
                  QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setPointSize(pointSize);
  font.setWeight(weight);
  label->setFont(font);
  label->setWordWrap(true);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(color)));
  return label;
}

}  // namespace orvane
