/*
 * Shows what would go to the Trash with a company and asks for confirmation. The inventory decides
 * the form of the page: with something in it, the page lists one line for each kind of data and
 * offers a confirm button; with nothing, it gives an explanation and a cancel button. The page
 * moves nothing itself. It calls onConfirm and stays as it is, so the caller either closes it or
 * reports a failure through setError(), after which the user can confirm again.
 */
#include "ui/briefing/delete_company_page.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_companies.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_view_kit.h"
#include "ui/design/design_icons.h"

namespace orvane {

// The order is fixed: bank file, records, draft, missed questions, debriefs. Files and folders are
// listed by being there, so a debrief folder with 0 reports still gets its line, while records and
// missed questions need a count above 0.
QStringList DeleteCompanyPage::lines(const CompanyRemoval::Inventory& inventory) {
  QStringList result;
  if (inventory.bankFile) result.append(UIText::bankFileSummary(inventory.bankQuestionCount));
  if (!inventory.recordIds.isEmpty()) {
    result.append(UIText::briefingRecordsSummary(inventory.recordIds.size()));
  }
  if (inventory.draftFile) result.append(UIText::tailoredDraftSummary());
  if (inventory.missedCount > 0) {
    result.append(UIText::unpreparedQuestionsSummary(inventory.missedCount));
  }
  if (inventory.debriefFolder) {
    result.append(UIText::debriefReportsSummary(inventory.debriefReportCount));
  }
  return result;
}

// Has to test the same five parts as lines(). If a new part went into only one of them, the page
// could offer a confirm button over an empty list, or hide a line behind the empty text.
bool DeleteCompanyPage::isEmpty(const CompanyRemoval::Inventory& inventory) {
  return !inventory.bankFile && inventory.recordIds.isEmpty() && !inventory.draftFile &&
         inventory.missedCount == 0 && !inventory.debriefFolder;
}

DeleteCompanyPage::DeleteCompanyPage(const CompanyRemoval::Inventory& inventory,
                                     std::optional<QString> error, std::function<void()> onConfirm,
                                     std::function<void()> onCancel,
                                     const platform::DesktopAppearance& appearance, QWidget* parent)
    : QWidget(parent), onCancel_(std::move(onCancel)), lines_(lines(inventory)) {
  setObjectName(QStringLiteral("orvane.companies.deletePage"));
  // Lets the page take the keyboard focus, which it needs for Escape to reach keyPressEvent().
  setFocusPolicy(Qt::StrongFocus);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(14);
  // Shared by the header's close button and the cancel button, so both leave the page the same
  // way.
  const auto cancel = [this] {
    if (onCancel_) onCancel_();
  };
  auto* header = new BriefingPageHeader(UIText::deleteCompanyQuestion(inventory.company), cancel,
                                        appearance, this);
  close_ = header->closeButton();
  close_->setAccessibleName(UIText::companiesCancel());
  close_->setToolTip(UIText::companiesCancel());
  // Found by its object name, so the result is null if the header names its title otherwise;
  // title() then returns an empty string.
  title_ = header->findChild<BriefingPageLabel*>(QStringLiteral("orvane.briefingPage.title"));
  column->addWidget(header);

  auto* body = new QWidget(this);
  auto* content = new QVBoxLayout(body);
  content->setContentsMargins(24, 0, 24, 0);
  content->setSpacing(14);
  if (isEmpty(inventory)) {
    auto* only =
        new BriefingPageLabel(UIText::companyOnlyInGeneralBank(), FontToken{13, QFont::Normal},
                              DesignColor::textSecondary, appearance, body);
    only->setObjectName(QStringLiteral("orvane.companies.deleteOnlyGeneral"));
    only->setWordWrap(true);
    content->addWidget(only);
  } else {
    auto* lead = new BriefingPageLabel(UIText::movedToTrashList(), FontToken{13, QFont::Normal},
                                       DesignColor::textSecondary, appearance, body);
    lead->setWordWrap(true);
    content->addWidget(lead);
    auto* box =
        new BriefingCardFrame(DesignColor::surface, DesignColor::border, 12, appearance, body);
    box->setObjectName(QStringLiteral("orvane.companies.deleteInventory"));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(14, 14, 14, 14);
    rows->setSpacing(6);
    const QColor tint = DesignColor::textPrimary.resolve(colorSchemeOf(appearance));
    const qreal ratio = devicePixelRatioF();
    for (const QString& line : lines_) {
      auto* row = new QHBoxLayout();
      row->setSpacing(8);
      auto* icon = new QLabel(box);
      // Drawn in device pixels and then marked with the ratio, so the icon stays sharp at its
      // 14-point size: at a ratio of 1.5 the image is 21 pixels wide and still fills the 14 by 14
      // label.
      QImage image = DesignIcons::render(QStringLiteral("trash"),
                                         QSize(qRound(14 * ratio), qRound(14 * ratio)), tint);
      image.setDevicePixelRatio(ratio);
      icon->setPixmap(QPixmap::fromImage(image));
      icon->setFixedSize(14, 14);
      row->addWidget(icon, 0, Qt::AlignVCenter);
      auto* text = new BriefingPageLabel(line, FontToken{14, QFont::Normal},
                                         DesignColor::textPrimary, appearance, box);
      text->setWordWrap(true);
      row->addWidget(text, 1);
      rows->addLayout(row);
    }
    content->addWidget(box);
    auto* note =
        new BriefingPageLabel(UIText::prepareSelectionResets(), FontToken{12, QFont::Normal},
                              DesignColor::textTertiary, appearance, body);
    note->setWordWrap(true);
    content->addWidget(note);
  }
  // Built for both forms of the page, since setError() and error() use it without a check.
  error_ = new BriefingPageLabel(QString(), FontToken{13, QFont::Normal}, DesignColor::danger,
                                 appearance, body);
  error_->setObjectName(QStringLiteral("orvane.companies.deleteError"));
  error_->setWordWrap(true);
  content->addWidget(error_);
  column->addWidget(body);
  column->addStretch(1);

  cancel_ = new BriefingPageButton(UIText::companiesCancel(), DesignColor::textSecondary, false,
                                   appearance);
  cancel_->setObjectName(QStringLiteral("orvane.companies.deleteCancel"));
  connect(cancel_, &QAbstractButton::clicked, this, cancel);
  if (isEmpty(inventory)) {
    column->addWidget(briefingPageButtonRow({cancel_}, this));
  } else {
    // Created in this branch alone, so confirmButton() is null for an empty inventory and callers
    // have to allow for that.
    confirm_ =
        new BriefingPageButton(UIText::moveToTrashConfirm(), DesignColor::danger, true, appearance);
    confirm_->setObjectName(QStringLiteral("orvane.companies.deleteConfirm"));
    connect(confirm_, &QAbstractButton::clicked, this, [onConfirm = std::move(onConfirm)] {
      if (onConfirm) onConfirm();
    });
    column->addWidget(briefingPageButtonRow({cancel_, confirm_}, this));
  }
  // Also hides the label when there is no error yet, so it runs once error_ exists.
  setError(error);
}

void DeleteCompanyPage::setError(const std::optional<QString>& error) {
  error_->setText(error.value_or(QString()));
  error_->setVisible(error.has_value());
}

std::optional<QString> DeleteCompanyPage::error() const {
  // Asks whether the label was hidden on purpose, not whether it is on screen, so the answer is
  // right before the page is first shown. An error with an empty text still counts as an error.
  if (error_->isHidden()) return std::nullopt;
  return error_->text();
}

QString DeleteCompanyPage::title() const { return title_ ? title_->text() : QString(); }

void DeleteCompanyPage::keyPressEvent(QKeyEvent* event) {
  // Escape cancels; no key confirms.
  if (event->key() == Qt::Key_Escape) {
    // Accepted before the callback because cancelling may end the page; nothing of the page is
    // touched after it.
    event->accept();
    if (onCancel_) onCancel_();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace orvane
