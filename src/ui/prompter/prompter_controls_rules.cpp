/*
 * Turns a form, a session state, a clock and widths into what the control bar and caption strip
 * show. The functions keep no state and touch no widget, so the same input gives the same answer
 * in any order of calls. A missing session means the sample throughout.
 */
#include "ui/prompter/prompter_controls_rules.h"

#include "model/display_frames.h"
#include "model/text/ui_text_prompter.h"

namespace orvane::prompter_controls {

QList<AnswerDisplayMode> displayModeOrder() {
  return {AnswerDisplayMode::notch, AnswerDisplayMode::window, AnswerDisplayMode::captionBar};
}

QString displayModeSymbol(AnswerDisplayMode mode) {
  switch (mode) {
    case AnswerDisplayMode::notch:
      return QStringLiteral("rectangle.topthird.inset.filled");
    case AnswerDisplayMode::window:
      return QStringLiteral("macwindow");
    case AnswerDisplayMode::captionBar:
      return QStringLiteral("captions.bubble");
  }
  // Reached only by a value outside the three forms, which gets an empty name.
  return {};
}

bool showsEndButton(AnswerDisplayMode mode, const std::optional<SessionState>& session) {
  return mode == AnswerDisplayMode::window && session && session->isActive();
}

bool switchCallsSetMode(AnswerDisplayMode current, AnswerDisplayMode chosen) {
  return current != chosen;
}

ClusterContent clusterContent(const std::optional<SessionState>& session, const CaptureClock& clock,
                              TimePoint now) {
  // The sample returns before `clock` and `now` are read.
  if (!session) {
    return {.clock = QStringLiteral("12:48"),
            .showsButtons = true,
            .pauseEnabled = true,
            .isPaused = false};
  }
  // While starting, isActive() is true and isRunning false: the buttons show with pause disabled.
  return {.clock = formatElapsedTime(clock.elapsed(now)),
          .showsButtons = session->isActive(),
          .pauseEnabled = session->isRunning,
          .isPaused = session->isPaused};
}

PauseLook pauseLook(bool isPaused) {
  if (isPaused) {
    return {QStringLiteral("play.fill"), DesignColor::paused, UIText::prompterResume()};
  }
  return {QStringLiteral("pause.fill"), NotchColor::selectedLabel, UIText::prompterPause()};
}

StripTail stripTail(bool controlsVisible, int availableWidth, int barWidth) {
  if (!controlsVisible) return StripTail::none;
  // An exact fit counts: 200 in 200 gives the bar, 200 in 199 the menu.
  return barWidth <= availableWidth ? StripTail::bar : StripTail::menu;
}

}  // namespace orvane::prompter_controls
