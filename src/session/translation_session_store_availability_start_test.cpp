// How the start command and the availability check wait for each other, and what a change of
// the settings does to an installation under way. Needs the live start and its configuration.

#include <functional>

#include "session/translation_session_store_availability_test_fixture.h"

namespace orvane {
namespace {

using test::answer;
using test::ScriptedAvailabilityTest;
using State = ModelAvailabilityState;

// Compared as exact text in both the status and the start failure message, so a change of wording
// in the store has to be made here too.
const QString kStillChecking =
    QStringLiteral("Still checking local language assets. Try again in a moment.");

TEST_F(ScriptedAvailabilityTest, AStartWhileCheckingStartsByItselfWhenTheCheckEnds) {
  TranslationSessionStore& s = makeStore();
  // The launch check has no answer yet, so this start meets assets whose state is unknown. It is
  // remembered instead of refused for good.
  s.startSession();
  EXPECT_EQ(s.statusMessage(), kStillChecking);
  EXPECT_EQ(s.captureStartFailureMessage(), kStillChecking);
  EXPECT_EQ(s.captureStartRecoveryAction(), StartFailureRecovery::retry);
  // The store keeps the whole configuration the start was asked with, not just a flag. That lets
  // it compare the settings again when the answer comes.
  EXPECT_EQ(s.pendingAutoStartConfiguration(), s.makeStartConfiguration());
  EXPECT_FALSE(s.isStarting());

  answerCheck(answer(State::installed, State::installed));
  // The remembered start is used up once the answer is handled. The session itself is seen running
  // after the pending work has run.
  EXPECT_EQ(s.pendingAutoStartConfiguration(), std::nullopt);
  scheduler.runPending();
  EXPECT_TRUE(s.isRunning());
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_NE(s.statusMessage(), kStillChecking);
}

// A start that waited for settings that changed meanwhile is forgotten.
TEST_F(ScriptedAvailabilityTest, AStartThatWaitedDoesNotHappenForChangedSettings) {
  const std::vector<std::pair<const char*, std::function<void(TranslationSessionStore&)>>> changes =
      {
          {"audio source",
           [](TranslationSessionStore& s) { s.setAudioInputSource(AudioInputSource::microphone); }},
          {"source language",
           [](TranslationSessionStore& s) { s.setSourceLanguage(test::builtInLanguage("en-US")); }},
      };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // Fresh settings for this round, so the microphone chosen in the first case is not still
    // chosen when the second case begins.
    settings = UserDefaults::inMemory();
    TranslationSessionStore& s = makeStore();
    s.startSession();
    // Without a remembered start the expectations below would hold for the wrong reason, so the
    // round stops here if there is none.
    ASSERT_TRUE(s.pendingAutoStartConfiguration().has_value());
    change(s);
    // Both packs are reported as installed, so missing assets cannot be why no session follows.
    // The changed configuration is the only difference from the test above.
    answerCheck(answer(State::installed, State::installed));
    EXPECT_EQ(s.pendingAutoStartConfiguration(), std::nullopt);
    scheduler.runPending();
    EXPECT_FALSE(s.isRunning());
    EXPECT_FALSE(s.isStarting());
    store.reset();
  }
}

TEST_F(ScriptedAvailabilityTest, AMissingPackIsInstalledThenTheSessionStarts) {
  // The first argument is the state of the speech pack and the second that of the language pack.
  // The translating model needs both, so installed with downloadRequired makes it
  // downloadRequired.
  TranslationSessionStore& s = makeCheckedStore(answer(State::installed, State::downloadRequired));
  s.startSession();
  EXPECT_EQ(s.statusMessage(), "Installing: Live Transcription + Translation");
  EXPECT_TRUE(s.isStarting());
  ASSERT_TRUE(s.modelAssetDownloadRequest().has_value());
  EXPECT_EQ(s.modelAssetDownloadRequest()->model, IntelligenceModel::onDeviceTranslation);
  // The start command itself made this request, so it carries the wish to start and the
  // configuration to start with.
  EXPECT_TRUE(s.modelAssetDownloadRequest()->startsAfterDownload);
  EXPECT_EQ(s.modelAssetDownloadRequest()->configuration, s.makeStartConfiguration());

  // The order matters: the finished installation leads to a new check, and the answer to that
  // check lets the session start. The success of the installation alone is not enough.
  answerInstall({});
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_EQ(installs[0].source, s.sourceLanguage());
  EXPECT_EQ(installs[0].target, s.targetLanguage());
  answerCheck(answer(State::installed, State::installed));
  scheduler.runPending();
  EXPECT_TRUE(s.isRunning());
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
}

TEST_F(ScriptedAvailabilityTest, ALanguageChangeAbandonsAnInstallationToStartWith) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::installed, State::downloadRequired));
  s.startSession();
  // Lets the installation reach the scripted installer, which leaves a reply open that can be
  // resolved too late further down.
  scheduler.runPending();
  ASSERT_EQ(installs.size(), 1u);

  s.setSourceLanguage(language("en-US"));
  // Nothing has run on the scheduler since the setter, so the request, the starting state and the
  // status must all be reset within the call.
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(s.statusMessage(), "Ready");
  EXPECT_EQ(stateOf(IntelligenceModel::onDeviceTranslation), State::checking);

  installs[0].reply.resolve(Installed{});  // too late: nothing changes
  scheduler.runPending();
  answerCheck(answer(State::installed, State::installed));
  EXPECT_EQ(checks.back().source, language("en-US"));
  scheduler.runPending();
  // Everything is installed for the new pair, yet no session starts: the wish to start went away
  // with the abandoned installation.
  EXPECT_FALSE(s.isRunning());
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(stateOf(IntelligenceModel::onDeviceTranslation), State::installed);
}

// Persisting a change of anything a start would use abandons an installation made before it.
TEST_F(ScriptedAvailabilityTest, PersistingAChangedCaptureSettingAbandonsTheInstallation) {
  audio.devices = {{.uniqueId = QStringLiteral("usb-mic"), .localizedName = QStringLiteral("USB")}};
  const std::vector<std::pair<const char*, std::function<void(TranslationSessionStore&)>>> changes =
      {
          {"audio source",
           [](TranslationSessionStore& s) { s.setAudioInputSource(AudioInputSource::microphone); }},
          {"microphone",
           [](TranslationSessionStore& s) {
             s.setSelectedMicrophoneInputDeviceId(QStringLiteral("usb-mic"));
           }},
          {"protected terms",
           [](TranslationSessionStore& s) { s.setProtectedTermsText(QStringLiteral("Orvane")); }},
      };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    settings = UserDefaults::inMemory();
    TranslationSessionStore& s =
        makeCheckedStore(answer(State::downloadRequired, State::installed));
    s.setStatusMessage(QStringLiteral("Paused"));
    s.downloadModelAssets(IntelligenceModel::transcriptionOnly, false);
    scheduler.runPending();
    // The list of checks keeps growing from round to round, so the test compares with a count
    // taken just before the change.
    const size_t checksBefore = checks.size();

    change(s);
    EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
    EXPECT_EQ(stateOf(IntelligenceModel::transcriptionOnly), State::checking);
    EXPECT_EQ(s.statusMessage(), "Paused") << "an installation without a start says nothing";
    scheduler.runPending();
    EXPECT_EQ(checks.size(), checksBefore + 1) << "availability is checked again";
    // The answer repeats the state from before the installation. The entry must follow it and not
    // stay at downloading, which shows that nothing of the abandoned installation is left.
    answerCheck(answer(State::downloadRequired, State::installed));
    EXPECT_EQ(stateOf(IntelligenceModel::transcriptionOnly), State::downloadRequired);
    store.reset();
  }
}

// A setting that a start does not use leaves the installation alone.
TEST_F(ScriptedAvailabilityTest, PersistingAnotherSettingKeepsTheInstallation) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::downloadRequired, State::installed));
  s.downloadModelAssets(IntelligenceModel::transcriptionOnly, false);
  s.setIsTranscriptLintEnabled(true);
  s.setParagraphBreakSilenceInterval(8);
  // The request outlives both setters, and the installation can then be finished and checked as
  // usual.
  EXPECT_TRUE(s.modelAssetDownloadRequest().has_value());
  answerInstall({});
  answerCheck(answer(State::installed, State::installed));
  EXPECT_EQ(stateOf(IntelligenceModel::transcriptionOnly), State::installed);
}

}  // namespace
}  // namespace orvane
