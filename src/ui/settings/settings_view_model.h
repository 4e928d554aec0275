#pragma once

// What the settings window and the settings view decide, apart from any widget.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "model/audio_input_source.h"
#include "model/intelligence_model.h"
#include "model/live_output_mode.h"
#include "model/model_availability.h"
#include "model/workbench_navigation.h"
#include "session/system_permissions.h"
#include "ui/design/settings_permission_state.h"

namespace orvane {

class TranslationSessionStore;

// --- the window ---

// The six sidebar rows, in order.
QList<SettingsSection> sidebarSections();
// The row highlighted for a section: its current section, the layout editor under display and
// the persona editor under profile.
SettingsSection sidebarRow(SettingsSection section);

// The symbol of a sidebar row.
QString sidebarSymbol(SettingsSection section);

// What the settings view shows for a section (the map is total).
enum class SettingsContent { language, sound, profile, display, account, more };
SettingsContent settingsContent(SettingsSection section);

// --- locks and bindings ---

// Capture settings are locked while a session runs or starts.
bool isCaptureLocked(const TranslationSessionStore& session);

// A two-way binding that drops writes while `isLocked` holds; reads always give the value.
template <class T>
struct LockedBinding {
  std::function<T()> read;
  std::function<void(const T&)> write;
  std::function<bool()> isLocked;

  T value() const { return read(); }
  // Whether the value was written.
  bool set(const T& value) const {
    if (isLocked && isLocked()) return false;
    write(value);
    return true;
  }
};

// A binding over the session store that is locked while the capture is.
template <class T>
LockedBinding<T> lockedBinding(const TranslationSessionStore& session, std::function<T()> read,
                               std::function<void(const T&)> write) {
  const TranslationSessionStore* store = &session;
  return {std::move(read), std::move(write), [store] { return isCaptureLocked(*store); }};
}

// The output mode over the store: transcription for the transcription-only model; a write
// switches the model while nothing runs or starts, else it is dropped.
LockedBinding<LiveOutputMode> outputModeBinding(TranslationSessionStore& session);

// --- the sound section ---

struct SoundSectionState {
  bool showsStopNotice = false;
  bool inputPickerGreyed = false;
  bool devicePickerEnabled = false;
  bool deviceDetailIsMicrophoneNote = false;  // else the note that computer audio uses none
  bool ownVoiceEnabled = false;
  bool showsComputerAudioOnlyNotice = false;
  bool lintEnabled = false;
  bool operator==(const SoundSectionState&) const = default;
};
SoundSectionState soundSectionState(bool locked, AudioInputSource source);

// --- the more section ---

// The output mode row: a value row for the transcription-only model, else the picker.
struct OutputModeRow {
  bool isValueRow = false;
  bool pickerEnabled = false;
  bool operator==(const OutputModeRow&) const = default;
};
OutputModeRow outputModeRow(IntelligenceModel model, bool liveTranslationAvailable, bool locked);

// The permission rows' states from the system's answers. Capture access has two states only.
SettingsPermissionState permissionState(PermissionStatus status);
SettingsPermissionState captureAccessState(bool granted);
// Whether a row offers its "Open Settings" button: not when allowed or never asked, nor where
// the desktop has no page for it.
bool offersOpenSettings(SettingsPermissionState state, bool hasSettingsPane);

// The control of a language-pack row, by priority: progress, reopen, download or retry, word.
enum class AssetRowControl { progress, reopen, download, retry, statusOnly };
AssetRowControl assetRowControl(const ModelAvailability& availability, bool canRelaunch);
QString assetStatusWord(ModelAvailabilityState state);

// The blocks of the more section that the demo scroll can bring into view.
QList<QString> demoScrollTargets();
// The target named by "orvane.display.demoScroll", if it names one.
std::optional<QString> demoScrollTarget(const std::optional<QString>& stored);

// A keyboard shortcut as the shortcut list prints it.
struct ShortcutEntry {
  QString title;
  QString keys;
  bool operator==(const ShortcutEntry&) const = default;
};
// The answer panel's ten keys, titled, with the labels the hot keys print.
QList<ShortcutEntry> notchAnswerShortcuts();

}  // namespace orvane
