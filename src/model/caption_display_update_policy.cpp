/*
 * Decides from the caller's State and clock readings whether a caption version is shown or waits.
 * New versions enter through update and timer re-checks through decision; both end a due hold in
 * releasePending, and every change of the visible text goes through show. After a held result the
 * caller must come back at the returned time, or the waiting text stays off screen until another
 * update.
 */
#include "model/caption_display_update_policy.h"

#include "core/text_metrics.h"

namespace orvane {

bool CaptionDisplayUpdatePolicy::publishesImmediately(const QString& incoming,
                                                      bool holdsLiveRewrites, const State& state) {
  return !holdsLiveRewrites || state.visibleText.isEmpty() || incoming.isEmpty() ||
         incoming == state.visibleText ||
         text_metrics::startsWithCharacters(incoming, state.visibleText);
}

namespace {

CaptionDisplayUpdatePolicy::Decision show(const QString& text,
                                          CaptionDisplayUpdatePolicy::State& state) {
  using Decision = CaptionDisplayUpdatePolicy::Decision;
  // Reports nothing new for a text that is already visible, so a repeated version causes no second
  // publication.
  if (text == state.visibleText) return Decision::unchanged();
  state.visibleText = text;
  return Decision::published(text);
}

}  // namespace

CaptionDisplayUpdatePolicy::Decision CaptionDisplayUpdatePolicy::update(const QString& incoming,
                                                                        bool holdsLiveRewrites,
                                                                        TimePoint now,
                                                                        State& state) const {
  if (publishesImmediately(incoming, holdsLiveRewrites, state)) {
    // A held rewrite is dropped: the newer text wins.
    state.pendingRewriteText.reset();
    state.rewriteHoldUntil.reset();
    return show(incoming, state);
  }
  // Only the first rewrite sets the end of the hold: one at 0 ms with a 280 ms hold ends at 280,
  // even if another follows at 100.
  if (!state.rewriteHoldUntil) {
    state.rewriteHoldUntil = now + rewriteHoldDuration;
    state.pendingRewriteText = incoming;
    return Decision::held(*state.rewriteHoldUntil);
  }
  // Stored before the time check, so an overdue hold publishes this newest text and releasePending
  // has a value to dereference.
  state.pendingRewriteText = incoming;
  if (now >= *state.rewriteHoldUntil) return *releasePending(state);
  return Decision::held(*state.rewriteHoldUntil);
}

CaptionDisplayUpdatePolicy::Decision CaptionDisplayUpdatePolicy::decision(TimePoint at,
                                                                          State& state) {
  if (!state.rewriteHoldUntil) return Decision::unchanged();
  if (at < *state.rewriteHoldUntil) return Decision::held(*state.rewriteHoldUntil);
  return releasePending(state).value_or(Decision::unchanged());
}

std::optional<CaptionDisplayUpdatePolicy::Decision> CaptionDisplayUpdatePolicy::releasePending(
    State& state) {
  if (!state.pendingRewriteText) {
    state.rewriteHoldUntil.reset();
    return std::nullopt;
  }
  // Copied out first, because the reset destroys the stored string.
  const QString pending = *state.pendingRewriteText;
  state.pendingRewriteText.reset();
  state.rewriteHoldUntil.reset();
  return show(pending, state);
}

}  // namespace orvane
