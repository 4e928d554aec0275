/*
 * Draws the notch shell and moves it between a collapsed pill and an expanded column. One
 * expansion value between 0 and 1 drives it: a change of NotchShellState sends the value to its
 * new end, and its callback runs applyLayers for opacity and clicks, then relayout for geometry
 * and the mask. Clicks only call the owner's callbacks; the view moves once the state reports the
 * change. The layout, dot and layer decisions are free functions that need no widget. The column's
 * content is built through content(), whoever asks first.
 */
#include "ui/notch/notch_shell_view.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

#include "model/text/ui_text_notch.h"
#include "platform/desktop/desktop_appearance.h"
#include "session/translation_session_store.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/notch/notch_page.h"
#include "ui/windows/notch_shell_state.h"

namespace orvane {

namespace {

// The shell is always dark, whatever the desktop's scheme.
constexpr ColorScheme kScheme = ColorScheme::dark;
constexpr MotionToken kExpansionMotion{MotionToken::Curve::easeOut, 0.18};
constexpr double kDotSize = 7;
// Used by the pill's own layout and by relayout; both need the same height for the dot and the
// name to sit in the middle.
constexpr double kPlainPillHeight = 30;

QSizeF toSize(const platform::Size& size) { return {size.width, size.height}; }

QFont semibold(double size) { return FontToken{size, QFont::DemiBold}.font(); }

// Fades a widget through a graphics effect and removes the effect at full opacity, so the widget
// paints directly again. The cast relies on no other kind of effect being set on these widgets.
void setOpacity(QWidget* widget, double opacity) {
  auto* effect = static_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
  if (opacity >= 1) {
    // Setting null deletes the installed effect; the next fade makes a new one.
    if (effect) widget->setGraphicsEffect(nullptr);
    return;
  }
  if (!effect) {
    effect = new QGraphicsOpacityEffect(widget);
    widget->setGraphicsEffect(effect);
  }
  effect->setOpacity(opacity);
}

}  // namespace

NotchShape notchShellShape(bool isExpanded) {
  // The first number is the ear radius, the second the bottom radius.
  return isExpanded ? NotchShape{12, 26} : NotchShape{6, 13};
}

NotchStatusDot notchStatusDot(bool isRunning, bool isPaused) {
  // Pause has to be tested first: in the other order a paused session would show as running.
  if (isPaused) return NotchStatusDot::paused;
  if (isRunning) return NotchStatusDot::running;
  return NotchStatusDot::idle;
}

ColorToken notchStatusDotColor(NotchStatusDot dot, const ColorToken& secondary) {
  switch (dot) {
    case NotchStatusDot::paused:
      return DesignColor::paused;
    case NotchStatusDot::running:
      return DesignColor::success;
    case NotchStatusDot::idle:
      break;
  }
  // Scales the token's own opacity instead of replacing it: a secondary at 0.5 gives an idle dot
  // at 0.35.
  return secondary.withOpacity(secondary.opacity * 0.7);
}

// A pill 304 wide with a band of 37 and a notch of 200 has 52 free on each side: the dot spans 12
// to 19, the notch 52 to 252 and the chevron 281 to 292.
NotchPillLayout notchPillLayout(double width, double topBandHeight, double notchWidth) {
  NotchPillLayout layout;
  if (topBandHeight > 0) {
    layout.hasNotch = true;
    // A notch wider than the pill would give a negative start; 0 keeps it at the pill's left edge.
    const double ear = std::max(0.0, (width - notchWidth) / 2);
    const double midY = topBandHeight / 2;
    layout.dot = QRectF(12, midY - kDotSize / 2, kDotSize, kDotSize);
    layout.notch = QRectF(ear, 0, notchWidth, topBandHeight);
    layout.chevron = QRectF(width - 12 - 11, midY - 5.5, 11, 11);
    return layout;
  }
  const double midY = kPlainPillHeight / 2;
  layout.dot = QRectF(14, midY - kDotSize / 2, kDotSize, kDotSize);
  layout.chevron = QRectF(width - 14 - 11, midY - 5.5, 11, 11);
  // At width 200 the dot ends at 21 and the chevron starts at 175, so the title runs from 29 to
  // 167. A pill too narrow for it gets a title of width 0.
  const double titleLeft = layout.dot.right() + 8;
  layout.title =
      QRectF(titleLeft, 0, std::max(0.0, layout.chevron.left() - 8 - titleLeft), kPlainPillHeight);
  return layout;
}

double notchShellAvailableHeight(double expandedHeight, double topBandHeight) {
  return std::max(0.0, expandedHeight - topBandHeight);
}

// The pill and the column cross-fade with opacities that add up to 1, while clicks change hands at
// the halfway point, so one of the two takes them at any time. At 0.25 the pill is at 0.75 and
// still has them.
NotchShellLayers notchShellLayers(double expandedFraction) {
  const double f = std::clamp(expandedFraction, 0.0, 1.0);
  const bool expanded = f >= 0.5;
  return {.backdropOpacity = f,
          .pillOpacity = 1 - f,
          .columnOpacity = f,
          .pillTakesClicks = !expanded,
          .columnTakesClicks = expanded};
}

NotchCollapseButton::NotchCollapseButton(const ColorToken& primary, QWidget* parent)
    : QAbstractButton(parent), primary_(primary) {
  setFixedSize(28, 24);
  setCursor(Qt::PointingHandCursor);
  setToolTip(UIText::notchCollapseTooltip());
  setAccessibleName(UIText::notchCollapseLabel());
}

void NotchCollapseButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setOpacity(isDown() ? 0.78 : 1.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(ColorToken::fixed(0xFFFFFF, 0.1).resolve(kScheme));
  const QRectF capsule = QRectF(rect());
  painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
  DesignIcons::paint(painter, QRectF(capsule.center().x() - 6, capsule.center().y() - 6, 12, 12),
                     QStringLiteral("chevron.up"), primary_.resolve(kScheme));
}

// The collapsed pill: one tappable element that toggles the shell.
class NotchShellView::Pill : public QWidget {
 public:
  Pill(NotchShellView& shell, QWidget* parent) : QWidget(parent), shell_(shell) {
    setCursor(Qt::PointingHandCursor);
    setToolTip(UIText::notchPillTooltip());
    setAccessibleName(QStringLiteral("Orvane"));
    setAccessibleDescription(UIText::notchPillHint());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // State, dot and colours are read at paint time, so an update() is enough to show a change.
    const auto& state = shell_.deps_.state;
    const auto layout = notchPillLayout(width(), state.topBandHeight(), state.notchWidth());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(
        notchStatusDotColor(shell_.statusDot(), shell_.deps_.secondary).resolve(kScheme));
    painter.drawEllipse(layout.dot);
    if (!layout.hasNotch) {
      painter.setPen(shell_.deps_.primary.resolve(kScheme));
      painter.setFont(semibold(12));
      painter.drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Orvane"));
    }
    DesignIcons::paint(painter, layout.chevron, QStringLiteral("chevron.down"),
                       shell_.deps_.secondary.resolve(kScheme));
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // A press dragged off the pill and released outside does nothing. The pill does not expand the
    // shell itself, and without a callback the tap has no effect.
    if (rect().contains(event->position().toPoint()) && shell_.deps_.toggle) {
      shell_.deps_.toggle();
    }
  }

 private:
  NotchShellView& shell_;
};

// The expansion starts at the state's present value, so a view made for an open shell appears open
// without animating. session_ and expansion_ are initialised from deps_, which must stay declared
// before them.
NotchShellView::NotchShellView(Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      deps_(std::move(dependencies)),
      session_(deps_.session),
      expansion_(deps_.scheduler, deps_.state.isExpanded() ? 1.0 : 0.0, [this] {
        applyLayers();
        relayout();
      }) {
  setAttribute(Qt::WA_TranslucentBackground);
  // Siblings stack in the order they are created: the backdrop lowest, then the pill, then the
  // column over both.
  body_ = new QWidget(this);
  backdrop_ = new NotchPanelBackdropView(body_);
  pill_ = new Pill(*this, body_);
  pill_->setObjectName(QStringLiteral("orvane.shell.pill"));

  column_ = new QWidget(body_);
  auto* columnLayout = new QVBoxLayout(column_);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(0);
  // Starts under the column in neither slot, so the first placeCollapseButton finds it out of
  // place and moves it.
  collapseButton_ = new NotchCollapseButton(deps_.primary, column_);
  collapseButton_->setObjectName(QStringLiteral("orvane.shell.collapseButton"));
  QObject::connect(collapseButton_, &QAbstractButton::clicked, this, [this] {
    if (deps_.collapse) deps_.collapse();
  });
  band_ = new QWidget(column_);
  auto* row = new QHBoxLayout(band_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* title = new QLabel(QStringLiteral("Orvane"), band_);
  title->setFont(semibold(12));
  QPalette palette = title->palette();
  palette.setColor(QPalette::WindowText, deps_.secondary.resolve(kScheme));
  title->setPalette(palette);
  auto* left = new QWidget(band_);
  auto* leftRow = new QHBoxLayout(left);
  leftRow->setContentsMargins(18, 0, 0, 0);
  leftRow->addWidget(title);
  leftRow->addStretch();
  bandButtonSlot_ = new QWidget(band_);
  auto* rightRow = new QHBoxLayout(bandButtonSlot_);
  rightRow->setContentsMargins(0, 0, 14, 0);
  rightRow->addStretch();
  notchGap_ = new QWidget(band_);
  // Equal stretch on both sides keeps the gap centred, where the notch is.
  row->addWidget(left, 1);
  row->addWidget(notchGap_);
  row->addWidget(bandButtonSlot_, 1);
  columnLayout->addWidget(band_);
  // Without a band the content shows the collapse button as its work view's accessory.
  accessory_ = new QWidget(column_);
  auto* accessoryRow = new QHBoxLayout(accessory_);
  accessoryRow->setContentsMargins(0, 0, 0, 0);

  const auto update = [this] {
    // Built before the animation starts, so the column does not open empty when the posted build
    // has not run yet.
    if (deps_.state.isExpanded()) content();
    expansion_.animateTo(deps_.state.isExpanded() ? 1.0 : 0.0, kExpansionMotion,
                         deps_.appearance.reducesMotion());
    applyLayers();
    relayout();
  };
  connect(&deps_.state, &NotchShellState::isExpandedChanged, this, update);
  // These change geometry but not opacity. Several changes in a row lay out once per signal, and
  // the last one leaves the final result.
  for (auto signal :
       {&NotchShellState::topBandHeightChanged, &NotchShellState::notchWidthChanged,
        &NotchShellState::collapsedSizeChanged, &NotchShellState::expandedSizeChanged}) {
    connect(&deps_.state, signal, this, [this] { relayout(); });
  }
  if (session_) {
    connect(session_, &TranslationSessionStore::isRunningChanged, pill_,
            qOverload<>(&QWidget::update));
    connect(session_, &TranslationSessionStore::isPausedChanged, pill_,
            qOverload<>(&QWidget::update));
  }
  // No signal has fired yet, so the first pass is made here.
  applyLayers();
  relayout();
}

NotchShellView::~NotchShellView() = default;

QWidget* NotchShellView::pill() const { return pill_; }

QWidget* NotchShellView::content() {
  if (content_) return content_;
  // The result is kept, so the factory runs once per view. With no factory, or one that returns
  // null, an empty widget takes its place and callers still get a widget.
  if (deps_.makeContent) content_ = deps_.makeContent(column_, accessory_);
  if (!content_) content_ = new QWidget(column_);
  static_cast<QVBoxLayout*>(column_->layout())->addWidget(content_, 1);
  // A child added to a parent that is already visible stays hidden until it is shown.
  content_->show();
  return content_;
}

NotchStatusDot NotchShellView::statusDot() const {
  // The pointer turns null when the store is destroyed, and the dot then falls back to idle.
  if (!session_) return NotchStatusDot::idle;
  return notchStatusDot(session_->isRunning(), session_->isPaused());
}

NotchShape NotchShellView::currentShape() const {
  return NotchShape::interpolate(notchShellShape(false), notchShellShape(true), expansion_.value());
}

// Centred along the top edge. Between 200 x 30 and 680 x 600, halfway gives 440 x 315, which
// starts at x = 120 in a view 680 wide.
QRect NotchShellView::bodyRect() const {
  const QSizeF collapsed = toSize(deps_.state.collapsedSize());
  const QSizeF expanded = toSize(deps_.state.expandedSize());
  const double f = expansion_.value();
  const double w = collapsed.width() + (expanded.width() - collapsed.width()) * f;
  const double h = collapsed.height() + (expanded.height() - collapsed.height()) * f;
  return QRectF((width() - w) / 2, 0, w, h).toRect();
}

void NotchShellView::applyLayers() {
  const auto layers = notchShellLayers(expansion_.value());
  setOpacity(backdrop_, layers.backdropOpacity);
  setOpacity(pill_, layers.pillOpacity);
  setOpacity(column_, layers.columnOpacity);
  // The pill fades to 0 but is not hidden, so it has to give up clicks explicitly.
  pill_->setAttribute(Qt::WA_TransparentForMouseEvents, !layers.pillTakesClicks);
  // Hidden, not destroyed: the content keeps its state, and a hidden column is out of the
  // accessibility tree and the focus chain.
  column_->setVisible(layers.columnOpacity > 0);
  // The column lies above the pill, so until halfway it must let clicks through to it.
  column_->setAttribute(Qt::WA_TransparentForMouseEvents, !layers.columnTakesClicks);
}

void NotchShellView::relayout() {
  const QRect body = bodyRect();
  body_->setGeometry(body);
  const QPainterPath outline = currentShape().path(QRectF(0, 0, body.width(), body.height()));
  // Clips the backdrop, pill and column to the outline. The mask works in whole pixels; the smooth
  // edge comes from paintEvent, which fills the same outline on the view itself.
  body_->setMask(QRegion(outline.toFillPolygon().toPolygon()));

  const auto& state = deps_.state;
  const QSizeF collapsed = toSize(state.collapsedSize());
  const QSizeF expanded = toSize(state.expandedSize());
  const double band = state.topBandHeight();
  // The backdrop, pill and column keep their full sizes and are only centred in the body, so the
  // moving outline uncovers them instead of squeezing the content at each step.
  backdrop_->setGeometry(
      QRectF((body.width() - expanded.width()) / 2, 0, expanded.width(), expanded.height())
          .toRect());
  const double pillHeight = band > 0 ? band : kPlainPillHeight;
  pill_->setGeometry(QRectF((body.width() - collapsed.width()) / 2,
                            (collapsed.height() - pillHeight) / 2, collapsed.width(), pillHeight)
                         .toRect());
  const double columnWidth = std::max(0.0, expanded.width() - 24);
  column_->setGeometry(
      QRectF((body.width() - columnWidth) / 2, 0, columnWidth, expanded.height()).toRect());
  // Pages find this value by climbing from their host, so it sits on the column and is renewed
  // whenever the band or the expanded size changes.
  column_->setProperty(kNotchPageAvailableHeightProperty,
                       notchShellAvailableHeight(expanded.height(), band));
  placeCollapseButton(band > 0);
  band_->setFixedHeight(int(std::round(band)));
  notchGap_->setFixedWidth(int(std::round(state.notchWidth())));
  pill_->update();
  update();
}

void NotchShellView::placeCollapseButton(bool inBand) {
  band_->setVisible(inBand);
  accessory_->setVisible(!inBand);
  QWidget* slot = inBand ? bandButtonSlot_ : accessory_;
  // relayout runs throughout the animation; a button already in its slot is left alone.
  if (collapseButton_->parentWidget() == slot) return;
  // Adding the button here gives it a new parent, and Qt hides a widget whose parent changes,
  // hence the show() after it.
  static_cast<QHBoxLayout*>(slot->layout())->addWidget(collapseButton_);
  collapseButton_->show();
}

// Asked relative to the column, so the band is reported even while the column is hidden.
QWidget* NotchShellView::topBand() const { return band_->isVisibleTo(column_) ? band_ : nullptr; }

void NotchShellView::resizeEvent(QResizeEvent*) { relayout(); }

void NotchShellView::paintEvent(QPaintEvent*) {
  // The pill is on screen: the content it opens to comes on a later turn.
  if (!content_ && !contentPosted_) {
    // More repaints can come before the posted turn runs; the flag keeps them from posting again.
    contentPosted_ = true;
    // The view may be gone by that turn; the pointer is then null and nothing is built.
    deps_.scheduler.post([view = QPointer<NotchShellView>(this)] {
      if (view) view->content();
    });
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect body = bodyRect();
  painter.fillPath(currentShape().path(QRectF(body)), NotchColor::black.resolve(kScheme));
}

}  // namespace orvane
