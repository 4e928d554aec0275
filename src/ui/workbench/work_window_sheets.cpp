/*
 * Builds two pages over the work window, one for question banks and one for personas, each a
 * header with a drop-down menu above a content area. Both menus are filled afresh each time they
 * open, and choosing an entry only changes the model or store. Its change signal then updates the
 * label and, for banks, replaces the page below, so a change made elsewhere takes the same path.
 */
#include "ui/workbench/work_window_sheets.h"

#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "interview/persona/assist_profile_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_console.h"
#include "ui/design/action_text.h"
#include "ui/design/design_color.h"
#include "ui/design/menu_value_label.h"
#include "ui/interview/assist_profile_editor_view.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/sheet_header.h"
#include "ui/workbench/workbench_empty_page.h"

namespace orvane {

namespace {

constexpr double kMenuFontSize = 14;

// Must be called from the widget's own paintEvent, as Qt allows painting on a widget only there.
// The temporary painter ends with the statement.
void paintWindowBackground(QWidget& widget, platform::DesktopAppearance& appearance) {
  QPainter(&widget).fillRect(widget.rect(), DesignColor::canvas.resolve(colorSchemeOf(appearance)));
}

}  // namespace

// Companies A and B give four entries: general bank, divider, A, B. An empty list gives the
// general bank alone. The divider has no company either, so test isDivider before reading company.
QList<BankMenuEntry> bankMenuEntries(const QStringList& companies) {
  QList<BankMenuEntry> entries{
      {.company = std::nullopt, .title = UIText::generalBankName(), .isDivider = false}};
  if (!companies.isEmpty()) {
    entries.append({.company = std::nullopt, .title = QString(), .isDivider = true});
  }
  for (const QString& company : companies) {
    entries.append({.company = company, .title = company, .isDivider = false});
  }
  return entries;
}

QString bankMenuLabel(const std::optional<QString>& company) {
  return company.value_or(UIText::generalBankName());
}

// The order matters: the menu button must exist before the header takes it over as its trailing
// control, and before companyChanged sets its text. The final call makes the first page, since no
// change signal has fired yet.
BankEditorSheet::BankEditorSheet(ReplyAssistStore* assist, WorkbenchModel& workbench,
                                 platform::DesktopAppearance& appearance,
                                 BankPageFactory makeBankPage, std::function<void()> close,
                                 QWidget* parent)
    : QWidget(parent),
      assist_(assist),
      workbench_(workbench),
      appearance_(appearance),
      makeBankPage_(std::move(makeBankPage)) {
  setObjectName(QStringLiteral("orvane.bankSheet"));
  setMaximumSize(880, 700);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  menu_ = new MenuValueButton(bankMenuLabel(workbench_.bankCompany()), kMenuFontSize, appearance_);
  menu_->setObjectName(QStringLiteral("orvane.bankSheet.company"));
  menu_->menu().setObjectName(QStringLiteral("orvane.bankSheet.company.menu"));
  // Filling on aboutToShow picks up companies added since the menu was last open.
  connect(&menu_->menu(), &QMenu::aboutToShow, this, [this] { fillMenu(menu_->menu()); });
  column->addWidget(
      new SheetHeader(UIText::bankSheetTitle(), std::move(close), menu_, appearance_, this));
  connect(&workbench_, &WorkbenchModel::bankCompanyChanged, this, &BankEditorSheet::companyChanged);
  companyChanged();
}

// Clearing first prevents duplicates and deletes the old actions along with their connections.
// Without an assist store the menu still offers the general bank.
void BankEditorSheet::fillMenu(QMenu& menu) const {
  menu.clear();
  const QStringList companies = assist_ ? assist_->interviewCompanies() : QStringList();
  for (const BankMenuEntry& entry : bankMenuEntries(companies)) {
    if (entry.isDivider) {
      menu.addSeparator();
      continue;
    }
    QAction* action = addNameEntry(menu, entry.title);
    WorkbenchModel* workbench = &workbench_;
    // Copied for the lambda, because the entry is gone once the loop ends while the click comes
    // later.
    const std::optional<QString> company = entry.company;
    connect(action, &QAction::triggered, this,
            [workbench, company] { workbench->setBankCompany(company); });
  }
}

void BankEditorSheet::companyChanged() {
  const std::optional<QString> company = workbench_.bankCompany();
  menu_->setValueText(bankMenuLabel(company));
  // The bank page is made for one company: a new company makes it anew.
  if (page_) {
    // Hidden at once so that it takes no room beside its successor, but deleted only from the
    // event loop, because the change may have been started by code still running inside the old
    // page.
    page_->hide();
    page_->deleteLater();
  }
  // Both a missing factory and one that returns null lead to the empty page, so page_ is set
  // whenever this method ends.
  page_ = makeBankPage_ ? makeBankPage_(company, this) : nullptr;
  if (!page_) {
    page_ = new WorkbenchEmptyPage(QStringLiteral("orvane.bankSheet.page"), appearance_, this);
  }
  // The cast relies on the constructor having installed a QVBoxLayout. The stretch of 1 gives the
  // page all the height the header leaves.
  static_cast<QVBoxLayout*>(layout())->addWidget(page_, 1);
}

void BankEditorSheet::paintEvent(QPaintEvent*) { paintWindowBackground(*this, appearance_); }

PersonaEditorSheet::PersonaEditorSheet(AssistProfileStore& profiles,
                                       platform::DesktopAppearance& appearance,
                                       std::function<void()> close, QWidget* parent)
    : QWidget(parent), profiles_(profiles), appearance_(appearance) {
  setObjectName(QStringLiteral("orvane.personaSheet"));
  setMaximumSize(800, 720);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  menu_ = new MenuValueButton(profiles_.library().selectedProfile().displayName(), kMenuFontSize,
                              appearance_);
  menu_->setObjectName(QStringLiteral("orvane.personaSheet.persona"));
  menu_->menu().setObjectName(QStringLiteral("orvane.personaSheet.persona.menu"));
  connect(&menu_->menu(), &QMenu::aboutToShow, this, [this] { fillMenu(menu_->menu()); });
  // Choosing a persona in the menu doesn't touch the label; it is rewritten here, from the store,
  // once the library reports a change.
  connect(&profiles_, &AssistProfileStore::libraryChanged, this,
          [this] { menu_->setValueText(profiles_.library().selectedProfile().displayName()); });
  column->addWidget(
      new SheetHeader(UIText::personaSheetTitle(), std::move(close), menu_, appearance_, this));
  auto* editor = new AssistProfileEditorView(profiles_, appearance_, this);
  editor->setContentsMargins(48, 0, 48, 0);
  column->addWidget(editor, 1);
}

void PersonaEditorSheet::fillMenu(QMenu& menu) const {
  menu.clear();
  for (const AssistProfile& profile : profiles_.library().profiles) {
    QAction* action = addLiteralAction(menu, profile.displayName());
    AssistProfileStore* store = &profiles_;
    // The action keeps the id rather than a reference to the profile, since the library's list may
    // change before the click.
    const QUuid id = profile.id;
    connect(action, &QAction::triggered, this, [store, id] { store->select(id); });
  }
}

void PersonaEditorSheet::paintEvent(QPaintEvent*) { paintWindowBackground(*this, appearance_); }

}  // namespace orvane
