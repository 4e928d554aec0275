/*
 * Checks how the store restores, corrects and persists its settings, and how the language pair
 * rules respond to commands and to a first launch. Tests fill the in-memory settings and the fake
 * features or devices first and call makeStore() afterwards, because the restore happens while the
 * store is made. They then drive setters and compare the store, the two defaults objects and the
 * speech output. Unless a test stores something else, the store starts as Japanese to Chinese
 * Simplified with the translating model and the high tier. A table of commands covers the pair
 * rules, and tests that need a relaunch drop the store and make another on the same settings.
 */
#include <QSignalSpy>
#include <functional>

#include "foundation/text.h"
#include "session/session_settings_keys.h"
#include "session/translation_session_store.h"
#include "session/translation_session_store_test_fixture.h"

namespace orvane {
namespace {

using test::TranslationSessionStoreTest;

// Taken from the store's own key list, so the comparison below follows when a setting is added
// there.
QStringList persistedKeys() {
  QStringList keys;
  for (const char* key : session_keys::kPersistedKeys) keys.append(QString::fromLatin1(key));
  return keys;
}

class TranslationSessionStoreSettingsTest : public TranslationSessionStoreTest {
 protected:
  QStringList storedKeys() const { return settings->keys(); }
};

// --- restore ---

TEST_F(TranslationSessionStoreSettingsTest, RestoresByTheRulesAndWritesNothingBack) {
  // Each value here meets a rule of the restore: a retired model choice, a tier that is not
  // restored, two numbers out of range, a detection flag that is ignored and a retired key.
  settings->set("selectedModelID", "apple-on-device");
  settings->set("translationTier", "max");
  settings->set("paragraphBreakSilenceInterval", 0.2);
  settings->set("translatedVoiceVolume", 1.7);
  settings->set("isAppleSourceAutoDetectionEnabled", true);
  settings->set("qwenWorkspaceID", "workspace");
  settings->set("sourceLanguageID", "en-US");
  QStringList written;
  // Connected after the values above are set and before the store is made, so the list records
  // just what the restore itself writes.
  QObject::connect(settings.get(), &UserDefaults::valueChanged,
                   [&](const QString& key) { written.append(key); });

  TranslationSessionStore& s = makeStore();

  EXPECT_EQ(s.selectedModel(), IntelligenceModel::onDeviceTranslation);
  EXPECT_EQ(s.translationTier(), TranslationTier::high) << "max is not restored";
  // 0.2 is raised to the lower bound of 1 second, and the volume of 1.7 is cut to 1.0.
  EXPECT_EQ(s.paragraphBreakSilenceInterval(), 1.0);
  EXPECT_EQ(s.translatedVoiceVolume(), 1.0);
  // The volume setter passes its value on during a restore too, although it persists nothing then.
  EXPECT_EQ(speechOutput.speechVolume(), 1.0f);
  EXPECT_FALSE(s.isSourceAutoDetectionEnabled());
  EXPECT_EQ(s.sourceLanguage(), language("en-US"));
  EXPECT_EQ(s.targetLanguage(), language("zh-CN"));
  EXPECT_FALSE(settings->contains("qwenWorkspaceID"));
  EXPECT_EQ(written, QStringList{"qwenWorkspaceID"}) << "only the retired key is touched";
  EXPECT_FALSE(standard->contains(session_keys::kGistLanguage)) << "no target was restored";

  written.clear();
  // The first persist after the restore. Assigning the new target writes the whole set, so the
  // corrected values reach the settings here: "max" becomes "high" and 0.2 becomes 1.0.
  s.applyPreferredTargetLanguage({"ko-KR", "ja-JP"});

  EXPECT_EQ(s.targetLanguage(), language("ko-KR"));
  // Sorted so that two lists of the same keys compare equal in any order. The copy without
  // duplicates differs from the original if a key was written twice.
  written.sort();
  QStringList changedKeys = written;
  changedKeys.removeDuplicates();
  EXPECT_EQ(written, changedKeys) << "one persist writes each key once";
  QStringList stored = storedKeys();
  QStringList expected = persistedKeys();
  stored.sort();
  expected.sort();
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(settings->stringValue("selectedModelID"), "apple-system");
  EXPECT_EQ(settings->stringValue("targetLanguageID"), "ko-KR");
  EXPECT_EQ(settings->stringValue("translationTier"), "high");
  EXPECT_EQ(settings->doubleValue("paragraphBreakSilenceInterval"), 1.0);
  EXPECT_EQ(settings->boolValue("isAppleSourceAutoDetectionEnabled"), false);
  // The gist name goes to the standard defaults, and a target assignment is what writes it.
  EXPECT_EQ(standard->stringValue(session_keys::kGistLanguage), QString::fromUtf8("한국어"));
}

TEST_F(TranslationSessionStoreSettingsTest, RemovesEveryRetiredKey) {
  for (const char* key : session_keys::kRetiredKeys) settings->set(key, true);
  // An unrelated key has to survive. That it is the one key left also shows that making the store
  // persisted nothing.
  settings->set("somethingElse", 1);
  makeStore();
  EXPECT_EQ(storedKeys(), QStringList{"somethingElse"});
  // Fixed counts make a change to either key list show up here, where it can be confirmed as
  // intended.
  EXPECT_EQ(session_keys::kRetiredKeys.size(), 24u);
  EXPECT_EQ(session_keys::kPersistedKeys.size(), 19u);
}

TEST_F(TranslationSessionStoreSettingsTest, WrongTypesGoThroughTheDefaultsConversion) {
  // Each value has a type that does not match its key. "YES" converts to true, "maybe" to false,
  // "0.5" to a number and the integer 1 to true.
  settings->set("briefingRecordsOwnVoice", "maybe");
  settings->set("dropsEchoFromOwnVoice", "YES");
  settings->set("translatedVoiceVolume", "0.5");
  settings->set("paragraphBreakSilenceInterval", "soon");
  settings->set("appleVoiceOutputEnabled", 1);
  TranslationSessionStore& s = makeStore();
  EXPECT_FALSE(s.briefingRecordsOwnVoice()) << "a text under a Bool key reads false";
  EXPECT_TRUE(s.dropsEchoFromOwnVoice());
  EXPECT_EQ(s.translatedVoiceVolume(), 0.5);
  EXPECT_EQ(s.paragraphBreakSilenceInterval(), 1.0) << "a text converts to 0, then is clamped";
  EXPECT_TRUE(s.voiceOutputEnabled());
  EXPECT_TRUE(s.isDubbingEnabled()) << "voice output follows the remembered choice";
}

TEST_F(TranslationSessionStoreSettingsTest, RestoresEveryOtherKey) {
  // The restored microphone is plugged in, so the start-up listing keeps it.
  audio.devices = {{.uniqueId = "usb-mic", .localizedName = "USB microphone"}};
  settings->set("sourceLanguageID", "ko-KR");
  settings->set("targetLanguageID", "fr-FR");
  settings->set("isDubbingEnabled", true);  // not read
  settings->set("translationTier", "ultra");
  // 9000 plain letters, one UTF-16 unit each, so here the limit of 8000 graphemes equals the size
  // of the string.
  settings->set("appleProtectedTermsText", QString(9000, QChar('a')));
  settings->set("isTranscriptLintEnabled", true);
  settings->set("isTranscriptPersistenceEnabled", true);
  settings->set("paragraphBreakSilenceInterval", 40.0);
  settings->set("savedTranscriptContentMode", "translation");
  settings->set("sessionDurationMode", "thirtyMinutesOrMore");
  settings->set("audioInputSource", "microphone");
  settings->set("briefingRecordsOwnVoice", false);
  settings->set("interviewRecordsOwnVoice", true);
  settings->set("dropsEchoFromOwnVoice", false);
  settings->set("selectedMicrophoneInputDeviceID", "usb-mic");
  // Set before the store is made, because the limits of the system are applied during start-up.
  features.liveTranslationAvailable = false;
  TranslationSessionStore& s = makeStore();
  EXPECT_EQ(s.sourceLanguage(), language("ko-KR"));
  EXPECT_FALSE(s.isDubbingEnabled());
  EXPECT_EQ(s.translationTier(), TranslationTier::ultra) << "restored even where not allowed";
  EXPECT_EQ(s.protectedTermsText().size(), 8000);
  EXPECT_TRUE(s.isTranscriptLintEnabled());
  EXPECT_TRUE(s.isTranscriptPersistenceEnabled());
  EXPECT_EQ(s.paragraphBreakSilenceInterval(), 15.0);
  EXPECT_EQ(s.savedTranscriptContentMode(), SavedTranscriptContentMode::translation);
  EXPECT_EQ(s.sessionDurationMode(), SessionDurationMode::thirtyMinutesOrMore);
  EXPECT_EQ(s.audioInputSource(), AudioInputSource::microphone);
  EXPECT_FALSE(s.briefingRecordsOwnVoice());
  EXPECT_TRUE(s.interviewRecordsOwnVoice());
  EXPECT_FALSE(s.dropsEchoFromOwnVoice());
  // The setter hands the value to the merger even while restoring, so the two agree without
  // another write.
  EXPECT_FALSE(s.dualMerger().dropsEcho);
  EXPECT_EQ(s.selectedMicrophoneInputDeviceId(), "usb-mic");
  EXPECT_EQ(s.modeSummaryText(), "On-Device Mode") << "transcribe-only without live translation";
}

TEST_F(TranslationSessionStoreSettingsTest, UnknownTextsKeepTheConstructionValues) {
  // None of these texts names a known choice, so each lookup comes back empty and the setter is
  // not called. The expectations below are the values a store is constructed with.
  settings->set("sourceLanguageID", "it-IT");
  settings->set("selectedModelID", "qwen");
  settings->set("savedTranscriptContentMode", "everything");
  settings->set("sessionDurationMode", "forever");
  settings->set("audioInputSource", "line-in");
  const TranslationSessionStore& s = makeStore();
  EXPECT_EQ(s.sourceLanguage(), language("ja-JP"));
  EXPECT_EQ(s.selectedModel(), IntelligenceModel::onDeviceTranslation);
  EXPECT_EQ(s.savedTranscriptContentMode(), SavedTranscriptContentMode::original);
  EXPECT_EQ(s.sessionDurationMode(), SessionDurationMode::standard);
  EXPECT_EQ(s.audioInputSource(), AudioInputSource::systemAudio);
}

TEST_F(TranslationSessionStoreSettingsTest,
       WithoutLiveTranslationATranslatingModelStartsTranscribeOnly) {
  settings->set("selectedModelID", "apple-system");
  settings->set("appleVoiceOutputEnabled", true);
  features.liveTranslationAvailable = false;
  const TranslationSessionStore& s = makeStore();
  EXPECT_EQ(s.selectedModel(), IntelligenceModel::transcriptionOnly);
  EXPECT_FALSE(s.isDubbingEnabled());
  // The limits act after the restore has ended, so the forced change to transcribe-only is
  // persisted without waiting for another setter.
  EXPECT_EQ(settings->stringValue("selectedModelID"), "apple-speech-only") << "written at once";
  EXPECT_EQ(settings->boolValue("isDubbingEnabled"), false);
  // The remembered voice output goes off as well, because dubbing is switched off while the
  // translating model is still selected.
  EXPECT_EQ(settings->boolValue("appleVoiceOutputEnabled"), false);
  EXPECT_EQ(s.targetLanguage(), s.sourceLanguage()) << "the target follows the source";
}

// --- write actions ---

TEST_F(TranslationSessionStoreSettingsTest, AnEqualWriteStillRunsItsActionWithoutNotifying) {
  TranslationSessionStore& s = makeStore();
  // Guards the count below: the nineteen keys must come from the equal write and not from making
  // the store.
  ASSERT_TRUE(storedKeys().isEmpty());
  QSignalSpy changed(&s, &TranslationSessionStore::audioInputSourceChanged);
  // System audio is already the input, so no signal is sent, yet the action still persists the
  // whole set.
  s.setAudioInputSource(AudioInputSource::systemAudio);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(storedKeys().size(), 19);
}

TEST_F(TranslationSessionStoreSettingsTest, TheTierPersistsOnlyWhenItChanges) {
  TranslationSessionStore& s = makeStore();
  // High is the starting tier, so this write ends before the persist; moving to mid is a change
  // and is stored.
  s.setTranslationTier(TranslationTier::high);
  EXPECT_TRUE(storedKeys().isEmpty());
  s.setTranslationTier(TranslationTier::mid);
  EXPECT_EQ(settings->stringValue("translationTier"), "mid");
}

TEST_F(TranslationSessionStoreSettingsTest, VolumeIsClampedAtEveryWrite) {
  TranslationSessionStore& s = makeStore();
  QSignalSpy changed(&s, &TranslationSessionStore::translatedVoiceVolumeChanged);
  s.setTranslatedVoiceVolume(0.3);
  EXPECT_EQ(speechOutput.speechVolume(), 0.3f);
  // The setter calls itself again with 0.0 before assigning. The spy therefore counts two changes
  // in total, one to 0.3 and one to 0.0.
  s.setTranslatedVoiceVolume(-2);
  EXPECT_EQ(s.translatedVoiceVolume(), 0.0);
  EXPECT_EQ(settings->doubleValue("translatedVoiceVolume"), 0.0);
  EXPECT_EQ(speechOutput.speechVolume(), 0.0f);
  EXPECT_EQ(changed.count(), 2) << "the out-of-range value is never shown";
}

TEST_F(TranslationSessionStoreSettingsTest, VoiceOutputIsRememberedForTheTranslatingModels) {
  TranslationSessionStore& s = makeStore();
  s.setIsDubbingEnabled(true);
  EXPECT_TRUE(s.voiceOutputEnabled());
  EXPECT_EQ(settings->boolValue("appleVoiceOutputEnabled"), true);
  // Entering transcribe-only turns dubbing off before it changes the model, which is why the
  // remembered choice is switched off too.
  s.setTranscribeOnlyMode(true);
  EXPECT_FALSE(s.isDubbingEnabled());
  EXPECT_FALSE(s.voiceOutputEnabled()) << "switched off while the translating model was selected";
  // Dubbing itself does turn on here; what stays untouched is the choice that is remembered for
  // the translating models.
  s.setIsDubbingEnabled(true);
  EXPECT_FALSE(s.voiceOutputEnabled()) << "not copied in the transcribe-only mode";
}

TEST_F(TranslationSessionStoreSettingsTest, TheVoiceOutputDefaultIsNotCopiedBack) {
  TranslationSessionStore& s = makeStore();
  s.applyVoiceOutputDefault(true);
  EXPECT_TRUE(s.isDubbingEnabled());
  EXPECT_FALSE(s.voiceOutputEnabled());
  EXPECT_FALSE(s.isApplyingVoiceOutputDefault());
  // The flag skips the copy into the remembered choice and nothing else, so the setter still
  // persists the dubbing state.
  EXPECT_EQ(settings->boolValue("isDubbingEnabled"), true) << "the rest of the action runs";
}

TEST_F(TranslationSessionStoreSettingsTest, TurningVoiceOutputOffSilencesTheSynthesizer) {
  TranslationSessionStore& s = makeStore();
  s.setIsDubbingEnabled(true);
  speechOutput.speak(QStringLiteral("hello there"), language("en-US"));
  // Makes sure something is queued, as otherwise the empty queue checked below would prove
  // nothing.
  ASSERT_FALSE(speechOutput.queuedSpeechKeys().isEmpty());
  s.setIsDubbingEnabled(false);
  EXPECT_TRUE(speechOutput.queuedSpeechKeys().isEmpty());
  EXPECT_FALSE(synthesizer.stops.empty());
}

TEST_F(TranslationSessionStoreSettingsTest, EndingTranscriptSavingClearsTheAutosave) {
  TranslationSessionStore& s = makeStore();
  s.setIsTranscriptPersistenceEnabled(true);
  // The autosave fields are filled while saving is on, so that each of them has something to lose
  // when it is switched off.
  s.setActiveAutosaveSourceText(QStringLiteral("source"));
  s.setActiveAutosaveTranslatedText(QStringLiteral("translation"));
  s.setActiveAutosaveBaseFileName(QStringLiteral("base"));
  s.setIsTranscriptPersistenceEnabled(false);
  EXPECT_EQ(s.activeAutosaveSourceText(), "");
  EXPECT_EQ(s.activeAutosaveTranslatedText(), "");
  EXPECT_EQ(s.activeAutosaveBaseFileName(), std::nullopt);
  EXPECT_EQ(settings->boolValue("isTranscriptPersistenceEnabled"), false);
}

TEST_F(TranslationSessionStoreSettingsTest, ALanguageChangeClearsTheSegmentCache) {
  TranslationSessionStore& s = makeStore();
  TranslationSegmentCache cache;
  cache.storeTranslation(QStringLiteral("value"), QStringLiteral("key"));
  s.setTranslationSegmentCache(cache);
  QSignalSpy cleared(&s, &TranslationSessionStore::translationSegmentCacheChanged);
  // Assigns the language already in use. The cache is emptied all the same, since the setter's
  // action does not depend on a change.
  s.assignSourceLanguage(s.sourceLanguage());
  EXPECT_TRUE(s.translationSegmentCache().entries.isEmpty());
  // The counter restarts together with the entries, so the cache is back in its initial state.
  EXPECT_EQ(s.translationSegmentCache().accessCounter, 0);
  EXPECT_GE(cleared.count(), 1);
}

TEST_F(TranslationSessionStoreSettingsTest, ProtectedTermsAreLimitedAndLockedWhileStarting) {
  TranslationSessionStore& s = makeStore();
  s.setDidKeepOriginalForProtectedTerms(true);
  // While the store is starting, the setter returns at once: the text stays empty and nothing is
  // persisted.
  s.setIsStarting(true);
  s.setProtectedTermsText(QStringLiteral("Orvane"));
  EXPECT_EQ(s.protectedTermsText(), "");
  EXPECT_TRUE(storedKeys().isEmpty());
  s.setIsStarting(false);

  // 9000 characters, some of them two UTF-16 units long.
  QString terms;
  // Even positions hold the emoji and odd ones the letter. The first 8000 graphemes are thus 4000
  // of each, or 12000 UTF-16 units, so a cut made by string size would fail the count below.
  for (int i = 0; i < 9000; ++i) terms += (i % 2 ? QStringLiteral("a") : QString::fromUtf8("😀"));
  s.setProtectedTermsText(terms);
  EXPECT_EQ(text::graphemeCount(s.protectedTermsText()), 8000);
  // The cut keeps the beginning of the text and drops its end.
  EXPECT_TRUE(terms.startsWith(s.protectedTermsText()));
  // Raised near the top of the test; the accepted change of terms is what lowers it.
  EXPECT_FALSE(s.didKeepOriginalForProtectedTerms());
  EXPECT_EQ(settings->stringValue("appleProtectedTermsText"), s.protectedTermsText());

  QSignalSpy changed(&s, &TranslationSessionStore::storedProtectedTermsTextChanged);
  s.setProtectedTermsText(terms);
  EXPECT_EQ(changed.count(), 0) << "the same text after the cut changes nothing";
}

TEST_F(TranslationSessionStoreSettingsTest, EchoDroppingReachesTheMerger) {
  TranslationSessionStore& s = makeStore();
  s.setDropsEchoFromOwnVoice(false);
  EXPECT_FALSE(s.dualMerger().dropsEcho);
  EXPECT_EQ(settings->boolValue("dropsEchoFromOwnVoice"), false);
}

TEST_F(TranslationSessionStoreSettingsTest, EveryTargetWriteStoresTheGistLanguage) {
  TranslationSessionStore& s = makeStore();
  s.assignTargetLanguage(language("zh-TW"));
  EXPECT_EQ(standard->stringValue(session_keys::kGistLanguage),
            QString::fromUtf8("繁體中文（台灣用語）"));
  // With the key removed, assigning the same target must write it again. This shows that the gist
  // language does not wait for a change of target.
  standard->remove(session_keys::kGistLanguage);
  s.assignTargetLanguage(language("zh-TW"));
  EXPECT_TRUE(standard->contains(session_keys::kGistLanguage));
}

// --- the language pair ---

struct PairCase {
  // Also serves as the name of the generated test, so it must be unique and made of characters
  // that GoogleTest accepts in names.
  const char* name;
  // May be null for a case that starts from the default pair; command is called without such a
  // check and must be set.
  std::function<void(TranslationSessionStore&)> setUp;
  std::function<void(TranslationSessionStore&)> command;
  const char* source;
  const char* target;
  IntelligenceModel model;
  // Empty when the command must not show a toast, so silence is checked as well.
  std::optional<QString> toast;
};

class LanguagePairCommandTest : public TranslationSessionStoreTest,
                                public ::testing::WithParamInterface<PairCase> {};

TEST_P(LanguagePairCommandTest, FollowsThePairRules) {
  const PairCase& c = GetParam();
  TranslationSessionStore& s = makeStore();
  // An empty std::function throws when called, hence the check for cases that need no preparation.
  if (c.setUp) c.setUp(s);
  c.command(s);
  EXPECT_EQ(s.sourceLanguage(), language(c.source));
  EXPECT_EQ(s.targetLanguage(), language(c.target));
  EXPECT_EQ(s.selectedModel(), c.model);
  EXPECT_EQ(s.toastMessage(), c.toast);
  // Whatever way a command took, the updating flag must be down again; left up, it would switch
  // the pair rules off from then on.
  EXPECT_FALSE(s.isUpdatingLanguagePair());
}

const auto kTranslating = IntelligenceModel::onDeviceTranslation;
const auto kTranscribing = IntelligenceModel::transcriptionOnly;

// A free function, so the captureless lambdas in the table, which have no fixture object at hand,
// can look up a language.
LanguageOption lang(const char* id) { return test::builtInLanguage(id); }

INSTANTIATE_TEST_SUITE_P(
    Pairs, LanguagePairCommandTest,
    ::testing::Values(
        PairCase{"TargetAsSourceSwaps", nullptr,
                 [](auto& s) { s.setSourceLanguage(lang("zh-CN")); }, "zh-CN", "ja-JP",
                 kTranslating, std::nullopt},
        PairCase{"NewSourceKeepsTheTarget", nullptr,
                 [](auto& s) { s.setSourceLanguage(lang("en-US")); }, "en-US", "zh-CN",
                 kTranslating, std::nullopt},
        PairCase{"SourceAsTargetToasts", nullptr,
                 [](auto& s) { s.setTargetLanguage(lang("ja-JP")); }, "ja-JP", "zh-CN",
                 kTranslating,
                 QStringLiteral("Choose different source and target languages to translate.")},
        PairCase{"NewTarget", nullptr, [](auto& s) { s.setTargetLanguage(lang("ko-KR")); }, "ja-JP",
                 "ko-KR", kTranslating, std::nullopt},
        PairCase{"Swap", nullptr, [](auto& s) { s.swapLanguages(); }, "zh-CN", "ja-JP",
                 kTranslating, std::nullopt},
        PairCase{"SwapOfAnEqualPair",
                 [](auto& s) {
                   // Builds an equal pair under a translating model. Transcribe-only alone leaves
                   // the target at Chinese; assigning Japanese again runs the pair rules, which
                   // pull the target to Japanese. Leaving the mode keeps the pair. The swap then
                   // finds both sides equal, and pairPartner puts English in place of the second
                   // Japanese.
                   s.setTranscribeOnlyMode(true);
                   s.setSourceLanguage(lang("ja-JP"));
                   s.setTranscribeOnlyMode(false);
                 },
                 [](auto& s) { s.swapLanguages(); }, "ja-JP", "en-US", kTranslating, std::nullopt},
        PairCase{"TranscribeOnlyTargetFollowsTheSource",
                 [](auto& s) { s.setTranscribeOnlyMode(true); },
                 [](auto& s) { s.setSourceLanguage(lang("ko-KR")); }, "ko-KR", "ko-KR",
                 kTranscribing, std::nullopt},
        PairCase{"TranscribeOnlyTargetIsInert",
                 [](auto& s) {
                   s.setTranscribeOnlyMode(true);
                   s.setSourceLanguage(lang("ko-KR"));
                 },
                 [](auto& s) {
                   // Both commands stop at canChangeLanguagePair, before the comparison of
                   // languages, so there is no toast either.
                   s.setTargetLanguage(lang("en-US"));
                   s.swapLanguages();
                 },
                 "ko-KR", "ko-KR", kTranscribing, std::nullopt},
        PairCase{"LeavingTranscribeOnlyKeepsTheLanguages",
                 [](auto& s) {
                   // The source change makes the pair Korean to Korean. Leaving the mode changes
                   // the model and does not run the pair rules, so the equal pair stays.
                   s.setTranscribeOnlyMode(true);
                   s.setSourceLanguage(lang("ko-KR"));
                 },
                 [](auto& s) { s.setTranscribeOnlyMode(false); }, "ko-KR", "ko-KR", kTranslating,
                 std::nullopt},
        PairCase{"EqualPairEntersTranscribeOnly", nullptr,
                 [](auto& s) { s.assignTargetLanguage(lang("ja-JP")); }, "ja-JP", "ja-JP",
                 kTranscribing, std::nullopt},
        PairCase{"RunningIgnoresEverything", [](auto& s) { s.setIsRunning(true); },
                 [](auto& s) {
                   // Each of these has its own check for a running session, so they are called one
                   // after another and the pair must outlast them together.
                   s.setSourceLanguage(lang("en-US"));
                   s.setTargetLanguage(lang("ko-KR"));
                   s.swapLanguages();
                   s.applyPreferredTargetLanguage({"ko-KR"});
                 },
                 "ja-JP", "zh-CN", kTranslating, std::nullopt},
        PairCase{"TranscribeOnlyIsLockedWhileStarting", [](auto& s) { s.setIsStarting(true); },
                 [](auto& s) { s.setTranscribeOnlyMode(true); }, "ja-JP", "zh-CN", kTranslating,
                 std::nullopt}),
    [](const ::testing::TestParamInfo<PairCase>& param) { return param.param.name; });

TEST_F(TranslationSessionStoreSettingsTest, LeavingTranscribeOnlyNeedsLiveTranslation) {
  features.liveTranslationAvailable = false;
  TranslationSessionStore& s = makeStore();
  // Asking to leave is ignored on a system without live translation, so the model forced at
  // start-up stays.
  s.setTranscribeOnlyMode(false);
  EXPECT_EQ(s.selectedModel(), IntelligenceModel::transcriptionOnly);
}

TEST_F(TranslationSessionStoreSettingsTest, ThePreferredTargetOnlyAtFirstLaunch) {
  settings->set("targetLanguageID", "fr-FR");
  TranslationSessionStore& s = makeStore();
  // The stored French target keeps Korean from being applied, although the source is still the
  // default one.
  s.applyPreferredTargetLanguage({"ko-KR"});
  EXPECT_EQ(s.targetLanguage(), language("fr-FR"));
}

TEST_F(TranslationSessionStoreSettingsTest, ThePreferredTargetSkipsTheSource) {
  TranslationSessionStore& s = makeStore();
  // Japanese is the default source, so the first preferred language cannot be the target and the
  // second is used.
  s.applyPreferredTargetLanguage({"ja-JP", "de-DE"});
  EXPECT_EQ(s.targetLanguage(), language("de-DE"));
}

// An English recogniser and an English-to-Spanish pair, as on a fresh Debian machine.
LanguageMachine englishSpanishMachine(QStringList preferred) {
  return {.recognised = {LanguageOption::english()},
          .translates =
              [](const LanguageOption& source, const LanguageOption& target) {
                // Holds for one direction: English to Spanish is true, while Spanish to English
                // and every other pair is false.
                return source.id == u"en-US" && target.id == u"es-ES";
              },
          .preferredLanguages = std::move(preferred)};
}

TEST_F(TranslationSessionStoreSettingsTest, AFirstLaunchStartsWithAPairThisMachineHas) {
  TranslationSessionStore& s = makeStore();
  // The machine recognises English alone, so the default Japanese source gives way. Spanish
  // becomes the target because it is the one the machine translates English into, despite the
  // preference for Japanese.
  s.applyFirstLaunchLanguages(englishSpanishMachine({"ja-JP"}));
  EXPECT_EQ(s.sourceLanguage(), language("en-US"));
  EXPECT_EQ(s.targetLanguage(), language("es-ES"));
  EXPECT_EQ(s.selectedModel(), IntelligenceModel::onDeviceTranslation);
  // Both languages are persisted at once, so the next launch finds them stored and does not choose
  // again.
  EXPECT_EQ(settings->stringValue("sourceLanguageID"), "en-US");
  EXPECT_EQ(settings->stringValue("targetLanguageID"), "es-ES");
}

// The first launch stores the tier under which its pair translates here; a stored tier, and a
// later launch, keep theirs.
TEST_F(TranslationSessionStoreSettingsTest, AFirstLaunchStoresTheTierThatTranslatesHere) {
  struct Row {
    const char* name;
    // Empty means that no tier key is stored, which is what makes the launch choose one.
    std::optional<const char*> storedTier;
    bool storedUntranslatedPair;  // Japanese to Chinese, which the machine does not translate
    bool signedIn;
    TranslationTier expected;
  };
  // The first row gets ultra because English to Spanish translates on the device and nobody is
  // signed in. An account or an untranslated pair gives high instead. The stored "max" is restored
  // as high, and the stored ultra stays although its pair is not translated and an account is
  // present.
  for (const Row& row :
       {Row{"installed pair, no account", std::nullopt, false, false, TranslationTier::ultra},
        Row{"signed in", std::nullopt, false, true, TranslationTier::high},
        Row{"a pair the device does not translate", std::nullopt, true, false,
            TranslationTier::high},
        Row{"a stored cloud tier", "max", false, false, TranslationTier::high},
        Row{"a stored ultra", "ultra", true, true, TranslationTier::ultra}}) {
    SCOPED_TRACE(row.name);
    // The store goes first and pending work is run before its settings are replaced, so each row
    // starts without anything left from the last one.
    store.reset();
    scheduler.runPending();
    settings = UserDefaults::inMemory();
    if (row.storedTier) settings->set("translationTier", QString::fromUtf8(*row.storedTier));
    if (row.storedUntranslatedPair) {
      // Stored languages keep the machine's pair from being chosen, so the question about
      // translation is asked for Japanese to Chinese.
      settings->set("sourceLanguageID", "ja-JP");
      settings->set("targetLanguageID", "zh-CN");
    }
    TranslationSessionStore& s = makeStore();
    LanguageMachine machine = englishSpanishMachine({});
    machine.cloudSignedIn = [signedIn = row.signedIn] { return signedIn; };
    s.applyFirstLaunchLanguages(machine);
    EXPECT_EQ(s.translationTier(), row.expected);
    // Holds for the stored "max" too: choosing the pair persists the whole set, and with it the
    // restored tier, high.
    EXPECT_EQ(settings->stringValue("translationTier"), toRaw(row.expected));
    // A relaunch restores the stored tier and chooses nothing again.
    store.reset();
    // The settings object is kept this time, so the next store reads what the first one wrote, as
    // after a real relaunch.
    scheduler.runPending();
    TranslationSessionStore& again = makeStore();
    // Nor does it look for a saved session again.
    machine.cloudSignedIn = [] {
      ADD_FAILURE() << "asked whether signed in with a tier stored";
      return false;
    };
    again.applyFirstLaunchLanguages(machine);
    EXPECT_EQ(again.translationTier(), row.expected);
  }
}

TEST_F(TranslationSessionStoreSettingsTest, AFirstLaunchThatTranscribesOnlyKeepsTheCloudTier) {
  TranslationSessionStore& s = makeStore();
  LanguageMachine machine = englishSpanishMachine({});
  // Without a translate function the machine offers no pair, so English ends up on both sides and
  // the store transcribes. The device then counts as not translating, which leaves the configured
  // tier and not ultra.
  machine.translates = {};
  s.applyFirstLaunchLanguages(machine);
  EXPECT_EQ(s.translationTier(), TranslationTier::high);
  EXPECT_EQ(settings->stringValue("translationTier"), "high");
}

TEST_F(TranslationSessionStoreSettingsTest, AFirstLaunchWithoutAnInstalledPairTranscribesOnly) {
  TranslationSessionStore& s = makeStore();
  LanguageMachine machine = englishSpanishMachine({});
  machine.translates = {};
  s.applyFirstLaunchLanguages(machine);
  EXPECT_EQ(s.sourceLanguage(), language("en-US"));
  EXPECT_EQ(s.selectedModel(), IntelligenceModel::transcriptionOnly);
  // In transcribe-only mode the title names the source alone.
  EXPECT_EQ(s.languagePairTitle(), "Transcribe English");
}

TEST_F(TranslationSessionStoreSettingsTest, AStoredLanguageIsNeverChangedAtLaunch) {
  struct Row {
    const char* key;
    const char* value;
    const char* source;
    const char* target;
  };
  // A stored source keeps its side and a missing target comes from the preferred languages, as
  // before; a stored target alone keeps the default source.
  for (const Row& row : {Row{"sourceLanguageID", "ja-JP", "ja-JP", "ko-KR"},
                         Row{"targetLanguageID", "zh-CN", "ja-JP", "zh-CN"}}) {
    SCOPED_TRACE(row.key);
    store.reset();
    scheduler.runPending();
    // The first row's run may have persisted both languages, so both keys are removed before the
    // one under test is set.
    settings->remove(QStringLiteral("sourceLanguageID"));
    settings->remove(QStringLiteral("targetLanguageID"));
    settings->set(QString::fromLatin1(row.key), QString::fromLatin1(row.value));
    TranslationSessionStore& s = makeStore();
    s.applyFirstLaunchLanguages(englishSpanishMachine({"ko-KR"}));
    EXPECT_EQ(s.sourceLanguage(), language(row.source));
    EXPECT_EQ(s.targetLanguage(), language(row.target));
    EXPECT_EQ(s.selectedModel(), IntelligenceModel::onDeviceTranslation);
  }
}

// --- summary texts ---

TEST_F(TranslationSessionStoreSettingsTest, SummaryTextsNameTheModeTierAndPair) {
  TranslationSessionStore& s = makeStore();
  EXPECT_EQ(s.modeSummaryText(), "On-Device Mode · High");
  EXPECT_EQ(s.languagePairTitle(), "Japanese to Chinese Simplified");
  s.setTranslationTier(TranslationTier::ultra);
  EXPECT_EQ(s.modeSummaryText(), "On-Device Mode · Ultra");
  // The stored tier remains ultra; the summary resolves it at the time of the call, so the text
  // changes without a setter for the tier being called.
  s.setTranslationSystemSupportsUltra(false);
  EXPECT_EQ(s.modeSummaryText(), "On-Device Mode · High") << "a not allowed ultra is resolved";
  // Ultra still resolves to the configured tier, and changing that in the standard defaults is
  // visible in the next summary.
  standard->set("orvane.cloudTranslationTier", "mid");
  EXPECT_EQ(s.modeSummaryText(), "On-Device Mode · Mid");
  s.setTranscribeOnlyMode(true);
  EXPECT_EQ(s.modeSummaryText(), "On-Device Mode");
  // The model change alone turns the title into the one-language form; the source is still
  // Japanese.
  EXPECT_EQ(s.languagePairTitle(), "Transcribe Japanese");
}

// The Ultra switch goes back to the configured tier, not the one chosen before it, and an
// unchanged tier notifies nobody.
TEST_F(TranslationSessionStoreSettingsTest, UltraSwitchReturnsToTheConfiguredTier) {
  TranslationSessionStore& s = makeStore();
  // Set before the spy is attached, so the counts below cover the Ultra switch alone: one for max
  // to ultra, a second for ultra to high.
  s.setTranslationTier(TranslationTier::max);
  QSignalSpy spy(&s, &TranslationSessionStore::translationTierChanged);
  EXPECT_FALSE(s.isUltraTranslationEnabled());
  s.setUltraTranslationEnabled(true);
  EXPECT_EQ(s.translationTier(), TranslationTier::ultra);
  EXPECT_TRUE(s.isUltraTranslationEnabled());
  s.setUltraTranslationEnabled(true);
  EXPECT_EQ(spy.count(), 1) << "on while on";
  s.setUltraTranslationEnabled(false);
  EXPECT_EQ(s.translationTier(), TranslationTier::high) << "nothing configured: high, not max";
  EXPECT_EQ(settings->stringValue("translationTier"), "high");
  // High is already selected, so setTranslationTier returns before it notifies and the count stays
  // at two.
  s.setUltraTranslationEnabled(false);
  EXPECT_EQ(spy.count(), 2) << "off at the configured tier";

  // The configured tier is read when Ultra is switched off, so a value set after the store was
  // made counts.
  standard->set(QString::fromLatin1(kCloudTranslationTierKey), QStringLiteral("mid"));
  s.setUltraTranslationEnabled(true);
  s.setUltraTranslationEnabled(false);
  EXPECT_EQ(s.translationTier(), TranslationTier::mid) << "the configured tier";

  // A system without Ultra still shows a stored ultra as on.
  s.setTranslationSystemSupportsUltra(false);
  // The switch reflects the chosen tier, while modeSummaryText shows the resolved one, so the two
  // can differ on such a system.
  s.setUltraTranslationEnabled(true);
  EXPECT_TRUE(s.isUltraTranslationEnabled());
}

}  // namespace
}  // namespace orvane
