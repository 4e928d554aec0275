/*
 * Works out the lists and button states afresh from the missed-question store and the assist
 * store, and keeps only the exclusions, drafts, preview and notices itself. generate() turns
 * selected questions of the current session into drafts on a pool, openPreview() freezes the
 * selected drafts, and append() merges that frozen set into the company's bank and marks the
 * questions as added. These three steps do nothing without a company or a preview to work on.
 * Views listen to changed(), and to previewChanged() for the preview.
 */
#include "ui/interview/missed_questions_model.h"

#include <QFileInfo>
#include <QPointer>
#include <memory>

#include "foundation/background.h"
#include "interview/bank/custom_bank_import.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_bank.h"
#include "platform/desktop/clipboard.h"

namespace orvane {

// The sources that items(), company() and isCurrentInterview() read are wired straight to
// changed(), so a view knows when to ask again. The missed-question store may be null, in which
// case the list stays empty.
MissedQuestionsModel::MissedQuestionsModel(Scope scope, Services services, QObject* parent)
    : QObject(parent), scope_(std::move(scope)), s_(std::move(services)) {
  if (MissedQuestionStore* store = s_.assist.missedQuestions()) {
    connect(store, &MissedQuestionStore::itemsChanged, this, &MissedQuestionsModel::changed);
  }
  connect(&s_.assist, &ReplyAssistStore::interviewCompanyChanged, this,
          &MissedQuestionsModel::changed);
  connect(&s_.assist, &ReplyAssistStore::missedSessionKeyChanged, this,
          &MissedQuestionsModel::changed);
}

QList<MissedQuestion> MissedQuestionsModel::items() const {
  const MissedQuestionStore* store = s_.assist.missedQuestions();
  if (!store) return {};
  if (scope_.kind == Scope::Kind::company) return store->openItemsForCompany(scope_.company);
  return store->openItemsForSession(s_.assist.missedSessionKey());
}

QList<MissedQuestion> MissedQuestionsModel::selectedItems() const {
  QList<MissedQuestion> selected;
  for (const MissedQuestion& item : items()) {
    // The selection is kept as a set of exclusions, so a question recorded later starts out
    // selected.
    if (!excluded_.contains(item.id)) selected.append(item);
  }
  return selected;
}

QList<MissedQuestionsModel::DraftPair> MissedQuestionsModel::selectedDrafts() const {
  QList<DraftPair> pairs;
  // Follows the order of the list rather than that of the hash. A draft whose question is no
  // longer open may remain in drafts_ but is not returned.
  for (const MissedQuestion& item : selectedItems()) {
    if (const auto found = drafts_.constFind(item.id); found != drafts_.cend()) {
      pairs.append({item.id, *found});
    }
  }
  return pairs;
}

std::optional<QString> MissedQuestionsModel::company() const {
  if (scope_.kind == Scope::Kind::company) return scope_.company;
  return s_.assist.interviewCompany();
}

bool MissedQuestionsModel::isCurrentInterview(const MissedQuestion& question) const {
  // Questions keep no cloud session of their own, so the session key alone tells.
  return question.session == s_.assist.missedSessionKey();
}

bool MissedQuestionsModel::canGenerate() const {
  // Allows one run at a time. Below, one selected question of the current session is enough, even
  // among earlier ones.
  if (!company() || isGenerating_) return false;
  for (const MissedQuestion& item : selectedItems()) {
    if (isCurrentInterview(item)) return true;
  }
  return false;
}

bool MissedQuestionsModel::canCopyPrompt() const { return !selectedItems().isEmpty(); }

// Unlike canGenerate(), this has no session test, so drafts for questions of an earlier interview
// can be previewed too.
bool MissedQuestionsModel::canPreview() const {
  return company().has_value() && !selectedDrafts().isEmpty();
}

// The order decides: a missing company outranks the rest. With a company, three selected questions
// of which one is current give aiDrafts, three earlier ones give earlierInterview, and an empty
// selection gives aiDrafts again.
std::optional<MissedQuestionsModel::Note> MissedQuestionsModel::note() const {
  if (items().isEmpty()) return std::nullopt;
  if (!company()) return Note::chooseCompany;
  const QList<MissedQuestion> selected = selectedItems();
  if (selected.isEmpty()) return Note::aiDrafts;
  for (const MissedQuestion& item : selected) {
    if (isCurrentInterview(item)) return Note::aiDrafts;
  }
  return Note::earlierInterview;
}

QString MissedQuestionsModel::noteText() const {
  const std::optional<Note> shown = note();
  if (!shown) return QString();
  switch (*shown) {
    case Note::chooseCompany:
      return UIText::chooseCompanyFirstForDrafts();
    case Note::aiDrafts:
      return UIText::draftAnswersNote();
    case Note::earlierInterview:
      return UIText::earlierInterviewDraftsNote();
  }
  return QString();
}

QString MissedQuestionsModel::title() const {
  return scope_.kind == Scope::Kind::session ? UIText::questionsNotReadyFor()
                                             : UIText::unpreparedQuestions();
}

std::optional<MissingBankDraft> MissedQuestionsModel::draft(const QUuid& id) const {
  if (const auto found = drafts_.constFind(id); found != drafts_.cend()) return *found;
  return std::nullopt;
}

void MissedQuestionsModel::appear() {
  if (didLoadInitial_) return;
  didLoadInitial_ = true;
  // Replaces the whole hash, so appear() has to come before generate(); drafts made earlier would
  // be lost.
  drafts_ = s_.initialDrafts;
  emit changed();
}

void MissedQuestionsModel::setSelected(const QUuid& id, bool selected) {
  // Returns without a signal when the question is already in the wanted state.
  if (selected == !excluded_.contains(id)) return;
  if (selected) {
    excluded_.remove(id);
  } else {
    excluded_.insert(id);
  }
  emit changed();
}

void MissedQuestionsModel::skip(const QUuid& id) {
  drafts_.remove(id);
  if (MissedQuestionStore* store = s_.assist.missedQuestions()) {
    store->setStatus(MissedQuestion::Status::dismissed, {id});
  }
  // Emitted here as well, so that views refresh even when there is no store to report the change.
  emit changed();
}

void MissedQuestionsModel::generate() {
  if (!canGenerate()) return;
  QList<MissedQuestion> targets;
  for (const MissedQuestion& item : selectedItems()) {
    // Questions that already have a draft are left out, so a repeated run fills only the gaps: of
    // three current questions with one drafted, two are sent. If none remain, the earlier messages
    // stay as they are.
    if (isCurrentInterview(item) && !drafts_.contains(item.id)) targets.append(item);
  }
  if (targets.isEmpty()) return;
  isGenerating_ = true;
  failures_.clear();
  message_.reset();
  // canGenerate() has already made sure that there is a company.
  const QString company = *this->company();
  // The interview company's notes carry the briefing material; another company's come from its
  // bank, read on the pool with the drafts.
  std::optional<QString> notes;
  if (s_.assist.interviewCompany() == company) notes = s_.assist.companyNotesForAnswers();
  const AssistProfile persona = s_.assist.profiles().library().selectedProfile();
  const QString folder = InterviewBank::folderUrl(s_.defaults);
  emit changed();

  // Shared by the pool task that fills it and the callback that reads it, so it lives on even if
  // the model is destroyed in between.
  auto result = std::make_shared<MissedQuestionDrafts::Generated>();
  UserDefaults& defaults = s_.defaults;
  const platform::ReadingService& readings = s_.readings;
  // The task works on copies of the questions, notes and persona and doesn't touch the model. The
  // defaults and the reading service are captured by reference, so they must outlive the run.
  s_.pool.dispatch(
      [result, targets, company, notes, persona, folder, &defaults, &readings,
       call = s_.draftCall]() {
        const QString companyNotes =
            notes ? *notes : InterviewBank::load(company, folder, readings).companyNotes();
        *result =
            MissedQuestionDrafts::generate(targets, company, companyNotes, persona, defaults, call);
      },
      [self = QPointer<MissedQuestionsModel>(this), result] {
        // A panel gone by now drops the run.
        if (!self) return;
        // A question skipped during the run still gets its draft stored here, but selectedDrafts()
        // won't return it because the question is no longer open.
        for (const DraftPair& pair : result->drafts) self->drafts_.insert(pair.first, pair.second);
        self->failures_ = result->failures;
        self->isGenerating_ = false;
        emit self->changed();
      });
}

void MissedQuestionsModel::copyPrompt() {
  QStringList questions;
  for (const MissedQuestion& item : selectedItems()) questions.append(item.question);
  // The company may be absent here; the prompt is built from the optional as it is.
  s_.clipboard.putPlainText(MissedQuestionDrafts::outsideChatPrompt(company(), questions));
  message_ = UIText::promptCopiedMergeWithImport();
  emit changed();
}

void MissedQuestionsModel::openPreview() {
  const std::optional<QString> target = company();
  if (!target) return;
  const QList<DraftPair> pairs = selectedDrafts();
  if (pairs.isEmpty()) return;
  QList<MissingBankDraft> drafts;
  for (const DraftPair& pair : pairs) drafts.append(pair.second);
  // Set before setPreview(), because a listener to its signal may read previewedDrafts() at once.
  previewed_ = pairs;
  setPreview(MissedQuestionDrafts::preview(*target, drafts, InterviewBank::folderUrl(s_.defaults)));
}

void MissedQuestionsModel::cancelPreview() {
  previewed_.clear();
  setPreview(std::nullopt);
}

void MissedQuestionsModel::append() {
  if (!preview_) return;
  // Exactly what the preview showed: drafts a run added meanwhile were never seen.
  const QList<DraftPair> pairs = previewed_;
  // Taken from the preview, since the interview company may have changed while the preview was
  // open.
  const QString company = preview_->company;
  QList<MissingBankDraft> drafts;
  QSet<QUuid> ids;
  for (const DraftPair& pair : pairs) {
    drafts.append(pair.second);
    ids.insert(pair.first);
  }
  const QString markdown = MissedQuestionDrafts::document(company, drafts).markdown();
  const CustomBankCheck check = CustomBankImport::check(markdown, company);
  const auto saved = CustomBankImport::save(check, CustomBankImport::SaveMode::merge,
                                            InterviewBank::folderUrl(s_.defaults), s_.clock);
  if (!saved) {
    // Drafts and question statuses stay untouched after a failed save, so the user can open the
    // preview again. The preview itself closes either way.
    failures_ = {UIText::notSaved(saved.error().localizedDescription())};
  } else {
    if (MissedQuestionStore* store = s_.assist.missedQuestions()) {
      store->setStatus(MissedQuestion::Status::added, ids);
    }
    for (const QUuid& id : ids) drafts_.remove(id);
    message_ = UIText::savedTo(QFileInfo(saved->path).fileName());
    failures_.clear();
    // Only the interview company's bank is in use by the live assistant, so a merge for another
    // company needs no reload.
    if (s_.assist.interviewCompany() == company) s_.assist.reloadInterviewBank();
  }
  previewed_.clear();
  setPreview(std::nullopt);
  emit changed();
}

void MissedQuestionsModel::setPreview(std::optional<MissedQuestionDrafts::Preview> preview) {
  // An equal preview sends no signal, so cancelling when none is open stays silent.
  if (preview_ == preview) return;
  preview_ = std::move(preview);
  emit previewChanged();
}

}  // namespace orvane
