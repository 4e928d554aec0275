/*
 * Lays a modal page over a host widget: a scrim across the whole host and, centred on it, a
 * rounded card with content made by a factory. `setPresented` builds the content and starts a
 * fade, and the fade's value becomes the page's opacity. On closing, the content stays until the
 * fade settles at 0 and is then discarded, so each presentation gets new content. The page follows
 * the host's size through an event filter, and Escape or a tap on the scrim closes it if the
 * options allow.
 */
#include "ui/notch/notch_page.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/desktop/desktop_appearance.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "ui/design/design_color.h"

namespace orvane {

// Starts at the widget itself and climbs, so the nearest ancestor with the property wins. Infinity
// means that no limit was set.
double notchPageAvailableHeight(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const QVariant value = w->property(kNotchPageAvailableHeightProperty);
    if (value.isValid()) return value.toDouble();
  }
  return std::numeric_limits<double>::infinity();
}

// An available height of 500 with a maximum of 640 gives 480. With 100 available the floor raises
// 80 to 160, more than there is; `cardRect` then trims the card to the page.
double notchPageCardHeightCap(double availableHeight, double maxHeight) {
  if (!std::isfinite(availableHeight)) return maxHeight;
  return std::max(std::min(availableHeight - 20, maxHeight), 160.0);
}

namespace {

constexpr MotionToken kPresenceMotion{MotionToken::Curve::easeOut, 0.2};

}  // namespace

NotchPage::NotchPage(QWidget& host, Options options, PageFactory makePage, Scheduler& scheduler,
                     const platform::DesktopAppearance& appearance)
    : QWidget(&host),
      host_(host),
      options_(options),
      makePage_(std::move(makePage)),
      appearance_(appearance),
      presence_(scheduler, 0, [this] { applyPresence(); }) {
  // Both conditions matter: the fade also settles at 1 after opening, and a page presented again
  // during its fade-out must keep its new content.
  presence_.setOnSettled([this] {
    // The page's content lives only while the page is presented.
    if (!isPresented_ && presence_.value() == 0) {
      hide();
      discardContent();
    }
  });
  setProperty(platform::QtDesktopPanel::kSheetProperty, true);
  // Qt does not resize a child along with its parent unless a layout does it, so the page watches
  // the host's resize events.
  host_.installEventFilter(this);
  setGeometry(host_.rect());
  hide();
}

void NotchPage::setPresented(bool presented) {
  if (presented == isPresented_) return;
  isPresented_ = presented;
  if (presented) {
    // Reopening during the fade-out finds the old content still here; it is replaced, not reused.
    discardContent();
    content_ = makePage_ ? makePage_() : nullptr;
    if (content_) {
      content_->setParent(this);
      content_->show();
    }
    setGeometry(host_.rect());
    // Called directly because `setGeometry` with an unchanged rectangle sends no resize event,
    // which would leave new content unplaced.
    relayout();
    show();
    raise();
    // Keys reach the page first (Escape closes it), not a control left under the scrim.
    if (!isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
  }
  presence_.animateTo(presented ? 1.0 : 0.0, kPresenceMotion, appearance_.reducesMotion());
  // Runs as the fade begins, so on closing the page is still visible and its content still exists.
  if (onPresentedChanged) onPresentedChanged(presented);
}

void NotchPage::discardContent() {
  // A button of the page may have closed it: delete the page once its click is over.
  if (!content_) return;
  // Ownership is released first, as `deleteLater` takes over the deletion. Hiding takes the old
  // content off screen without waiting for the event loop.
  QWidget* old = content_.release();
  old->hide();
  old->deleteLater();
}

// `isHidden` is true only for content hidden explicitly, so content counts even while the page
// around it is not shown yet.
bool NotchPage::showsCard() const { return content_ && !content_->isHidden(); }

double NotchPage::cardHeightCap() const {
  return notchPageCardHeightCap(notchPageAvailableHeight(this), options_.maxHeight);
}

QRect NotchPage::cardRect() const {
  const QRectF area = QRectF(rect()).adjusted(kCardMargin, kCardMargin, -kCardMargin, -kCardMargin);
  const double width = std::min(options_.maxWidth, area.width());
  double wanted = cardHeightCap();
  if (content_) {
    const int forWidth = content_->hasHeightForWidth() ? content_->heightForWidth(int(width))
                                                       : content_->sizeHint().height();
    // A widget without a usable hint reports -1, and the card then takes the full cap. With a cap
    // of 480, a hint of 300 gives 300.
    if (forWidth > 0) wanted = std::min(wanted, double(forWidth));
  }
  const double height = std::min(wanted, area.height());
  return QRectF(area.center().x() - width / 2, area.center().y() - height / 2, width, height)
      .toRect();
}

bool NotchPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &host_ && event->type() == QEvent::Resize) {
    setGeometry(host_.rect());
    relayout();
  }
  return QWidget::eventFilter(watched, event);
}

void NotchPage::resizeEvent(QResizeEvent*) { relayout(); }

void NotchPage::relayout() {
  if (!content_) return;
  const QRect card = cardRect();
  content_->setGeometry(card);
  // The mask is in the content's own coordinates, hence the origin at 0, 0. It keeps square
  // content from covering the card's round corners.
  QPainterPath clip;
  clip.addRoundedRect(QRectF(0, 0, card.width(), card.height()), kCardRadius, kCardRadius);
  content_->setMask(QRegion(clip.toFillPolygon().toPolygon()));
}

void NotchPage::applyPresence() {
  const double value = presence_.value();
  if (value >= 1) {
    // Removing the effect also deletes it, so a fully shown page is painted directly; the next
    // fade creates a new one.
    setGraphicsEffect(nullptr);
    return;
  }
  auto* effect = static_cast<QGraphicsOpacityEffect*>(graphicsEffect());
  if (!effect) {
    effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
  }
  effect->setOpacity(value);
}

void NotchPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), ColorToken::fixed(0x000000, kScrimOpacity).resolve(std::nullopt));
  if (!showsCard()) return;
  const auto scheme = colorSchemeOf(appearance_);
  QPainterPath card;
  card.addRoundedRect(QRectF(cardRect()), kCardRadius, kCardRadius);
  painter.fillPath(card, DesignColor::canvas.resolve(scheme));
  painter.setPen(QPen(DesignColor::borderStrong.resolve(scheme), 1));
  // Half a unit inwards, so that the 1 wide border lies wholly inside the card's edge.
  QPainterPath inner;
  inner.addRoundedRect(QRectF(cardRect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardRadius - 0.5,
                       kCardRadius - 0.5);
  painter.drawPath(inner);
}

void NotchPage::keyPressEvent(QKeyEvent* event) {
  if (!isPresented_ || event->key() != Qt::Key_Escape) {
    QWidget::keyPressEvent(event);
    return;
  }
  // The innermost thing open closes, never the panel under it; a page that the scrim does not
  // close waits for its own answer.
  event->accept();
  if (options_.dismissOnScrimTap) setPresented(false);
}

// The card test catches releases that the content ignored, which Qt passes up to the parent. With
// no card showing, the whole page counts as scrim.
void NotchPage::mouseReleaseEvent(QMouseEvent* event) {
  // Only a tap on the scrim reaches here; the card's own widgets take theirs.
  if (showsCard() && cardRect().contains(event->position().toPoint())) return;
  if (options_.dismissOnScrimTap) setPresented(false);
}

}  // namespace orvane
