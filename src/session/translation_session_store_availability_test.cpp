/*
 * Checks how answers about language assets, installations and a lost speech service become the
 * model states, status texts and start failures the store reports. With the scripted fixture a
 * test holds the reply to a check or installation and resolves it when it likes; the other fixture
 * runs the store's own check and installation on fakes. A check fills the map of states, an
 * installation covers the affected entries with downloading, and its end brings a new check that
 * settles them. Work passes through the scheduler, so many effects show only after runPending or
 * advance.
 */
#include <QSignalSpy>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_data_folder.h"
#include "session/translation_session_store_availability_test_fixture.h"

namespace orvane {
namespace {

using test::answer;
using test::ScriptedAvailabilityTest;
using test::TranslationSessionStoreTest;
using Availability = TranslationSessionStore::AvailabilityByModelId;
using State = ModelAvailabilityState;

// In the availability map these three stand under "apple-system", "apple-on-device" and
// "apple-speech-only". The first depends on the other two: if either pack is missing, it reads as
// missing as well.
constexpr IntelligenceModel kSystem = IntelligenceModel::onDeviceTranslation;
constexpr IntelligenceModel kPack = IntelligenceModel::onDeviceLanguagePack;
constexpr IntelligenceModel kSpeech = IntelligenceModel::transcriptionOnly;

// Expected as the detail of a failed entry and, depending on the test, as the whole status or as
// its ending.
const QString kLostConnection = QStringLiteral(
    "Lost the connection to the speech service, so the installed language pack looks missing. "
    "Reopen Orvane to reconnect.");

// Tests compare the whole value, so the detail and the relaunch flag must match as well as the
// state.
ModelAvailability downloading(IntelligenceModel model) {
  return {.state = State::downloading,
          .detail = UIText::intelligenceModelDetail(model),
          .needsRelaunch = false};
}

// Differs from an ordinary failed installation by needsRelaunch, which is false there.
ModelAvailability lostConnection() {
  return {.state = State::failed, .detail = kLostConnection, .needsRelaunch = true};
}

// --- the check ---

TEST_F(ScriptedAvailabilityTest, TheStoreChecksAtLaunchAndShowsTheAnswer) {
  TranslationSessionStore& s = makeStore();
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].source, language("ja-JP"));
  EXPECT_EQ(checks[0].target, language("zh-CN"));
  // While checking, the map holds entries for the translating and the speech model but none for
  // the language pack.
  EXPECT_EQ(s.modelAvailabilityByModelId().size(), 2);
  EXPECT_TRUE(s.holdsAnyTask());

  // Attached after the store was made, so the count covers the answer alone. Several entries
  // change, but the map is replaced in one go with one signal.
  QSignalSpy changed(&s, &TranslationSessionStore::modelAvailabilityByModelIdChanged);
  answerCheck(answer(State::installed, State::downloadRequired));
  EXPECT_EQ(s.modelAvailabilityByModelId(), answer(State::installed, State::downloadRequired));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(s.holdsAnyTask());

  s.refreshModelAvailability();
  EXPECT_EQ(stateOf(kSystem), State::checking);
  EXPECT_EQ(stateOf(kSpeech), State::checking);
  // A refresh removes the entry of the language pack. Asking for that model still gives a checking
  // state with its own text, so callers need not handle a missing entry.
  EXPECT_FALSE(s.modelAvailabilityByModelId().contains("apple-on-device"));
  EXPECT_EQ(s.modelAvailability(kPack).detail,
            QStringLiteral("Checking local assets for Translation Language Pack..."));
  answerCheck(answer(State::installed, State::installed));
  EXPECT_EQ(stateOf(kSystem), State::installed);
}

// Whichever order the two answers come in, only the one for the chosen pair shows.
TEST_F(ScriptedAvailabilityTest, AnAnswerForAnEarlierSourceLanguageIsDropped) {
  for (const bool olderAnswersFirst : {true, false}) {
    SCOPED_TRACE(olderAnswersFirst);
    // Checks of the earlier round stay in the list. With base = 1 in the second round, the launch
    // check is checks[1] and the one for the new language is checks[2].
    const size_t base = checks.size();
    TranslationSessionStore& s = makeStore();
    ASSERT_EQ(checks.size(), base + 1);
    s.setSourceLanguage(language("en-US"));
    scheduler.runPending();
    ASSERT_EQ(checks.size(), base + 2) << "one check for the new pair";
    EXPECT_EQ(checks[base + 1].source, language("en-US"));
    // Resolves a reply without running the scheduler, so the round decides which of the two
    // answers is handled first.
    const auto resolve = [&](size_t index, const Availability& availability) {
      checks[index].reply.resolve(availability);
    };

    // The two answers differ in all three entries: installed throughout against downloadRequired,
    // unsupported and, for the translating model, unsupported. A wrongly accepted older answer
    // would therefore show.
    const Availability older = answer(State::installed, State::installed);
    const Availability newer = answer(State::downloadRequired, State::unsupported);
    if (olderAnswersFirst) {
      resolve(base, older);
      scheduler.runPending();
      // The older answer has been handled by now, and the entry still waits for the newer one.
      EXPECT_EQ(stateOf(kSystem), State::checking);
      resolve(base + 1, newer);
    } else {
      resolve(base + 1, newer);
      scheduler.runPending();
      resolve(base, older);
    }
    scheduler.runPending();
    EXPECT_EQ(s.modelAvailabilityByModelId(), newer);
    // The dropped check must not leave a task behind, or the store would look busy for good.
    EXPECT_FALSE(s.holdsAnyTask());
    store.reset();
  }
}

TEST_F(ScriptedAvailabilityTest, ARefreshDuringAnInstallationKeepsItsModelsInstalling) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::downloadRequired, State::installed));
  s.downloadModelAssets(kSpeech, false);
  EXPECT_EQ(s.modelAvailability(kSpeech), downloading(kSpeech));
  // Installing the speech pack also marks the translating model, because that model needs the same
  // pack. The language pack is not part of this installation.
  EXPECT_EQ(s.modelAvailability(kSystem), downloading(kSystem));

  s.refreshModelAvailability();
  EXPECT_EQ(s.modelAvailability(kSpeech), downloading(kSpeech));
  EXPECT_EQ(s.modelAvailability(kSystem), downloading(kSystem));
  EXPECT_EQ(stateOf(kPack), State::checking);
  // This answer calls the speech pack missing, which is still true during the installation. It is
  // applied to the language pack only; the two installing entries keep their state, or the
  // progress would seem to vanish.
  answerCheck(answer(State::downloadRequired, State::installed));
  EXPECT_EQ(s.modelAvailability(kSpeech), downloading(kSpeech));
  EXPECT_EQ(s.modelAvailability(kSystem), downloading(kSystem));
  EXPECT_EQ(stateOf(kPack), State::installed);

  // Once the installation is over its entries are no longer protected, and the next answer decides
  // about them.
  answerInstall({});
  answerCheck(answer(State::installed, State::installed));
  EXPECT_EQ(stateOf(kSpeech), State::installed);
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
}

// --- the rule for a lost speech service ---

TEST(SpeechServiceLossRuleTest, OnlyAServiceThatCanDisconnectIsSuspectedForAMissingSpeechPack) {
  // The expected notice is English text, so the interface language is fixed for the length of the
  // test.
  test::UiLanguage english("en-US");
  // Keeps the language pack installed, so the speech state is the only thing in the map that a
  // case varies.
  const auto map = [](State speech) { return answer(speech, State::installed); };
  struct Case {
    Availability availability;
    std::optional<IntelligenceModel> model;
    bool mayLoseConnection;
    bool suspected;
  };
  // Suspicion needs three things at once: a speech pack that reads exactly downloadRequired, a
  // model that uses it, and a service that can disconnect. The first two cases meet all three. The
  // third fails on the model, the fifth on the state and the last two on the service. An empty map
  // says nothing about speech and raises no suspicion.
  const std::vector<Case> cases = {
      {map(State::downloadRequired), kSystem, true, true},
      {map(State::downloadRequired), kSpeech, true, true},
      {map(State::downloadRequired), kPack, true, false},
      {map(State::downloadRequired), std::nullopt, true, false},
      {map(State::installed), kSystem, true, false},
      {map(State::failed), kSpeech, true, false},
      {map(State::checking), kSpeech, true, false},
      {Availability{}, kSystem, true, false},
      {map(State::downloadRequired), kSystem, false, false},
      {map(State::downloadRequired), kSpeech, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "speech " << int(c.availability.value("apple-speech-only").state) << ", model "
                 << (c.model ? int(*c.model) : -1) << ", may lose " << c.mayLoseConnection);
    EXPECT_EQ(TranslationSessionStore::isSpeechServiceLossSuspected(c.availability, c.model,
                                                                    c.mayLoseConnection),
              c.suspected);
    // Takes the same arguments as the question above and must agree with it: when nothing is
    // suspected, the map comes back unchanged.
    const Availability after = TranslationSessionStore::availabilityAfterSpeechServiceLoss(
        c.availability, c.model, c.mayLoseConnection);
    if (!c.suspected) {
      EXPECT_EQ(after, c.availability);
      continue;
    }
    EXPECT_EQ(after.value("apple-speech-only"), lostConnection());
    EXPECT_EQ(after.value("apple-system"), lostConnection());
    // The language pack does not depend on the speech service, so its entry passes through as it
    // was.
    EXPECT_EQ(after.value("apple-on-device"), c.availability.value("apple-on-device"));
  }
}

TEST(SpeechServiceLossRuleTest, OnlyMissingOrFailedEntriesAskForARelaunch) {
  test::UiLanguage english("en-US");
  // An unsupported language pack makes the translating model unsupported too, although the speech
  // pack is merely missing.
  Availability availability = answer(State::downloadRequired, State::unsupported);
  ASSERT_EQ(availability.value("apple-system").state, State::unsupported);
  Availability after =
      TranslationSessionStore::availabilityAfterSpeechServiceLoss(availability, kSpeech, true);
  EXPECT_EQ(after.value("apple-speech-only"), lostConnection());
  // A relaunch cannot make an unsupported pair work, so this entry keeps its own state and reason
  // while the speech entry next to it is rewritten.
  EXPECT_EQ(after.value("apple-system"), availability.value("apple-system"));

  // Only the state changes here. With failed in place of unsupported, the same call now puts the
  // relaunch notice on the translating model.
  availability["apple-system"].state = State::failed;
  after = TranslationSessionStore::availabilityAfterSpeechServiceLoss(availability, kSpeech, true);
  EXPECT_EQ(after.value("apple-system"), lostConnection());
}

// Runs the scripted store with a speech service that counts as able to disconnect. The flag is set
// before a test makes its store.
class SpeechServiceLossTest : public ScriptedAvailabilityTest {
 protected:
  void SetUp() override {
    ScriptedAvailabilityTest::SetUp();
    speech.losesConnection = true;
  }
};

TEST_F(SpeechServiceLossTest, AStillMissingPackIsCheckedOnceMoreThenAsksForARelaunch) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::downloadRequired, State::installed));
  s.downloadModelAssets(kSpeech, true);
  EXPECT_EQ(s.statusMessage(), "Installing: Transcribe Only");
  EXPECT_TRUE(s.isStarting());
  answerInstall({});
  // The installation succeeded, yet the pack still reads as missing. That contradiction starts the
  // suspicion and the wait before a second look.
  answerCheck(answer(State::downloadRequired, State::installed));
  const size_t checksBefore = checks.size();

  // Stops 1 ms short of the 2 s, and the step of 0.001 below completes them, so the two together
  // pin down the exact delay.
  advance(1.999);
  EXPECT_EQ(checks.size(), checksBefore) << "the service gets 2 s to settle";
  // The entries stay at downloading during the wait, so the doubtful answer is not shown to the
  // user yet.
  EXPECT_EQ(s.modelAvailability(kSpeech), downloading(kSpeech));
  advance(0.001);
  ASSERT_EQ(checks.size(), checksBefore + 1) << "then exactly one more check";
  answerCheck(answer(State::downloadRequired, State::installed));
  // Five times the settling delay passes without another check, so a pack that stays missing does
  // not cause endless checking.
  advance(10);
  EXPECT_EQ(checks.size(), checksBefore + 1) << "and no third";

  EXPECT_EQ(s.modelAvailability(kSpeech), lostConnection());
  EXPECT_EQ(s.modelAvailability(kSystem), lostConnection());
  EXPECT_EQ(stateOf(kPack), State::installed);
  // The store remembers the language for which the service seemed lost, so that later checks of it
  // can be read in the same light.
  EXPECT_EQ(s.speechServiceDisconnectedLanguage, language("ja-JP"));
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
  EXPECT_FALSE(s.isStarting());
  // The selected translating model now reads failed: a start is refused with the reason.
  EXPECT_EQ(s.statusMessage(), "Required language assets are unavailable: " + kLostConnection);
  EXPECT_EQ(s.captureStartFailureMessage(), s.statusMessage());
  EXPECT_FALSE(s.holdsAnyTask());
}

TEST_F(SpeechServiceLossTest, APackThatAppearsWhileSettlingEndsTheSuspicion) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::downloadRequired, State::installed));
  s.downloadModelAssets(kSpeech, false);
  answerInstall({});
  answerCheck(answer(State::downloadRequired, State::installed));
  // The wait is over and the second check is out. Its answer finds the pack, so the installation
  // ends normally, with no notice and no marked language.
  advance(2);
  answerCheck(answer(State::installed, State::installed));
  EXPECT_EQ(stateOf(kSpeech), State::installed);
  EXPECT_FALSE(s.modelAvailability(kSpeech).needsRelaunch);
  EXPECT_EQ(s.speechServiceDisconnectedLanguage, std::nullopt);
}

TEST_F(SpeechServiceLossTest, TheMarkerBelongsToOneSourceLanguage) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::downloadRequired, State::installed));
  s.downloadModelAssets(kSpeech, false);
  answerInstall({});
  answerCheck(answer(State::downloadRequired, State::installed));
  advance(2);
  answerCheck(answer(State::downloadRequired, State::installed));
  // The rest of the test depends on this marker, so it stops here if the marker was not set.
  ASSERT_EQ(s.speechServiceDisconnectedLanguage, language("ja-JP"));

  // The same language still reads as missing: the relaunch notice stays.
  s.refreshModelAvailability();
  // A single answer is enough this time. The marker is already set, so there is no installation
  // and no 2 s wait before the notice shows again.
  answerCheck(answer(State::downloadRequired, State::installed));
  EXPECT_EQ(s.modelAvailability(kSpeech), lostConnection());

  // Another language is neither rewritten nor does it clear the marker.
  s.setSourceLanguage(language("en-US"));
  answerCheck(answer(State::downloadRequired, State::installed));
  // The answer is the same as for the marked language, but for this one it means what it says: the
  // pack can be downloaded.
  EXPECT_EQ(stateOf(kSpeech), State::downloadRequired);
  EXPECT_EQ(s.speechServiceDisconnectedLanguage, language("ja-JP"));
  // Coming back shows that the marker was kept: the same answer turns into the relaunch notice
  // again.
  s.setSourceLanguage(language("ja-JP"));
  answerCheck(answer(State::downloadRequired, State::installed));
  EXPECT_EQ(s.modelAvailability(kSpeech), lostConnection());

  // A check of that language that finds the pack in any other state clears it.
  s.refreshModelAvailability();
  answerCheck(answer(State::unavailable, State::installed));
  EXPECT_EQ(s.speechServiceDisconnectedLanguage, std::nullopt);
  EXPECT_EQ(stateOf(kSpeech), State::unavailable);
  s.refreshModelAvailability();
  // With the marker gone, the answer that used to bring up the notice is shown as an ordinary
  // missing pack.
  answerCheck(answer(State::downloadRequired, State::installed));
  EXPECT_EQ(stateOf(kSpeech), State::downloadRequired);
}

// --- installing on the real services ---

// The store's own check and installation, on the fake speech service and translation engine.
class AvailabilityOnServicesTest : public TranslationSessionStoreTest {
 protected:
  State stateOf(IntelligenceModel model) const { return store->modelAvailability(model).state; }
};

// The speech service of this build runs in the process: a pack it reports missing is missing,
// and the failure tells what to install. A service that can disconnect is suspected instead.
TEST_F(AvailabilityOnServicesTest, AFailedSpeechInstallationSaysWhatToInstall) {
  struct Case {
    bool losesConnection;
    QString package;
    QString status;
    std::optional<StartFailureRecovery> recovery;
    ModelAvailability system;
  };
  // The three cases choose the text. A named package gives the instruction to install it, an empty
  // name gives the plain reason, and a service that can disconnect gives the relaunch notice even
  // though a package is named.
  const QString packageText = QStringLiteral(
      "Install the system package “pocketsphinx-ja” to add the speech model for this language.");
  // The recogniser's English diagnostic stays in the log; the user reads its reason.
  const QString plainText = QStringLiteral(
      "Could not install the speech model: speech models cannot be installed from here");
  const std::vector<Case> cases = {
      {false,
       "pocketsphinx-ja",
       "Start failed: " + packageText,
       StartFailureRecovery::retry,
       {.state = State::failed, .detail = packageText, .needsRelaunch = false}},
      {false,
       "",
       "Start failed: " + plainText,
       StartFailureRecovery::retry,
       {.state = State::failed, .detail = plainText, .needsRelaunch = false}},
      {true, "pocketsphinx-ja", kLostConnection, std::nullopt, lostConnection()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status.toStdString());
    speech.losesConnection = c.losesConnection;
    // Speech is there for English only, while the store starts with Japanese. This makes the
    // translating model downloadRequired even though its language pack is installed.
    speech.installed = {QStringLiteral("en-US")};
    speech.installFailures.insert(
        QStringLiteral("ja-JP"),
        {.code = platform::SpeechPlatformError::Code::installationUnavailable,
         .detail = QStringLiteral("disk full"),
         .package = c.package});
    // The fake service is used for all rounds, so calls of the last round are removed before this
    // round's single call is checked.
    speech.installCalls.clear();
    TranslationSessionStore& s = makeStore();
    // Runs the work that is due without moving the clock.
    advance(0);
    ASSERT_EQ(stateOf(kSystem), State::downloadRequired);
    ASSERT_EQ(stateOf(kPack), State::installed);

    s.downloadModelAssets(kSystem, true);
    EXPECT_EQ(s.statusMessage(), "Installing: Live Transcription + Translation");
    advance(0);
    EXPECT_EQ(speech.installCalls, QStringList{"ja-JP"});
    // No time passes here, so a failed installation on a service that can disconnect leads
    // straight to the notice. The 2 s wait belongs to an installation that succeeded.
    EXPECT_EQ(s.modelAvailability(kSystem), c.system);
    EXPECT_EQ(s.statusMessage(), c.status);
    EXPECT_EQ(s.captureStartFailureMessage(), c.status);
    // After a suspected loss no recovery is offered, since the notice already asks the user to
    // reopen the application. The other two cases offer a retry.
    EXPECT_EQ(s.captureStartRecoveryAction(), c.recovery);
    EXPECT_FALSE(s.isStarting());
    EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
    EXPECT_EQ(s.speechServiceDisconnectedLanguage,
              c.losesConnection ? std::optional(language("ja-JP")) : std::nullopt);
    EXPECT_FALSE(s.holdsAnyTask());
    store.reset();
    // Lets work left by the destroyed store run out before the next round makes a new one.
    scheduler.runPending();
  }
}

// The translating model's speech pack installs beside its language pack.
TEST_F(AvailabilityOnServicesTest, TheSpeechPackInstallsWhileTheLanguagePackWindowIsOpen) {
  speech.installed = {QStringLiteral("en-US")};
  // A pair that is supported but not installed is reported as downloadRequired, so both packs of
  // the translating model are missing in this test.
  engine.setStatus("ja-JP", "zh-CN", platform::LanguagePairStatus::supported);
  TranslationSessionStore& s = makeStore();
  advance(0);
  ASSERT_EQ(stateOf(kSystem), State::downloadRequired);

  s.downloadModelAssets(kSystem, false);
  advance(0);
  // Kept as a copy, because the test hands this same request back later to say that the window has
  // finished.
  const auto window = downloader.currentRequest();
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->source, language("ja-JP"));
  EXPECT_EQ(window->target, language("zh-CN"));
  EXPECT_EQ(window->quality, TranslationQuality::realtime);
  // The speech installation has been called although the window has not been answered. If the two
  // ran one after the other, this list would still be empty.
  EXPECT_EQ(speech.installCalls, QStringList{"ja-JP"});
  EXPECT_EQ(s.modelAvailability(kSystem), downloading(kSystem));

  // The engine has to report the pair as installed before the window completes, because the check
  // that follows asks the engine and not the window.
  engine.setStatus("ja-JP", "zh-CN", platform::LanguagePairStatus::installed);
  downloader.complete(*window, {});
  advance(0);
  EXPECT_EQ(stateOf(kSystem), State::installed);
  EXPECT_EQ(stateOf(kSpeech), State::installed);
  EXPECT_EQ(stateOf(kPack), State::installed);
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
  EXPECT_FALSE(s.holdsAnyTask());
}

TEST_F(AvailabilityOnServicesTest, ClosingTheLanguagePackWindowCancelsTheInstallation) {
  engine.setStatus("ja-JP", "zh-CN", platform::LanguagePairStatus::supported);
  TranslationSessionStore& s = makeStore();
  advance(0);
  s.downloadModelAssets(kPack, true);
  advance(0);
  ASSERT_TRUE(downloader.currentRequest().has_value());

  // Closing the window arrives as a cancelled error. It is not treated as a failure: the status
  // returns to Ready, no failure message is set, and the pack ends as downloadRequired instead of
  // failed.
  downloader.complete(*downloader.currentRequest(),
                      std::unexpected(TranslationServiceError::cancelled()));
  EXPECT_EQ(s.statusMessage(), "Ready");
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
  EXPECT_EQ(stateOf(kSystem), State::checking) << "availability is checked again";
  advance(0);
  EXPECT_EQ(stateOf(kPack), State::downloadRequired);
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_FALSE(s.holdsAnyTask());
}

TEST_F(AvailabilityOnServicesTest, CancellingTheInstallationClosesItsWindow) {
  engine.setStatus("ja-JP", "zh-CN", platform::LanguagePairStatus::supported);
  TranslationSessionStore& s = makeStore();
  advance(0);
  s.downloadModelAssets(kPack, true);
  advance(0);
  ASSERT_TRUE(downloader.currentRequest().has_value());

  // The result tells whether there was something to cancel. The window, the request and the
  // starting state are gone when the call returns, before the scheduler runs.
  EXPECT_TRUE(s.cancelModelAssetDownload());
  EXPECT_EQ(downloader.currentRequest(), std::nullopt);
  EXPECT_EQ(s.statusMessage(), "Ready");
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
  EXPECT_FALSE(s.cancelModelAssetDownload()) << "nothing left to cancel";
  // Lets the cancelled work finish, to show that its end neither changes the status nor leaves a
  // task behind.
  advance(0);
  EXPECT_FALSE(s.holdsAnyTask());
  EXPECT_EQ(s.statusMessage(), "Ready");
}

// --- installing ---

TEST_F(ScriptedAvailabilityTest, OneInstallationRunsAtATime) {
  TranslationSessionStore& s =
      makeCheckedStore(answer(State::downloadRequired, State::downloadRequired));
  s.downloadModelAssets(kSpeech, false);
  // A copy of the first request, to prove below that the second call changed nothing in it.
  const auto first = s.modelAssetDownloadRequest();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->model, kSpeech);
  EXPECT_FALSE(first->startsAfterDownload);

  // The second call is ignored as a whole. Its wish to start is not added to the running
  // installation either, so the store does not count as starting.
  s.downloadModelAssets(kPack, true);
  EXPECT_EQ(s.modelAssetDownloadRequest(), first);
  EXPECT_FALSE(s.isStarting());
  scheduler.runPending();
  ASSERT_EQ(installs.size(), 1u);
  EXPECT_EQ(installs[0].model, kSpeech);
  EXPECT_EQ(installs[0].source, language("ja-JP"));
  EXPECT_EQ(installs[0].target, language("zh-CN"));
}

TEST_F(ScriptedAvailabilityTest, OnlyMissingOrFailedAssetsAreInstalled) {
  for (const State state : allModelAvailabilityStates()) {
    SCOPED_TRACE(int(state));
    TranslationSessionStore& s = makeStore();
    // Checking is the state before an answer, so that round leaves the launch check open. The
    // other states are brought about by an answer.
    if (state != State::checking) answerCheck(answer(state, State::installed));
    ASSERT_EQ(stateOf(kSpeech), state);

    s.downloadModelAssets(kSpeech, true);
    // In the other states the call does nothing: there is no request and no start, and the status
    // stays at Ready. Failed counts as installable so that the user can try again.
    const bool installed = state == State::downloadRequired || state == State::failed;
    EXPECT_EQ(s.modelAssetDownloadRequest().has_value(), installed);
    EXPECT_EQ(s.isStarting(), installed);
    EXPECT_EQ(s.statusMessage(), installed ? "Installing: Transcribe Only" : "Ready");
    store.reset();
  }
}

TEST_F(ScriptedAvailabilityTest, ASuccessfulInstallationChecksAgain) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::installed, State::downloadRequired));
  s.downloadModelAssets(kPack, false);
  EXPECT_EQ(s.modelAvailability(kPack), downloading(kPack));
  // The translating model needs the language pack and shows its progress, while the speech pack
  // was already there and keeps its state.
  EXPECT_EQ(s.modelAvailability(kSystem), downloading(kSystem));
  EXPECT_EQ(stateOf(kSpeech), State::installed);
  EXPECT_TRUE(s.holdsAnyTask());

  answerInstall({});
  // One check at launch and one after the installation, for the same pair of languages.
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[1].source, language("ja-JP"));
  EXPECT_EQ(checks[1].target, language("zh-CN"));
  answerCheck(answer(State::installed, State::installed));
  EXPECT_EQ(s.modelAvailabilityByModelId(), answer(State::installed, State::installed));
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
  EXPECT_EQ(s.statusMessage(), "Ready");
  EXPECT_FALSE(s.isStarting());
  EXPECT_FALSE(s.holdsAnyTask());
}

TEST_F(ScriptedAvailabilityTest, AFailedInstallationMarksItsModelFailedAndCanBeRetried) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::installed, State::downloadRequired));
  s.downloadModelAssets(kPack, true);
  answerInstall(std::unexpected(QStringLiteral("disk full")));
  // The new check says downloadRequired for the pack. The failure is laid over that answer, so the
  // entry shows failed with its reason and the cause is not lost.
  answerCheck(answer(State::installed, State::downloadRequired));

  EXPECT_EQ(
      s.modelAvailability(kPack),
      (ModelAvailability{.state = State::failed, .detail = "disk full", .needsRelaunch = false}));
  EXPECT_EQ(stateOf(kSystem), State::downloadRequired) << "the other entries are the re-check's";
  EXPECT_EQ(s.statusMessage(), "Start failed: disk full");
  EXPECT_EQ(s.captureStartFailureMessage(), "Start failed: disk full");
  EXPECT_EQ(s.captureStartRecoveryAction(), StartFailureRecovery::retry);
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(s.modelAssetDownloadRequest(), std::nullopt);
  EXPECT_FALSE(s.holdsAnyTask());

  // The failed state permits a second attempt, which makes a new request with its own wish to
  // start.
  s.downloadModelAssets(kPack, true);
  ASSERT_TRUE(s.modelAssetDownloadRequest().has_value());
  EXPECT_TRUE(s.modelAssetDownloadRequest()->startsAfterDownload);
  answerInstall({});
  answerCheck(answer(State::installed, State::installed));
  EXPECT_EQ(stateOf(kPack), State::installed);
}

// After an installation that was to start the session, a model that is still not ready says
// why; a start would need the assets first.
TEST_F(ScriptedAvailabilityTest, AnInstallationThatLeavesTheModelUnreadyTellsWhy) {
  // Pairs the answer of the check after the installation with the message and the recovery offered
  // for it.
  struct Case {
    Availability recheck;
    QString message;
    std::optional<StartFailureRecovery> recovery;
  };
  // The state of the translating model decides. Still missing asks for an installation and offers
  // no recovery, unsupported points to the choice of languages, and downloading counts as not yet
  // known, so it gets the same text as an unfinished check and a retry.
  const std::vector<Case> cases = {
      {answer(State::installed, State::downloadRequired),
       "Install the required language packages before starting.", std::nullopt},
      {answer(State::installed, State::unsupported),
       "Required language assets are unavailable: both packs",
       StartFailureRecovery::chooseLanguages},
      {answer(State::installed, State::downloading),
       "Still checking local language assets. Try again in a moment.", StartFailureRecovery::retry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.toStdString());
    TranslationSessionStore& s =
        makeCheckedStore(answer(State::installed, State::downloadRequired));
    s.downloadModelAssets(kSystem, true);
    // The installation itself reports success in all three cases, so the message must come from
    // the check and not from the installer.
    answerInstall({});
    answerCheck(c.recheck);
    EXPECT_EQ(s.statusMessage(), c.message);
    EXPECT_EQ(s.captureStartFailureMessage(), c.message);
    EXPECT_EQ(s.captureStartRecoveryAction(), c.recovery);
    EXPECT_FALSE(s.isStarting());
    EXPECT_FALSE(s.isRunning());
    store.reset();
  }
}

TEST_F(ScriptedAvailabilityTest, AnInstallationWithoutAStartLeavesTheStatusAlone) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::downloadRequired, State::installed));
  // An arbitrary text that stands for whatever the status said before. It has to survive both the
  // beginning and the failure of the installation.
  s.setStatusMessage(QStringLiteral("Paused"));
  s.downloadModelAssets(kSpeech, false);
  EXPECT_EQ(s.statusMessage(), "Paused");
  EXPECT_FALSE(s.isStarting());
  answerInstall(std::unexpected(QStringLiteral("disk full")));
  answerCheck(answer(State::downloadRequired, State::installed));
  EXPECT_EQ(s.statusMessage(), "Paused");
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  // Without a start, the failure is visible in the entry of the model and not in the status or the
  // start failure message.
  EXPECT_EQ(stateOf(kSpeech), State::failed);
}

TEST_F(ScriptedAvailabilityTest, AnInstallationToStartWithLeavesThePause) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::downloadRequired, State::installed));
  s.setIsPaused(true);
  s.downloadModelAssets(kSpeech, true);
  // The pause ends as soon as the installation is requested, not when the session later starts.
  EXPECT_FALSE(s.isPaused());
  EXPECT_TRUE(s.isStarting());
}

TEST_F(ScriptedAvailabilityTest, AStartedCheckIsCancelledByAnInstallation) {
  TranslationSessionStore& s = makeCheckedStore(answer(State::downloadRequired, State::installed));
  s.refreshModelAvailability();
  scheduler.runPending();
  ASSERT_EQ(checks.size(), 2u);
  // The refresh has put the speech entry back to checking, and a model in that state is not
  // installed. Setting the map by hand makes it installable while the check is still open.
  s.setModelAvailabilityByModelId(answer(State::downloadRequired, State::installed));
  s.downloadModelAssets(kSpeech, false);
  // The answer claims that all is installed. Were it accepted, the model would read as installed
  // although its installation has not finished.
  checks[1].reply.resolve(answer(State::installed, State::installed));
  scheduler.runPending();
  EXPECT_EQ(s.modelAvailability(kSpeech), downloading(kSpeech)) << "the late answer is dropped";
}

TEST_F(ScriptedAvailabilityTest, AGoneStoreIgnoresLateAnswers) {
  // Makes the store through the fixture. The test then goes through the fixture's pointer, because
  // it destroys the store itself.
  makeCheckedStore(answer(State::downloadRequired, State::installed));
  store->downloadModelAssets(kSpeech, true);
  // The installation must have begun before the store goes, so that there is a reply to resolve
  // afterwards.
  scheduler.runPending();
  store.reset();
  installs.back().reply.resolve(Installed{});
  scheduler.runPending();
  // The one check is the one made at launch. With a living store, a successful installation would
  // have added a second.
  EXPECT_EQ(checks.size(), 1u) << "nothing is checked for a store that is gone";
}

}  // namespace
}  // namespace orvane
