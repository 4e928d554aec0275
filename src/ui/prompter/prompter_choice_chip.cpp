/*
 * Paints a dark-scheme capsule sized from its own text, font and paddings. The look follows
 * selected_, which setSelected mirrors into Qt's checked flag; since nextCheckState does nothing,
 * a click only emits its signals and the owner must call setSelected to move the selection.
 */
#include "ui/prompter/prompter_choice_chip.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/design/design_color.h"
#include "ui/design/design_font.h"

namespace orvane {

PrompterChoiceChip::PrompterChoiceChip(const QString& text, int horizontalPadding,
                                       int verticalPadding, std::optional<int> height,
                                       QWidget* parent)
    : QAbstractButton(parent),
      horizontalPadding_(horizontalPadding),
      verticalPadding_(verticalPadding),
      height_(height) {
  setText(text);
  setFont(DesignFont::chip.font());
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  // Checked carries the selected state for assistive tools; a click never toggles it.
  setCheckable(true);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PrompterChoiceChip::setSelected(bool selected) {
  // An unchanged value returns early, so it costs no repaint.
  if (selected == selected_) return;
  selected_ = selected;
  setChecked(selected);
  update();
}

QSize PrompterChoiceChip::sizeHint() const {
  const QFontMetrics metrics(font());
  const int width = metrics.horizontalAdvance(text()) + 2 * horizontalPadding_;
  // A given height replaces the whole sum, vertical padding included; the width still follows the
  // text.
  return {width, height_.value_or(metrics.height() + 2 * verticalPadding_)};
}

void PrompterChoiceChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (isDown()) painter.setOpacity(0.8);
  QPainterPath capsule;
  // A radius of half the height makes both ends semicircles at whatever size the chip has.
  capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
  painter.fillPath(
      capsule,
      (selected_ ? NotchColor::selectedFill : NotchColor::raised).resolve(ColorScheme::dark));
  painter.setPen((selected_ ? NotchColor::selectedLabel : NotchColor::controlLabel)
                     .resolve(ColorScheme::dark));
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace orvane
