/*
 * Lays out the question asked before deep minutes are made, with an explanation, a warning when
 * the record has no website and a note on what is sent. Cancel and the header only call close,
 * while confirm goes through DeepConfirmPageModel, which starts the job and then closes. The page
 * keeps a copy of the record, and recordChanged() brings the warning in line with it.
 */
#include "ui/briefing/deep_confirm_page.h"

#include <QVBoxLayout>

#include "briefing/briefing_workflow.h"
#include "model/text/ui_text_briefing_pages.h"
#include "ui/briefing/briefing_page_kit.h"

namespace orvane {

void DeepConfirmPageModel::confirm(const BriefingRecord& record, BriefingWorkflow& workflow,
                                   const std::function<void()>& close) {
  // The job starts first because the record may be the page's own copy, and close may end the page
  // that holds it.
  workflow.generateMinutes(record.id, BriefingTier::deep);
  if (close) close();
}

DeepConfirmPage::DeepConfirmPage(const BriefingRecord& record, BriefingWorkflow& workflow,
                                 std::function<void()> close,
                                 const platform::DesktopAppearance& appearance, QWidget* parent)
    : BriefingRecordPage(parent) {
  record_ = record;
  setObjectName(QStringLiteral("orvane.briefing.deepConfirmPage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  header_ = new BriefingPageHeader(UIText::deepConfirmTitle(), close, appearance, this);
  column->addWidget(header_);

  auto* texts = new QVBoxLayout();
  texts->setContentsMargins(24, 0, 24, 0);
  texts->setSpacing(12);
  auto* explanation =
      new BriefingPageLabel(UIText::deepConfirmExplanation(), BriefingPageFont::explanation,
                            DesignColor::textSecondary, appearance, this);
  explanation->setWordWrap(true);
  auto* notice =
      new BriefingPageLabel(UIText::deepConfirmMissingWebsite(), BriefingPageFont::notice,
                            DesignColor::warning, appearance, this);
  notice->setObjectName(QStringLiteral("orvane.briefingPage.websiteNotice"));
  notice->setWordWrap(true);
  notice_ = notice;
  auto* sent = new BriefingPageLabel(UIText::deepConfirmWhatIsSent(), BriefingPageFont::fineprint,
                                     DesignColor::textTertiary, appearance, this);
  sent->setWordWrap(true);
  texts->addWidget(explanation);
  texts->addWidget(notice_);
  texts->addWidget(sent);
  column->addLayout(texts);
  column->addStretch(1);

  cancel_ = new BriefingPageButton(UIText::briefingPageCancel(), DesignColor::textSecondary, false,
                                   appearance);
  cancel_->setObjectName(QStringLiteral("orvane.briefingPage.cancel"));
  confirm_ =
      new BriefingPageButton(UIText::deepConfirmButton(), DesignColor::warning, true, appearance);
  confirm_->setObjectName(QStringLiteral("orvane.briefingPage.confirm"));
  column->addWidget(briefingPageButtonRow({cancel_, confirm_}, this));

  connect(cancel_, &QAbstractButton::clicked, this, [close] {
    if (close) close();
  });
  // record_ is read at the click, not copied into the lambda, so the page's current record is
  // used. The workflow is held by reference and has to outlive the page.
  connect(confirm_, &QAbstractButton::clicked, this,
          [this, &workflow, close] { DeepConfirmPageModel::confirm(record_, workflow, close); });
  // Sets the notice's first visibility, which needs notice_ to exist and record_ to be filled.
  recordChanged();
}

void DeepConfirmPage::recordChanged() {
  notice_->setVisible(DeepConfirmPageModel::showsMissingWebsite(record_));
}

}  // namespace orvane
