/*
 * Turns the session's flags and texts into what the capture console shows, through plain functions
 * that keep no state and touch no widget. captureState folds the three flags into one state, which
 * startStopLook and startStopAccessibilityValue then read. The pill functions take the raw flags
 * instead and let a start in progress win, then an unsaved transcript, then running, so that
 * title, symbol and tint agree. Texts are looked up at each call, so a result holds the interface
 * language of that moment.
 */
#include "ui/workbench/capture_console_rules.h"

#include <cmath>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_console.h"
#include "model/text/ui_text_session.h"
#include "model/text/ui_text_storage.h"

namespace orvane::console_rules {

CaptureState captureState(bool isRunning, bool isStarting, bool isPaused) {
  if (isStarting) return CaptureState::starting;
  // A pause flag without a running session is ignored: false, false, true gives idle.
  if (!isRunning) return CaptureState::idle;
  return isPaused ? CaptureState::paused : CaptureState::running;
}

StartStopLook startStopLook(CaptureState state) {
  switch (state) {
    case CaptureState::idle:
      return {.showsProgress = false,
              .symbol = QStringLiteral("play.fill"),
              .title = UIText::consoleStart(),
              .kind = PillButtonKind::start,
              .showsWaveform = false};
    case CaptureState::starting:
      return {.showsProgress = true,
              .symbol = QString(),
              .title = UIText::consoleCancel(),
              .kind = PillButtonKind::stop,
              .showsWaveform = false};
    case CaptureState::running:
      return {.showsProgress = false,
              .symbol = QStringLiteral("stop.fill"),
              .title = UIText::consoleStop(),
              .kind = PillButtonKind::stop,
              .showsWaveform = true};
    // Paused keeps the stop symbol and title, since a press still ends the session; only the kind
    // and the waveform differ from running.
    case CaptureState::paused:
      return {.showsProgress = false,
              .symbol = QStringLiteral("stop.fill"),
              .title = UIText::consoleStop(),
              .kind = PillButtonKind::paused,
              .showsWaveform = false};
  }
  // Each state returns above. Only a value outside the enumeration gets here, and it receives the
  // struct's defaults.
  return {};
}

QString startStopAccessibilityValue(CaptureState state, const QString& statusMessage) {
  switch (state) {
    case CaptureState::running:
      return UIText::consoleListening();
    case CaptureState::paused:
      return UIText::paused();
    // Neither state has a spoken text of its own, so both leave the switch for the store's status.
    case CaptureState::idle:
    case CaptureState::starting:
      break;
  }
  return statusMessage;
}

QString pauseSymbol(bool isPaused) {
  return isPaused ? QStringLiteral("play.fill") : QStringLiteral("pause.fill");
}

QString pauseTitle(bool isPaused) {
  return isPaused ? UIText::consoleResume() : UIText::consolePause();
}

QString volumePercentText(double volume) {
  // std::round takes halves away from zero.
  const auto percent = static_cast<qint64>(std::round(volume * 100));
  // Nothing is clamped: 0.004 gives 0.4 and then "0%", while a volume above 1 would read above
  // 100%.
  return QString::number(percent) + QLatin1Char('%');
}

double volumeForSliderPosition(int position) { return position * kVolumeStep; }

int sliderPositionForVolume(double volume) {
  // Rounding absorbs the binary error of the step: 0.3 / 0.05 comes out just below 6, and a plain
  // cast would give 5. A volume between two steps goes to the nearer one, 0.12 to position 2.
  return static_cast<int>(std::lround(volume / kVolumeStep));
}

QList<LanguageOption> sourceOptions() { return LanguageOption::all(); }

QList<LanguageOption> targetOptions(const LanguageOption& source,
                                    bool isSourceAutoDetectionEnabled) {
  if (isSourceAutoDetectionEnabled) return LanguageOption::all();
  QList<LanguageOption> options;
  for (const LanguageOption& option : LanguageOption::all()) {
    if (!(option == source)) options.append(option);
  }
  return options;
}

QString shownDeviceName(const QList<MicrophoneInputDevice>& devices, const QString& selectedId) {
  for (const MicrophoneInputDevice& device : devices) {
    if (device.id == selectedId) return device.name;
  }
  // Also the answer for an empty list and for a chosen device that is no longer listed.
  return UIText::systemDefaultDevice();
}

QString pillTitle(bool isRunning, bool isStarting, bool isPaused, const QString& statusMessage,
                  bool transcriptUnsaved) {
  // The reason, with its path, is too long for the badge row: it stands in a notice of its own.
  if (!isStarting && transcriptUnsaved) return UIText::transcriptNotSavedTitle();
  // A start in progress skips both tests and shows the status, even when the running flag is
  // already set.
  if (isRunning && !isStarting) return isPaused ? UIText::paused() : UIText::consoleListening();
  return statusMessage;
}

QString pillSymbol(bool isRunning, bool isStarting, bool isPaused, const QString& statusMessage,
                   bool transcriptUnsaved) {
  if (isStarting) return QStringLiteral("hourglass.circle.fill");
  if (transcriptUnsaved) return QStringLiteral("exclamationmark.triangle.fill");
  if (!isRunning) {
    // The text is compared whole with the current language's, so a status kept from another
    // language gets the dotted circle.
    return statusMessage == UIText::ready() ? QStringLiteral("checkmark.circle.fill")
                                            : QStringLiteral("circle.dotted");
  }
  return isPaused ? QStringLiteral("pause.circle.fill") : QStringLiteral("waveform.circle.fill");
}

ColorToken sessionStatusTint(bool isRunning, bool isStarting, bool isPaused,
                             const QString& statusMessage, bool transcriptUnsaved) {
  if (isStarting) return DesignColor::warning;
  if (transcriptUnsaved) return DesignColor::warning;
  if (isRunning) return isPaused ? DesignColor::warning : DesignColor::success;
  return statusMessage == UIText::ready() ? DesignColor::success : DesignColor::textSecondary;
}

std::optional<QString> saveFailureNotice(const std::optional<QString>& saveFailure) {
  // Only an absent reason means saved; a present but empty one still gives a notice.
  if (!saveFailure) return std::nullopt;
  return UIText::couldNotSaveTranscriptLibrary(*saveFailure);
}

QString lockedSummaryAccessibilityValue(const QString& value,
                                        const std::optional<QString>& spokenValue) {
  // The spoken value replaces the shown one and is not added to it: "Voice" with "ON" starts with
  // "ON".
  return spokenValue.value_or(value) + QStringLiteral(", ") + UIText::lockedDuringSession();
}

}  // namespace orvane::console_rules
