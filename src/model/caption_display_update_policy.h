#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

// Whether a new version of a displayed caption text is shown now or held back for a moment.
// Extensions show at once; a rewrite of words already on screen is held, later rewrites replace
// the held one, and the newest reaches the screen when the hold ends, so that a burst of rewrites
// does not flicker. Pure: the view owns the State and the timer (CaptionDisplayUpdater).
struct CaptionDisplayUpdatePolicy {
  static constexpr Duration kCaptionBoardHold = std::chrono::milliseconds(280);

  Duration rewriteHoldDuration = kCaptionBoardHold;

  // One per displayed text. pendingRewriteText is set exactly when rewriteHoldUntil is.
  struct State {
    QString visibleText;
    std::optional<QString> pendingRewriteText;
    std::optional<TimePoint> rewriteHoldUntil;

    State() = default;
    explicit State(QString firstText) : visibleText(std::move(firstText)) {}
    bool operator==(const State&) const = default;
  };

  struct Decision {
    enum class Kind { published, held, unchanged };
    Kind kind = Kind::unchanged;
    QString text;     // published: the text now visible
    TimePoint until;  // held: when to check again

    static Decision published(QString text) { return {Kind::published, std::move(text), {}}; }
    static Decision held(TimePoint until) { return {Kind::held, {}, until}; }
    static Decision unchanged() { return {}; }
    bool operator==(const Decision&) const = default;
  };

  // True when `incoming` may be shown without a hold: rewrites are not held for this text, one
  // of the texts is empty, or it equals or extends (character by character) the visible text.
  static bool publishesImmediately(const QString& incoming, bool holdsLiveRewrites,
                                   const State& state);

  // A new version of the text at `now`. A hold is never extended by later rewrites.
  Decision update(const QString& incoming, bool holdsLiveRewrites, TimePoint now,
                  State& state) const;

  // The re-check when the caller's timer fires at `at`.
  static Decision decision(TimePoint at, State& state);

  // Ends the hold and publishes the held text; none when nothing was held.
  static std::optional<Decision> releasePending(State& state);
};

}  // namespace orvane
