#pragma once

// The decisions of the companies page, the company detail and the new-company form, apart from
// their widgets: which companies are listed and shown, what a row says, how a company is created
// and how its removal runs and clears what still names it.

#include <QFont>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <expected>
#include <functional>
#include <optional>

#include "briefing/briefing_store.h"
#include "interview/records/company_removal.h"
#include "model/company_bank_file.h"

namespace orvane {

struct AssistProfileLibrary;
class AssistProfileStore;
class BriefingUI;
class CompanyRemovalBriefings;
class MissedQuestionStore;
class WorkbenchModel;

// One company of the page: known from stored briefings, from the question bank, or both.
struct CompanyEntry {
  QString key;
  QString name;
  std::optional<BriefingStore::Company> briefing;

  bool operator==(const CompanyEntry&) const = default;
};

// What the page asks of the reply assistant's store.
struct CompaniesAssist {
  std::function<QStringList()> bankCompanies = [] { return QStringList(); };
  std::function<std::optional<QString>()> interviewCompany = [] {
    return std::optional<QString>();
  };
  std::function<void(const std::optional<QString>&)> setInterviewCompany = [](const auto&) {};
  std::function<void()> reloadInterviewBank = [] {};
};

namespace companies_page {

// Briefing companies first (the store's order) without the no-company label of the interface
// language, then bank-only companies in bank order, the first name of each key.
QList<CompanyEntry> entries(const QList<BriefingStore::Company>& companies,
                            const QStringList& bankNames);
// The entry the detail shows: the selected key's, else the first; never writes the selection.
std::optional<CompanyEntry> shownEntry(const QList<CompanyEntry>& entries,
                                       const std::optional<QString>& selectedKey);
bool isHighlighted(const CompanyEntry& row, const std::optional<CompanyEntry>& shown,
                   bool isCreatingCompany);
QString subtitle(const CompanyEntry& entry);

}  // namespace companies_page

namespace company_detail {

// `text` in at most `lines` lines of `width` pixels in `font`, the lines joined by "\n": the
// last line ends in "…" when the text goes on. A long company name as the detail's title.
struct ElidedLines {
  QString text;
  bool elided = false;
};
ElidedLines elidedToLines(const QString& text, const QFont& font, int width, int lines);

}  // namespace company_detail

namespace company_detail {

bool hasMinutes(const CompanyEntry& company);
// The persona menu's follow title and its label.
QString followTitle(const AssistProfileLibrary& library);
QString menuLabel(const AssistProfileLibrary& library, const QString& company);

// The draft control's title; the draft file is read again only when the store's draft
// revision or the company's records change.
class DraftTitle {
 public:
  // None: no minutes yet, the hint shows instead of a button.
  std::optional<QString> title(const BriefingStore& store, const CompanyEntry& company);
  int reads() const { return reads_; }

 private:
  std::optional<qint64> revision_;
  QString key_;
  QList<BriefingRecord> records_;
  bool hasDraft_ = false;
  int reads_ = 0;
};

}  // namespace company_detail

// Creates a company's bank file from the form and opens it.
struct NewCompanyCreation {
  QString bankFolder;
  CompaniesAssist assist;
  WorkbenchModel& workbench;
  BriefingUI& ui;

  // A failure: nothing was written, reloaded or selected; the form shows why.
  std::expected<void, CompanyBankFileError> create(const QString& name, const QString& requirements,
                                                   const QString& briefingNotes,
                                                   const QString& notes) const;
  // Said under the name field while the typed name will not be its file name as typed: "/" and
  // ":" are widened, a name too long is cut. None otherwise.
  static std::optional<QString> shorteningNote(const QString& name);
};

// The removal of one company: its inventory while the delete page is open, the failure of the
// last attempt, and the clean-up of every selection that names it once it is gone.
class CompanyRemovalFlow : public QObject {
  Q_OBJECT

 public:
  struct Dependencies {
    CompanyRemovalBriefings& briefings;
    MissedQuestionStore& missed;
    AssistProfileStore& profiles;
    WorkbenchModel& workbench;
    BriefingUI& ui;
    CompaniesAssist assist;
    std::function<QString()> bankFolder;
    std::function<QString()> debriefRoot;
    CompanyRemoval::Services services = {};
  };

  explicit CompanyRemovalFlow(Dependencies dependencies, QObject* parent = nullptr);

  const std::optional<CompanyRemoval::Inventory>& removal() const { return removal_; }
  const std::optional<QString>& error() const { return error_; }

  void begin(const QString& company);
  // The delete page's confirm; a failure keeps the page open with its text.
  void perform();
  void cancel();

 signals:
  void changed();

 private:
  Dependencies deps_;
  std::optional<CompanyRemoval::Inventory> removal_;
  std::optional<QString> error_;
};

}  // namespace orvane
