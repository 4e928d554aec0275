#pragma once

// The two AI jobs on stored briefings: minutes for a record, and a company's interview draft made
// from its newest minutes and merged with what the user already decided. One phase per running
// or failed job, keyed "minutes:<record id>" or "draft:<company key>"; at most one job per key.
// Jobs are main-thread coroutines on values copied at their start. Made once by the application.

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

#include "briefing/briefing_service.h"
#include "briefing/briefing_store.h"
#include "briefing/briefing_tier.h"
#include "briefing/rewrite_effort.h"

namespace orvane {

class Scheduler;

class BriefingWorkflow : public QObject {
  Q_OBJECT

 public:
  // Working, or failed with the error's description. No phase: idle.
  struct Phase {
    enum class State { working, failed };
    State state = State::working;
    QString message;  // failed only

    static Phase working() { return {}; }
    static Phase failed(QString message) { return {State::failed, std::move(message)}; }
    bool operator==(const Phase&) const = default;
  };

  // What the company's interview bank gives the draft job: the answers the rewrite starts from
  // and the bank's notes on the company.
  struct BankMaterial {
    std::vector<AIRequest::Draft> sources;
    QString companyNotes;
  };

  // Asked on the main thread when a job starts.
  struct Providers {
    // The selected persona as it speaks for a company.
    std::function<BriefingPersona(const QString& company)> persona;
    // The extra background of the request profile (the user's job context).
    std::function<QString()> background;
    // The interview assistant's running memory, for the deep rewrite.
    std::function<QString()> memory = [] { return QString(); };
    // The bank of the company's name: its own when one has the same key, else the general one.
    std::function<BankMaterial(const QString& company)> bank;
  };

  static QString minutesKey(const QUuid& recordId);
  static QString draftKey(const QString& companyKey);

  BriefingWorkflow(BriefingStore& store, BriefingService service, const Scheduler& scheduler,
                   Providers providers, QObject* parent = nullptr);

  const QHash<QString, Phase>& phases() const { return phases_; }
  std::optional<Phase> minutesPhase(const QUuid& recordId) const;
  std::optional<Phase> draftPhase(const QString& companyKey) const;

  RewriteEffort rewriteEffort() const { return rewriteEffort_; }
  void setRewriteEffort(RewriteEffort effort);

  // Start a job and return at once; nothing happens while the same key's job runs, for an
  // unknown record, or for a company without minutes.
  void generateMinutes(const QUuid& recordId, BriefingTier tier);
  // Drops the failure of the record's last minutes job once its card is left, so that an old
  // failure does not greet the next visit; a running job keeps its phase. A failure also goes
  // once its record gains or loses a segment: it was about the talk as it stood.
  void dismissMinutesFailure(const QUuid& recordId);
  void generateDraft(const BriefingStore::Company& company);

  // The saved draft's adopted and edited items, then the new items of other kinds.
  static CompanyInterviewDraft mergedDraft(CompanyInterviewDraft fresh,
                                           const std::optional<CompanyInterviewDraft>& saved);

 signals:
  void phasesChanged();
  void rewriteEffortChanged();

 private:
  QCoro::Task<> runMinutes(QString key, BriefingRecord record, BriefingTier tier,
                           BriefingPersona persona, QString background);
  QCoro::Task<> runDraft(QString key, BriefingRecord record, BriefingMinutes minutes,
                         QString companyName, std::vector<AIRequest::Draft> sources,
                         BriefingPersona persona, QString background, RewriteEffort effort,
                         BriefingService::RewriteContext context);
  void setPhase(const QString& key, std::optional<Phase> phase);
  void failMinutes(const QString& key, const QUuid& recordId, QString message);
  void dropOutdatedMinutesFailures();

  BriefingStore& store_;
  BriefingService service_;
  const Scheduler& scheduler_;
  Providers providers_;
  QHash<QString, Phase> phases_;
  // The segments each record had when its minutes job failed.
  QHash<QUuid, QList<QUuid>> minutesFailedOn_;
  RewriteEffort rewriteEffort_ = RewriteEffort::quick;
};

}  // namespace orvane
