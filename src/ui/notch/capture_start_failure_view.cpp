/*
 * Draws the card for a failed capture start and reports its two buttons as signals. setContent()
 * stores the offered recovery in action_, and the button's visibility, the height calculation and
 * the emitted signal all follow from that one value. Colours are resolved at construction and
 * again when the desktop appearance changes, while the painting code resolves its own on every
 * paint.
 */
#include "ui/notch/capture_start_failure_view.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "model/text/ui_text_capture.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/notch/notch_content_model.h"

namespace orvane {
namespace {

// The constructor's layout and heightForWidth() share these sizes. A change made in just one of
// the two places would give a height that does not fit the real layout.
constexpr int kHorizontalPadding = 16;
constexpr int kVerticalPadding = 12;
constexpr int kSpacing = 12;
constexpr int kSymbolSize = 18;

// The recovery button: bordered, filled with the accent, small.
class RecoveryButton : public QAbstractButton {
 public:
  RecoveryButton(platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), appearance_(appearance) {
    setFont(DesignFont::footnote.withWeight(QFont::DemiBold).font());
    setCursor(Qt::PointingHandCursor);
  }

  QSize sizeHint() const override {
    const QFontMetricsF metrics(font());
    // The text size is rounded up so that no glyph is cut, then 10 is added at either side and 5
    // above and below.
    return QSize(qCeil(metrics.horizontalAdvance(text())) + 20, qCeil(metrics.height()) + 10);
  }
  // The layout may not squeeze the button below its title; in a narrow card the wrapping message
  // gives way instead.
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const ColorScheme scheme = colorSchemeOf(appearance_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = DesignColor::accent.resolve(scheme);
    // A factor of 120 divides the brightness by 1.2, so the pressed button looks slightly darker.
    if (isDown()) fill = fill.darker(120);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(path, fill);
    painter.setPen(DesignColor::onAccent.resolve(scheme));
    painter.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  platform::DesktopAppearance& appearance_;
};

// The close button: the bare symbol.
class DismissButton : public QAbstractButton {
 public:
  DismissButton(platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), appearance_(appearance) {
    setCursor(Qt::PointingHandCursor);
  }
  QSize sizeHint() const override { return {22, 22}; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QColor tint = DesignColor::textSecondary.resolve(colorSchemeOf(appearance_));
    if (isDown()) tint.setAlphaF(0.5f);
    // An inset of 5 on each side of the 22 by 22 button leaves a 12 by 12 symbol inside a larger
    // click area.
    DesignIcons::paint(painter, QRectF(rect()).adjusted(5, 5, -5, -5), QStringLiteral("xmark"),
                       tint);
  }

 private:
  platform::DesktopAppearance& appearance_;
};

}  // namespace

CaptureStartFailureView::CaptureStartFailureView(platform::DesktopAppearance& appearance,
                                                 QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(kHorizontalPadding, kVerticalPadding, kHorizontalPadding,
                             kVerticalPadding);
  layout->setSpacing(kSpacing);
  symbol_ = new QLabel(this);
  symbol_->setFixedSize(kSymbolSize, kSymbolSize);
  message_ = new QLabel(this);
  // Wrapping makes the label's height depend on its width, which heightForWidth() relies on.
  message_->setWordWrap(true);
  message_->setFont(DesignFont::body.withWeight(QFont::DemiBold).font());
  message_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  recovery_ = new RecoveryButton(appearance, this);
  dismiss_ = new DismissButton(appearance, this);
  recovery_->setObjectName(QStringLiteral("orvane.failureCard.recoveryButton"));
  dismiss_->setAccessibleName(UIText::dismissStartFailure());
  setObjectName(QStringLiteral("orvane.failureCard"));
  dismiss_->setObjectName(QStringLiteral("orvane.failureCard.dismissButton"));
  layout->addWidget(symbol_, 0, Qt::AlignVCenter);
  layout->addWidget(message_, 1, Qt::AlignVCenter);
  layout->addWidget(recovery_, 0, Qt::AlignVCenter);
  layout->addWidget(dismiss_, 0, Qt::AlignVCenter);
  // No recovery is offered until setContent() brings one. A hidden widget takes no room in the
  // layout, so the message gets the space.
  recovery_->hide();
  setAccessibleName(QString());
  // The action is read at the time of the click, so the signal carries the latest one set. The
  // test keeps an empty optional from being dereferenced.
  connect(recovery_, &QAbstractButton::clicked, this, [this] {
    if (action_) emit recoverRequested(*action_);
  });
  connect(dismiss_, &QAbstractButton::clicked, this, &CaptureStartFailureView::dismissRequested);
  connect(&appearance_, &platform::DesktopAppearance::changed, this,
          &CaptureStartFailureView::applyColors);

  // setGraphicsEffect() hands the effect to this widget, and applyColors() finds it again through
  // graphicsEffect(). The colours are therefore applied last, once the labels and the effect
  // exist.
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(kShadowRadius);
  shadow->setOffset(0, kShadowOffsetY);
  setGraphicsEffect(shadow);
  applyColors();
}

// Replaces the message and the offer together. An empty recovery hides the button and leaves its
// old title unseen. action_ must be set before updateGeometry(), because the size that the parent
// then asks for depends on it.
void CaptureStartFailureView::setContent(const QString& message,
                                         std::optional<StartFailureRecovery> recoveryAction) {
  message_->setText(message);
  setAccessibleName(message);
  action_ = recoveryAction;
  if (recoveryAction) recovery_->setText(NotchContentModel::recoveryTitle(*recoveryAction));
  recovery_->setVisible(recoveryAction.has_value());
  updateGeometry();
}

QString CaptureStartFailureView::message() const { return message_->text(); }

// Goes by the offer and not by visibility, so the button is returned even while the card itself is
// hidden.
QAbstractButton* CaptureStartFailureView::recoveryButton() const {
  return action_ ? recovery_ : nullptr;
}

QAbstractButton* CaptureStartFailureView::dismissButton() const { return dismiss_; }

// Mirrors the row layout by hand to find the width left for the message. Without a recovery the
// fixed part is 32 + 18 + 12 + 22 + 12 = 96, so a 400-wide card leaves 304. A recovery button 100
// wide takes a further 112 and leaves 192. The tallest item plus 24 of padding gives the height,
// so it is at least 22 + 24 = 46.
int CaptureStartFailureView::heightForWidth(int width) const {
  int fixed =
      2 * kHorizontalPadding + kSymbolSize + kSpacing + dismiss_->sizeHint().width() + kSpacing;
  int buttonHeight = dismiss_->sizeHint().height();
  if (action_) {
    fixed += recovery_->sizeHint().width() + kSpacing;
    buttonHeight = std::max(buttonHeight, recovery_->sizeHint().height());
  }
  // A card narrower than its fixed part would give a zero or negative text width, so the label is
  // asked for at least 1.
  const int textHeight = message_->heightForWidth(std::max(1, width - fixed));
  return std::max({textHeight, buttonHeight, kSymbolSize}) + 2 * kVerticalPadding;
}

QSize CaptureStartFailureView::sizeHint() const {
  const int width = static_cast<int>(NotchContentFloatingLayout::kCardMaxWidth);
  return {width, heightForWidth(width)};
}

// Sets the colours that are stored in child widgets and the shadow, which a repaint of the card
// alone would not refresh.
void CaptureStartFailureView::applyColors() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  const QColor amber = DesignColor::warning.resolve(scheme);
  // Drawn finely enough for any screen scale.
  constexpr qreal ratio = 3;
  // The 18-point symbol is rendered at 54 by 54 pixels; the device pixel ratio of 3 then makes it
  // count as 18 by 18 in the label.
  QImage image = DesignIcons::render(QStringLiteral("exclamationmark.triangle.fill"),
                                     QSize(kSymbolSize, kSymbolSize) * ratio, amber);
  image.setDevicePixelRatio(ratio);
  symbol_->setPixmap(QPixmap::fromImage(image));
  QPalette palette = message_->palette();
  // QLabel draws plain text with the WindowText role, so this is the entry that recolours the
  // message.
  palette.setColor(QPalette::WindowText, DesignColor::textPrimary.resolve(scheme));
  message_->setPalette(palette);
  if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect())) {
    QColor color = DesignColor::shadow.resolve(scheme);
    // The shadow's strength comes from kShadowOpacity, which replaces whatever alpha the resolved
    // colour had.
    color.setAlphaF(static_cast<float>(kShadowOpacity));
    shadow->setColor(color);
  }
  update();
}

void CaptureStartFailureView::paintEvent(QPaintEvent*) {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
  painter.fillPath(path, DesignColor::surface.resolve(scheme));
  // The outline lies inside the same rectangle.
  QPainterPath outline;
  // A pen 1 wide is centred on its path, so the path lies 0.5 inside to keep the stroke within the
  // widget. The radius shrinks by the same 0.5, to 13.5, so the curves stay parallel.
  outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5,
                         kCornerRadius - 0.5);
  painter.setPen(QPen(DesignColor::warning.resolve(scheme), 1));
  painter.drawPath(outline);
}

}  // namespace orvane
