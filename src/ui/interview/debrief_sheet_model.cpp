/*
 * Turns the debrief state held by a ReplyAssistStore into what the debrief sheet shows, and
 * carries out the sheet's buttons. The getters read the store afresh; the model itself keeps the
 * question filter, the copy feedback, the path that wouldn't open, and the preview, result and
 * error of an append to the bank. Store signals arrive in storeChanged(), which emits changed() so
 * that the view reads the getters again. Drafts reach the bank in two steps: previewAppend()
 * prepares the change and confirmAppend() writes it, doing nothing unless a preview is held.
 */
#include "ui/interview/debrief_sheet_model.h"

#include <QFileInfo>

#include "interview/records/missed_question_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_debrief.h"
#include "model/text/ui_text_debrief_sheet.h"
#include "model/text/ui_text_library.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/workspace.h"

namespace orvane {

// The list is written by hand, so a new filter value has to be added here as well as to the title
// switch.
QList<DebriefQuestionFilter> allDebriefQuestionFilters() {
  return {DebriefQuestionFilter::all, DebriefQuestionFilter::matched,
          DebriefQuestionFilter::missing};
}

QString debriefQuestionFilterTitle(DebriefQuestionFilter filter) {
  switch (filter) {
    case DebriefQuestionFilter::all:
      return UIText::debriefFilterAll();
    case DebriefQuestionFilter::matched:
      return UIText::debriefFilterMatched();
    case DebriefQuestionFilter::missing:
      return UIText::debriefFilterMissing();
  }
  return {};
}

QList<DebriefAskedQuestion> filteredDebriefQuestions(const InterviewDebrief& debrief,
                                                     DebriefQuestionFilter filter) {
  QList<DebriefAskedQuestion> kept;
  for (const DebriefAskedQuestion& question : debrief.askedQuestions) {
    // Under any filter but "all", a question stays when both comparisons agree. With the missing
    // filter the left side is false, so every status other than matched is kept, not just one
    // particular value.
    const bool keep = filter == DebriefQuestionFilter::all ||
                      (filter == DebriefQuestionFilter::matched) ==
                          (question.status == InterviewQuestionStatus::matched);
    if (keep) kept.append(question);
  }
  return kept;
}

// Writes Markdown task items: "a" and "b" become "- [ ] a" and "- [ ] b" on two lines with no
// newline at the end. An empty list gives an empty string.
QString followUpChecklist(const QStringList& actions) {
  QStringList lines;
  for (const QString& action : actions) lines << QStringLiteral("- [ ] ") + action;
  return lines.join(QLatin1Char('\n'));
}

DebriefSheetModel::DebriefSheetModel(Services services, QObject* parent)
    : QObject(parent), s_(std::move(services)) {
  // Taken from s_ because the services parameter has already been moved from.
  ReplyAssistStore* store = &s_.assist;
  // A braced list needs one common element type, so a signal with a different signature has to be
  // connected separately.
  for (auto signal :
       {&ReplyAssistStore::debriefPhaseChanged, &ReplyAssistStore::interviewDebriefChanged,
        &ReplyAssistStore::savedDebriefUrlChanged, &ReplyAssistStore::debriefSaveErrorChanged,
        &ReplyAssistStore::interviewCompanyChanged, &ReplyAssistStore::recordedLinesChanged,
        &ReplyAssistStore::interviewSessionLinesChanged, &ReplyAssistStore::missedSessionKeyChanged,
        &ReplyAssistStore::savedRecordUrlChanged, &ReplyAssistStore::lastSavedRecordChanged}) {
    connect(store, signal, this, &DebriefSheetModel::storeChanged);
  }
  // The missed question store is optional. Its signal goes straight to changed(), since its items
  // have no part in which file paths the sheet offers.
  if (s_.missedQuestions) {
    connect(s_.missedQuestions, &MissedQuestionStore::itemsChanged, this,
            &DebriefSheetModel::changed);
  }
}

// The pointer leads into the optional held by the store, so it is good only until the store
// changes its debrief. Fetch it again after a call that may do so; null means there is none.
const InterviewDebrief* DebriefSheetModel::debrief() const {
  const std::optional<InterviewDebrief>& held = s_.assist.interviewDebrief();
  return held ? &*held : nullptr;
}

QString DebriefSheetModel::companyChipText() const {
  const std::optional<QString> company = s_.assist.debriefCompany();
  return company ? *company : UIText::debriefGeneralBank();
}

bool DebriefSheetModel::hasStructuredDebrief() const {
  return debrief() && !debrief()->fallbackMarkdown;
}

// A debrief kept as fallback Markdown has no counts to show, so it gives no chips instead of two
// zeros.
std::optional<DebriefSheetModel::CountChips> DebriefSheetModel::countChips() const {
  if (!hasStructuredDebrief()) return std::nullopt;
  return CountChips{debrief()->matchedCount(), debrief()->missingCount()};
}

qsizetype DebriefSheetModel::lineCount() const { return s_.assist.debriefLineCount(); }

QString DebriefSheetModel::lineCountText() const {
  // Reading the path relies on the store answering true here only while it holds a last saved
  // record; sourceRecordPath() depends on the same rule.
  if (s_.assist.debriefReadsSavedRecord()) {
    return UIText::debriefSavedRecordLineCount(
        lineCount(), QFileInfo(s_.assist.lastSavedRecord()->path).fileName());
  }
  return UIText::debriefLineCount(lineCount());
}

// The saved record wins when the debrief was read from it; otherwise this is the file the current
// record was saved to, if there is one.
std::optional<QString> DebriefSheetModel::sourceRecordPath() const {
  if (s_.assist.debriefReadsSavedRecord()) return s_.assist.lastSavedRecord()->path;
  return s_.assist.savedRecordUrl();
}

void DebriefSheetModel::openSourceRecord() {
  if (const std::optional<QString> path = sourceRecordPath()) openFile(*path);
}

// Success clears the notice of an earlier failure; a refusal stores the path along with the
// message, so that copyUnopenedPath() can offer it.
void DebriefSheetModel::openFile(const QString& path) {
  if (!s_.workspace) return;
  // Silence would look like a button that does nothing.
  if (s_.workspace->openFile(path)) {
    setUnopened(std::nullopt);
  } else {
    setUnopened(Unopened{.text = UIText::libraryNoProgramOpensFile(path), .path = path});
  }
}

void DebriefSheetModel::storeChanged() {
  // A path the sheet no longer offers is another record's or report's.
  if (unopened_) {
    const std::optional<QString> record = sourceRecordPath();
    const std::optional<SavedNotice> report = notice().saved;
    const QString& path = unopened_->path;
    // The report's folder counts as offered too, because revealSavedReport() stores the folder
    // when no file manager opens. With a report at /m/x.md, both /m/x.md and /m stay.
    const bool offered =
        (record && *record == path) ||
        (report && (report->path == path || QFileInfo(report->path).absolutePath() == path));
    // Reset directly and not through setUnopened(), which would emit changed() a second time.
    if (!offered) unopened_.reset();
  }
  emit changed();
}

// Setting an equal value is silent, so a repeated failure on the same path doesn't make the view
// refresh.
void DebriefSheetModel::setUnopened(std::optional<Unopened> unopened) {
  if (unopened_ == unopened) return;
  unopened_ = std::move(unopened);
  emit changed();
}

void DebriefSheetModel::copyUnopenedPath() {
  if (!unopened_) return;
  s_.clipboard.putPlainText(unopened_->path);
  // The flag is set on a copy, because setUnopened() compares with the current value: changed in
  // place, the two would be equal and no signal would follow. A second press fills the clipboard
  // again without a signal.
  Unopened copied = *unopened_;
  copied.copied = true;
  setUnopened(std::move(copied));
}

// Needs at least one line to read and no run in progress; generate() and regenerate() both check
// this themselves.
bool DebriefSheetModel::canGenerate() const {
  return lineCount() > 0 && !s_.assist.debriefPhase().isThinking();
}

bool DebriefSheetModel::showsRegenerate() const {
  switch (content()) {
    case Content::report:
    case Content::noData:
      return true;
    case Content::thinking:
      // While a new run is thinking, the button stays only if an earlier debrief is still held.
      // canGenerate() is false during that time.
      return debrief() != nullptr;
    case Content::idle:
    case Content::failed:
      return false;
  }
  return false;
}

DebriefSheetModel::Notice DebriefSheetModel::notice() const {
  // The store clears the error at each start and each good save, so a set error belongs to the
  // latest run: a file from an earlier run must not read as this run's report.
  if (const std::optional<QString>& error = s_.assist.debriefSaveError()) {
    return Notice{.warning = *error};
  }
  // A report can be on disk while no debrief is held in memory; it can then be opened but not
  // copied.
  if (const std::optional<QString>& saved = s_.assist.savedDebriefUrl()) {
    return Notice{.saved = SavedNotice{
                      .title = UIText::debriefSavedReport(QFileInfo(*saved).fileName()),
                      .path = *saved,
                      .canCopy = debrief() != nullptr,
                  }};
  }
  return {};
}

// Needs the drafts page, a missed question store and at least one open item of the session under
// review.
bool DebriefSheetModel::showsMissedQuestionsPanel(DebriefPage page) const {
  if (page != DebriefPage::missingDrafts || !s_.missedQuestions) return false;
  return !s_.missedQuestions->openItemsForSession(s_.assist.missedSessionKey()).isEmpty();
}

DebriefSheetModel::Content DebriefSheetModel::content() const {
  switch (s_.assist.debriefPhase().kind()) {
    case ReplyPhase::Kind::idle:
      return Content::idle;
    case ReplyPhase::Kind::thinking:
      return Content::thinking;
    case ReplyPhase::Kind::failed:
      return Content::failed;
    case ReplyPhase::Kind::ready:
      // A finished run doesn't guarantee a debrief, so ready splits into a report and the no-data
      // state.
      return debrief() ? Content::report : Content::noData;
  }
  return Content::idle;
}

QString DebriefSheetModel::failureMessage() const { return s_.assist.debriefPhase().message(); }

bool DebriefSheetModel::showsSummaryCard(DebriefPage page) const {
  if (page != DebriefPage::questions || !debrief()) return false;
  // A structured debrief gets the card even with an empty summary; a fallback one gets it only
  // when there is a summary to show.
  return !debrief()->fallbackMarkdown || !debrief()->summary.isEmpty();
}

// Only this one provider gets a line; for the others, and without a debrief, there is none.
std::optional<QString> DebriefSheetModel::generatorLine() const {
  if (!debrief() || debrief()->provider != AssistProvider::deepSeek) return std::nullopt;
  return UIText::debriefGeneratedBy(UIText::ownKeyProviderLabel());
}

std::optional<QString> DebriefSheetModel::summaryMarkdown() const {
  if (!debrief() || debrief()->summary.isEmpty()) return std::nullopt;
  return debrief()->summary;
}

DebriefSheetModel::Body DebriefSheetModel::body(DebriefPage page) const {
  // The fallback check comes before the page switch, since a fallback debrief has no lists for the
  // pages: the questions page shows its text and the other pages show a substitute.
  if (debrief() && debrief()->fallbackMarkdown) {
    return page == DebriefPage::questions ? Body::fallback : Body::fallbackElsewhere;
  }
  switch (page) {
    case DebriefPage::questions:
      return Body::questions;
    case DebriefPage::missingDrafts:
      return Body::missingDrafts;
    case DebriefPage::followUps:
      return Body::followUps;
  }
  return Body::questions;
}

// The summary is split off because it is shown separately; the split is done anew at each call.
QString DebriefSheetModel::fallbackBody() const {
  if (!debrief() || !debrief()->fallbackMarkdown) return {};
  return InterviewDebrief::splitMarkdownSummary(*debrief()->fallbackMarkdown).body;
}

// True when the split found no sections in the text.
bool DebriefSheetModel::showsFallbackFormatNotice() const {
  if (!debrief() || !debrief()->fallbackMarkdown) return false;
  return !InterviewDebrief::splitMarkdownSummary(*debrief()->fallbackMarkdown).hasSections;
}

void DebriefSheetModel::setQuestionFilter(DebriefQuestionFilter filter) {
  if (questionFilter_ == filter) return;
  questionFilter_ = filter;
  emit changed();
}

QList<DebriefAskedQuestion> DebriefSheetModel::shownQuestions() const {
  if (!debrief()) return {};
  return filteredDebriefQuestions(*debrief(), questionFilter_);
}

// The total ignores the filter: with ten questions of which seven are matched, the missing filter
// gives 3 shown out of 10. Without a debrief both are 0.
QString DebriefSheetModel::shownCountText() const {
  const qsizetype total = debrief() ? debrief()->askedQuestions.size() : 0;
  return UIText::debriefShownCount(shownQuestions().size(), total);
}

DebriefSheetModel::DraftToolbar DebriefSheetModel::draftToolbar() const {
  const qsizetype drafts = debrief() ? debrief()->missingDrafts.size() : 0;
  const qsizetype selected = debrief() ? debrief()->selectedDrafts().size() : 0;
  // Without the drafts > 0 test, an empty list would count as fully selected, since 0 == 0.
  const bool allSelected = drafts > 0 && selected == drafts;
  const std::optional<QString> company = s_.assist.debriefCompany();
  const bool hasCompany = company && !company->trimmed().isEmpty();
  return DraftToolbar{
      .selectAllEnabled = drafts > 0,
      .selectAllTitle = allSelected ? UIText::debriefDeselectAll() : UIText::debriefSelectAll(),
      .copyTitle = UIText::debriefCopySelected(selected),
      .copyEnabled = selected > 0,
      .previewEnabled = selected > 0 && hasCompany,
      .previewToolTip =
          company ? UIText::debriefPreviewAppendHelp() : UIText::debriefChooseCompanyFirst(),
  };
}

void DebriefSheetModel::toggleAllDrafts() {
  if (!debrief()) return;
  const qsizetype drafts = debrief()->missingDrafts.size();
  const bool allSelected = drafts > 0 && debrief()->selectedDrafts().size() == drafts;
  // A partial selection is completed first: with 2 of 5 selected this selects all 5, and only at 5
  // of 5 does it clear them.
  s_.assist.setAllDraftsSelected(!allSelected);
}

void DebriefSheetModel::setDraftSelected(const QUuid& id, bool selected) {
  s_.assist.setDraftSelected(id, selected);
}

// The shared end of the copy actions: the text goes to the clipboard, and the message is stored
// before changed() so that the view finds it.
void DebriefSheetModel::copy(const QString& text, const QString& message) {
  s_.clipboard.putPlainText(text);
  copiedMessage_ = message;
  emit changed();
}

// An empty selection isn't refused here; the toolbar's copyEnabled is what covers that case.
void DebriefSheetModel::copySelectedDrafts() {
  if (!debrief()) return;
  copy(debrief()->draftsMarkdown(true),
       UIText::debriefCopiedSelected(debrief()->selectedDrafts().size()));
}

void DebriefSheetModel::copyDraft(const QUuid& id) {
  if (!debrief()) return;
  for (const MissingBankDraft& draft : debrief()->missingDrafts) {
    if (draft.id != id) continue;
    // Set before copy(), which emits changed(), so the view sees the marked draft and its message
    // together. An unknown id never gets here and leaves the clipboard as it was.
    copiedDraftId_ = id;
    copy(draft.markdownBlock(), UIText::debriefCopiedOne(draft.title));
    return;
  }
}

void DebriefSheetModel::generate() {
  if (!canGenerate()) return;
  // The folder is asked for at each run, so a changed setting applies to the next one; without a
  // callback an empty path is passed.
  s_.assist.generateDebrief(s_.meetingsFolder ? s_.meetingsFolder() : QString());
}

void DebriefSheetModel::regenerate() {
  // Checked before anything is cleared, so a refused press keeps the outcome of the last append on
  // screen.
  if (!canGenerate()) return;
  appendResult_.reset();
  appendError_.reset();
  emit changed();
  generate();
}

void DebriefSheetModel::cancel() { s_.assist.cancelDebrief(); }

void DebriefSheetModel::copyWholeReport() {
  if (!debrief()) return;
  copy(debrief()->reportMarkdown(), UIText::debriefCopiedWholeReport());
}

void DebriefSheetModel::openSavedReport() {
  // Goes through notice(), so while a save error is showing there is no report to open, even if
  // the store still has a path.
  const Notice shown = notice();
  if (shown.saved) openFile(shown.saved->path);
}

void DebriefSheetModel::revealSavedReport() {
  const Notice shown = notice();
  if (!shown.saved || !s_.workspace) return;
  if (s_.workspace->revealFile(shown.saved->path)) {
    setUnopened(std::nullopt);
    return;
  }
  // When the file can't be revealed, the notice offers its folder instead: /m for a report at
  // /m/x.md.
  const QString folder = QFileInfo(shown.saved->path).absolutePath();
  setUnopened(Unopened{.text = UIText::libraryNoFileManager(folder), .path = folder});
}

void DebriefSheetModel::copyFallbackMarkdown() {
  if (!debrief() || !debrief()->fallbackMarkdown) return;
  copy(*debrief()->fallbackMarkdown, UIText::debriefCopiedFallback());
}

void DebriefSheetModel::copyFollowUps() {
  if (!debrief()) return;
  copy(followUpChecklist(debrief()->followUpActions), UIText::debriefCopiedFollowUps());
}

// The preview has a signal of its own, apart from changed(), and it is emitted both when a preview
// is set and when it is cleared.
void DebriefSheetModel::setAppendPreview(
    std::optional<InterviewBankSyncHelper::BankAppendPreview> preview) {
  appendPreview_ = std::move(preview);
  emit appendPreviewChanged();
}

// Prepares the append without writing through this model: the selected drafts, the company and the
// bank folder go to the helper, and either a preview or an error is kept. The error of an earlier
// try is dropped first.
void DebriefSheetModel::previewAppend() {
  appendError_.reset();
  // The drafts go to the bank of the company the reviewed interview was of.
  const std::optional<QString> company = s_.assist.debriefCompany();
  if (!company || company->trimmed().isEmpty()) {
    appendError_ = InterviewBankSyncHelper::SyncError::missingCompany().localizedDescription();
    emit changed();
    return;
  }
  // Without a debrief the helper gets an empty list and an invalid date, and its answer decides
  // what the user sees.
  const QList<MissingBankDraft> drafts =
      debrief() ? debrief()->selectedDrafts() : QList<MissingBankDraft>{};
  const QDateTime generatedAt = debrief() ? debrief()->generatedAt : QDateTime();
  auto preview = InterviewBankSyncHelper::preview(
      drafts, *company, s_.bankFolder ? s_.bankFolder() : QString(), generatedAt);
  if (!preview) {
    appendError_ = preview.error().localizedDescription();
    emit changed();
    return;
  }
  // Tells the view that the old error is gone before the preview is announced by its own signal.
  emit changed();
  setAppendPreview(std::move(*preview));
}

void DebriefSheetModel::cancelAppendPreview() {
  if (!appendPreview_) return;
  setAppendPreview(std::nullopt);
}

void DebriefSheetModel::confirmAppend() {
  if (!appendPreview_) return;
  appendError_.reset();
  // Works from the stored preview, so what is written follows what the user was shown, not a
  // selection changed since.
  auto result = InterviewBankSyncHelper::append(*appendPreview_, std::nullopt, s_.now());
  if (!result) {
    // The preview is kept on failure, so the user can confirm again or cancel.
    appendError_ = result.error().localizedDescription();
    emit changed();
    return;
  }
  appendResult_ = std::move(*result);
  setAppendPreview(std::nullopt);
  // Runs after the append has succeeded, so the store's bank takes in the new drafts; the final
  // changed() then covers the result as well.
  s_.assist.reloadInterviewBank();
  emit changed();
}

// Works only after a confirmed append, and regenerate() drops that result again.
void DebriefSheetModel::revealAppendedFile() {
  if (appendResult_ && s_.workspace) s_.workspace->revealFile(appendResult_->targetUrl);
}

}  // namespace orvane
