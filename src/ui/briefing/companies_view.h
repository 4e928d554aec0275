#pragma once

// The companies step of the work window: the sidebar of companies with the new-company and
// import buttons, and the pane that shows the new-company form, the empty state or the detail of
// the shown company; the removal of a company through its delete page.

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/briefing/companies_rules.h"
#include "ui/briefing/minutes_view.h"

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QVBoxLayout;

namespace orvane {

namespace platform {
class DesktopAppearance;
class FileChooser;
}  // namespace platform
class AssistProfileStore;
class BriefingPageLabel;
class BriefingRecordCard;
class BriefingStore;
class BriefingUI;
class BriefingWorkflow;
class CompanyRemovalBriefings;
class DeleteCompanyPage;
class MenuValueButton;
class MissedQuestionStore;
class NotchPage;
class QuietCapsuleButton;
class Scheduler;
class WorkbenchModel;

struct CompaniesDependencies {
  CompaniesAssist assist;
  WorkbenchModel& workbench;
  BriefingStore& store;
  BriefingWorkflow& workflow;
  BriefingUI& ui;
  AssistProfileStore& profiles;
  MissedQuestionStore& missed;
  CompanyRemovalBriefings& removalBriefings;
  std::function<QString()> bankFolder;
  std::function<QString()> debriefRoot;
  CompanyRemoval::Services removalServices;
  Scheduler& scheduler;
  platform::DesktopAppearance& appearance;
  platform::FileChooser* chooser = nullptr;
  MinutesView::OpenUrl openUrl = nullptr;
  // The open missed questions of a company; none: nothing takes their place.
  std::function<QWidget*(const QString& company, QWidget* parent)> makeMissedQuestions = nullptr;
};

// A sidebar row: the name over the subtitle on a rounded highlight.
class CompanyRow : public QAbstractButton {
  Q_OBJECT

 public:
  CompanyRow(const CompanyEntry& entry, platform::DesktopAppearance& appearance,
             QWidget* parent = nullptr);

  const CompanyEntry& entry() const { return entry_; }
  void setEntry(const CompanyEntry& entry);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);
  QMenu* menu() const { return menu_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QFont nameFont() const;
  QString shownName() const;
  // A cut name is whole on hover.
  void updateToolTip();

  CompanyEntry entry_;
  platform::DesktopAppearance& appearance_;
  bool highlighted_ = false;
  QMenu* menu_;
};

// Everything kept about one company: prepare, its bank, persona and draft rows, its missed
// questions, its briefing records and the delete button.
class CompanyDetail : public QWidget {
  Q_OBJECT

 public:
  CompanyDetail(const CompanyEntry& company, const CompaniesDependencies& deps,
                std::function<void()> onDelete, QWidget* parent = nullptr);

  const CompanyEntry& company() const { return company_; }
  // Another state of the same or another company; cards of unchanged records stay.
  void setCompany(const CompanyEntry& company);
  // Reads the observed stores again.
  void refresh();
  // The company is left: the failures its cards showed are over.
  void dismissFailures();

  QList<BriefingRecordCard*> cards() const { return cards_; }
  QString draftText() const;
  int draftReads() const { return draftTitle_.reads(); }
  MenuValueButton* personaMenu() const { return persona_; }

 private:
  void rebuildCards();
  void fillPersonaMenu();

  CompanyEntry company_;
  const CompaniesDependencies& deps_;
  std::function<void()> onDelete_;
  company_detail::DraftTitle draftTitle_;
  BriefingPageLabel* name_;
  MenuValueButton* persona_;
  QWidget* draftSlot_;
  QuietCapsuleButton* draftButton_ = nullptr;
  BriefingPageLabel* draftHint_ = nullptr;
  QVBoxLayout* missedSlot_;
  QWidget* missed_ = nullptr;
  QVBoxLayout* cardColumn_;
  BriefingPageLabel* noBriefings_;
  QList<BriefingRecordCard*> cards_;
};

// Creates a company's bank file from a name and three optional texts.
class NewCompanyForm : public QWidget {
  Q_OBJECT

 public:
  NewCompanyForm(const CompaniesDependencies& deps, QWidget* parent = nullptr);

  QLineEdit* nameField() const { return name_; }
  bool showsNameHint() const;
  // Why the last creation failed.
  QString nameHint() const;
  // The note that the typed name will be stored shortened; hidden while it fits.
  BriefingPageLabel* shorteningNote() const { return shortening_; }
  void create();

 private:
  const CompaniesDependencies& deps_;
  QLineEdit* name_;
  QPlainTextEdit* requirements_;
  QPlainTextEdit* briefingNotes_;
  QPlainTextEdit* notes_;
  BriefingPageLabel* shortening_;
  BriefingPageLabel* hint_ = nullptr;
};

class CompaniesView : public QWidget {
  Q_OBJECT

 public:
  using Entry = CompanyEntry;

  CompaniesView(CompaniesDependencies dependencies, QWidget* parent = nullptr);
  ~CompaniesView() override;

  // The page's list from the observed stores.
  QList<Entry> entries() const;
  // Reads the stores again; the composition root calls it when the bank's companies change.
  void refresh();

  QList<CompanyRow*> rows() const { return rows_; }
  CompanyDetail* detail() const { return detail_; }
  NewCompanyForm* form() const { return form_; }
  QWidget* emptyState() const { return empty_; }
  // Says that record files could not be read, and where they are; hidden when all were read.
  QLabel* loadNotice() const { return loadNotice_; }
  CompanyRemovalFlow& removal() const { return *removal_; }
  NotchPage& deletePageHost() const { return *deleteHost_; }
  // The page's own notice (a removal's), under the list.
  BriefingPageLabel* notice() const { return notice_; }
  DeleteCompanyPage* deletePage() const;

  void beginRemoval(const QString& company);

 private:
  void refreshRows(const QList<Entry>& entries, const std::optional<Entry>& shown);
  void refreshPane(const QList<Entry>& entries, const std::optional<Entry>& shown);
  void followRemoval();
  void clearPane();
  void showNotice();

  CompaniesDependencies deps_;
  QVBoxLayout* rowColumn_;
  QVBoxLayout* pane_;
  QList<CompanyRow*> rows_;
  QPointer<CompanyDetail> detail_;
  QPointer<NewCompanyForm> form_;
  QPointer<QWidget> empty_;
  BriefingPageLabel* notice_;
  QLabel* loadNotice_ = nullptr;
  CompanyRemovalFlow* removal_;
  NotchPage* deleteHost_;
};

}  // namespace orvane
