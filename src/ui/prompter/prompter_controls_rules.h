#pragma once

// What the prompter's control bar and caption strip show, decided without a window.

#include <QList>
#include <QString>
#include <optional>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/capture_clock.h"
#include "ui/design/design_color.h"

namespace orvane::prompter_controls {

// The session's state as the controls read it; none: no live session (the sample).
struct SessionState {
  bool isRunning = false;
  bool isStarting = false;
  bool isPaused = false;

  bool operator==(const SessionState&) const = default;
  // Something to end: running, starting or paused.
  bool isActive() const { return isRunning || isStarting || isPaused; }
};

// The forms in the switch's and the menu's order, each with its symbol.
QList<AnswerDisplayMode> displayModeOrder();
QString displayModeSymbol(AnswerDisplayMode mode);

// The bar's end button: only in the window form of a live session with something to end.
bool showsEndButton(AnswerDisplayMode mode, const std::optional<SessionState>& session);

// Whether a click on `chosen` in the switch calls setMode: not for the form shown.
bool switchCallsSetMode(AnswerDisplayMode current, AnswerDisplayMode chosen);

// The caption strip's cluster.
struct ClusterContent {
  QString clock;
  bool showsButtons = false;
  bool pauseEnabled = false;
  bool isPaused = false;

  bool operator==(const ClusterContent&) const = default;
};

// Live: the clock's elapsed time at `now`, the buttons while there is something to end, pause
// only while running; the sample: "12:48", both buttons, not paused.
ClusterContent clusterContent(const std::optional<SessionState>& session, const CaptureClock& clock,
                              TimePoint now);

// The pause button's look: "play.fill", amber and "Resume" while paused; else "pause.fill",
// white and "Pause".
struct PauseLook {
  QString symbol;
  ColorToken tint;
  QString label;
};
PauseLook pauseLook(bool isPaused);

// What follows the cluster: nothing while the controls are hidden, the bar when it fits in the
// width left, else the "…" menu.
enum class StripTail { none, bar, menu };
StripTail stripTail(bool controlsVisible, int availableWidth, int barWidth);

}  // namespace orvane::prompter_controls
