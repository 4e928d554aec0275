#include "ui/notch/caption_line_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "model/text/ui_text_board.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/streaming_transcript_text.h"
#include "ui/design/surfaces.h"
#include "ui/design/zev_chip.h"
#include "ui/notch/caption_line_layout.h"

namespace orvane {

struct CaptionLineView::Column {
  std::unique_ptr<TurnTranscriptModel> model;
  StreamingTranscriptText* text = nullptr;
};

CaptionLineView::CaptionLineView(const CaptionLine& line, bool showsTranslationPane, bool isLive,
                                 Scheduler& scheduler, platform::DesktopAppearance& appearance,
                                 QWidget* parent)
    : QWidget(parent),
      key_{line.id, line.revision, showsTranslationPane, isLive},
      appearance_(appearance) {
  const ColorScheme scheme = colorSchemeOf(appearance_);
  auto* row = new QHBoxLayout(this);
  const QMarginsF padding = stageBlockPadding(isLive);
  row->setContentsMargins(padding.toMargins());
  row->setSpacing(16);
  if (const auto chip = speakerChipFor(line)) {
    auto* chipColumn = new QWidget(this);
    chipColumn->setFixedWidth(static_cast<int>(kCaptionSpeakerColumnWidth));
    auto* chipLayout = new QVBoxLayout(chipColumn);
    chipLayout->setContentsMargins(0, 0, 0, 0);
    auto* chipView = new ZevChip(chip->text, chip->symbolName, chip->tint, appearance_);
    chipView->setAccessibleName(chip->text);
    chipLayout->addWidget(chipView, 0, Qt::AlignLeft | Qt::AlignTop);
    chipLayout->addStretch();
    row->addWidget(chipColumn, 0, Qt::AlignTop);
  }
  auto* texts = new QVBoxLayout;
  texts->setSpacing(8);
  row->addLayout(texts, 1);
  for (const auto& look : captionColumnsFor(line, showsTranslationPane)) {
    auto column = std::make_unique<Column>();
    auto* block = new QVBoxLayout;
    block->setSpacing(4);
    const bool isTranslation = look.column == TurnTranscriptModel::Column::translation;
    auto* title = new QLabel(
        (isTranslation ? UIText::captionTranslationTitle() : UIText::captionSourceTitle())
            .toUpper(),
        this);
    QFont titleFont = FontToken{12, QFont::Medium}.font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    title->setFont(titleFont);
    title->setAccessibleName(title->text());
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, ZevColor::textSecondary.resolve(scheme));
    title->setPalette(palette);
    block->addWidget(title);
    column->text = new StreamingTranscriptText(scheduler, this);
    column->text->setFont(look.font.font());
    column->text->setForegroundColor(look.color.resolve(scheme));
    column->text->setLineSpacing(look.lineSpacing);
    column->text->setTextSelectionEnabled(true);
    column->text->setReduceMotion(appearance_.reducesMotion());
    block->addWidget(column->text);
    texts->addLayout(block);
    Column* held = column.get();
    column->model = std::make_unique<TurnTranscriptModel>(scheduler, line.id, look.column, [held] {
      // A hold that ends later shows its text here.
      if (held->model) held->text->setText(held->model->shownText());
    });
    column->model->setHoldsLiveRewrites(isLive);
    column->model->setText(look.text, look.displayText);
    column->text->setText(column->model->shownText());
    columns_.push_back(std::move(column));
  }
  texts->addStretch();
}

CaptionLineView::~CaptionLineView() = default;

void CaptionLineView::update(const CaptionLine& line, bool isLive) {
  key_ = {line.id, line.revision, key_.showsTranslationPane, isLive};
  const auto specs = captionColumnsFor(line, key_.showsTranslationPane);
  for (size_t i = 0; i < specs.size() && i < columns_.size(); ++i) {
    columns_[i]->model->setHoldsLiveRewrites(isLive);
    columns_[i]->model->setText(specs[i].text, specs[i].displayText);
    columns_[i]->text->setText(columns_[i]->model->shownText());
  }
  QWidget::update();
}

void CaptionLineView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintStageBlock(painter, rect(), key_.isLive, colorSchemeOf(appearance_));
}

}  // namespace orvane
