/*
 * Turns a snapshot of the session into plain values for the status row. rowState comes first: the
 * dot, meter, clock and pills work from the RowState it returns, while the badge, click actions
 * and company hint take session facts directly. Nothing is remembered between calls, so a caller
 * has to ask again after the session changes.
 */
#include "ui/prompter/prompter_status_rules.h"

#include "model/display_frames.h"
#include "model/text/ui_text_notch.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_prompter_status.h"
#include "model/text/ui_text_storage.h"
#include "ui/windows/prompter_source.h"

namespace orvane::prompter_status {

QString sampleClock() { return QStringLiteral("12:48"); }

QString sampleTitle() { return QString::fromUtf8("面接 · オーサワックス"); }

RowState rowState(const std::optional<SessionState>& session) {
  // No session means the sample, not idle. A caller whose live session is gone must pass an empty
  // SessionState to get the grey dot.
  if (!session) {
    return {.isRecording = true, .isPaused = false, .canTogglePause = true, .isSample = true};
  }
  return {.isRecording = session->isRunning || session->isStarting,
          .isPaused = session->isPaused,
          .canTogglePause = session->isRunning,
          .isSample = false};
}

DotState dotState(const RowState& row) {
  // Asked first because a paused session is still running and so has isRecording set too.
  if (row.isPaused) return DotState::paused;
  if (row.isRecording) return DotState::recording;
  return DotState::idle;
}

DotLook dotLook(DotState state) {
  switch (state) {
    case DotState::paused:
      return {DesignColor::paused, false, UIText::notchAnswerPaused()};
    case DotState::recording:
      return {prompterRecordingRed, true, UIText::notchAnswerRecording()};
    // Idle shares the return below the switch, so the function has a value on every path.
    case DotState::idle:
      break;
  }
  return {NotchColor::textTertiary, false, UIText::notchAnswerNotRecording()};
}

bool meterActive(const RowState& row) { return row.isRecording && !row.isPaused; }

QString clockText(const RowState& row, const CaptureClock& clock, TimePoint now) {
  if (row.isSample) return sampleClock();
  return formatElapsedTime(clock.elapsed(now));
}

std::optional<PillLook> pausePill(const RowState& row) {
  // A starting session counts as recording but cannot be paused yet, so it gets no pill.
  if (!(row.isRecording || row.isPaused) || !row.canTogglePause) return std::nullopt;
  const ColorToken foreground = NotchColor::textPrimary;
  const ColorToken background = NotchColor::raised;
  if (row.isPaused) {
    return PillLook{QStringLiteral("play.fill"), UIText::prompterResume(), foreground, background};
  }
  return PillLook{QStringLiteral("pause.fill"), UIText::prompterPause(), foreground, background};
}

PillLook capturePill(const RowState& row) {
  if (row.isRecording || row.isPaused) {
    return {QStringLiteral("stop.fill"), UIText::prompterStatusEnd(), NotchColor::danger,
            NotchColor::danger.withOpacity(0.18)};
  }
  return {QStringLiteral("record.circle"), UIText::prompterStatusStart(), NotchColor::success,
          NotchColor::success.withOpacity(0.18)};
}

std::optional<PillLook> notSavedBadge(const std::optional<SessionState>& session,
                                      const std::optional<QString>& saveFailure) {
  // Only the presence of a failure counts here; its text is not used.
  if (!session || session->isStarting || !saveFailure) return std::nullopt;
  return PillLook{QStringLiteral("exclamationmark.triangle.fill"),
                  UIText::transcriptNotSavedTitle(), NotchColor::warning,
                  NotchColor::warning.withOpacity(0.18)};
}

bool showsModeSwitch(AnswerDisplayMode mode) { return mode == AnswerDisplayMode::notch; }

bool showsGearMenu(AnswerDisplayMode mode) { return mode == AnswerDisplayMode::notch; }

CaptureAction captureAction(const SessionState& session) {
  // isActive() also covers a start under way, so a click then cancels it.
  return session.isActive() ? CaptureAction::stop : CaptureAction::start;
}

PauseAction pauseAction(const SessionState& session) {
  return session.isPaused ? PauseAction::resume : PauseAction::pause;
}

bool showsCompanyHint(const SessionState& session, bool briefingEnabled, bool briefingHasCompany) {
  // The pause needs no test, since a paused capture still has isRunning set.
  return !session.isRunning && !session.isStarting && briefingEnabled && !briefingHasCompany;
}

bool fillCompanyChangesStep(WorkbenchStep current) { return current != WorkbenchStep::prepare; }

}  // namespace orvane::prompter_status
