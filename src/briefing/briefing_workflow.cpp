/*
 * Runs the minutes and draft jobs and keeps one phase per key. A start method returns if the key
 * is already working, otherwise marks it working, asks the providers and hands values to a
 * coroutine. The coroutine awaits the service, stores the result and clears the phase, or leaves a
 * failed one. A failed minutes job also leaves the record's segment ids, which are compared again
 * whenever the store reports a change.
 */
#include "briefing/briefing_workflow.h"

#include <QPointer>
#include <algorithm>
#include <utility>

#include "briefing/stored_json.h"
#include "foundation/scheduler.h"

namespace orvane {

QString BriefingWorkflow::minutesKey(const QUuid& recordId) {
  return QStringLiteral("minutes:") + stored_json::uuidText(recordId);
}

QString BriefingWorkflow::draftKey(const QString& companyKey) {
  return QStringLiteral("draft:") + companyKey;
}

// The store and the scheduler are held by reference and must outlive the workflow; the service and
// the providers are its own.
BriefingWorkflow::BriefingWorkflow(BriefingStore& store, BriefingService service,
                                   const Scheduler& scheduler, Providers providers, QObject* parent)
    : QObject(parent),
      store_(store),
      service_(std::move(service)),
      scheduler_(scheduler),
      providers_(std::move(providers)) {
  connect(&store_, &BriefingStore::recordsChanged, this,
          &BriefingWorkflow::dropOutdatedMinutesFailures);
}

std::optional<BriefingWorkflow::Phase> BriefingWorkflow::minutesPhase(const QUuid& recordId) const {
  const auto found = phases_.constFind(minutesKey(recordId));
  return found == phases_.cend() ? std::nullopt : std::optional(*found);
}

std::optional<BriefingWorkflow::Phase> BriefingWorkflow::draftPhase(
    const QString& companyKey) const {
  const auto found = phases_.constFind(draftKey(companyKey));
  return found == phases_.cend() ? std::nullopt : std::optional(*found);
}

void BriefingWorkflow::setRewriteEffort(RewriteEffort effort) {
  if (rewriteEffort_ == effort) return;
  rewriteEffort_ = effort;
  emit rewriteEffortChanged();
}

void BriefingWorkflow::setPhase(const QString& key, std::optional<Phase> phase) {
  if (phase) {
    // Insert replaces the phase under the key, so working turns into failed without a removal
    // between.
    phases_.insert(key, std::move(*phase));
  } else {
    phases_.remove(key);
  }
  emit phasesChanged();
}

void BriefingWorkflow::dismissMinutesFailure(const QUuid& recordId) {
  // The segment snapshot goes in any case, but only a failed phase is cleared, so leaving a card
  // does not hide a running job.
  minutesFailedOn_.remove(recordId);
  const auto phase = minutesPhase(recordId);
  if (phase && phase->state == Phase::State::failed) setPhase(minutesKey(recordId), std::nullopt);
}

namespace {

// No record gives an empty list. The order of the ids is kept, so a reordering also counts as a
// change when lists are compared.
QList<QUuid> segmentIds(const std::optional<BriefingRecord>& record) {
  QList<QUuid> ids;
  if (record) {
    for (const BriefingSegment& segment : record->segments) ids.append(segment.id);
  }
  return ids;
}

}  // namespace

void BriefingWorkflow::failMinutes(const QString& key, const QUuid& recordId, QString message) {
  // The ids come from the store as it is now, not from the job's copy. If a job starts on segment
  // A and B arrives while it runs, A and B are kept, and B does not later clear the failure.
  minutesFailedOn_.insert(recordId, segmentIds(store_.record(recordId)));
  setPhase(key, Phase::failed(std::move(message)));
}

void BriefingWorkflow::dropOutdatedMinutesFailures() {
  // Collected first, because dismissing removes entries from the hash this loop walks.
  QList<QUuid> outdated;
  for (auto it = minutesFailedOn_.cbegin(); it != minutesFailedOn_.cend(); ++it) {
    const std::optional<BriefingRecord> record = store_.record(it.key());
    if (!record || segmentIds(record) != it.value()) outdated.append(it.key());
  }
  for (const QUuid& id : outdated) dismissMinutesFailure(id);
}

void BriefingWorkflow::generateMinutes(const QUuid& recordId, BriefingTier tier) {
  auto record = store_.record(recordId);
  if (!record) return;
  const QString key = minutesKey(recordId);
  if (const auto phase = phases_.constFind(key);
      phase != phases_.cend() && phase->state == Phase::State::working) {
    return;
  }
  // A new attempt replaces the old failure: its snapshot goes here and its phase is overwritten
  // next.
  minutesFailedOn_.remove(recordId);
  // Set before the coroutine starts, so a second call for this key stops at the check above.
  setPhase(key, Phase::working());
  auto persona = providers_.persona(record->company);
  auto background = providers_.background();
  // A QCoro task starts at once and runs on when its handle is dropped. The record is moved only
  // here, after its company was read for the persona.
  runMinutes(key, std::move(*record), tier, std::move(persona), std::move(background));
}

// Parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's locals would dangle after the first suspension.
QCoro::Task<> BriefingWorkflow::runMinutes(QString key, BriefingRecord record, BriefingTier tier,
                                           BriefingPersona persona, QString background) {
  QPointer<BriefingWorkflow> self(this);
  // A copy in the coroutine's frame, so the awaited call does not depend on a member of a workflow
  // that may be destroyed meanwhile.
  const BriefingService service = service_;
  auto minutes =
      co_await service.generateMinutes(record, tier, std::move(persona), std::move(background));
  // After the wait the object may be gone, so no member is touched before this check.
  if (!self) co_return;
  if (!minutes) {
    failMinutes(key, record.id, minutes.error().localizedDescription());
    co_return;
  }
  // A record deleted or forgotten meanwhile stays gone: storing the copy would undo that.
  auto current = store_.record(record.id);
  if (!current) {
    setPhase(key, std::nullopt);
    co_return;
  }
  // The minutes go into the record just read from the store, not into the copy from the start, so
  // changes made during the job survive.
  current->minutes = std::move(*minutes);
  current->minutesTier = tier;
  current->minutesGeneratedAt = scheduler_.wallNow();
  store_.upsert(*current);
  // Minutes held only in memory are lost at quit: the job has not succeeded.
  if (!store_.saveError().isEmpty()) {
    failMinutes(key, record.id, store_.saveError());
    co_return;
  }
  setPhase(key, std::nullopt);
}

void BriefingWorkflow::generateDraft(const BriefingStore::Company& company) {
  const QString key = draftKey(company.key);
  if (const auto phase = phases_.constFind(key);
      phase != phases_.cend() && phase->state == Phase::State::working) {
    return;
  }
  // Takes the first record with minutes, so the order of `company.records` decides which one is
  // used. With none the method returns before a phase is set.
  const auto withMinutes =
      std::find_if(company.records.cbegin(), company.records.cend(),
                   [](const BriefingRecord& r) { return r.minutes.has_value(); });
  if (withMinutes == company.records.cend()) return;
  setPhase(key, Phase::working());
  auto persona = providers_.persona(company.name);
  auto background = providers_.background();
  auto bank = providers_.bank(company.name);
  BriefingService::RewriteContext context{.companyNotes = std::move(bank.companyNotes),
                                          .interviewMemory = providers_.memory()};
  // The record and its minutes are copied into the parameters, so `company` need not live longer
  // than this call.
  runDraft(key, *withMinutes, *withMinutes->minutes, company.name, std::move(bank.sources),
           std::move(persona), std::move(background), rewriteEffort_, std::move(context));
}

QCoro::Task<> BriefingWorkflow::runDraft(QString key, BriefingRecord record,
                                         BriefingMinutes minutes, QString companyName,
                                         std::vector<AIRequest::Draft> sources,
                                         BriefingPersona persona, QString background,
                                         RewriteEffort effort,
                                         BriefingService::RewriteContext context) {
  QPointer<BriefingWorkflow> self(this);
  const BriefingService service = service_;
  auto draft = co_await service.rewriteDraft(std::move(record), std::move(minutes), companyName,
                                             std::move(sources), std::move(persona),
                                             std::move(background), effort, std::move(context));
  if (!self) co_return;
  if (!draft) {
    setPhase(key, Phase::failed(draft.error().localizedDescription()));
    co_return;
  }
  // A failed write shows as the store's save error on the draft page.
  store_.saveDraft(mergedDraft(std::move(*draft), store_.loadDraft(companyName)));
  setPhase(key, std::nullopt);
}

// Called after the wait with the draft as saved by then, so decisions made during the job count.
// Example: saved has an adopted item of kind K and a pending one of kind L; fresh has one K and
// two L. The result is the saved K and both fresh L.
CompanyInterviewDraft BriefingWorkflow::mergedDraft(
    CompanyInterviewDraft fresh, const std::optional<CompanyInterviewDraft>& saved) {
  if (!saved) return fresh;
  QList<CompanyDraftItem> items;
  for (const auto& item : saved->items) {
    if (item.status != CompanyDraftItem::Status::pending) items.append(item);
  }
  // Fixes the range searched below to the saved items. Searching the growing list would drop the
  // second of two fresh items of one kind.
  const qsizetype keptCount = items.size();
  for (const auto& item : fresh.items) {
    if (!std::any_of(items.cbegin(), items.cbegin() + keptCount,
                     [&](const CompanyDraftItem& kept) { return kept.kind == item.kind; })) {
      items.append(item);
    }
  }
  // Only the items are merged; the other fields stay those of the fresh draft.
  fresh.items = std::move(items);
  return fresh;
}

}  // namespace orvane
