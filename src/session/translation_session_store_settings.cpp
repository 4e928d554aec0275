// The persisted session settings, their write actions and the language pair.

#include <QJsonValue>
#include <algorithm>
#include <cmath>

#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_capture.h"
#include "session/language_pair.h"
#include "session/session_settings_keys.h"
#include "session/translation_session_store.h"

namespace orvane {
namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

std::optional<LanguageOption> builtInLanguage(const QString& id) {
  // An id outside the built-in list gives nullopt, and restoreSettings then leaves the language
  // the store was constructed with.
  for (const LanguageOption& language : LanguageOption::all()) {
    if (language.id == id) return language;
  }
  return std::nullopt;
}

// "apple-on-device" is no longer a choice: it comes back as the translating model.
std::optional<IntelligenceModel> restoredModel(const QString& raw) {
  // An unknown raw text gives an empty optional, which compares unequal to the retired choice and
  // is handed back empty, so the caller keeps its current model.
  const auto model = intelligenceModelFromRaw(raw);
  if (model == IntelligenceModel::onDeviceLanguagePack) {
    return IntelligenceModel::onDeviceTranslation;
  }
  return model;
}

// The same in every interface language.
QString tierName(TranslationTier tier) {
  // There is no default label, so a compiler that checks enum switches can point out a tier added
  // later; the empty text after the switch covers a value outside the enumerators.
  switch (tier) {
    case TranslationTier::mid:
      return QStringLiteral("Mid");
    case TranslationTier::high:
      return QStringLiteral("High");
    case TranslationTier::max:
      return QStringLiteral("Max");
    case TranslationTier::ultra:
      return QStringLiteral("Ultra");
  }
  return {};
}

}  // namespace

// --- restore and persist ---

void TranslationSessionStore::restoreSettings() {
  // Raised before the first setter runs. The setters below call persistSettings, and the language
  // ones also call reconcileLanguagePair; both return at once while this flag is set, so a
  // half-restored state is neither written back nor judged as a pair.
  setIsRestoringSelectedSettings(true);
  UserDefaults& stored = settingsDefaults_;

  QList<std::pair<QString, QJsonValue>> retired;
  for (const char* name : session_keys::kRetiredKeys) {
    // Undefined marks a key for removal in the batch write below. Keys that are not present are
    // left out of the batch.
    if (stored.contains(key(name))) retired.append({key(name), QJsonValue::Undefined});
  }
  stored.setRawValues(retired);

  // Bool and Double keys go through the defaults' own conversion; a non-finite number counts
  // as nothing stored.
  const auto storedBool = [&](const char* name) -> std::optional<bool> {
    // Asking contains first keeps "not stored" apart from a stored false: the first gives nullopt
    // and leaves the constructed value, the second is applied.
    if (!stored.contains(key(name))) return std::nullopt;
    return stored.convertedBool(key(name));
  };
  const auto storedDouble = [&](const char* name) -> std::optional<double> {
    if (!stored.contains(key(name))) return std::nullopt;
    const double value = stored.convertedDouble(key(name));
    if (!std::isfinite(value)) return std::nullopt;
    return value;
  };
  const auto storedString = [&](const char* name) { return stored.stringValue(key(name)); };

  // Source and target are assigned separately here, not through applyLanguagePair, because the
  // restoring flag already keeps the pair rules from acting between the two.
  if (const auto id = storedString(session_keys::kSourceLanguage)) {
    if (const auto language = builtInLanguage(*id)) assignSourceLanguage(*language);
  }
  if (const auto id = storedString(session_keys::kTargetLanguage)) {
    if (const auto language = builtInLanguage(*id)) assignTargetLanguage(*language);
  }
  if (const auto raw = storedString(session_keys::kSelectedModel)) {
    if (const auto model = restoredModel(*raw)) setSelectedModel(*model);
  }
  if (const auto value = storedBool(session_keys::kVoiceOutputEnabled)) {
    setVoiceOutputEnabled(*value);
  }
  if (const auto value = storedDouble(session_keys::kTranslatedVoiceVolume)) {
    setTranslatedVoiceVolume(std::clamp(*value, 0.0, 1.0));
  }
  // Remembers whether a tier was stored before this launch. applyFirstLaunchLanguages relies on
  // this and not on the key, since persists made in the meantime write the key as well.
  translationTierStored_ = stored.contains(key(session_keys::kTranslationTier));
  // Runs even when nothing is stored, because restoredTranslationTier also decides the fallback. A
  // stored "max" with no configured tier comes back as high.
  setTranslationTier(
      restoredTranslationTier(storedString(session_keys::kTranslationTier), standardDefaults_));
  if (const auto text = storedString(session_keys::kProtectedTermsText)) {
    setProtectedTermsText(*text);
  }
  if (const auto value = storedBool(session_keys::kTranscriptLintEnabled)) {
    setIsTranscriptLintEnabled(*value);
  }
  if (const auto value = storedBool(session_keys::kTranscriptPersistenceEnabled)) {
    setIsTranscriptPersistenceEnabled(*value);
  }
  if (const auto value = storedDouble(session_keys::kParagraphBreakSilenceInterval)) {
    // The range is applied here, on the way in: a stored 0.2 becomes 1 second and a stored 40
    // becomes 15.
    setParagraphBreakSilenceInterval(std::clamp(*value, 1.0, 15.0));
  }
  if (const auto raw = storedString(session_keys::kSavedTranscriptContentMode)) {
    if (const auto mode = savedTranscriptContentModeFromRaw(*raw)) {
      setSavedTranscriptContentMode(*mode);
    }
  }
  if (const auto raw = storedString(session_keys::kSessionDurationMode)) {
    if (const auto mode = sessionDurationModeFromRaw(*raw)) setSessionDurationMode(*mode);
  }
  if (const auto raw = storedString(session_keys::kAudioInputSource)) {
    if (const auto source = audioInputSourceFromRaw(*raw)) setAudioInputSource(*source);
  }
  if (const auto value = storedBool(session_keys::kBriefingRecordsOwnVoice)) {
    setBriefingRecordsOwnVoice(*value);
  }
  // Unlike its neighbours, a missing key sets false here and does not keep the value the store was
  // constructed with.
  setInterviewRecordsOwnVoice(storedBool(session_keys::kInterviewRecordsOwnVoice).value_or(false));
  if (const auto value = storedBool(session_keys::kDropsEchoFromOwnVoice)) {
    setDropsEchoFromOwnVoice(*value);
  }
  if (const auto id = storedString(session_keys::kSelectedMicrophoneInputDevice)) {
    setSelectedMicrophoneInputDeviceId(*id);
  }

  // Detection is a per-session choice: every launch starts without it.
  setIsSourceAutoDetectionEnabled(false);
  // Comes after the stored device id has been set, so the fresh listing is matched against the
  // restored microphone.
  refreshMicrophoneInputDevices();
  // Dubbing starts from the remembered voice output choice. The stored dubbing key is written by
  // persistSettings but not read back here.
  applyVoiceOutputDefault(voiceOutputEnabled_);
  // From here on setters persist again. Corrected values, such as a stored volume of 1.7 held as
  // 1.0, reach the defaults with the next persist and not during the restore.
  setIsRestoringSelectedSettings(false);
}

// Writes the whole set of nineteen settings in one batch, whichever setter called it. A setter
// must assign its field first, because the batch is built from the fields.
void TranslationSessionStore::persistSettings() {
  if (isRestoringSelectedSettings_) return;
  // A download made for settings that no longer hold is abandoned.
  if (modelAssetDownloadRequest_ &&
      modelAssetDownloadRequest_->configuration != makeStartConfiguration()) {
    cancelModelAssetDownload();
    refreshModelAvailability();
  }
  settingsDefaults_.setRawValues({
      {key(session_keys::kSourceLanguage), sourceLanguage_.id},
      {key(session_keys::kTargetLanguage), targetLanguage_.id},
      {key(session_keys::kSelectedModel), toRaw(selectedModel_)},
      {key(session_keys::kDubbingEnabled), isDubbingEnabled_},
      {key(session_keys::kVoiceOutputEnabled), voiceOutputEnabled_},
      {key(session_keys::kTranslatedVoiceVolume), translatedVoiceVolume_},
      {key(session_keys::kTranslationTier), toRaw(translationTier_)},
      {key(session_keys::kProtectedTermsText), storedProtectedTermsText_},
      {key(session_keys::kTranscriptLintEnabled), isTranscriptLintEnabled_},
      {key(session_keys::kTranscriptPersistenceEnabled), isTranscriptPersistenceEnabled_},
      {key(session_keys::kParagraphBreakSilenceInterval), paragraphBreakSilenceInterval_},
      {key(session_keys::kSavedTranscriptContentMode), toRaw(savedTranscriptContentMode_)},
      {key(session_keys::kSessionDurationMode), toRaw(sessionDurationMode_)},
      {key(session_keys::kAudioInputSource), toRaw(audioInputSource_)},
      {key(session_keys::kBriefingRecordsOwnVoice), briefingRecordsOwnVoice_},
      {key(session_keys::kInterviewRecordsOwnVoice), interviewRecordsOwnVoice_},
      {key(session_keys::kDropsEchoFromOwnVoice), dropsEchoFromOwnVoice_},
      {key(session_keys::kSelectedMicrophoneInputDevice), selectedMicrophoneInputDeviceId_},
      {key(session_keys::kSourceAutoDetectionEnabled), isSourceAutoDetectionEnabled_},
  });
}

// The flag makes setIsDubbingEnabled skip its copy into voiceOutputEnabled_. Applying true while
// the remembered choice is false therefore turns dubbing on and leaves the choice false; the rest
// of the setter still runs.
void TranslationSessionStore::applyVoiceOutputDefault(bool enabled) {
  setIsApplyingVoiceOutputDefault(true);
  setIsDubbingEnabled(enabled);
  setIsApplyingVoiceOutputDefault(false);
}

// Notifies even when the cache was already empty, so a signal does not prove that entries were
// dropped.
void TranslationSessionStore::clearTranslationSegmentCache() {
  translationSegmentCache_.clear();
  emit translationSegmentCacheChanged();
}

// Drops the progress of the current speech, the progress kept per line and the line order
// together, then stops the output, so nothing belonging to the former languages or model is still
// being spoken.
void TranslationSessionStore::resetVoiceOutputState() {
  dubbingSpeechProgress_.reset();
  emit dubbingSpeechProgressChanged();
  dubbingProgressByLineId_.clear();
  emit dubbingProgressByLineIdChanged();
  setDubbingLineOrder({});
  speechOutput_.stop();
}

// --- settings with write actions ---

void TranslationSessionStore::assignSourceLanguage(LanguageOption value) {
  // Only the signal depends on a real change. The steps after it also run for an equal value, so
  // assigning the current language still persists, empties the cache and stops speech. The pair
  // rules come last because they may assign the target or switch the model in turn.
  if (assignChanged(sourceLanguage_, std::move(value))) emit sourceLanguageChanged();
  persistSettings();
  clearTranslationSegmentCache();
  resetVoiceOutputState();
  refreshModelAvailability();
  reconcileLanguagePair();
}

void TranslationSessionStore::assignTargetLanguage(LanguageOption value) {
  if (assignChanged(targetLanguage_, std::move(value))) emit targetLanguageChanged();
  // The gist language lives in the standard defaults, outside the batch of persistSettings. It is
  // therefore written during a restore too, and again when the target is assigned its present
  // value.
  standardDefaults_.set(key(session_keys::kGistLanguage), gistLanguageName(targetLanguage_));
  persistSettings();
  clearTranslationSegmentCache();
  resetVoiceOutputState();
  refreshModelAvailability();
  reconcileLanguagePair();
}

// Does not run the pair rules. That lets reconcileLanguagePair call it without looping, and lets a
// return from transcribe-only keep an equal pair such as Korean to Korean while a translating
// model is selected.
void TranslationSessionStore::setSelectedModel(IntelligenceModel value) {
  if (assignChanged(selectedModel_, value)) emit selectedModelChanged();
  persistSettings();
  clearTranslationSegmentCache();
  resetVoiceOutputState();
  refreshModelAvailability();
}

void TranslationSessionStore::setIsSourceAutoDetectionEnabled(bool value) {
  if (assignChanged(isSourceAutoDetectionEnabled_, value))
    emit isSourceAutoDetectionEnabledChanged();
  persistSettings();
  clearTranslationSegmentCache();
  resetVoiceOutputState();
  refreshModelAvailability();
}

void TranslationSessionStore::setIsDubbingEnabled(bool value) {
  if (assignChanged(isDubbingEnabled_, value)) emit isDubbingEnabledChanged();
  // The default being applied is the remembered choice itself.
  if (!isApplyingVoiceOutputDefault_ && !isTranscribeOnly()) setVoiceOutputEnabled(value);
  persistSettings();
  if (value) {
    // What is already on screen is not read out.
    const QString shown = lines_.isEmpty() ? QString() : lines_.last().translatedText;
    // Priming runs whenever true is set, also when dubbing was on already; with no lines yet the
    // text is empty.
    dubbingSpeechProgress_.prime(shown, targetLanguage_.id);
  } else {
    speechOutput_.stop();
    dubbingSpeechProgress_.reset();
  }
  emit dubbingSpeechProgressChanged();
}

void TranslationSessionStore::setTranslatedVoiceVolume(double value) {
  // NaN compares unequal to itself, so without this return the check below would call the setter
  // again without end.
  if (std::isnan(value)) return;
  const double clamped = std::clamp(value, 0.0, 1.0);
  if (clamped != value) {
    // An out-of-range value starts over with the clamped one before anything is assigned. For -2
    // the second call receives 0.0, so observers see one change, to 0.0.
    setTranslatedVoiceVolume(clamped);
    return;
  }
  if (assignChanged(translatedVoiceVolume_, value)) emit translatedVoiceVolumeChanged();
  persistSettings();
  // Not tied to the restoring flag, so the speech output also receives the volume during a
  // restore.
  speechOutput_.setSpeechVolume(value);
}

void TranslationSessionStore::setTranslationTier(TranslationTier value) {
  // Unlike the other setters, an equal value returns before the persist. A caller that needs the
  // tier stored regardless must call persistSettings itself, as applyFirstLaunchLanguages does.
  if (!assignChanged(translationTier_, value)) return;
  emit translationTierChanged();
  persistSettings();
}

void TranslationSessionStore::setUltraTranslationEnabled(bool enabled) {
  // Switching off returns to the tier configured in the standard defaults, not to the one held
  // before. With nothing configured, max followed by on and off ends at high.
  setTranslationTier(enabled ? TranslationTier::ultra : storedTranslationTier(standardDefaults_));
}

void TranslationSessionStore::setIsTranscriptPersistenceEnabled(bool value) {
  if (assignChanged(isTranscriptPersistenceEnabled_, value)) {
    emit isTranscriptPersistenceEnabledChanged();
  }
  persistSettings();
  if (value) return;
  // Switching saving off cancels the pending checkpoint and then empties the autosave texts and
  // file name, so a later session with saving on does not continue the old file. Switching it on
  // touches none of them.
  transcriptCheckpointTask_.cancel();
  setActiveAutosaveSourceText({});
  setActiveAutosaveTranslatedText({});
  setActiveAutosaveBaseFileName(std::nullopt);
}

void TranslationSessionStore::setDropsEchoFromOwnVoice(bool value) {
  if (assignChanged(dropsEchoFromOwnVoice_, value)) emit dropsEchoFromOwnVoiceChanged();
  // Set outside the change check, so the merger agrees with the field after an equal write too,
  // and before the rebuild, which has to merge under the new rule.
  dualMerger_.dropsEcho = value;
  persistSettings();
  if (hasDualTranscript_) rebuildDualTranscript();
}

void TranslationSessionStore::setIsTranscriptLintEnabled(bool value) {
  if (assignChanged(isTranscriptLintEnabled_, value)) emit isTranscriptLintEnabledChanged();
  persistSettings();
}

void TranslationSessionStore::setParagraphBreakSilenceInterval(double value) {
  if (assignChanged(paragraphBreakSilenceInterval_, value)) {
    emit paragraphBreakSilenceIntervalChanged();
  }
  persistSettings();
}

void TranslationSessionStore::setSavedTranscriptContentMode(SavedTranscriptContentMode value) {
  if (assignChanged(savedTranscriptContentMode_, value)) emit savedTranscriptContentModeChanged();
  persistSettings();
}

void TranslationSessionStore::setSessionDurationMode(SessionDurationMode value) {
  if (assignChanged(sessionDurationMode_, value)) emit sessionDurationModeChanged();
  persistSettings();
}

void TranslationSessionStore::setAudioInputSource(AudioInputSource value) {
  if (assignChanged(audioInputSource_, value)) emit audioInputSourceChanged();
  persistSettings();
}

void TranslationSessionStore::setBriefingRecordsOwnVoice(bool value) {
  if (assignChanged(briefingRecordsOwnVoice_, value)) emit briefingRecordsOwnVoiceChanged();
  persistSettings();
}

void TranslationSessionStore::setInterviewRecordsOwnVoice(bool value) {
  if (assignChanged(interviewRecordsOwnVoice_, value)) emit interviewRecordsOwnVoiceChanged();
  persistSettings();
}

void TranslationSessionStore::setSelectedMicrophoneInputDeviceId(QString value) {
  // The value is moved from here, so later steps have to read the field and not the parameter.
  if (assignChanged(selectedMicrophoneInputDeviceId_, std::move(value))) {
    emit selectedMicrophoneInputDeviceIdChanged();
  }
  persistSettings();
}

void TranslationSessionStore::setProtectedTermsText(const QString& text) {
  if (isRunning_ || isStarting_) return;
  // The limit counts graphemes, not UTF-16 units. Comparing after the cut means that passing the
  // same overlong text twice does nothing the second time.
  QString limited = text::graphemePrefix(text, kProtectedTermsLimit);
  if (limited == storedProtectedTermsText_) return;
  storedProtectedTermsText_ = std::move(limited);
  emit storedProtectedTermsTextChanged();
  // The flag was raised under the former terms, and cached translations were made with them, so
  // both are dropped once the terms change.
  setDidKeepOriginalForProtectedTerms(false);
  persistSettings();
  clearTranslationSegmentCache();
}

// --- the system's limits and the language pair ---

void TranslationSessionStore::applySystemModelLimits() {
  if (systemFeatureSupport_.liveTranslationAvailable || isTranscribeOnly()) return;
  // Dubbing goes off while the translating model is still selected, so the remembered voice output
  // choice is switched off with it. With the model changed first, setIsDubbingEnabled would see
  // transcribe-only and skip that copy.
  setIsDubbingEnabled(false);
  setSelectedModel(IntelligenceModel::transcriptionOnly);
  dismissTranscribeOnlyNotice(true);
}

void TranslationSessionStore::reconcileLanguagePair() {
  // The updating flag matters when both sides change. Swapping Japanese to Chinese first assigns
  // Chinese as the source while the target is still Chinese; judged at that moment, the equal pair
  // would switch the store to transcribe-only.
  if (isRestoringSelectedSettings_ || isUpdatingLanguagePair_ || isRunning_) return;
  if (isTranscribeOnly()) {
    // In transcribe-only mode the target follows the source. assignTargetLanguage comes back into
    // this method, finds the two equal and stops there.
    if (targetLanguage_ != sourceLanguage_) assignTargetLanguage(sourceLanguage_);
    return;
  }
  if (sourceLanguage_ != targetLanguage_) return;
  // Equal languages under a translating model mean transcribe-only. Dubbing goes first for the
  // reason given in applySystemModelLimits.
  setIsDubbingEnabled(false);
  setSelectedModel(IntelligenceModel::transcriptionOnly);
  dismissTranscribeOnlyNotice(true);
}

void TranslationSessionStore::applyLanguagePair(const LanguageOption& source,
                                                const LanguageOption& target) {
  setIsUpdatingLanguagePair(true);
  assignSourceLanguage(source);
  assignTargetLanguage(target);
  setIsUpdatingLanguagePair(false);
  // The two assignments skipped the pair rules, so they are run once here on the finished pair,
  // after the flag is down.
  reconcileLanguagePair();
}

void TranslationSessionStore::setSourceLanguage(const LanguageOption& language) {
  if (isRunning_) return;
  // Here just the source is assigned; reconcileLanguagePair, called at its end, brings the target
  // along.
  if (isTranscribeOnly()) {
    assignSourceLanguage(language);
    return;
  }
  // With Japanese to Chinese selected, choosing Chinese gives Chinese to Japanese. pairPartner
  // supplies the other side and finds a different language when the old source equals the new one.
  if (language != targetLanguage_) {
    applyLanguagePair(language, targetLanguage_);
  } else {
    // Choosing the target as the source swaps the two.
    applyLanguagePair(language, pairPartner(language, sourceLanguage_));
  }
}

void TranslationSessionStore::setTargetLanguage(const LanguageOption& language) {
  if (!canChangeLanguagePair()) return;
  // Rejected with a toast, so this command cannot make an equal pair; a direct
  // assignTargetLanguage can, and then enters transcribe-only.
  if (language == sourceLanguage_) {
    showToast(UIText::chooseDifferentLanguages());
    return;
  }
  applyLanguagePair(sourceLanguage_, language);
}

void TranslationSessionStore::swapLanguages() {
  if (!canChangeLanguagePair()) return;
  // Copies are needed because applyLanguagePair takes references and assigns the source first. A
  // reference to sourceLanguage_ passed as the target would by then read the new source.
  const LanguageOption oldSource = sourceLanguage_;
  const LanguageOption oldTarget = targetLanguage_;
  applyLanguagePair(oldTarget, pairPartner(oldTarget, oldSource));
}

void TranslationSessionStore::setTranscribeOnlyMode(bool on) {
  if (isRunning_ || isStarting_) return;
  if (on) {
    setIsDubbingEnabled(false);
    setSelectedModel(IntelligenceModel::transcriptionOnly);
    dismissTranscribeOnlyNotice(true);
    return;
  }
  if (!systemFeatureSupport_.liveTranslationAvailable) return;
  dismissTranscribeOnlyNotice(true);
  // Checked so that a translating model already selected is not replaced. The languages stay as
  // they are, even when equal.
  if (isTranscribeOnly()) setSelectedModel(IntelligenceModel::onDeviceTranslation);
}

void TranslationSessionStore::applyPreferredTargetLanguage(const QStringList& preferredLanguages) {
  // A stored target wins. Since each persist stores the target, this choice has an effect until
  // the first persist and none afterwards.
  if (settingsDefaults_.stringValue(key(session_keys::kTargetLanguage)) || isRunning_) return;
  const LanguageOption pick = LanguageOption::preferredTarget(sourceLanguage_, preferredLanguages);
  // Assigning a target equal to the source would switch the store to transcribe-only, so such a
  // pick is dropped.
  if (pick != sourceLanguage_) assignTargetLanguage(pick);
}

void TranslationSessionStore::applyFirstLaunchLanguages(const LanguageMachine& machine) {
  if (isRunning_ || isStarting_) return;
  // One stored language is enough to keep the machine's pair from being chosen. The fallback,
  // applyPreferredTargetLanguage, then fills in a missing target and leaves a stored one alone.
  const bool languageStored = settingsDefaults_.stringValue(key(session_keys::kSourceLanguage)) ||
                              settingsDefaults_.stringValue(key(session_keys::kTargetLanguage));
  const std::optional<FirstLaunchLanguages> choice =
      languageStored ? std::nullopt
                     : chooseFirstLaunchLanguages(sourceLanguage_, targetLanguage_, machine);
  if (!choice) {
    applyPreferredTargetLanguage(machine.preferredLanguages);
  } else {
    // An equal pair is how the pair rules enter transcribe-only.
    applyLanguagePair(choice->source, choice->target);
  }
  // Returns before the machine is asked about translation or an account, so later launches do not
  // make those calls. The assignments above may just have persisted the tier key, which is why the
  // flag taken at restore decides.
  if (translationTierStored_) return;
  // Asks about the pair as it stands after the choice above. An empty function counts as no, and
  // transcribe-only counts as not translating.
  const bool deviceTranslates = !isTranscribeOnly() && machine.translates &&
                                machine.translates(sourceLanguage_, targetLanguage_);
  const bool signedIn = machine.cloudSignedIn && machine.cloudSignedIn();
  // A pair the device translates, without an account, gives ultra. Being signed in, or a pair the
  // device cannot translate, gives the configured tier, high when none is set.
  setTranslationTier(firstLaunchTranslationTier(deviceTranslates, signedIn,
                                                storedTranslationTier(standardDefaults_)));
  translationTierStored_ = true;
  // Stored even when it equals the tier the store started with.
  persistSettings();
}

// --- summary texts ---

QString TranslationSessionStore::modeSummaryText() const {
  const QString mode = UIText::onDeviceMode();
  if (isTranscribeOnly()) return mode;
  // Shows the tier resolved for translating, not the stored one: a stored ultra on a system
  // without it reads "High" or whatever tier is configured.
  return mode + QStringLiteral(" · ") + tierName(translatingTier());
}

QString TranslationSessionStore::languagePairTitle() const {
  const auto name = [](const LanguageOption& language) {
    return LanguageOption::displayName(language.id, language.title);
  };
  if (isTranscribeOnly()) return UIText::transcribeLanguage(name(sourceLanguage_));
  return UIText::languagePair(name(sourceLanguage_), name(targetLanguage_));
}

}  // namespace orvane
