/*
 * Puts the question whether to delete one record, and deletes it on a click. The page keeps its
 * own copy of the record, and the static model functions turn that copy into the warning text and
 * the store call. Cancel and the header get the same close callback, and neither deletes anything.
 * The store is held by reference and must outlive the page.
 */
#include "ui/briefing/delete_page.h"

#include <QVBoxLayout>

#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "model/text/ui_text_briefing_pages.h"
#include "model/text/ui_text_dates.h"
#include "ui/briefing/briefing_page_kit.h"

namespace orvane {

QString DeletePageModel::warning(const BriefingRecord& record) {
  return UIText::deleteRecordWarning(record.company,
                                     UIText::monthDayTime(record.firstSegmentStart()));
}

// Deletes by id first and then closes, so the page is still open while the store works. An empty
// callback is allowed and leaves the page open.
void DeletePageModel::remove(const BriefingRecord& record, BriefingStore& store,
                             const std::function<void()>& close) {
  store.deleteRecord(record.id);
  if (close) close();
}

DeletePage::DeletePage(const BriefingRecord& record, BriefingStore& store,
                       std::function<void()> close, const platform::DesktopAppearance& appearance,
                       QWidget* parent)
    : BriefingRecordPage(parent) {
  record_ = record;
  setObjectName(QStringLiteral("orvane.briefing.deletePage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  header_ = new BriefingPageHeader(UIText::deleteRecordTitle(), close, appearance, this);
  column->addWidget(header_);

  warning_ = new BriefingPageLabel(QString(), BriefingPageFont::explanation,
                                   DesignColor::textSecondary, appearance, this);
  warning_->setObjectName(QStringLiteral("orvane.briefingPage.warning"));
  warning_->setWordWrap(true);
  warning_->setContentsMargins(24, 0, 24, 0);
  column->addWidget(warning_);
  column->addStretch(1);

  cancel_ = new BriefingPageButton(UIText::briefingPageCancel(), DesignColor::textSecondary, false,
                                   appearance);
  cancel_->setObjectName(QStringLiteral("orvane.briefingPage.cancel"));
  delete_ =
      new BriefingPageButton(UIText::deleteRecordButton(), DesignColor::danger, true, appearance);
  delete_->setObjectName(QStringLiteral("orvane.briefingPage.delete"));
  column->addWidget(briefingPageButtonRow({cancel_, delete_}, this));

  connect(cancel_, &QAbstractButton::clicked, this, [close] {
    if (close) close();
  });
  // Reads record_ at the click rather than a copy taken here, so the record deleted is the one the
  // warning last described.
  connect(delete_, &QAbstractButton::clicked, this,
          [this, &store, close] { DeletePageModel::remove(record_, store, close); });
  // Fills the warning, which was made empty above, so the first text and later ones take the same
  // path. It has to follow the creation of warning_.
  recordChanged();
}

QString DeletePage::warning() const { return warning_->text(); }

void DeletePage::recordChanged() { warning_->setText(DeletePageModel::warning(record_)); }

}  // namespace orvane
