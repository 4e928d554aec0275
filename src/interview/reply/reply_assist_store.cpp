/*
 * Holds the state behind suggested interview and meeting replies: stored settings, the interview
 * bank, the project list and the default calls to the model. Setters update a field through assign
 * with its change signal and write the value to the user defaults. Bank and project data are read
 * on a load pool into a shared result object, and a completion handler then installs them. Each
 * load carries a generation number, so a result overtaken by a later load is dropped. Changing the
 * company clears the conversation and loads the bank again, and a turn held meanwhile is answered
 * once a bank is installed.
 */
#include "interview/reply/reply_assist_store.h"

#include <QDir>
#include <cmath>

#include "cloud/assist_model_router.h"
#include "foundation/app_info.h"
#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/interview_debrief_runner.h"
#include "interview/reply/reply_assist_context.h"
#include "model/data_layout.h"
#include "model/text/ui_text_reply.h"

namespace orvane {

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

QString unavailableCall() { return UIText::assistCallUnavailable(); }

}  // namespace

// Briefing and both pools are optional and fall back to a disabled briefing, the long-call pool
// and the general pool. The router may be null too; the default calls check for it when they run.
ReplyAssistStore::ReplyAssistStore(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      scheduler_(dependencies.scheduler),
      defaults_(dependencies.defaults),
      profiles_(dependencies.profiles),
      readings_(dependencies.readings),
      router_(dependencies.router),
      briefing_(dependencies.briefing != nullptr ? dependencies.briefing : &disabledBriefing_),
      missedSessionKey_(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      missedQuestions_(dependencies.missedQuestions),
      aiPool_(dependencies.aiPool != nullptr ? *dependencies.aiPool : BackgroundPool::longCalls()),
      loadPool_(dependencies.loadPool != nullptr ? *dependencies.loadPool
                                                 : BackgroundPool::general()) {
  installDefaultCalls(dependencies);
  // The capture may outlive the store: the handler checks that the store is still there.
  briefing_->setChangeHandler([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) emit briefingChanged();
  });
  // The stored hold is taken as it is, without limits; effectiveQuestionHold is what bounds a
  // value.
  if (const auto stored = defaults_.doubleValue(key(kQuestionHoldKey))) {
    questionHold_ = *stored;
  }
  // Only interview is accepted at start, whatever was stored.
  mode_ = AssistMode::interview;
  isAutoReplyEnabled_ = defaults_.boolValue(key(kAutoReplyKey)).value_or(true);
  // With no value of its own, interview auto-answer follows auto-reply, so it has to be read after
  // it. For example, auto-reply stored as false and nothing stored here gives false.
  isInterviewAutoAnswerEnabled_ =
      defaults_.boolValue(key(kInterviewAutoAnswerKey)).value_or(isAutoReplyEnabled_);
  // Must be set before reloadData below, which copies the folder into its background job.
  meetingsFolder_ = dependencies.meetingsFolder;
  documents_ = dependencies.documents;
  // Goes through the setter, so a stored company that differs from the current one also activates
  // its profile and starts a bank load.
  setInterviewCompany(defaults_.stringValue(key(kInterviewCompanyKey)));
  reloadData();
}

ReplyAssistStore::~ReplyAssistStore() {
  *alive_ = false;
  // This token was copied into the default calls, so cancelling it reaches calls that no longer
  // have a store to report to.
  lifetime_.cancel();
  if (memoryTask_) memoryTask_->cancel();
  cancelRequest();
  if (rewriteTask_) rewriteTask_->cancel();
}

// Builds the calls that reach the model. The closures capture the router, scheduler, defaults and
// token but not the store itself, so a call still running does not touch store members. Errors
// come back as text ready to show.
void ReplyAssistStore::installDefaultCalls(const Dependencies& dependencies) {
  AssistModelRouter* router = router_;
  // Calls still under way when the store goes end within the router's wait slice.
  const CancellationToken lifetime = lifetime_;
  memoryCall_ = [router, lifetime](const AIRequest& request) -> std::expected<QString, QString> {
    if (router == nullptr) return std::unexpected(unavailableCall());
    auto text = InterviewMemoryTracker::summarize(*router, request, lifetime);
    if (!text) return std::unexpected(text.error().localizedDescription());
    return *text;
  };
  const reply_context::Sources sources{.router = router_,
                                       .defaults = &defaults_,
                                       .documents = dependencies.documents,
                                       .meetingsFolder = dependencies.meetingsFolder,
                                       .cancellation = lifetime};
  rewriteCall_ = reply_context::defaultRewriteCall(sources);
  replyCall_ = reply_context::defaultReplyCall(sources);
  Scheduler* scheduler = &scheduler_;
  const UserDefaults* defaults = &defaults_;
  debriefCall_ =
      [router, scheduler, defaults,
       lifetime](const InterviewDebriefInput& input) -> std::expected<InterviewDebrief, QString> {
    if (router == nullptr) return std::unexpected(unavailableCall());
    // The runner takes its time from the scheduler's wall clock, so debrief times follow whichever
    // scheduler the store was given.
    const InterviewDebriefRunner runner(*router, *defaults,
                                        [scheduler] { return scheduler->wallNow(); });
    auto debrief = runner.run(input, lifetime);
    if (!debrief) return std::unexpected(debrief.error().localizedDescription());
    return *debrief;
  };
  meetingCall_ = [router, lifetime](const QString& system, const QString& user,
                                    double timeoutSeconds) -> std::expected<QString, QString> {
    if (router == nullptr) return std::unexpected(unavailableCall());
    auto completion = router->complete(AssistRoute::cloudOnly, {}, std::nullopt, system, user,
                                       timeoutSeconds, lifetime);
    if (!completion) return std::unexpected(completion.error().localizedDescription());
    return completion->text;
  };
}

// --- settings ---

void ReplyAssistStore::setMode(AssistMode mode) {
  assign(mode_, mode, &ReplyAssistStore::modeChanged);
  defaults_.set(key(kModeKey), toRaw(mode));
  // Leaving interview mode drops the work waiting in these three tasks. A request already under
  // way is not cancelled here.
  if (mode != AssistMode::interview) {
    queueTask_.cancel();
    turnTask_.cancel();
    earlyTask_.cancel();
  }
}

// Leaves interview auto-answer alone in this session, even when that setting has no stored value
// and would follow auto-reply at the next start.
void ReplyAssistStore::setAutoReplyEnabled(bool enabled) {
  assign(isAutoReplyEnabled_, enabled, &ReplyAssistStore::isAutoReplyEnabledChanged);
  defaults_.set(key(kAutoReplyKey), enabled);
}

void ReplyAssistStore::setInterviewAutoAnswerEnabled(bool enabled) {
  assign(isInterviewAutoAnswerEnabled_, enabled,
         &ReplyAssistStore::isInterviewAutoAnswerEnabledChanged);
  defaults_.set(key(kInterviewAutoAnswerKey), enabled);
}

double ReplyAssistStore::effectiveQuestionHold(double seconds) {
  // The finite check comes before the cap, so infinity gives the default and not the maximum. A
  // negative hold such as -1 also gives the default, while 0 is accepted.
  if (!std::isfinite(seconds) || seconds < 0) return kDefaultQuestionHold;
  return std::min(seconds, kMaximumQuestionHold);
}

void ReplyAssistStore::setQuestionHold(double seconds) {
  // NaN never equals itself, so it counts as a change like any other.
  if (!(questionHold_ == seconds)) {
    questionHold_ = seconds;
    emit questionHoldChanged();
  }
  // JSON has no NaN or infinity: such a hold is forgotten and the next launch reads 12.
  if (std::isfinite(seconds)) {
    defaults_.set(key(kQuestionHoldKey), seconds);
  } else {
    defaults_.remove(key(kQuestionHoldKey));
  }
  // Runs even when the value did not change, so a waiting question is scheduled against the
  // current hold.
  scheduleQueuedQuestion();
}

// Only the name is saved. applyDataSnapshot looks the project up again by that name, so a renamed
// project is not found after a restart.
void ReplyAssistStore::setCurrentProject(const std::optional<MeetingProject>& project) {
  assign(currentProject_, project, &ReplyAssistStore::currentProjectChanged);
  if (project) {
    defaults_.set(key(kCurrentProjectKey), project->name);
  } else {
    defaults_.remove(key(kCurrentProjectKey));
  }
}

void ReplyAssistStore::setInterviewCompany(const std::optional<QString>& company) {
  // Copied before assign overwrites the field, since the comparison further down needs the earlier
  // value.
  const std::optional<QString> old = interviewCompany_;
  assign(interviewCompany_, company, &ReplyAssistStore::interviewCompanyChanged);
  if (company) {
    defaults_.set(key(kInterviewCompanyKey), *company);
  } else {
    defaults_.remove(key(kInterviewCompanyKey));
  }
  // The same company again is still saved but keeps the conversation, the profile and the loaded
  // bank.
  if (old == company) return;
  profiles_.activateProfileForCompany(company);
  reset();
  // Marks the bank in memory as belonging to the previous company. finishBankLoad then installs a
  // bank even if the files turn out unchanged. It is cleared before the reload starts.
  isBankForCompany_ = false;
  reloadInterviewBank();
}

bool ReplyAssistStore::isEarlyAnswerEnabled() const {
  // Read from the defaults on each call instead of being kept in a field, so a changed setting
  // takes effect at once. A missing value counts as on.
  return defaults_.boolValue(key(kEarlyAnswerKey)).value_or(true);
}

// --- observed state ---

void ReplyAssistStore::setPanelVisible(bool visible) {
  assign(isPanelVisible_, visible, &ReplyAssistStore::isPanelVisibleChanged);
}

// The meeting's own project wins over the selected one; with neither, the kind is client.
MeetingKind ReplyAssistStore::activeMeetingKind() const {
  if (meetingProject_) return meetingProject_->kind;
  if (currentProject_) return currentProject_->kind;
  return MeetingKind::client;
}

void ReplyAssistStore::setInterviewBank(const InterviewBank& bank) {
  // Together with clearing bankLoad_, this makes finishBankLoad discard a load still running, so
  // it cannot overwrite the bank set here.
  ++bankGeneration_;
  bankLoad_.reset();
  // Forgetting the files makes the next load read them in full. Otherwise unchanged files would
  // compare equal and the bank set by hand would stay.
  installedBankFiles_.reset();
  installInterviewBank(bank);
}

// Common end of a manual set and a finished load. The revision grows on every install, even when
// the same bank is put back.
void ReplyAssistStore::installInterviewBank(const InterviewBank& bank) {
  interviewBank_ = bank;
  ++interviewBankRevision_;
  isBankForCompany_ = true;
  emit interviewBankChanged();
  // The held turn is taken out before it is answered, so a turn held again during answerTurn is
  // not lost. Outside interview mode it is dropped without an answer.
  if (std::optional<HeldTurn> held = std::exchange(heldTurn_, std::nullopt);
      held && mode_ == AssistMode::interview) {
    answerTurn(held->text, held->lines, held->early);
  }
}

void ReplyAssistStore::setAnswerPinned(bool pinned) {
  assign(isAnswerPinned_, pinned, &ReplyAssistStore::isAnswerPinnedChanged);
  if (!pinned) scheduleQueuedQuestion();
}

// --- operations ---

void ReplyAssistStore::cancelRequest() {
  // Only signals the token; requestTask_ stays set and the phase is left to the caller.
  if (requestTask_) requestTask_->cancel();
}

void ReplyAssistStore::resetRewriteState() {
  if (rewriteTask_) rewriteTask_->cancel();
  rewriteToken_.reset();
  rewriteBeforeDeepening_.reset();
  assign(rewrite_, std::optional<ReplyOption>(), &ReplyAssistStore::rewriteChanged);
  setRewritePhase(ReplyPhase::idle());
}

// Clears what belongs to one conversation: memory, history, the queued question, the heard text,
// the held turn, the shown lines and the options. The bank, the settings and the pinned flag stay.
void ReplyAssistStore::reset() {
  if (memoryTask_) memoryTask_->cancel();
  memoryTask_.reset();
  // The tracker's reset returns the tracker to use from now on, so its result has to be assigned
  // back.
  memoryTracker_ = memoryTracker_.reset();
  notedOwnLineIds_.clear();
  assign(interviewHistory_, QList<AnsweredQuestion>(), &ReplyAssistStore::interviewHistoryChanged);
  assign(queuedQuestion_, std::optional<QueuedQuestion>(),
         &ReplyAssistStore::queuedQuestionChanged);
  queueTask_.cancel();
  cancelRequest();
  resetRewriteState();
  assign(interviewHit_, std::optional<InterviewMatch>(), &ReplyAssistStore::interviewHitChanged);
  assign(interviewHeard_, std::optional<QString>(), &ReplyAssistStore::interviewHeardChanged);
  heardIsPagedEntry_ = false;
  heldTurn_.reset();
  assign(shownQuestionLines_, QList<CaptionLine>(), &ReplyAssistStore::shownQuestionLinesChanged);
  assign(options_, QList<ReplyOption>(), &ReplyAssistStore::optionsChanged);
  // Only a thinking phase returns to idle, because its request was just cancelled; another phase
  // stays as it was.
  if (phase_.isThinking()) assign(phase_, ReplyPhase::idle(), &ReplyAssistStore::phaseChanged);
  cardShownAt_.reset();
}

QString ReplyAssistStore::installSampleBankIfDefault(const QString& folder,
                                                     const QString& defaultFolder) {
  // Only the default folder gets the example; a folder the user chose is never written.
  if (QDir::cleanPath(folder) == QDir::cleanPath(defaultFolder) &&
      !InterviewBank::masterFileUrl(folder)) {
    (void)InterviewBank::installSampleMasterBank(folder);  // the bank loads from what is there
  }
  return folder;
}

void ReplyAssistStore::reloadInterviewBank() {
  const BankLoadRequest request{.company = interviewCompany_,
                                .folder = InterviewBank::folderUrl(defaults_)};
  // The load under way reads the same files: one more look once it is done is enough.
  if (bankLoad_ && bankLoad_->request == request) {
    // Repeated requests collapse into one: three reloads during a running load cause a single
    // further load, not three.
    bankLoad_->again = true;
    return;
  }
  startBankLoad(request);
}

void ReplyAssistStore::startBankLoad(const BankLoadRequest& request) {
  // A request for another company or folder replaces the running one. If that had generation 4,
  // this gets 5 and the result of 4 is ignored when it arrives.
  const int generation = ++bankGeneration_;
  bankLoad_ = BankLoad{.generation = generation, .request = request};
  const QString defaultFolder = QDir(DataLayout::current(defaults_).supportRoot)
                                    .filePath(key(InterviewBank::kDefaultFolderName));
  // Copied here so that the background job compares against its own values and does not read store
  // members.
  const std::optional<InterviewBankFiles> previous = installedBankFiles_;
  const QStringList previousNotes = installedNoteCompanies_;
  const platform::ReadingService* readings = &readings_;
  auto result = std::make_shared<BankLoadResult>();
  std::weak_ptr<bool> alive = alive_;
  loadPool_.dispatch(
      [result, request, defaultFolder, previous, previousNotes, readings] {
        const QString folder = installSampleBankIfDefault(request.folder, defaultFolder);
        result->files = InterviewBankFiles::find(request.company, folder);
        // Unchanged files are not parsed again. The result's bank stays empty, which
        // finishBankLoad reads as "keep the present one", and the note companies are carried over.
        if (previous && *previous == result->files) {
          result->noteCompanies = previousNotes;
        } else {
          result->bank = InterviewBank::load(result->files, *readings, &result->noteCompanies);
        }
        result->companies = InterviewBank::companyNames(folder, result->noteCompanies);
      },
      [this, alive, result, generation] {
        if (alive.expired()) return;
        finishBankLoad(generation, *result);
      });
}

void ReplyAssistStore::finishBankLoad(int generation, const BankLoadResult& result) {
  // A later reload or a bank set by hand came since: this result is no longer the bank asked for.
  if (!bankLoad_ || bankLoad_->generation != generation) return;
  // Both values are copied before bankLoad_ is cleared, as the repeat at the end still needs them.
  // Clearing first also lets a reload triggered by the signals below start normally.
  const bool again = bankLoad_->again;
  const BankLoadRequest request = bankLoad_->request;
  bankLoad_.reset();
  assign(interviewCompanies_, result.companies, &ReplyAssistStore::interviewCompaniesChanged);
  installedBankFiles_ = result.files;
  installedNoteCompanies_ = result.noteCompanies;
  if (result.bank) {
    installInterviewBank(*result.bank);
  } else if (!isBankForCompany_) {
    // The files are the same but the company changed, so the present bank is installed again. That
    // marks it as current, raises the revision and releases a held turn.
    installInterviewBank(interviewBank_);
  }
  // Installing may have answered a held turn, which never reloads; the request still holds.
  if (again && !bankLoad_) startBankLoad(request);
}

// --- data loading ---

void ReplyAssistStore::reloadData() {
  reloadInterviewBank();
  // The saved name is read now, with the generation, so the snapshot is matched against the choice
  // that stood when loading began.
  const DataLoadStart start{.generation = ++dataLoadGeneration_,
                            .savedProjectName = defaults_.stringValue(key(kCurrentProjectKey))};
  if (dataLoadTask_) dataLoadTask_->cancel();
  const CancellationToken token;
  dataLoadTask_ = token;
  assign(dataLoadState_, DataLoadState::loading(), &ReplyAssistStore::dataLoadStateChanged);
  auto snapshot = std::make_shared<DataSnapshot>();
  UserDefaults* defaults = &defaults_;
  const std::optional<QString> folder = meetingsFolder_;
  std::weak_ptr<bool> alive = alive_;
  loadPool_.dispatch(
      [snapshot, defaults, folder] { *snapshot = makeDataSnapshot(*defaults, folder); },
      [this, alive, snapshot, start] {
        if (alive.expired()) return;
        applyDataSnapshot(*snapshot, start);
      });
}

// Runs on the load pool and touches no store members. A problem does not stop it: the records and
// projects it can still read are returned along with the message.
DataSnapshot ReplyAssistStore::makeDataSnapshot(UserDefaults& defaults,
                                                const std::optional<QString>& projectsFolder) {
  DataSnapshot snapshot;
  const QString documents = DataLayout::documentsFolder(app_info::bundleIdentifier());
  // Comes before the layout is read below, so the meetings folder is derived after the records
  // location has been settled.
  if (DataLayout::settleRecordsLocation(defaults, documents) == RecordsLocationOutcome::failed) {
    snapshot.problem = UIText::dataFolderUnreadable();
  }
  const QString meetings =
      projectsFolder.value_or(meetingsDirectoryPath(DataLayout::current(defaults)));
  // A record that cannot be read or holds no line is no record to review: the one before it is.
  snapshot.lastRecord = lastReviewableMeetingRecord(meetings);
  if (auto projects = listMeetingProjects(meetings)) {
    snapshot.projects = *projects;
  } else {
    snapshot.projectsListed = false;
    snapshot.problem = UIText::dataFolderUnreadable();
  }
  return snapshot;
}

void ReplyAssistStore::applyDataSnapshot(const DataSnapshot& snapshot, const DataLoadStart& start) {
  // With two quick reloads, generations 1 and 2, the first snapshot is dropped whichever finishes
  // first.
  if (start.generation != dataLoadGeneration_) return;
  assign(projects_, snapshot.projects, &ReplyAssistStore::projectsChanged);
  assign(lastSavedRecord_, snapshot.lastRecord, &ReplyAssistStore::lastSavedRecordChanged);
  // A failed listing says nothing about the saved project: it stays saved.
  if (!currentProject_ && snapshot.projectsListed) {
    std::optional<MeetingProject> chosen;
    if (start.savedProjectName) {
      for (const MeetingProject& project : snapshot.projects) {
        if (project.name == *start.savedProjectName) {
          chosen = project;
          break;
        }
      }
    }
    // When the saved name is not in the list, chosen is empty and the setter also removes the
    // stored name.
    setCurrentProject(chosen);
  }
  assign(dataLoadState_,
         snapshot.problem ? DataLoadState::failed(*snapshot.problem) : DataLoadState::ready(),
         &ReplyAssistStore::dataLoadStateChanged);
}

}  // namespace orvane
