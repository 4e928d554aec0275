#pragma once

// What the prompter's status row shows and what its buttons do, decided without a window.

#include <QString>
#include <optional>

#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "model/capture_clock.h"
#include "model/workbench_navigation.h"
#include "ui/design/design_color.h"
#include "ui/prompter/prompter_controls_rules.h"

namespace orvane::prompter_status {

using prompter_controls::SessionState;

// The sample's clock and title.
QString sampleClock();
QString sampleTitle();
// The sample's steady input level, in dB.
inline constexpr float kSampleLevel = -24;

// The row's inputs: a live session (gone: idle) or, with none, the sample.
struct RowState {
  bool isRecording = false;  // running or starting
  bool isPaused = false;
  bool canTogglePause = false;  // only while running
  bool isSample = false;

  bool operator==(const RowState&) const = default;
};
RowState rowState(const std::optional<SessionState>& session);

// The status dot: amber while paused, the recording red while recording, else grey; it glows only
// while recording and not paused.
enum class DotState { idle, recording, paused };
DotState dotState(const RowState& row);
struct DotLook {
  ColorToken fill;
  bool glows = false;
  QString accessibleLabel;
};
DotLook dotLook(DotState state);

// The meter listens while recording and not paused.
bool meterActive(const RowState& row);

// The clock: the sample's "12:48", else the capture clock's elapsed time at `now`.
QString clockText(const RowState& row, const CaptureClock& clock, TimePoint now);

// A capsule button: symbol and text in the foreground colour over the background.
struct PillLook {
  QString symbol;
  QString text;
  ColorToken foreground;
  ColorToken background;

  bool operator==(const PillLook&) const = default;
};
// The pause pill, only while recording or paused and the session can be paused or resumed.
std::optional<PillLook> pausePill(const RowState& row);
// The capture pill: "End" in red while recording or paused, else "Start" in green.
PillLook capturePill(const RowState& row);

// The "Not saved" badge of a live session whose save failure stands (the session's own failure
// state, whatever could not be written), in amber; none while a start is under way, for the
// sample and while everything is saved. The reason with its path is the badge's hover text.
std::optional<PillLook> notSavedBadge(const std::optional<SessionState>& session,
                                      const std::optional<QString>& saveFailure);

// The display-form switch and the gear menu belong to the notch form only; the window and the
// caption bar carry them in their control bar.
bool showsModeSwitch(AnswerDisplayMode mode);
bool showsGearMenu(AnswerDisplayMode mode);

// What a click on the capture pill asks of the session.
enum class CaptureAction { start, stop };
CaptureAction captureAction(const SessionState& session);
// What a click on the pause pill asks; the session ignores a pause while not running.
enum class PauseAction { pause, resume };
PauseAction pauseAction(const SessionState& session);

// The company hint: while no capture runs or starts, briefing mode is on and its company name is
// blank.
bool showsCompanyHint(const SessionState& session, bool briefingEnabled, bool briefingHasCompany);

// "Fill it in" leaves the work window's step alone when it already shows the prepare page.
bool fillCompanyChangesStep(WorkbenchStep current);

}  // namespace orvane::prompter_status
