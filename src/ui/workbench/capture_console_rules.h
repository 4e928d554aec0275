#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "model/language_option.h"
#include "model/microphone_input_device.h"
#include "ui/design/button_styles.h"
#include "ui/design/design_color.h"

// The decisions of the capture console, the stage header and the session status pill, apart
// from their widgets.
namespace orvane::console_rules {

// The console's state from the store's three flags; a start in progress wins over the others.
enum class CaptureState { idle, starting, running, paused };
CaptureState captureState(bool isRunning, bool isStarting, bool isPaused);

// Capture settings cannot change while a session runs or starts.
constexpr bool isConsoleLocked(bool isRunning, bool isStarting) { return isRunning || isStarting; }

// What a press of the start/stop button does, read from the store at the press: idle starts,
// anything else stops (a start in progress is cancelled).
enum class PressAction { start, stop };
constexpr PressAction startStopAction(bool isRunning, bool isStarting) {
  return isRunning || isStarting ? PressAction::stop : PressAction::start;
}

struct StartStopLook {
  bool showsProgress = false;
  // The leading symbol; empty while the progress shows.
  QString symbol;
  QString title;
  PillButtonKind kind = PillButtonKind::start;
  bool showsWaveform = false;

  friend bool operator==(const StartStopLook&, const StartStopLook&) = default;
};
StartStopLook startStopLook(CaptureState state);
// Running: "Listening"; paused: "Paused"; otherwise the store's status.
QString startStopAccessibilityValue(CaptureState state, const QString& statusMessage);

// The pause button: only while running (paused included).
constexpr bool isPauseEnabled(bool isRunning) { return isRunning; }
QString pauseSymbol(bool isPaused);
QString pauseTitle(bool isPaused);

// Below 940 pt of offered width the console folds its settings into "More Controls".
inline constexpr double kCompactBelowWidth = 940;
constexpr bool isCompact(double offeredWidth) { return offeredWidth < kCompactBelowWidth; }

// The volume as a whole percentage, halves away from zero ("13%" for 0.125).
QString volumePercentText(double volume);
// The slider's step.
inline constexpr double kVolumeStep = 0.05;
// A slider position (0...20) as a volume.
double volumeForSliderPosition(int position);
int sliderPositionForVolume(double volume);

// The "From" list: every built-in language in order.
QList<LanguageOption> sourceOptions();
// The "To" list: all of them with automatic detection, otherwise all but the source.
QList<LanguageOption> targetOptions(const LanguageOption& source,
                                    bool isSourceAutoDetectionEnabled);

// The name of the chosen device's first entry; "System Default" when none matches.
QString shownDeviceName(const QList<MicrophoneInputDevice>& devices, const QString& selectedId);

// The swap button takes clicks only when unlocked and without automatic detection.
constexpr bool swapTakesClicks(bool isLocked, bool isSourceAutoDetectionEnabled) {
  return !isLocked && !isSourceAutoDetectionEnabled;
}

// The status pill. `transcriptUnsaved`: the session's save failure stands, which the pill says
// in amber as "Not saved" instead of "Listening", "Paused" or the status text, running or not.
QString pillTitle(bool isRunning, bool isStarting, bool isPaused, const QString& statusMessage,
                  bool transcriptUnsaved = false);
QString pillSymbol(bool isRunning, bool isStarting, bool isPaused, const QString& statusMessage,
                   bool transcriptUnsaved = false);
// Amber while starting or paused, green while running or idle on the ready text of the current
// interface language (an exact compare), the secondary text otherwise.
ColorToken sessionStatusTint(bool isRunning, bool isStarting, bool isPaused,
                             const QString& statusMessage, bool transcriptUnsaved = false);

// The notice of a standing save failure: the reason with its path, whole, under the badge row;
// none while everything is saved.
std::optional<QString> saveFailureNotice(const std::optional<QString>& saveFailure);

// A locked summary's spoken value: the spoken value (or the shown one), then the lock note.
QString lockedSummaryAccessibilityValue(const QString& value,
                                        const std::optional<QString>& spokenValue);

}  // namespace orvane::console_rules
