#pragma once

#include <QString>
#include <functional>

#include "foundation/scheduler.h"
#include "model/caption_display_update_policy.h"

namespace orvane {

// One displayed caption text run by CaptionDisplayUpdatePolicy: keeps its state, owns the
// re-check timer of a hold and reports every text that reaches the screen. Main thread only.
class CaptionDisplayUpdater {
 public:
  using Published = std::function<void(const QString& visibleText)>;

  // `scheduler` must outlive the updater. `published` is called for every text shown after
  // `firstText`, never from inside the constructor.
  CaptionDisplayUpdater(Scheduler& scheduler, QString firstText, Published published,
                        CaptionDisplayUpdatePolicy policy = {});

  // A new version of the text; `holdsLiveRewrites` false shows every change at once.
  void setText(const QString& incoming, bool holdsLiveRewrites);

  const QString& visibleText() const { return state_.visibleText; }
  const CaptionDisplayUpdatePolicy::State& state() const { return state_; }

 private:
  void apply(const CaptionDisplayUpdatePolicy::Decision& decision);
  void recheck();

  Scheduler& scheduler_;
  CaptionDisplayUpdatePolicy policy_;
  CaptionDisplayUpdatePolicy::State state_;
  Published published_;
  TimerHandle recheck_;
};

}  // namespace orvane
