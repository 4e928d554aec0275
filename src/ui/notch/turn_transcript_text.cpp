/*
 * Shows one titled transcript column and switches it between a streaming label and a scrolling
 * text view. Text enters through setText, passes the model, and render pushes what the model wants
 * shown into the chosen view before it updates the copy control; the model gets the same render as
 * its callback. The scrolling view measures its text, fixes its own height and reports overflow.
 * Its refresh and its scroll bar handlers share two flags: followsEnd_ keeps the view at the end,
 * and refreshing_ stops the view's own moves from being taken for the reader's.
 */
#include "ui/notch/turn_transcript_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/text/ui_text_board.h"
#include "model/text/ui_text_capture.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_icons.h"
#include "ui/design/streaming_transcript_text.h"
#include "ui/notch/audio_level_waveform.h"

namespace orvane {

namespace scrollable_transcript {

// visibleBottom is the document position at the lower edge of the viewport. The comparison is
// strict: in a 500 high document with a 120 viewport, 477 leaves 23 and is near the end, while 476
// leaves 24 and is not.
bool isNearEnd(double documentHeight, double viewportHeight, double visibleBottom) {
  return documentHeight <= viewportHeight ||
         documentHeight - visibleBottom < kScrollableTranscriptNearEndDistance;
}

bool needsLayout(std::optional<double> lastWidth, double width, bool textChanged,
                 bool weightChanged) {
  // An empty lastWidth means nothing was laid out yet. It is tested first, so the dereference
  // behind it only runs with a value. From 300, a width of 300.5 keeps the layout and 300.6 does
  // not.
  return !lastWidth || std::abs(*lastWidth - width) > kScrollableTranscriptRelayoutTolerance ||
         textChanged || weightChanged;
}

double viewHeight(double textHeight) {
  // A text 20 high still gets a view of 90, one of 120 keeps its height, and one of 900 stops at
  // 180 and scrolls.
  return std::clamp(textHeight, kScrollableTranscriptMinimumHeight,
                    kScrollableTranscriptMaximumHeight);
}

}  // namespace scrollable_transcript

TranscriptScrollFadeEffect::TranscriptScrollFadeEffect(bool showsBottomFade, QObject* parent)
    : QGraphicsEffect(parent), showsBottomFade_(showsBottomFade) {}

void TranscriptScrollFadeEffect::draw(QPainter* painter) {
  QPoint offset;
  // The offset comes back in the same logical coordinates as the pixmap, which is why drawImage
  // can use it unchanged.
  const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, PadToEffectiveBoundingRect);
  if (source.isNull()) {
    return;
  }
  QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  {
    // This scope ends the mask painter before the finished image is drawn with the other painter.
    QPainter mask(&image);
    const double ratio = image.devicePixelRatio();
    // The mask painter works in logical units, so the pixel size is divided by the ratio: 840
    // pixels at ratio 2 give a rectangle 420 wide.
    applyTranscriptScrollFadeMask(mask, QRectF(0, 0, image.width() / ratio, image.height() / ratio),
                                  showsBottomFade_);
  }
  painter->drawImage(offset, image);
}

ScrollableTranscriptText::ScrollableTranscriptText(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A bar that came and went with the overflow could change the viewport width, and with it the
  // wrapping and the measured height.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DarkScrollBar::apply(*this);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  setBackgroundVisible(false);
  viewport()->setAutoFillBackground(false);
  QPalette clear = palette();
  clear.setColor(QPalette::Base, Qt::transparent);
  clear.setColor(QPalette::Window, Qt::transparent);
  setPalette(clear);
  document()->setDocumentMargin(0);
  // A gap between the text and the scroll bar.
  setViewportMargins(0, 0, 8, 0);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    // While the view moves itself, the bar passes through positions the reader never chose;
    // judging those would switch following off or report a false scroll back.
    if (!refreshing_) contentBoundsChanged();
  });
  // The range follows a new text or height only after the view has laid it out.
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    // A larger range leaves the bar's value where it was, so a view that follows must be moved to
    // the new maximum. The flag keeps this move out of the handler above.
    if (followsEnd_) {
      refreshing_ = true;
      verticalScrollBar()->setValue(verticalScrollBar()->maximum());
      refreshing_ = false;
    }
  });
}

void ScrollableTranscriptText::setTranscript(const QString& text, const FontToken& font,
                                             const QColor& color) {
  if (color != color_) {
    // A new colour needs no new layout.
    color_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color_);
    setPalette(colors);
  }
  const bool weightChanged = !lastWeight_ || *lastWeight_ != font.weight;
  // render calls this for each update, so an unchanged text, width and weight must end here
  // without measuring the whole document again.
  if (!scrollable_transcript::needsLayout(lastWidth_, viewport()->width(), text != text_,
                                          weightChanged)) {
    return;
  }
  text_ = text;
  font_ = font;
  color_ = color;
  refresh();
}

void ScrollableTranscriptText::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  // needsLayout is true for an empty lastWidth_, so this check keeps resizes before the first
  // transcript from laying out an empty view.
  if (lastWidth_ &&
      scrollable_transcript::needsLayout(lastWidth_, viewport()->width(), false, false)) {
    refresh();
  }
}

double ScrollableTranscriptText::lineHeight() const {
  // At least 1, because isNearEnd multiplies the remaining scroll steps by it; with 0 any scroll
  // position would look like the end.
  return std::max(1, fontMetrics().lineSpacing());
}

double ScrollableTranscriptText::textHeight() const {
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout());
  double height = 0;
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    if (layout != nullptr) {
      // The plain text layout works block by block on demand, so blocks outside the viewport are
      // laid out here before their heights enter the sum.
      layout->ensureBlockLayout(block);
    }
    height += blockBoundingRect(block).height();
  }
  return height;
}

bool ScrollableTranscriptText::isNearEnd() const {
  // The plain text view scrolls by lines: its positions are turned into pixels.
  const QScrollBar* bar = verticalScrollBar();
  const double viewportHeight = viewport()->height();
  // With nothing to scroll, the height is capped at the viewport's, so the first test of the
  // decision function holds and the view counts as being at its end.
  const double documentHeight =
      bar->maximum() <= 0 ? std::min(textHeight(), viewportHeight) : textHeight();
  // The bar's remaining steps are lines. For a 500 high text with lines of 20, one step left gives
  // 480 and counts as near the end; three steps give 440 and do not.
  const double visibleBottom =
      documentHeight - double(bar->maximum() - bar->value()) * lineHeight();
  return scrollable_transcript::isNearEnd(documentHeight, viewportHeight, visibleBottom);
}

void ScrollableTranscriptText::refresh() {
  refreshing_ = true;
  // The near-end state and the position must be read from the old text and layout, since the bar
  // no longer tells where the reader was once the text is replaced.
  const bool wasNearEnd = isNearEnd();
  const int readingAt = verticalScrollBar()->value();
  // For a new width or weight alone the text is left in place, because setPlainText would also
  // drop the reader's selection.
  if (toPlainText() != text_) {
    setPlainText(text_);
  }
  setFont(font_.font());
  QPalette colors = palette();
  colors.setColor(QPalette::Text, color_);
  setPalette(colors);
  ++layoutCount_;
  // Measured only after the font is set, because wrapping and line heights depend on it.
  const double height = textHeight();
  measured_ = height;
  // Rounded up so that a fraction of a pixel does not cut the last line: 120.2 becomes 121.
  setFixedHeight(static_cast<int>(std::ceil(scrollable_transcript::viewHeight(height))));
  lastWidth_ = viewport()->width();
  lastWeight_ = font_.weight;
  // One pixel of slack keeps rounding from being reported as overflow.
  const double visible = viewport()->height() + 1;
  // Set before the bar is moved below: if the new range arrives only after this method, the
  // rangeChanged handler reads this flag and finishes the move to the end.
  followsEnd_ = wasNearEnd;
  ScrollableTranscriptReport next{height > visible, height > visible && !wasNearEnd};
  if (wasNearEnd) {
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    next.isReadingBack = false;
  } else {
    // A new text moves the view to its start; the reader stays where they were.
    verticalScrollBar()->setValue(readingAt);
  }
  refreshing_ = false;
  publish(next);
}

void ScrollableTranscriptText::contentBoundsChanged() {
  const bool overflows = verticalScrollBar()->maximum() > 0;
  // A text that fits counts as followed, so the view stays at the end once the text outgrows it.
  followsEnd_ = !overflows || isNearEnd();
  publish(overflows ? ScrollableTranscriptReport{true, !isNearEnd()}
                    : ScrollableTranscriptReport{});
}

void ScrollableTranscriptText::publish(const ScrollableTranscriptReport& report) {
  // Scrolling calls this at each step; stopping on an equal report avoids replacing the effect and
  // calling the listener again.
  if (report == report_) {
    return;
  }
  report_ = report;
  // The fades show only while the reader is back in an overflowing text.
  if (report_.isReadingBack) {
    // The widget takes ownership of the effect and deletes the one it had, here as well as when
    // null is set below.
    setGraphicsEffect(new TranscriptScrollFadeEffect(true, this));
  } else if (graphicsEffect() != nullptr) {
    setGraphicsEffect(nullptr);
  }
  if (reported_) {
    reported_(report_);
  }
}

TranscriptCopyButton::TranscriptCopyButton(platform::DesktopAppearance& appearance, QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance) {
  setFocusPolicy(Qt::StrongFocus);
  setFixedSize(24, 24);
  setCursor(Qt::PointingHandCursor);
}

void TranscriptCopyButton::setShown(bool shown) {
  if (shown_ != shown) {
    shown_ = shown;
    update();
  }
}

void TranscriptCopyButton::setConfirmed(bool confirmed) {
  if (confirmed_ != confirmed) {
    confirmed_ = confirmed;
    update();
  }
}

QString TranscriptCopyButton::symbolName() const {
  return confirmed_ ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc");
}

void TranscriptCopyButton::paintEvent(QPaintEvent*) {
  // A disabled button stays blank even under the pointer, so a text that cannot be copied offers
  // no symbol.
  if (!shown_ || !isEnabled()) {
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorToken tint = confirmed_ ? DesignColor::accent : DesignColor::textTertiary;
  DesignIcons::paint(painter, QRectF(6, 6, 12, 12), symbolName(),
                     tint.resolve(colorSchemeOf(appearance_)));
}

TurnTranscriptText::TurnTranscriptText(const QString& title, QUuid lineId,
                                       TurnTranscriptModel::Column column,
                                       const TurnTranscriptLook& look, Scheduler& scheduler,
                                       platform::DesktopAppearance& appearance,
                                       Clipboard& clipboard, QWidget* parent)
    : QWidget(parent),
      title_(title),
      look_(look),
      scheduler_(scheduler),
      appearance_(appearance),
      clipboard_(clipboard) {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  auto* block = new QVBoxLayout(this);
  block->setContentsMargins(0, 0, 0, 0);
  block->setSpacing(4);
  auto* header = new QHBoxLayout;
  header->setSpacing(6);
  titleLabel_ = new QLabel(title.toUpper(), this);
  QFont titleFont = FontToken{12, QFont::Medium}.font();
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  titleLabel_->setFont(titleFont);
  titleLabel_->setAccessibleName(titleLabel_->text());
  QPalette palette = titleLabel_->palette();
  palette.setColor(QPalette::WindowText, DesignColor::textSecondary.resolve(scheme));
  titleLabel_->setPalette(palette);
  header->addWidget(titleLabel_);
  copyButton_ = new TranscriptCopyButton(appearance_, this);
  copyButton_->setObjectName(QStringLiteral("orvane.turnTranscript.copyButton"));
  copyButton_->setAccessibleName(UIText::copyItem(title_));
  // Enter and leave events tell this widget about the pointer only; the button's focus changes
  // have to be watched through the filter.
  copyButton_->installEventFilter(this);
  connect(copyButton_, &QAbstractButton::clicked, this, [this] { copy(); });
  header->addWidget(copyButton_);
  header->addStretch();
  block->addLayout(header);
  shortText_ = new StreamingTranscriptText(scheduler_, this);
  shortText_->setFont(look_.font.font());
  shortText_->setForegroundColor(look_.color.resolve(scheme));
  shortText_->setLineSpacing(look_.lineSpacing);
  shortText_->setTextSelectionEnabled(true);
  shortText_->setReduceMotion(appearance_.reducesMotion());
  block->addWidget(shortText_);
  // Created after the label, button and short text, because its callback runs render, which uses
  // them.
  model_ = std::make_unique<TurnTranscriptModel>(scheduler_, lineId, column, [this] { render(); });
  connect(&appearance_, &platform::DesktopAppearance::changed, this, [this] { applyAppearance(); });
}

void TurnTranscriptText::applyAppearance() {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  QPalette palette = titleLabel_->palette();
  palette.setColor(QPalette::WindowText, DesignColor::textSecondary.resolve(scheme));
  titleLabel_->setPalette(palette);
  shortText_->setForegroundColor(look_.color.resolve(scheme));
  shortText_->setReduceMotion(appearance_.reducesMotion());
  if (longText_ != nullptr) {
    // For an unchanged text and width this only swaps the palette colour and does not lay out
    // again.
    longText_->setTranscript(model_->shownText(), look_.font, look_.color.resolve(scheme));
  }
  copyButton_->update();
}

TurnTranscriptText::~TurnTranscriptText() {
  // The model's timers call back into this widget: they go first.
  model_.reset();
}

void TurnTranscriptText::setText(const QString& text, const QString& displayText, bool copyable) {
  model_->setText(text, displayText, copyable);
  // Renders at once, though the model may still return the previous text while it holds a rewrite
  // back; its callback renders again when the hold ends.
  render();
}

void TurnTranscriptText::setHoldsLiveRewrites(bool holds) { model_->setHoldsLiveRewrites(holds); }

void TurnTranscriptText::render() {
  // model_ is null until the constructor has assigned it, and again once the destructor has reset
  // it, so a callback at either time does nothing.
  if (!model_) {
    return;
  }
  if (model_->usesScrollableText()) {
    // Built on first need and then kept: a later short text only hides it, and the next long one
    // reuses it.
    if (longText_ == nullptr) {
      longText_ = new ScrollableTranscriptText(this);
      longText_->setAccessibleName(title_);
      layout()->addWidget(longText_);
    }
    shortText_->hide();
    longText_->show();
    longText_->setTranscript(model_->shownText(), look_.font,
                             look_.color.resolve(colorSchemeOf(appearance_)));
  } else {
    if (longText_ != nullptr) {
      longText_->hide();
    }
    shortText_->show();
    shortText_->setText(model_->shownText());
  }
  renderCopyControl();
}

bool TurnTranscriptText::showsCopyControl() const {
  // The feedback term keeps the check mark visible after the pointer has left, and the focus term
  // shows the control to keyboard users.
  return isHovering_ || model_->isCopyFeedbackVisible() || copyButton_->hasFocus();
}

void TurnTranscriptText::renderCopyControl() {
  const bool canCopy = model_->canCopy();
  const bool confirmed = model_->isCopyFeedbackVisible();
  copyButton_->setEnabled(canCopy);
  copyButton_->setConfirmed(confirmed);
  copyButton_->setShown(showsCopyControl());
  copyButton_->setToolTip(confirmed ? UIText::copiedConfirmation() : UIText::copyItem(title_));
  copyButton_->setAccessibleDescription(confirmed ? UIText::copiedConfirmation()
                                                  : UIText::copyAction());
}

void TurnTranscriptText::copy() {
  // The model supplies the text instead of the views, which may hold a different display text. The
  // control is then redrawn at once to show the confirmation.
  model_->copy([this](const QString& text) { clipboard_.putPlainText(text); });
  renderCopyControl();
}

void TurnTranscriptText::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  isHovering_ = true;
  renderCopyControl();
}

void TurnTranscriptText::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  isHovering_ = false;
  renderCopyControl();
}

bool TurnTranscriptText::eventFilter(QObject* watched, QEvent* event) {
  // The focus has moved by the time its event arrives.
  if (watched == copyButton_ &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    renderCopyControl();
  }
  // The event is only observed: the base result is returned, so the button still handles its own
  // focus change.
  return QWidget::eventFilter(watched, event);
}

}  // namespace orvane
