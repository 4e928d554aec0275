/*
 * Decides which sidebar row, page, control state and status word the settings show, as plain
 * values a test can compare. The functions build on each other: the sidebar row depends on the
 * list of rows, the output mode binding on the capture lock, and the demo scroll target on its
 * list of names. Most are pure mappings from an enum or a few flags. The output mode binding is
 * the exception: it keeps a pointer to the session store and reads it again on each call.
 */
#include "ui/settings/settings_view_model.h"

#include "model/text/settings_text.h"
#include "session/translation_session_store.h"
#include "ui/windows/notch_answer_hot_keys.h"

namespace orvane {

QList<SettingsSection> sidebarSections() {
  return {SettingsSection::language, SettingsSection::voice,   SettingsSection::profile,
          SettingsSection::notch,    SettingsSection::account, SettingsSection::more};
}

// The result always has a row to highlight. The two editors are answered first, the rest go
// through currentSection, and a section still without a row of its own ends at `more`, as `data`
// does.
SettingsSection sidebarRow(SettingsSection section) {
  switch (section) {
    case SettingsSection::layout:
      return SettingsSection::notch;
    case SettingsSection::persona:
      return SettingsSection::profile;
    default:
      break;
  }
  const SettingsSection current = currentSection(section);
  return sidebarSections().contains(current) ? current : SettingsSection::more;
}

QString sidebarSymbol(SettingsSection section) {
  return section == SettingsSection::account ? QStringLiteral("creditcard") : symbolName(section);
}

// The raw section is switched on, without currentSection, so `recognition`, `answer` and
// `captionStyle` must be listed beside the section whose page they share. A section added to the
// enum shows `more` until it gets a case here.
SettingsContent settingsContent(SettingsSection section) {
  switch (section) {
    case SettingsSection::language:
    case SettingsSection::recognition:
      return SettingsContent::language;
    case SettingsSection::voice:
      return SettingsContent::sound;
    case SettingsSection::profile:
    case SettingsSection::answer:
      return SettingsContent::profile;
    case SettingsSection::notch:
    case SettingsSection::captionStyle:
      return SettingsContent::display;
    case SettingsSection::account:
      return SettingsContent::account;
    default:
      return SettingsContent::more;
  }
}

bool isCaptureLocked(const TranslationSessionStore& session) {
  return session.isRunning() || session.isStarting();
}

// The lambdas hold a bare pointer, so the binding must not outlive the store. The mode is derived
// from the selected model at each read and no copy is kept.
LockedBinding<LiveOutputMode> outputModeBinding(TranslationSessionStore& session) {
  TranslationSessionStore* store = &session;
  return {[store] { return liveOutputMode(store->selectedModel()); },
          [store](const LiveOutputMode& mode) {
            store->setTranscribeOnlyMode(mode == LiveOutputMode::transcription);
          },
          [store] { return isCaptureLocked(*store); }};
}

// The device picker and the own-voice switch are never enabled together: unlocked, the microphone
// enables the first and any other source the second; locked, neither. The two microphone notes
// depend on the source alone, so they stay during a lock.
SoundSectionState soundSectionState(bool locked, AudioInputSource source) {
  const bool microphone = source == AudioInputSource::microphone;
  return {.showsStopNotice = locked,
          .inputPickerGreyed = locked,
          .devicePickerEnabled = !locked && microphone,
          .deviceDetailIsMicrophoneNote = microphone,
          .ownVoiceEnabled = !locked && !microphone,
          .showsComputerAudioOnlyNotice = microphone,
          .lintEnabled = !locked};
}

OutputModeRow outputModeRow(IntelligenceModel model, bool liveTranslationAvailable, bool locked) {
  if (model == IntelligenceModel::transcriptionOnly) return {.isValueRow = true};
  return {.isValueRow = false, .pickerEnabled = liveTranslationAvailable && !locked};
}

// With no default case, a compiler can warn about an enumerator left out. A value outside the enum
// leaves the switch and also reads as unknown.
SettingsPermissionState permissionState(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::notDetermined:
      return SettingsPermissionState::notDetermined;
    case PermissionStatus::restricted:
      return SettingsPermissionState::restricted;
    case PermissionStatus::denied:
      return SettingsPermissionState::denied;
    case PermissionStatus::authorized:
      return SettingsPermissionState::allowed;
    case PermissionStatus::noDevice:
      return SettingsPermissionState::noDevice;
    case PermissionStatus::unknown:
      break;
  }
  return SettingsPermissionState::unknown;
}

SettingsPermissionState captureAccessState(bool granted) {
  return granted ? SettingsPermissionState::allowed : SettingsPermissionState::notGranted;
}

bool offersOpenSettings(SettingsPermissionState state, bool hasSettingsPane) {
  return hasSettingsPane && state != SettingsPermissionState::allowed &&
         state != SettingsPermissionState::notDetermined;
}

// The order of the tests is the priority. A failed pack that needs a relaunch gives reopen, but
// with `canRelaunch` false it falls through to retry.
AssetRowControl assetRowControl(const ModelAvailability& availability, bool canRelaunch) {
  const ModelAvailabilityState state = availability.state;
  if (state == ModelAvailabilityState::checking || state == ModelAvailabilityState::downloading) {
    return AssetRowControl::progress;
  }
  if (availability.needsRelaunch && canRelaunch) return AssetRowControl::reopen;
  if (state == ModelAvailabilityState::downloadRequired) return AssetRowControl::download;
  if (state == ModelAvailabilityState::failed) return AssetRowControl::retry;
  return AssetRowControl::statusOnly;
}

QString assetStatusWord(ModelAvailabilityState state) {
  switch (state) {
    case ModelAvailabilityState::checking:
      return SettingsText::checkingState();
    case ModelAvailabilityState::installed:
      return SettingsText::installedState();
    case ModelAvailabilityState::downloadRequired:
      return SettingsText::downloadNeededState();
    case ModelAvailabilityState::downloading:
      return SettingsText::downloadingState();
    case ModelAvailabilityState::unsupported:
      return SettingsText::unsupportedState();
    case ModelAvailabilityState::unavailable:
      return SettingsText::unavailableState();
    case ModelAvailabilityState::failed:
      break;
  }
  return SettingsText::checkFailedState();
}

QList<QString> demoScrollTargets() {
  return {QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("shortcuts"),
          QStringLiteral("troubleshooting")};
}

// The stored text must equal a listed name exactly, case included.
std::optional<QString> demoScrollTarget(const std::optional<QString>& stored) {
  if (!stored || !demoScrollTargets().contains(*stored)) return std::nullopt;
  return stored;
}

QList<ShortcutEntry> notchAnswerShortcuts() {
  QList<ShortcutEntry> entries;
  for (NotchAnswerHotKeyAction action : allNotchAnswerHotKeyActions()) {
    // The title is looked up by the action's numeric value, so renumbering the actions would
    // change which title stands beside which keys.
    entries.append(
        {SettingsText::notchAnswerShortcutTitle(static_cast<int>(action)), shortcutLabel(action)});
  }
  return entries;
}

}  // namespace orvane
