#include "ui/workbench/workbench_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace orvane {

WorkbenchView::WorkbenchView(Options options, QWidget* parent)
    : QWidget(parent),
      viewport_(options.captionViewport),
      actions_(std::move(options.windowActions)),
      isEmbedded_(options.isEmbedded),
      isCaptionVisible_(options.isCaptionVisible),
      accessory_(options.trailingAccessory) {
  auto* column = new QVBoxLayout(this);
  const int margin = isEmbedded_ ? 12 : 20;
  column->setContentsMargins(margin, margin, margin, margin);
  column->setSpacing(8);
  if (accessory_) {
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    accessory_->setParent(this);
    row->addWidget(accessory_, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(row);
  }
  if (options.makeBanner) {
    if (QWidget* banner = options.makeBanner(this)) column->addWidget(banner);
  }
  if (options.makeCaptionBoard) board_ = options.makeCaptionBoard(viewport_, this);
  if (board_) column->addWidget(board_, 1);
  if (options.fixedWidth) setFixedWidth(static_cast<int>(*options.fixedWidth));
}

void WorkbenchView::setCaptionVisible(bool visible) {
  if (isCaptionVisible_ == visible) return;
  isCaptionVisible_ = visible;
  emit isCaptionVisibleChanged();
}

}  // namespace orvane
