/*
 * Copies a row's text to a clipboard on a left click and then marks the row as copied, through its
 * tooltip, its flag and a signal.
 */
#include "ui/prompter/copyable_row.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "interview/bank/strip_furigana.h"
#include "model/text/ui_text_prompter.h"
#include "platform/desktop/clipboard.h"
#include "ui/design/design_color.h"

namespace orvane {

namespace {

// One clipboard shared by the rows given none, created on first use.
Clipboard& desktopClipboard() {
  static QtClipboard clipboard;
  return clipboard;
}

}  // namespace

CopyableRow::CopyableRow(QString text, Clipboard* clipboard, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), clipboard_(clipboard) {
  setCursor(Qt::PointingHandCursor);
  setToolTip(UIText::prompterClickToCopy());
  // Reads the member, because the parameter has been moved from.
  setAccessibleName(text_);
}

void CopyableRow::adopt(QWidget* child) { child->setAttribute(Qt::WA_TransparentForMouseEvents); }

void CopyableRow::mouseReleaseEvent(QMouseEvent* event) {
  // Qt sends the release to the widget that was pressed, so dragging off the row before letting go
  // cancels the copy.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  Clipboard& clipboard = clipboard_ != nullptr ? *clipboard_ : desktopClipboard();
  clipboard.putPlainText(stripFurigana(text_));
  copied_ = true;
  setToolTip(UIText::prompterCopied());
  // Emitted last, so a slot already sees isCopied() as true.
  emit copied();
}

void CopyableRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()), 10, 10);
  painter.fillPath(shape, NotchColor::raised.resolve(ColorScheme::dark));
}

}  // namespace orvane
