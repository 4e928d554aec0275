// The AI's briefing replies: minutes, live state and the company interview draft.
#include <QTimeZone>

#include "briefing/briefing_live_state.h"
#include "briefing/briefing_minutes.h"
#include "briefing/company_interview_draft.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QString reply = fuzz::textOf(data, size);
  // A fixed instant in UTC instead of the current time, so that a kept input gives the same run on
  // any day and in any time zone.
  const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());
  (void)BriefingMinutes::parseReply(reply);
  (void)BriefingLiveState::parseReply(reply);
  const auto draft = CompanyInterviewDraft::parseReply(reply, QStringLiteral("Acme"), at);
  // The digest is taken only from a draft that parsed.
  if (draft) (void)draft->backgroundDigest(200);
  return 0;
}
