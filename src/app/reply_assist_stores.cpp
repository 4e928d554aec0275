/*
 * Wires the reply assistant to the briefing assistant and keeps both, with the persona and
 * missed-question stores, in one Parts object. The reply store reaches the briefing controller
 * through the capture adapter, while the briefing workflow gets the reply store's interview memory
 * through a provider function. That dependency runs both ways, so the second link is made only at
 * the end of construction. Members of Parts depend on those declared above them, which makes their
 * order part of the design.
 */
#include "app/reply_assist_stores.h"

#include <QPointer>

#include "briefing/briefing_service.h"
#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "briefing/briefing_workflow.h"
#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "interview/bank/briefing_draft_sources.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/assist_profile_source.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/persona/meeting_project.h"
#include "interview/records/company_removal_briefings.h"
#include "interview/records/missed_question_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/company_key.h"
#include "model/data_layout.h"
#include "platform/documents/on_demand_document_reader.h"

namespace orvane {
namespace {

// The briefing assistant as the reply assistant hands it a capture.
class ControllerBriefingCapture final : public BriefingCapture {
 public:
  // Keeps references only, so both objects must outlive the adapter; Parts declares them ahead of
  // it.
  ControllerBriefingCapture(BriefingSessionController& controller, const BriefingStore& store)
      : controller_(controller), store_(store) {}

  bool isEnabled() const override { return controller_.isEnabled(); }
  bool isCapturing() const override { return controller_.isCapturing(); }
  QStringList recognitionHotwords() const override { return controller_.recognitionHotwords(); }
  void beginCapture() override { controller_.beginCapture(); }
  void endCapture() override { controller_.endCapture(); }
  void saveCheckpoint() override { controller_.saveCheckpoint(); }
  void ingest(const QList<CaptionLine>& lines, bool running) override {
    controller_.ingest(lines, running);
  }
  void ingestChanged(const QList<CaptionLine>& lines, const QList<qsizetype>& changed,
                     bool running) override {
    controller_.ingestChanged(lines, changed, running);
  }
  // The two queries that take a company name are answered by the store; the rest of the adapter
  // talks to the controller.
  QString companyBackground(const QString& company, int characterLimit) const override {
    return store_.companyBackground(company, characterLimit);
  }
  QStringList targetTraits(const QString& company) const override {
    return store_.targetTraits(company);
  }
  QString company() const override { return controller_.company(); }
  int notedPointsCount() const override { return controller_.notedPointsCount(); }
  void setChangeHandler(std::function<void()> handler) override {
    // One handler at a time: the previous one's connections are dropped first, so it stops firing
    // when a new one is set, and an empty handler just unsubscribes.
    for (QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
    connections_.clear();
    if (!handler) return;
    for (auto signal :
         {&BriefingSessionController::isEnabledChanged, &BriefingSessionController::companyChanged,
          &BriefingSessionController::liveStateChanged,
          &BriefingSessionController::isCapturingChanged}) {
      connections_.append(QObject::connect(&controller_, signal, &controller_, handler));
    }
  }

 private:
  BriefingSessionController& controller_;
  const BriefingStore& store_;
  QList<QMetaObject::Connection> connections_;
};

// The briefing store as company removal sees it.
class StoreCompanyRemovalBriefings final : public CompanyRemovalBriefings {
 public:
  explicit StoreCompanyRemovalBriefings(BriefingStore& store) : store_(store) {}

  QList<Record> records() const override {
    // The result is a separate list, so a caller can go on to forgetRecords without changing what
    // it is walking over.
    QList<Record> result;
    result.reserve(store_.records().size());
    for (const BriefingRecord& record : store_.records()) {
      result.append({.id = record.id, .company = record.company});
    }
    return result;
  }
  QString recordPath(const QUuid& id) const override { return store_.recordUrl(id); }
  std::optional<QString> draftPath(const QString& company) const override {
    return store_.draftUrl(company);
  }
  void forgetRecords(const QSet<QUuid>& ids) override { store_.forgetRecords(ids); }

 private:
  BriefingStore& store_;
};

BriefingService::Call briefingCall(AssistModelRouter* router, BackgroundPool& pool) {
  if (router != nullptr) return BriefingService::routerCall(*router, pool);
  // Without a router there is no cloud to ask.
  return [](AIRequest, double,
            CancellationToken) -> QCoro::Task<std::expected<QString, AssistFailure>> {
    // The failure arrives through the same result type as a routed call, so callers need no
    // special case. The lambda captures nothing, so the coroutine depends on no closure that may
    // be gone by the time it runs.
    co_return std::unexpected(AssistFailure(CloudFailure(CloudError::signInRequired())));
  };
}

}  // namespace

std::function<QString()> interviewMemoryProvider(const ReplyAssistStore& store) {
  // The weak pointer lets the provider outlive the store: once the store is destroyed, it returns
  // empty text instead of touching it.
  return [weak = QPointer<const ReplyAssistStore>(&store)] {
    return weak ? weak->memoryTracker().memory : QString();
  };
}

// Members are initialised in the order they are declared, whatever the initialiser list says.
// briefing and workflow use briefings, capture uses briefing and briefings, and store uses
// profiles, missed, capture and possibly ownDocuments, so each stands after what it needs and is
// destroyed before it.
struct ReplyAssistStores::Parts {
  Parts(const Dependencies& d, const QString& profilesFile, const QString& missedFile,
        const QString& briefingsFolder, const QString& supportRoot)
      : profiles(profilesFile, d.scheduler),
        missed(missedFile, d.scheduler),
        briefings(briefingsFolder, d.scheduler),
        briefing(briefings, service(d), d.defaults, d.scheduler,
                 [this](const QString& company) { return persona(company); }),
        workflow(briefings, service(d), d.scheduler, workflowProviders(d, supportRoot)),
        capture(briefing, briefings),
        removal(briefings),
        store(ReplyAssistStore::Dependencies{
            .scheduler = d.scheduler,
            .defaults = d.defaults,
            .profiles = profiles,
            .readings = d.readings,
            .router = d.router,
            .briefing = &capture,
            .missedQuestions = &missed,
            .aiPool = d.pool,
            .loadPool = d.pool,
            .meetingsFolder = std::nullopt,
            .documents = d.documents != nullptr ? d.documents : &ownDocuments}) {
    // Set last because it needs the store. The workflow's memory provider was made earlier but
    // looks up replyMemory when it is called, so it picks this up without being rebuilt.
    replyMemory = interviewMemoryProvider(store);
  }

  // Called once for the controller and once for the workflow, so each has its own service. It runs
  // while members are still being initialised and therefore touches none of them. The clock
  // captures the scheduler's address and not d, which is gone after construction. A null pool
  // becomes BackgroundPool::longCalls() here, whereas the reply store is handed the null itself.
  BriefingService service(const Dependencies& d) {
    return BriefingService(
        briefingCall(d.router, d.pool != nullptr ? *d.pool : BackgroundPool::longCalls()),
        d.defaults, [scheduler = &d.scheduler] { return scheduler->wallNow(); });
  }

  BriefingPersona persona(const QString& company) const {
    // Looked up on each call, so a newly selected profile shows in the next persona. The glossary
    // depends on the company as well as the profile, which is why the company is passed in.
    const AssistProfile profile = profiles.library().selectedProfile();
    return {.profile = profileSource(profile),
            .glossary = ASRGlossaryEntry::promptText(company, profile.asrGlossary)};
  }

  BriefingWorkflow::Providers workflowProviders(const Dependencies& d, const QString& supportRoot) {
    // The providers are called after d is gone, so they hold the addresses of the objects it
    // refers to, and a copy of supportRoot.
    const UserDefaults* defaults = &d.defaults;
    const platform::ReadingService* readings = &d.readings;
    return {.persona = [this](const QString& company) { return persona(company); },
            .background = [supportRoot] { return loadJobContext(supportRoot); },
            // The store is made after the workflow; it is gone first.
            .memory = [this] { return replyMemory ? replyMemory() : QString(); },
            .bank =
                [defaults, readings](const QString& company) {
                  // Read from the settings on each call, so a changed bank folder counts from the
                  // next request on.
                  const QString folder = InterviewBank::folderUrl(*defaults);
                  std::optional<QString> own;
                  const QString key = normalizedCompanyKey(company);
                  // Names are compared by normalised key, but the bank is loaded under the name as
                  // the folder spells it, and the first match wins. Without a match, own stays
                  // empty and load is told of no company.
                  for (const QString& name : InterviewBank::companyNames(folder)) {
                    if (normalizedCompanyKey(name) == key) {
                      own = name;
                      break;
                    }
                  }
                  const InterviewBank bank = InterviewBank::load(own, folder, *readings);
                  BriefingWorkflow::BankMaterial material;
                  for (const auto& source : draftSources(bank)) {
                    material.sources.push_back({source.kind, source.text});
                  }
                  material.companyNotes = bank.companyNotes();
                  return material;
                }};
  }

  // Declared first: the store's calls use it until the store is gone.
  platform::OnDemandDocumentReader ownDocuments;
  AssistProfileStore profiles;
  MissedQuestionStore missed;
  BriefingStore briefings;
  BriefingSessionController briefing;
  BriefingWorkflow workflow;
  BriefingUI ui;
  ControllerBriefingCapture capture;
  StoreCompanyRemovalBriefings removal;
  std::function<QString()> replyMemory;
  ReplyAssistStore store;
};

ReplyAssistStores::ReplyAssistStores(Dependencies dependencies) {
  const DataLayout layout = DataLayout::current(dependencies.defaults);
  // The three paths fall back independently: giving only briefingsDirectory leaves the other two
  // in the layout's default places. supportRoot comes from the layout in either case.
  parts_ = std::make_unique<Parts>(
      dependencies, dependencies.profilesFile.value_or(AssistProfileStore::defaultFilePath(layout)),
      dependencies.missedQuestionsFile.value_or(MissedQuestionStore::defaultFilePath(layout)),
      dependencies.briefingsDirectory.value_or(BriefingStore::defaultDirectory(layout)),
      layout.supportRoot);
}

ReplyAssistStores::~ReplyAssistStores() = default;

// This accessor and those below return references to members of Parts, valid only as long as the
// Parts object lives.
ReplyAssistStore& ReplyAssistStores::store() const { return parts_->store; }

AssistProfileStore& ReplyAssistStores::profiles() const { return parts_->profiles; }

BriefingStore& ReplyAssistStores::briefings() const { return parts_->briefings; }

BriefingWorkflow& ReplyAssistStores::briefingWorkflow() const { return parts_->workflow; }

BriefingSessionController& ReplyAssistStores::briefing() const { return parts_->briefing; }

BriefingUI& ReplyAssistStores::briefingUI() const { return parts_->ui; }

MissedQuestionStore& ReplyAssistStores::missedQuestions() const { return parts_->missed; }

CompanyRemovalBriefings& ReplyAssistStores::companyRemovalBriefings() const {
  return parts_->removal;
}

}  // namespace orvane
