/*
 * Decides what the company list and detail show, and carries out the creation and removal of a
 * company. Companies are matched by normalized key rather than by spelling, which joins a briefing
 * company with its bank file. Creation and removal do the file work first and touch the assistant,
 * the workbench and the selection only after it succeeds. Removal takes two calls: begin() takes
 * the inventory, then perform() acts on it or cancel() drops it.
 */
#include "ui/briefing/companies_rules.h"

#include <QFontMetrics>
#include <QSet>
#include <QTextLayout>

#include "briefing/briefing_ui.h"
#include "foundation/text.h"
#include "interview/persona/assist_profile.h"
#include "interview/persona/assist_profile_store.h"
#include "model/company_bank_file.h"
#include "model/company_key.h"
#include "model/safe_file_name.h"
#include "model/text/ui_text_bank.h"
#include "model/text/ui_text_companies.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_dates.h"
#include "model/text/ui_text_storage.h"
#include "model/text/ui_text_workbench.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

namespace companies_page {

// Companies with briefings come first, then those that have only a bank file, each group in the
// order given. If ACME and acme share a key, the briefing's spelling is kept and the bank name
// adds no second row.
QList<CompanyEntry> entries(const QList<BriefingStore::Company>& companies,
                            const QStringList& bankNames) {
  const QString noCompany = UIText::noCompanyPlaceholder();
  QList<CompanyEntry> result;
  result.reserve(companies.size() + bankNames.size());
  QSet<QString> keys;
  keys.reserve(companies.size() + bankNames.size());
  for (const BriefingStore::Company& company : companies) {
    // The group of records without a company is known by its placeholder name. Its key is not
    // remembered, so it can't hide a bank file.
    if (company.name == noCompany) continue;
    result.append({company.key, company.name, company});
    keys.insert(company.key);
  }
  for (const QString& name : bankNames) {
    QString key = normalizedCompanyKey(name);
    if (keys.contains(key)) continue;
    // Goes in before the key is moved into the entry. It also keeps a second bank name with the
    // same key out of the list.
    keys.insert(key);
    result.append({std::move(key), name, std::nullopt});
  }
  return result;
}

// A selected key that is no longer in the list falls back to the first entry; only an empty list
// gives nullopt.
std::optional<CompanyEntry> shownEntry(const QList<CompanyEntry>& entries,
                                       const std::optional<QString>& selectedKey) {
  if (entries.isEmpty()) return std::nullopt;
  if (selectedKey) {
    for (const CompanyEntry& entry : entries) {
      if (entry.key == *selectedKey) return entry;
    }
  }
  return entries.first();
}

// Compares with the entry shown, not the stored selection, so the first row is highlighted too
// when it is only the fallback.
bool isHighlighted(const CompanyEntry& row, const std::optional<CompanyEntry>& shown,
                   bool isCreatingCompany) {
  return !isCreatingCompany && shown && shown->key == row.key;
}

QString subtitle(const CompanyEntry& entry) {
  if (!entry.briefing) return UIText::bankOnlySubtitle();
  return UIText::briefingCountLine(entry.briefing->records.size(),
                                   UIText::monthDay(entry.briefing->lastActivity()));
}

}  // namespace companies_page

namespace company_detail {

// Lays the text out itself to limit it to a number of lines. With lines = 2, the first line is
// kept as it breaks and the second takes all the remaining text, elided to the width. Empty text,
// or a width or line count below 1, comes back unchanged and not cut.
ElidedLines elidedToLines(const QString& text, const QFont& font, int width, int lines) {
  if (text.isEmpty() || lines < 1 || width < 1) return {text, false};
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  QStringList shown;
  bool cut = false;
  while (true) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (int(shown.size()) == lines - 1) {
      // Takes the rest of the text, not just this line's part; otherwise the line would fit and
      // nothing would show that more follows.
      const QString rest = text.mid(line.textStart());
      const QString elided = QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
      cut = elided != rest;
      shown.append(elided);
      break;
    }
    // A line broken at a space still ends with it, which trimming removes.
    shown.append(text.mid(line.textStart(), line.textLength()).trimmed());
  }
  layout.endLayout();
  // Several lines are joined with hard breaks, so they should be drawn with the same font and
  // width. A single uncut line returns the original text, outer spaces included.
  return {shown.size() > 1 || cut ? shown.join(u'\n') : text, cut};
}

bool hasMinutes(const CompanyEntry& company) {
  if (!company.briefing) return false;
  for (const BriefingRecord& record : company.briefing->records) {
    if (record.minutes) return true;
  }
  return false;
}

QString followTitle(const AssistProfileLibrary& library) {
  const std::optional<AssistProfile> fallback = library.defaultProfile();
  return fallback ? UIText::followDefaultProfile(fallback->displayName())
                  : UIText::followCurrentProfile();
}

// A profile bound to the company wins; without one the label tells which profile the company
// follows.
QString menuLabel(const AssistProfileLibrary& library, const QString& company) {
  if (const std::optional<AssistProfile> bound = library.boundProfile(company))
    return bound->displayName();
  return followTitle(library);
}

// Remembers for one company whether a draft exists, so repeated calls don't load it each time. A
// company without minutes gets no title and leaves the remembered answer alone.
std::optional<QString> DraftTitle::title(const BriefingStore& store, const CompanyEntry& company) {
  if (!hasMinutes(company)) return std::nullopt;
  const QList<BriefingRecord>& records = company.briefing->records;
  // The answer is read again on the first call, after a change in the store's drafts, for another
  // company, or when the records differ. Going back and forth between two companies reads each
  // time.
  if (!revision_ || *revision_ != store.draftRevision() || key_ != company.key ||
      records_ != records) {
    revision_ = store.draftRevision();
    key_ = company.key;
    records_ = records;
    hasDraft_ = store.loadDraft(company.name).has_value();
    ++reads_;
  }
  return hasDraft_ ? UIText::draftViewOrUpdate() : UIText::draftFromMinutes();
}

}  // namespace company_detail

std::expected<void, CompanyBankFileError> NewCompanyCreation::create(const QString& name,
                                                                     const QString& requirements,
                                                                     const QString& briefingNotes,
                                                                     const QString& notes) const {
  const std::expected<QString, CompanyBankFileError> created =
      CompanyBankFile::create(name, requirements, briefingNotes, notes, bankFolder);
  // Returns before the selection or the creating state is touched, so the user stays in the
  // creation step.
  if (!created) return std::unexpected(created.error());
  assist.reloadInterviewBank();
  // Uses the name that create() returned, not the one typed, because the two can differ when
  // slashes are widened or the name is shortened.
  ui.setSelectedCompanyKey(normalizedCompanyKey(*created));
  workbench.setCreatingCompany(false);
  return {};
}

// Gives nullopt both for a name that yields no file name and for one that is saved unchanged. If
// both notes apply, they are joined on separate lines.
std::optional<QString> NewCompanyCreation::shorteningNote(const QString& name) {
  const auto component = companyFileComponent(name);
  if (!component) return std::nullopt;
  QStringList notes;
  // The name is saved as the file's name: a change of it is said before it happens.
  if (name.contains(u'/') || name.contains(u':')) {
    notes.append(UIText::companyNameSlashesWillBeWidened());
  }
  if (companyNameIsShortened(name)) {
    // The count is of the resulting file name, in graphemes, so a character made of several code
    // points counts as one.
    notes.append(UIText::companyNameWillBeShortened(text::graphemeCount(*component)));
  }
  if (notes.isEmpty()) return std::nullopt;
  return notes.join(u'\n');
}

CompanyRemovalFlow::CompanyRemovalFlow(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {}

// Only takes stock and clears the last error; removal_ then marks a removal waiting for perform()
// or cancel().
void CompanyRemovalFlow::begin(const QString& company) {
  error_.reset();
  removal_ = CompanyRemoval::inventory(company, deps_.briefings, deps_.missed, deps_.bankFolder(),
                                       deps_.debriefRoot());
  emit changed();
}

void CompanyRemovalFlow::perform() {
  if (!removal_) return;
  // A copy, so the steps below still have their data after removal_ is reset.
  const CompanyRemoval::Inventory inventory = *removal_;
  const std::expected<void, files::FileError> done =
      CompanyRemoval::perform(inventory, deps_.briefings, deps_.missed, deps_.services);
  // On failure removal_ is kept, so perform() can be called again, and none of the references
  // cleared below are touched.
  if (!done) {
    error_ = UIText::notSaved(UIText::fileErrorText(done.error()));
    emit changed();
    return;
  }
  // Compares keys, so another spelling of the same company also matches. No company at all never
  // matches.
  const auto names = [&inventory](const std::optional<QString>& company) {
    return company && normalizedCompanyKey(*company) == inventory.key;
  };
  if (names(deps_.assist.interviewCompany())) deps_.assist.setInterviewCompany(std::nullopt);
  if (names(deps_.workbench.studioCompany())) deps_.workbench.setStudioCompany(std::nullopt);
  deps_.profiles.bindCompany(inventory.company, std::nullopt);
  // Comes after the files are gone, so the reloaded bank no longer contains them.
  deps_.assist.reloadInterviewBank();
  if (deps_.ui.selectedCompanyKey() == inventory.key) deps_.ui.setSelectedCompanyKey(std::nullopt);
  // Last: a change of the selected company above would end the notice at once.
  deps_.ui.setNotice(BriefingUI::Notice::ofCompanies(UIText::movedToTrash(inventory.company)));
  removal_.reset();
  emit changed();
}

// Without a pending removal nothing changes, so no signal is sent.
void CompanyRemovalFlow::cancel() {
  if (!removal_) return;
  removal_.reset();
  emit changed();
}

}  // namespace orvane
