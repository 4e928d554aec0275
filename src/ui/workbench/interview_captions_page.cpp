/*
 * Stacks a stage header, a save-failure notice, the caption board and a console bar in one column,
 * and wraps that page in a sheet with a header and a close callback. Session, scheduler and
 * appearance come in as references and are handed on to the child widgets. Every resize of the
 * page decides anew whether the console is compact.
 */
#include "ui/workbench/interview_captions_page.h"

#include <QPainter>
#include <QVBoxLayout>

#include "model/text/ui_text_console.h"
#include "ui/design/design_color.h"
#include "ui/workbench/capture_console_rules.h"
#include "ui/workbench/console_bar_view.h"
#include "ui/workbench/session_status_pill.h"
#include "ui/workbench/sheet_header.h"
#include "ui/workbench/stage_header_view.h"

namespace orvane {

InterviewCaptionsPage::InterviewCaptionsPage(Options o, QWidget* parent)
    : QWidget(parent), board_(o.board) {
  setObjectName(QStringLiteral("orvane.captionsPage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new StageHeaderView(o.session, o.hasPane, o.appearance, this));
  auto* notice = new QVBoxLayout();
  notice->setContentsMargins(24, 8, 24, 0);
  notice->addWidget(new SaveFailureNotice(o.session, o.appearance, this));
  column->addLayout(notice);
  if (board_) {
    // The page becomes the board's owner; stretch 1 then gives the board the spare height.
    board_->setParent(this);
    column->addWidget(board_, 1);
  } else {
    // Fills the place of an absent board, so the console still sits at the bottom.
    column->addStretch(1);
  }
  console_ = new ConsoleBarView(ConsoleBarView::Options{.session = o.session,
                                                        .scheduler = o.scheduler,
                                                        .appearance = o.appearance,
                                                        .isCompact = false,
                                                        .startSession = o.startSession},
                                this);
  auto* inset = new QVBoxLayout();
  inset->setContentsMargins(16, 12, 16, 16);
  inset->addWidget(console_);
  column->addLayout(inset);
}

void InterviewCaptionsPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The console is built as not compact. Qt sends a resize before the first show, so the form fits
  // the width by then.
  console_->setCompact(console_rules::isCompact(width()));
}

InterviewCaptionsSheet::InterviewCaptionsSheet(InterviewCaptionsPage::Options options,
                                               std::function<void()> close, QWidget* parent)
    : QWidget(parent), appearance_(options.appearance) {
  setObjectName(QStringLiteral("orvane.captionsSheet"));
  // The maximum of 900 also caps the width that the page inside passes to isCompact().
  setMaximumSize(900, 620);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(
      new SheetHeader(UIText::captionsSheetTitle(), std::move(close), nullptr, appearance_, this));
  // The options are moved from here, so later code uses appearance_, which was bound before.
  page_ = new InterviewCaptionsPage(std::move(options), this);
  column->addWidget(page_, 1);
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

// A plain child widget paints no background of its own, so the canvas colour is filled by hand.
void InterviewCaptionsSheet::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), DesignColor::canvas.resolve(colorSchemeOf(appearance_)));
}

}  // namespace orvane
