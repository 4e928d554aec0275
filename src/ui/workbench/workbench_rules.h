#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QRectF>
#include <QString>
#include <optional>

#include "model/answer_display_mode.h"
#include "model/workbench_navigation.h"
#include "ui/design/design_color.h"

// The decisions of the work window's root, top bar and live step, apart from their widgets.
namespace orvane::workbench_rules {

// A session counts as active while it runs, starts or is paused.
constexpr bool isSessionActive(bool isRunning, bool isStarting, bool isPaused) {
  return isRunning || isStarting || isPaused;
}

// What the step area shows.
enum class StepPage { prepare, live, review, briefingReview, companies };

// The live step shows the prepare page while no session is active; review follows the mode.
StepPage stepPage(WorkbenchStep step, bool isActive, bool isBriefing);

// A session that stops being active moves the work window from live to review, unless it ended
// in a start failure; any other step stays.
bool movesToReviewAtEnd(bool wasActive, bool isActive, WorkbenchStep step,
                        const std::optional<QString>& captureStartFailureMessage);

// The update banner and the quit row are absent on the live step.
constexpr bool showsQuitRow(WorkbenchStep step) { return step != WorkbenchStep::live; }

// The room kept above the page for notices that float over the root down to `coveredHeight`,
// when the page would begin at `pageTop`: the page then starts below them.
constexpr int noticeRoom(int coveredHeight, int pageTop) {
  return coveredHeight > pageTop ? coveredHeight - pageTop : 0;
}

// The top bar's tabs, in order; the live step has none.
QList<WorkbenchStep> tabSteps();
// Selected when the step is the tab's, and the prepare tab also while the live step shows the
// prepare page (no session active).
bool isTabSelected(WorkbenchStep tab, WorkbenchStep step, bool isActive);
// The return-to-live button: an active session while another step is on screen.
constexpr bool showsReturnToLive(bool isActive, WorkbenchStep step) {
  return isActive && step != WorkbenchStep::live;
}

// The live status dot: amber while paused, green while running, tertiary otherwise (starting).
ColorToken liveDotColor(bool isRunning, bool isPaused);

// The live step's hint: where the answers show, named by the short title of the form they are
// shown in (the stored form, read as showing the answers reads it).
QString liveHint(const std::optional<QString>& stored, bool hasNotchedScreen);

// The frame probe: named frames in the root's coordinates, merged in report order so that a
// name reported twice keeps the later frame.
using FrameReport = QPair<QString, QRectF>;
QMap<QString, QRectF> mergeFrames(const QList<FrameReport>& reports);

}  // namespace orvane::workbench_rules
