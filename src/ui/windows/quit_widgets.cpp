/*
 * Paints the hint capsule and the quit button, and wraps the capsule in a top-level window that
 * acts as a desktop panel. The bubble measures its own text, and the panel sizes itself from that
 * once, at construction. Panel frames are y-up, so they are converted through the primary screen's
 * geometry on the way in and out. The button takes its colours from an optional scheme each time
 * it paints.
 */
#include "ui/windows/quit_widgets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "model/text/ui_text_quit.h"
#include "platform/desktop/qt_screen_list.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/windows/placeholder_window_guard.h"

namespace orvane {

namespace {

constexpr int kHorizontalPadding = 18;
constexpr int kVerticalPadding = 11;
const QColor kBubbleColor = QColor::fromRgbF(0.05f, 0.09f, 0.14f);
constexpr FontToken kHintFont{13, QFont::Medium};

// Without a primary screen the conversions get an empty rectangle instead of reading a null
// pointer.
QRectF primaryGeometry() {
  const QScreen* primary = QGuiApplication::primaryScreen();
  return primary ? QRectF(primary->geometry()) : QRectF();
}

}  // namespace

HintBubble::HintBubble(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
  setAttribute(Qt::WA_TranslucentBackground);
  setFont(kHintFont.font());
}

// Takes the full widget width and removes margin and padding on both sides, 52 in all. The height
// of 10000 just leaves room for wrapped lines.
QRect HintBubble::textRect(int width) const {
  const int textWidth = width - 2 * (kMargin + kHorizontalPadding);
  return fontMetrics().boundingRect(QRect(0, 0, textWidth, 10000),
                                    Qt::AlignHCenter | Qt::TextWordWrap, text_);
}

// Measures unwrapped first, then wraps at the chosen width. Text 200 wide gives 200 + 36 + 16 + 1
// = 253, which leaves 201 for the text, so the extra 1 keeps it on one line. Text 600 wide is cut
// to 420 + 17 = 437 and wraps at 385.
QSize HintBubble::sizeHint() const {
  const QRect wide = textRect(100000);
  const int width =
      std::min(wide.width() + 2 * kHorizontalPadding, kMaximumWidth) + 2 * kMargin + 1;
  const QRect wrapped = textRect(width);
  return {width, wrapped.height() + 2 * (kVerticalPadding + kMargin)};
}

void HintBubble::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF capsule = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
  // A single line gets fully round ends; taller bubbles stop at a radius of 22.
  const double radius = std::min(capsule.height() / 2, 22.0);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBubbleColor);
  painter.drawRoundedRect(capsule, radius, radius);
  painter.setPen(Qt::white);
  painter.drawText(capsule.adjusted(kHorizontalPadding, kVerticalPadding, -kHorizontalPadding,
                                    -kVerticalPadding),
                   Qt::AlignCenter | Qt::TextWordWrap, text_);
}

HintPanel::HintPanel(const QString& text) : bubble_(std::make_unique<HintBubble>(text)) {
  bubble_->setObjectName(QStringLiteral("orvane.hintBubble"));
  bubble_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
  bubble_->setAttribute(Qt::WA_ShowWithoutActivating);
  bubble_->setProperty(PlaceholderWindowGuard::kPanelProperty, true);
  bubble_->resize(bubble_->sizeHint());
}

HintPanel::~HintPanel() = default;

// The widget's address serves as the identifier; it is not a native window handle.
quintptr HintPanel::windowId() const { return reinterpret_cast<quintptr>(bubble_.get()); }

platform::Rect HintPanel::frame() const {
  return platform::fromQtRect(QRectF(bubble_->geometry()), primaryGeometry());
}

void HintPanel::setFrame(const platform::Rect& frame) {
  bubble_->setGeometry(platform::toQtRect(frame, primaryGeometry()).toRect());
}

void HintPanel::orderFront() {
  bubble_->show();
  bubble_->raise();
}

void HintPanel::orderOut() { bubble_->hide(); }

bool HintPanel::isVisible() const { return bubble_->isVisible(); }

void HintPanel::setOpacity(double opacity) { bubble_->setWindowOpacity(opacity); }

namespace {

constexpr int kButtonHorizontalPadding = 12;
constexpr int kButtonVerticalPadding = 7;
constexpr int kIconSize = 13;
constexpr int kIconGap = 6;
constexpr FontToken kButtonFont{13, QFont::Medium};

}  // namespace

QuitOrvaneButton::QuitOrvaneButton(QWidget* parent) : QAbstractButton(parent) {
  setText(UIText::quitOrvaneTitle());
  setToolTip(UIText::quitOrvaneToolTip());
  setAccessibleName(UIText::quitOrvaneTitle());
  setObjectName(QStringLiteral("orvane.quitButton"));
  setFont(kButtonFont.font());
  setCursor(Qt::PointingHandCursor);
}

void QuitOrvaneButton::setColorScheme(std::optional<ColorScheme> scheme) {
  scheme_ = scheme;
  // Needed because the new scheme shows only at the next paint.
  update();
}

// Text 80 wide and 16 high gives 13 + 6 + 80 + 24 + 2 = 125 by 16 + 14 + 2 = 32; the last 2 leaves
// a pixel for the border on each side.
QSize QuitOrvaneButton::sizeHint() const {
  const QFontMetrics metrics(font());
  const int width = kIconSize + kIconGap + metrics.horizontalAdvance(text());
  const int height = std::max(kIconSize, metrics.height());
  return {width + 2 * kButtonHorizontalPadding + 2, height + 2 * kButtonVerticalPadding + 2};
}

void QuitOrvaneButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The half-pixel inset keeps the 1-wide outline inside the widget.
  const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  const double radius = capsule.height() / 2;
  painter.setPen(QPen(DesignColor::border.resolve(scheme_), 1));
  painter.setBrush(isDown() ? DesignColor::accentTint.resolve(scheme_) : QColor(Qt::transparent));
  painter.drawRoundedRect(capsule, radius, radius);

  const QColor ink = DesignColor::textSecondary.resolve(scheme_);
  const QFontMetrics metrics(font());
  const int contentWidth = kIconSize + kIconGap + metrics.horizontalAdvance(text());
  // Icon, gap and text are centred as one block, so extra width is shared by both sides.
  const double left = (width() - contentWidth) / 2.0;
  DesignIcons::paint(painter, QRectF(left, (height() - kIconSize) / 2.0, kIconSize, kIconSize),
                     QStringLiteral("power"), ink);
  painter.setPen(ink);
  painter.drawText(QRectF(left + kIconSize + kIconGap, 0, width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace orvane
