/*
 * Decides from plain values which page, tab, dot colour and hint the work window shows. The
 * functions keep no state and touch no widget, so callers pass the current step and session flags
 * again after each change.
 */
#include "ui/workbench/workbench_rules.h"

#include "model/text/ui_text_company.h"
#include "model/text/ui_text_display.h"

namespace orvane::workbench_rules {

StepPage stepPage(WorkbenchStep step, bool isActive, bool isBriefing) {
  switch (step) {
    case WorkbenchStep::prepare:
      return StepPage::prepare;
    case WorkbenchStep::live:
      return isActive ? StepPage::live : StepPage::prepare;
    case WorkbenchStep::review:
      return isBriefing ? StepPage::briefingReview : StepPage::review;
    case WorkbenchStep::companies:
      return StepPage::companies;
  }
  // The cases above all return, so this is reached only by a value outside them; it also gives
  // every path a result.
  return StepPage::prepare;
}

bool movesToReviewAtEnd(bool wasActive, bool isActive, WorkbenchStep step,
                        const std::optional<QString>& captureStartFailureMessage) {
  // Only the message's presence counts, so a set but empty string still blocks the move.
  return wasActive && !isActive && step == WorkbenchStep::live && !captureStartFailureMessage;
}

QList<WorkbenchStep> tabSteps() {
  return {WorkbenchStep::prepare, WorkbenchStep::review, WorkbenchStep::companies};
}

bool isTabSelected(WorkbenchStep tab, WorkbenchStep step, bool isActive) {
  if (tab == step) return true;
  // Has to agree with stepPage, which shows the prepare page for an idle live step.
  return tab == WorkbenchStep::prepare && step == WorkbenchStep::live && !isActive;
}

ColorToken liveDotColor(bool isRunning, bool isPaused) {
  // Paused is tested first because a session can be running and paused at once, and paused must
  // win then.
  if (isPaused) return DesignColor::paused;
  if (isRunning) return DesignColor::success;
  return DesignColor::textTertiary;
}

QString liveHint(const std::optional<QString>& stored, bool hasNotchedScreen) {
  return UIText::answersShowIn(UIText::answerDisplayModeShortTitle(
      answerDisplayModeOfStored(stored, [hasNotchedScreen] { return hasNotchedScreen; })));
}

QMap<QString, QRectF> mergeFrames(const QList<FrameReport>& reports) {
  QMap<QString, QRectF> merged;
  // QMap::insert replaces the value of an existing key, which is what lets the later report win.
  for (const FrameReport& report : reports) merged.insert(report.first, report.second);
  return merged;
}

}  // namespace orvane::workbench_rules
