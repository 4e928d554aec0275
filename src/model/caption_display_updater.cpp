/*
 * Joins the hold policy to a scheduler. Each new text or timer re-check yields a decision, which
 * apply turns into a callback, a new timer or nothing.
 */
#include "model/caption_display_updater.h"

#include <algorithm>

namespace orvane {

CaptionDisplayUpdater::CaptionDisplayUpdater(Scheduler& scheduler, QString firstText,
                                             Published published, CaptionDisplayUpdatePolicy policy)
    : scheduler_(scheduler),
      policy_(policy),
      state_(std::move(firstText)),
      published_(std::move(published)) {}

void CaptionDisplayUpdater::setText(const QString& incoming, bool holdsLiveRewrites) {
  // Cancelled before the decision, which arms a new timer if the hold goes on; otherwise a
  // publication would leave the old one running.
  recheck_.cancel();
  apply(policy_.update(incoming, holdsLiveRewrites, scheduler_.now(), state_));
}

void CaptionDisplayUpdater::apply(const CaptionDisplayUpdatePolicy::Decision& decision) {
  using Kind = CaptionDisplayUpdatePolicy::Decision::Kind;
  switch (decision.kind) {
    case Kind::published:
      if (published_) published_(decision.text);
      break;
    case Kind::held:
      // The clock is read again here, so the end may already have passed; the clamp turns a
      // negative delay into zero.
      recheck_ = scheduler_.after(std::max(decision.until - scheduler_.now(), Duration::zero()),
                                  [this] { recheck(); });
      break;
    case Kind::unchanged:
      break;
  }
}

void CaptionDisplayUpdater::recheck() {
  apply(CaptionDisplayUpdatePolicy::decision(scheduler_.now(), state_));
}

}  // namespace orvane
