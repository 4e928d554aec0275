#pragma once

// The briefing assistant's requests to the cloud AI: the live state during a talk, the minutes
// after it and the company interview draft made from the minutes. Builds the request from copies
// of its inputs, sends it through `call` and reads the reply. Main thread; only `call` leaves it.

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <expected>
#include <functional>
#include <vector>

#include "briefing/briefing_error.h"
#include "briefing/briefing_live_state.h"
#include "briefing/briefing_minutes.h"
#include "briefing/briefing_record.h"
#include "briefing/briefing_tier.h"
#include "briefing/company_interview_draft.h"
#include "briefing/rewrite_effort.h"
#include "cloud/ai_request.h"
#include "foundation/cancellation.h"

namespace orvane {

class AssistModelRouter;
class BackgroundPool;
class UserDefaults;

// The persona a briefing request speaks for, as the application's persona provider makes it for
// one company: the persona block's source and the persona's glossary lines for that company.
struct BriefingPersona {
  AIRequest::ProfileSource profile;
  QString glossary;
};

class BriefingService {
 public:
  // Sends one request with a time-out in seconds and gives the whole reply text.
  using Call = std::function<QCoro::Task<std::expected<QString, AssistFailure>>(
      AIRequest request, double timeoutSeconds, CancellationToken cancellation)>;

  struct RewriteContext {
    QString companyNotes;     // of the company's interview bank
    QString interviewMemory;  // the interview assistant's running memory
  };

  static constexpr int kCompanyLimit = 80;
  static constexpr int kCompanyUrlLimit = 300;
  static constexpr int kQuestionLimit = 200;
  static constexpr int kQuestionCount = 12;
  static constexpr int kTranscriptLimit = 60000;
  static constexpr int kLiveTranscriptLimit = 8000;
  static constexpr int kLiveStateLimit = 3000;
  static constexpr int kLivePointCount = 15;
  static constexpr int kLiveSuggestionCount = 2;
  static constexpr int kDraftCount = 6;
  static constexpr int kDraftLimit = 1500;
  static constexpr int kCompanyNotesLimit = 4000;
  static constexpr int kInterviewMemoryLimit = 1500;
  static constexpr int kMinutesJsonLimit = 12000;
  static constexpr double kLiveTimeout = 40;
  static constexpr double kStandardMinutesTimeout = 150;
  static constexpr double kDeepMinutesTimeout = 240;
  static constexpr double kQuickRewriteTimeout = 120;
  static constexpr double kDeepRewriteTimeout = 240;

  // `defaults` gives the Japanese level and the gist language; `now` dates a briefing without
  // segments and the drafts read from replies. Both must outlive the service.
  BriefingService(Call call, const UserDefaults& defaults, std::function<QDateTime()> now);

  // The own cloud only, through `router` on `pool`, never on the main thread.
  static Call routerCall(AssistModelRouter& router, BackgroundPool& pool);

  // Trimmed; when longer than `limit` characters, its first 40 % and last 60 % around a marker.
  static QString elide(const QString& text, int limit);

  void fillBriefingContext(AIRequest& request, const BriefingRecord& record) const;
  AIRequest::Profile requestProfile(const BriefingPersona& persona,
                                    const QString& extraBackground) const;

  std::expected<AIRequest, BriefingError> minutesRequest(const BriefingRecord& record,
                                                         BriefingTier tier,
                                                         const BriefingPersona& persona,
                                                         const QString& extraBackground) const;
  AIRequest liveStateRequest(const BriefingRecord& record, const BriefingLiveState& previous,
                             const QString& newText, const BriefingPersona& persona) const;
  AIRequest rewriteRequest(const BriefingRecord& record, const BriefingMinutes& minutes,
                           const QString& companyName, const std::vector<AIRequest::Draft>& sources,
                           const BriefingPersona& persona, const QString& extraBackground,
                           RewriteEffort effort, const RewriteContext& context) const;

  static double minutesTimeout(BriefingTier tier);
  static double rewriteTimeout(RewriteEffort effort);

  // The reply's minutes with the record's company and position where they have none.
  static std::expected<BriefingMinutes, BriefingError> readMinutes(const QString& reply,
                                                                   const BriefingRecord& record);
  // The reply's live state within the record's prepared questions and the display limits.
  static std::expected<BriefingLiveState, BriefingError> readLiveState(
      const QString& reply, const BriefingRecord& record);

  QCoro::Task<std::expected<BriefingMinutes, BriefingError>> generateMinutes(
      BriefingRecord record, BriefingTier tier, BriefingPersona persona, QString extraBackground,
      CancellationToken cancellation = {}) const;
  QCoro::Task<std::expected<BriefingLiveState, BriefingError>> liveState(
      BriefingRecord record, BriefingLiveState previous, QString newText, BriefingPersona persona,
      CancellationToken cancellation = {}) const;
  QCoro::Task<std::expected<CompanyInterviewDraft, BriefingError>> rewriteDraft(
      BriefingRecord record, BriefingMinutes minutes, QString companyName,
      std::vector<AIRequest::Draft> sources, BriefingPersona persona, QString extraBackground,
      RewriteEffort effort, RewriteContext context, CancellationToken cancellation = {}) const;

 private:
  Call call_;
  const UserDefaults& defaults_;
  std::function<QDateTime()> now_;
};

}  // namespace orvane
