#include "ui/notch/toast_message_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "platform/desktop/desktop_appearance.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/design_surface.h"
#include "ui/design/surfaces.h"

namespace orvane {
namespace {

constexpr int kSymbolSize = 15;

}  // namespace

ToastMessageView::ToastMessageView(platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), appearance_(appearance) {
  auto* layout = new QHBoxLayout(this);
  // The console surface's shadow room, then the label's own 12 / 8 padding.
  const QMargins room = DesignSurface::kConsoleShadowRoom;
  layout->setContentsMargins(room.left() + 12, room.top() + 8, room.right() + 12,
                             room.bottom() + 8);
  layout->setSpacing(6);
  symbol_ = new QLabel(this);
  symbol_->setFixedSize(kSymbolSize, kSymbolSize);
  message_ = new QLabel(this);
  message_->setFont(ZevFont::body.withWeight(QFont::DemiBold).font());
  message_->setWordWrap(true);
  layout->addWidget(symbol_, 0, Qt::AlignVCenter);
  layout->addWidget(message_, 1, Qt::AlignVCenter);
  // Screen readers re-read it as it changes.
  setAccessibleDescription(QStringLiteral("updates frequently"));
  const auto applyColors = [this] {
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText,
                     ZevColor::textPrimary.resolve(colorSchemeOf(appearance_)));
    message_->setPalette(palette);
    update();
  };
  connect(&appearance_, &platform::DesktopAppearance::changed, this, applyColors);
  applyColors();
}

void ToastMessageView::setMessage(const QString& message) {
  message_->setText(message);
  setAccessibleName(message);
  updateGeometry();
  adjustSize();
}

QString ToastMessageView::message() const { return message_->text(); }

QSize ToastMessageView::sizeHint() const { return QWidget::sizeHint(); }

void ToastMessageView::paintEvent(QPaintEvent*) {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPainter painter(this);
  paintConsoleSurface(painter, QRectF(rect()).marginsRemoved(DesignSurface::kConsoleShadowRoom),
                      scheme);
  const QColor tint = ZevColor::success.resolve(scheme);
  QImage image = DesignIcons::render(QStringLiteral("checkmark"),
                                     QSize(kSymbolSize, kSymbolSize) * devicePixelRatioF(), tint);
  image.setDevicePixelRatio(devicePixelRatioF());
  painter.drawImage(symbol_->geometry().topLeft(), image);
}

}  // namespace orvane
