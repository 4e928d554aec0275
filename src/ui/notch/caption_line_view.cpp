/*
 * Builds the widgets of one caption line and keeps them in step with its revisions. The
 * constructor asks the layout functions for the chip and the columns and makes one text widget per
 * column; update() feeds new texts into those same widgets. The key records the line's id,
 * revision, pane setting and live flag, and painting takes the live flag from it.
 */
#include "ui/notch/caption_line_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "model/text/ui_text_board.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/chip.h"
#include "ui/design/surfaces.h"
#include "ui/notch/caption_line_layout.h"
#include "ui/notch/turn_transcript_text.h"

namespace orvane {

CaptionLineView::CaptionLineView(const CaptionLine& line, bool showsTranslationPane, bool isLive,
                                 Scheduler& scheduler, platform::DesktopAppearance& appearance,
                                 Clipboard& clipboard, QWidget* parent)
    : QWidget(parent),
      key_{line.id, line.revision, showsTranslationPane, isLive},
      appearance_(appearance) {
  auto* row = new QHBoxLayout(this);
  const QMarginsF padding = stageBlockPadding(isLive);
  row->setContentsMargins(padding.toMargins());
  row->setSpacing(16);
  // Without a label no column is added, so the texts start at the left padding instead of after an
  // empty 72-wide gap.
  if (const auto chip = speakerChipFor(line)) {
    auto* chipColumn = new QWidget(this);
    chipColumn->setFixedWidth(static_cast<int>(kCaptionSpeakerColumnWidth));
    auto* chipLayout = new QVBoxLayout(chipColumn);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    auto* chipView = new Chip(chip->text, chip->symbolName, chip->tint, appearance_);
    chipView->setAccessibleName(chip->text);
    chipLayout->addWidget(chipView, 0, Qt::AlignLeft | Qt::AlignTop);
    chipLayout->addStretch();
    row->addWidget(chipColumn, 0, Qt::AlignTop);
  }
  auto* texts = new QVBoxLayout;
  texts->setSpacing(8);
  row->addLayout(texts, 1);
  for (const auto& look : captionColumnsFor(line, showsTranslationPane)) {
    const bool isTranslation = look.column == TurnTranscriptModel::Column::translation;
    auto* column = new TurnTranscriptText(
        isTranslation ? UIText::captionTranslationTitle() : UIText::captionSourceTitle(), line.id,
        look.column, {look.font, look.color, look.lineSpacing}, scheduler, appearance_, clipboard,
        this);
    // The hold flag is set before the text here and in update(), so the text arrives with the
    // right flag in force.
    column->setHoldsLiveRewrites(isLive);
    column->setText(look.text, look.displayText, look.copyable);
    texts->addWidget(column);
    columns_.push_back(column);
  }
  texts->addStretch();
}

CaptionLineView::~CaptionLineView() = default;

// Changes the texts, the key and the padding. The chip, the pane setting and the set of columns
// stay as constructed, so a change to one of those needs a new view.
void CaptionLineView::update(const CaptionLine& line, bool isLive) {
  key_ = {line.id, line.revision, key_.showsTranslationPane, isLive};
  layout()->setContentsMargins(stageBlockPadding(isLive).toMargins());
  const auto specs = captionColumnsFor(line, key_.showsTranslationPane);
  // The number of specs follows from the pane setting, which the key carries over, so both sizes
  // agree; the double bound keeps the indexing within either vector.
  for (size_t i = 0; i < specs.size() && i < columns_.size(); ++i) {
    columns_[i]->setHoldsLiveRewrites(isLive);
    columns_[i]->setText(specs[i].text, specs[i].displayText, specs[i].copyable);
  }
  // The qualified name is needed because this class's own update() hides the repaint request. The
  // stage block must be redrawn as the live flag may have changed.
  QWidget::update();
}

void CaptionLineView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintStageBlock(painter, rect(), key_.isLive, colorSchemeOf(appearance_));
}

}  // namespace orvane
