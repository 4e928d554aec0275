/*
 * Makes the edges of drawn content transparent and tells a user's scroll from the program's. The
 * effect takes its source as a picture, masks the alpha of a copy and draws that copy in its
 * place. The scroll watch raises a flag while the program moves the bar, and its value handler
 * stays silent as long as the flag is up.
 */
#include "ui/design/scroll_edges.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace orvane {

void applyEdgeFadeMask(QPainter& painter, const QRectF& rect, const EdgeFades& fades) {
  painter.save();
  // DestinationIn multiplies what is already drawn by the gradient's alpha, so its black never
  // shows.
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  if (fades.top > 0) {
    QLinearGradient top(rect.topLeft(), QPointF(rect.left(), rect.top() + fades.top));
    top.setColorAt(0, Qt::transparent);
    top.setColorAt(1, Qt::black);
    painter.fillRect(QRectF(rect.left(), rect.top(), rect.width(), fades.top), top);
  }
  if (fades.bottom > 0) {
    QLinearGradient bottom(QPointF(rect.left(), rect.bottom() - fades.bottom), rect.bottomLeft());
    bottom.setColorAt(0, Qt::black);
    bottom.setColorAt(1, Qt::transparent);
    painter.fillRect(QRectF(rect.left(), rect.bottom() - fades.bottom, rect.width(), fades.bottom),
                     bottom);
  }
  painter.restore();
}

EdgeFadeEffect::EdgeFadeEffect(QObject* parent) : QGraphicsEffect(parent) { setEnabled(false); }

void EdgeFadeEffect::setFades(const EdgeFades& fades) {
  if (fades == fades_) return;
  fades_ = fades;
  // Suppression wins here, so later fades cannot switch the effect back on.
  setEnabled(!suppressed_ && (fades_.top > 0 || fades_.bottom > 0));
  update();
}

void EdgeFadeEffect::suppress() {
  suppressed_ = true;
  setEnabled(false);
}

void EdgeFadeEffect::draw(QPainter* painter) {
  QPoint offset;
  const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset);
  if (source.isNull()) return;
  QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    QPainter mask(&image);
    // The painter works in logical units: 200 pixels at ratio 2 are a width of 100.
    const double ratio = image.devicePixelRatio();
    applyEdgeFadeMask(mask, QRectF(0, 0, image.width() / ratio, image.height() / ratio), fades_);
  }
  painter->drawImage(offset, image);
}

UserScrollWatch::UserScrollWatch(QScrollBar& bar, std::function<void()> userScrolled,
                                 QObject* parent)
    : QObject(parent), bar_(bar) {
  connect(&bar_, &QScrollBar::valueChanged, this, [this, userScrolled = std::move(userScrolled)] {
    if (!programScroll_ && userScrolled) userScrolled();
  });
}

void UserScrollWatch::setValue(int value, int extendTo) {
  programScroll_ = true;
  // Runs under the flag because a new range can itself move the value. Without it, a value past
  // the old maximum would be clamped.
  if (bar_.maximum() < extendTo) bar_.setRange(bar_.minimum(), extendTo);
  bar_.setValue(value);
  programScroll_ = false;
}

}  // namespace orvane
