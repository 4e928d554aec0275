/*
 * Drives the onboarding model without a window, against a session store, a persona store,
 * in-memory answers and a scripted permissions source. A test usually scripts the answers, opens
 * the model on a page, presses something and calls deliver(), since the answers arrive later and
 * by way of the main thread. Results are read from the model, from the stored keys and from the
 * panes the workspace was asked to open. The order matters: a pair of languages has to be set
 * before open(), and a script before the press that uses it.
 */
#include "ui/settings/onboarding_model.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <thread>

#include "interview/persona/assist_profile_store.h"
#include "model/text/ui_text_onboarding.h"
#include "model/text/ui_text_settings.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/scripted_system_permissions.h"

namespace orvane {
namespace {

using Pane = platform::Workspace::SettingsPane;

// The model is rebuilt by open(), while the persona store, the permissions and the count of finish
// calls last for the whole test, so a test can close the guide and open it again.
class OnboardingModelTest : public test::TranslationSessionStoreTest {
 protected:
  void SetUp() override {
    personaPath = dataFolder.path() + QStringLiteral("/assist-profiles.json");
    profiles = std::make_unique<AssistProfileStore>(personaPath, scheduler);
  }
  void TearDown() override {
    // The model goes first, so answers still under way find its flag cleared. Their threads are
    // then joined before the base fixture takes down what they might use.
    model.reset();
    permissions.joinAll();
    test::TranslationSessionStoreTest::TearDown();
  }

  OnboardingModel& open(std::optional<int> page = std::nullopt) {
    // Takes the store a test has already made, together with its languages, and makes one
    // otherwise.
    TranslationSessionStore& session = store ? *store : makeStore();
    // Opening again destroys the model before it, and its destructor marks the guide completed.
    model = std::make_unique<OnboardingModel>(OnboardingModel::Dependencies{
        .session = session,
        .profiles = *profiles,
        .defaults = *standard,
        .permissions = &permissions,
        .hasPane =
            [this](PrivacySettingsPane pane) {
              // Plays a desktop with no page for speech recognition. The sound settings flag is
              // read at each call, so a test can switch it while the model is open.
              return pane != PrivacySettingsPane::speechRecognition && workspace.hasSoundSettings;
            },
        .initialPage = page,
        .finish = [this] { ++finished; }});
    // Valid until the next open() or a reset of the model.
    return *model;
  }

  // Lets every scripted answer arrive and its hop to the main thread run.
  void deliver() {
    // One round brings one answer and its hop to the main thread, which may start the next
    // question. The longest chain, check, request and second check, needs three rounds, so eight
    // leave room.
    for (int round = 0; round < 8; ++round) {
      permissions.joinAll();
      QCoreApplication::processEvents();
    }
  }

  bool completed() const {
    // A key that was never written counts as not completed.
    return standard->boolValue(QString::fromLatin1(kOnboardingCompletedKey)).value_or(false);
  }

  QString personaPath;
  std::unique_ptr<AssistProfileStore> profiles;
  test::ScriptedSystemPermissions permissions;
  std::unique_ptr<OnboardingModel> model;
  int finished = 0;
};

TEST_F(OnboardingModelTest, TheFirstPageComesFromTheGivenOneOrTheStoredDemoPageWithinRange) {
  // An undefined or null `stored` means that nothing is written to the defaults for the case.
  struct Case {
    std::optional<int> given;
    QJsonValue stored;
    int page;
  };
  const QList<Case> cases{
      {std::nullopt, QJsonValue(), 0},
      {std::nullopt, QJsonValue(5), 2},
      {std::nullopt, QJsonValue(-3), 0},
      {std::nullopt, QJsonValue(1), 1},
      {std::nullopt, QJsonValue(QStringLiteral("2")), 0},
      {std::nullopt, QJsonValue(1.5), 0},
      {1, QJsonValue(2), 1},
      {7, QJsonValue(), 2},
  };
  const QString key = QString::fromLatin1(kOnboardingDemoPageKey);
  for (const Case& c : cases) {
    auto defaults = UserDefaults::inMemory();
    // Whole numbers are written as integers, 1.5 as a double and "2" as a string, because
    // initialPage() takes integers only: the last two give page 0. A stored 5 is pulled down to 2
    // and -3 up to 0.
    if (c.stored.isDouble() && c.stored.toDouble() == std::floor(c.stored.toDouble())) {
      defaults->set(key, qint64(c.stored.toDouble()));
    } else if (c.stored.isDouble()) {
      defaults->set(key, c.stored.toDouble());
    } else if (c.stored.isString()) {
      defaults->set(key, c.stored.toString());
    }
    // The -99 only marks "no page given" in the failure message.
    EXPECT_EQ(OnboardingModel::initialPage(c.given, *defaults), c.page)
        << c.given.value_or(-99) << " / " << c.stored.toVariant().toString().toStdString();
  }
}

TEST_F(OnboardingModelTest, EachPageShowsItsOwnLinksButtonsAndMascot) {
  OnboardingModel& m = open();
  ASSERT_EQ(m.page(), 0);
  EXPECT_FALSE(m.showsBack());
  EXPECT_TRUE(m.showsSkipLink());
  EXPECT_FALSE(m.showsSkipButton());
  EXPECT_TRUE(m.showsMascot());
  EXPECT_EQ(m.primaryTitle(), UIText::onboardingNextText());
  EXPECT_EQ(m.stepLabel(), UIText::onboardingStepText(1, 3));

  m.next();
  EXPECT_EQ(m.page(), 1);
  EXPECT_TRUE(m.showsBack());
  EXPECT_TRUE(m.showsSkipLink());
  EXPECT_FALSE(m.showsSkipButton());
  EXPECT_TRUE(m.showsMascot());
  EXPECT_EQ(m.stepLabel(), UIText::onboardingStepText(2, 3));
  EXPECT_EQ(m.stepLabel(), QStringLiteral("Step 2 of 3"));

  m.next();
  EXPECT_EQ(m.page(), 2);
  EXPECT_TRUE(m.showsBack());
  EXPECT_FALSE(m.showsSkipLink());
  EXPECT_TRUE(m.showsSkipButton());
  EXPECT_FALSE(m.showsMascot());
  EXPECT_EQ(m.primaryTitle(), QStringLiteral("Get started"));

  // At page 2 a further step is ignored. The three steps back then go 2, 1, 0 and stay at 0.
  m.next();
  EXPECT_EQ(m.page(), 2) << "no page past the last";
  m.back();
  m.back();
  m.back();
  EXPECT_EQ(m.page(), 0);
  // Neither the finish callback nor the completed key is touched by paging; the model is still
  // alive here, so its destructor has not set the key either.
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(completed()) << "moving between pages completes nothing";
}

// An empty draft adds no persona and selects none, yet the guide ends as usual with one finish
// call.
TEST_F(OnboardingModelTest, GetStartedWithAnEmptyDraftCompletesWithoutAPersona) {
  OnboardingModel& m = open(2);
  const int before = profiles->library().profiles.size();
  m.getStarted();
  EXPECT_TRUE(completed());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(profiles->library().profiles.size(), before);
  EXPECT_FALSE(profiles->customSelectedProfile().has_value());
}

TEST_F(OnboardingModelTest, GetStartedWritesAFilledDraftIntoANewOwnPersona) {
  ASSERT_FALSE(profiles->customSelectedProfile().has_value()) << "a built-in is selected";
  OnboardingModel& m = open(2);
  // Edits a copy; the model sees the change only through setDraft().
  ProfileDraft draft = m.draft();
  EXPECT_TRUE(draft.isEmpty()) << "a built-in persona gives an empty draft";
  draft.basics = QStringLiteral("Osaka University, economics");
  draft.strengths = QStringLiteral("bilingual");
  draft.intro = QStringLiteral("I like building things.");
  m.setDraft(draft);
  EXPECT_FALSE(profiles->customSelectedProfile().has_value()) << "nothing before Get started";

  // Hands over the draft first and completes afterwards, so the persona, the key and the finish
  // count can all be checked straight after the call.
  m.getStarted();
  const std::optional<AssistProfile> own = profiles->customSelectedProfile();
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->name, QStringLiteral("My profile"));
  EXPECT_EQ(ProfileDraft(*own).basics, draft.basics);
  EXPECT_EQ(ProfileDraft(*own).intro, draft.intro);
  EXPECT_TRUE(completed());
  EXPECT_EQ(finished, 1);
  // Saving is put off through the fixture's scheduler, so its time is moved on by hand before the
  // file is looked for.
  scheduler.runPending();
  scheduler.advance(std::chrono::seconds(5));
  EXPECT_TRUE(QFile::exists(personaPath)) << "the persona is saved";
}

TEST_F(OnboardingModelTest, AnOwnPersonaOpensTheFieldsFilledAndReadsThemOnce) {
  ProfileDraft mine;
  mine.basics = QStringLiteral("Kyoto, three years in logistics");
  mine.weaknesses = QStringLiteral("I overthink");
  // Makes an own persona selected before the model exists, which is what initialDraft() looks for.
  profiles->applyProfileDraft(mine);
  ASSERT_TRUE(profiles->customSelectedProfile().has_value());
  OnboardingModel& m = open();
  EXPECT_EQ(m.draft().basics, mine.basics);
  EXPECT_EQ(m.draft().weaknesses, mine.weaknesses);

  ProfileDraft later = mine;
  later.basics = QStringLiteral("changed elsewhere");
  // Changes the persona behind the open guide; the draft keeps the text it was created with.
  profiles->applyProfileDraft(later);
  EXPECT_EQ(m.draft().basics, mine.basics) << "read once, at creation";
}

TEST_F(OnboardingModelTest, SkipThisStepDropsTheDraftButKeepsTheLevelPicked) {
  OnboardingModel& m = open(2);
  EXPECT_EQ(m.japaneseLevel(), JapaneseLevel::n2) << "none stored";
  // The level goes to the defaults at once, unlike the draft, which is why it survives the skip
  // below.
  m.setJapaneseLevel(JapaneseLevel::n3);
  EXPECT_EQ(standard->stringValue(QString::fromLatin1(kJapaneseLevelKey)), QStringLiteral("N3"))
      << "written at once";
  ProfileDraft draft;
  draft.strengths = QStringLiteral("coordinating people");
  m.setDraft(draft);
  // Drops the draft simply by not passing it on; no persona is written.
  m.skipStep();
  EXPECT_TRUE(completed());
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(profiles->customSelectedProfile().has_value()) << "the draft is dropped";
  EXPECT_EQ(standard->stringValue(QString::fromLatin1(kJapaneseLevelKey)), QStringLiteral("N3"));
}

TEST_F(OnboardingModelTest, SkipForNowAndRemovalMarkTheGuideCompleted) {
  open();
  // Only the destructor runs here, which sets the key but calls no finish.
  model.reset();
  EXPECT_TRUE(completed()) << "removed on page 0 with nothing pressed";
  EXPECT_EQ(finished, 0);

  // Cleared again so that the second half proves skipForNow() sets the key by itself; the read
  // comes while the model is still alive.
  standard->set(QString::fromLatin1(kOnboardingCompletedKey), false);
  OnboardingModel& m = open(1);
  m.skipForNow();
  EXPECT_TRUE(completed());
  EXPECT_EQ(finished, 1);
}

// A wrong id fails the test without stopping it, so English is returned to have a valid reference.
const LanguageOption& byId(const char* id) {
  for (const LanguageOption& option : LanguageOption::all()) {
    if (option.id == QLatin1String(id)) return option;
  }
  ADD_FAILURE() << "no option " << id;
  return LanguageOption::english();
}

TEST_F(OnboardingModelTest, TheLanguagesFollowTheStoresPairRules) {
  // Made before open(), which then uses this store and the pair set on it.
  TranslationSessionStore& s = makeStore();
  s.setSourceLanguage(byId("ja-JP"));
  s.setTargetLanguage(byId("en-US"));
  OnboardingModel& m = open();
  EXPECT_EQ(m.sourceChoices().size(), 8);
  const QList<LanguageOption> targets = m.targetChoices();
  EXPECT_EQ(targets.size(), 7);
  for (const LanguageOption& option : targets) EXPECT_NE(option.id, "ja-JP");

  // The pair ja-JP to en-US becomes en-US to ja-JP, and the target choices now leave out en-US in
  // place of ja-JP.
  m.chooseSource(byId("en-US"));
  EXPECT_EQ(s.sourceLanguage().id, "en-US") << "the current target as source swaps the pair";
  EXPECT_EQ(s.targetLanguage().id, "ja-JP");
  for (const LanguageOption& option : m.targetChoices()) EXPECT_NE(option.id, "en-US");

  // The model has no lock of its own: both calls reach the store, which refuses them while
  // running.
  s.setIsRunning(true);
  m.chooseSource(byId("ko-KR"));
  m.chooseTarget(byId("zh-CN"));
  EXPECT_EQ(s.sourceLanguage().id, "en-US") << "a running session changes nothing";
  EXPECT_EQ(s.targetLanguage().id, "ja-JP");
  s.setIsRunning(false);

  s.setSelectedModel(IntelligenceModel::transcriptionOnly);
  // Kept before the call, to show that the target does not move whatever it was.
  const QString target = s.targetLanguage().id;
  m.chooseTarget(byId("zh-CN"));
  EXPECT_EQ(s.targetLanguage().id, target) << "transcription only: the target picker does nothing";
  m.chooseSource(byId("ko-KR"));
  EXPECT_EQ(s.sourceLanguage().id, "ko-KR") << "the source alone is set, no swap";
}

TEST_F(OnboardingModelTest, ANotDeterminedMicrophoneIsRequestedAndBothStatusesReadAgain) {
  // The answers are used in order: the first read finds the microphone undetermined, the read
  // after the request finds it authorized.
  permissions.microphone = {PermissionStatus::notDetermined, PermissionStatus::authorized};
  permissions.speech = {PermissionStatus::notDetermined};
  OnboardingModel& m = open(1);
  m.refreshStatuses();
  deliver();
  ASSERT_EQ(m.microphoneStatus(), PermissionStatus::notDetermined);
  EXPECT_TRUE(m.showsMicrophoneButton());
  // Taken after the first read, so the difference below counts only what the press causes.
  const int speechChecks = permissions.speechChecks;

  m.pressMicrophone();
  deliver();
  EXPECT_TRUE(m.isMicrophoneGranted());
  EXPECT_FALSE(m.showsMicrophoneButton());
  // Shows that the press leads to one full refresh, speech included, and not just to a new
  // microphone status.
  EXPECT_EQ(permissions.speechChecks, speechChecks + 1) << "both statuses are read again";
  EXPECT_TRUE(workspace.requestedPanes.empty()) << "a request opens no page";
}

TEST_F(OnboardingModelTest, ADeniedPermissionOpensItsPageOrHidesTheButtonWithoutOne) {
  permissions.microphone = {PermissionStatus::denied};
  permissions.speech = {PermissionStatus::denied};
  OnboardingModel& m = open(1);
  m.refreshStatuses();
  deliver();
  EXPECT_TRUE(m.showsMicrophoneButton());
  // Opening a page needs no answer from the permissions, so the request can be checked without
  // deliver().
  m.pressMicrophone();
  ASSERT_EQ(workspace.requestedPanes.size(), 1u);
  EXPECT_EQ(workspace.requestedPanes[0], Pane::microphone) << "the sound settings";

  EXPECT_FALSE(m.showsSpeechButton()) << "the desktop has no speech page";
  // Pressing does nothing when the status is denied and there is no page, in step with the hidden
  // button.
  m.pressSpeech();
  EXPECT_EQ(workspace.requestedPanes.size(), 1u);

  // The button goes away without a new status: the desktop's pages are asked for each time it is
  // evaluated.
  workspace.hasSoundSettings = false;
  EXPECT_FALSE(m.showsMicrophoneButton());
}

TEST_F(OnboardingModelTest, AnActivationAfterAGrantTurnsTheCardWithoutAPress) {
  // Stands for a permission granted outside the guide between two activations.
  permissions.microphone = {PermissionStatus::denied, PermissionStatus::authorized};
  OnboardingModel& m = open(1);
  m.refreshStatuses();
  deliver();
  EXPECT_FALSE(m.isMicrophoneGranted());
  int changes = 0;
  QObject::connect(&m, &OnboardingModel::statusesChanged, [&] { ++changes; });
  m.refreshStatuses();
  deliver();
  EXPECT_TRUE(m.isMicrophoneGranted());
  // Not an exact count, as the other statuses may report changes of their own in the same refresh.
  EXPECT_GE(changes, 1);
}

TEST_F(OnboardingModelTest, ACompletionFromAnotherThreadReachesTheModelOnTheMainThread) {
  permissions.microphone = {PermissionStatus::authorized};
  OnboardingModel& m = open(1);
  std::thread::id seenOn;
  // Connected without a context object, the lambda runs on the thread that emits, so the id tells
  // where the model was changed.
  QObject::connect(&m, &OnboardingModel::statusesChanged,
                   [&] { seenOn = std::this_thread::get_id(); });
  m.refreshStatuses();
  deliver();
  EXPECT_TRUE(m.isMicrophoneGranted());
  EXPECT_EQ(seenOn, std::this_thread::get_id());
}

TEST_F(OnboardingModelTest, TheComputerAudioCheckWritesANoteOnEveryPress) {
  OnboardingModel& m = open(1);
  EXPECT_FALSE(m.systemAudioNote().has_value());

  // A grant at the first check ends the chain: no request is made and no page is opened.
  permissions.capture = {true};
  m.pressSystemAudio();
  deliver();
  EXPECT_EQ(m.systemAudioNote(), OnboardingModel::SystemAudioNote::allowed);
  EXPECT_EQ(m.systemAudioNoteText(), UIText::systemAudioAllowedText());
  EXPECT_TRUE(workspace.requestedPanes.empty()) << "granted: the note only";
  EXPECT_EQ(permissions.captureRequests, 0);

  // Refused at the check, the request and the second check: the sound settings and the hint.
  permissions.capture = {false};
  permissions.captureAfterRequest = {false};
  m.pressSystemAudio();
  deliver();
  // Exactly one request for this press, made after the first check said no.
  EXPECT_EQ(permissions.captureRequests, 1);
  EXPECT_EQ(m.systemAudioNote(), OnboardingModel::SystemAudioNote::checkSoundSettings);
  EXPECT_EQ(m.systemAudioNoteText(), UIText::screenRecordingPermissionHintText());
  ASSERT_EQ(workspace.requestedPanes.size(), 1u);
  EXPECT_EQ(workspace.requestedPanes[0], Pane::captureAccess);

  // Granted by the request: the note is replaced.
  permissions.capture = {false};
  permissions.captureAfterRequest = {true};
  m.pressSystemAudio();
  deliver();
  EXPECT_EQ(m.systemAudioNote(), OnboardingModel::SystemAudioNote::allowed);
  // Still the one page from the press before; a grant at any step opens none.
  EXPECT_EQ(workspace.requestedPanes.size(), 1u);

  // The second check finds the outputs the first missed.
  permissions.capture = {false, true};
  permissions.captureAfterRequest = {false};
  // Two more checks are expected: the one that misses the outputs and the one after the refused
  // request.
  const int checks = permissions.captureChecks;
  m.pressSystemAudio();
  deliver();
  EXPECT_EQ(permissions.captureChecks, checks + 2);
  EXPECT_EQ(m.systemAudioNote(), OnboardingModel::SystemAudioNote::allowed);
  // The four presses have all come back, so the count of running checks is level again.
  EXPECT_EQ(m.pendingSystemAudioChecks(), 0);
}

TEST_F(OnboardingModelTest, TheStatusesReadTheComputerAudioAndNameWhatIsNotGranted) {
  permissions.capture = {false, true};
  permissions.microphone = {PermissionStatus::noDevice, PermissionStatus::denied};
  permissions.speech = {PermissionStatus::unknown};
  OnboardingModel& m = open(1);
  // Empty and not false: without an answer the card must not claim that access is missing.
  EXPECT_EQ(m.systemAudioAccess(), std::nullopt) << "nothing said before the first answer";
  EXPECT_EQ(m.systemAudioStateText(), std::nullopt);
  m.refreshStatuses();
  deliver();
  EXPECT_EQ(m.systemAudioAccess(), false);
  EXPECT_EQ(m.systemAudioStateText(), QStringLiteral("Not Allowed"));
  EXPECT_EQ(m.microphoneStateText(), QStringLiteral("No Microphone"));
  EXPECT_EQ(m.speechStateText(), QStringLiteral("Check in Settings"));

  // The second refresh takes the next scripted answers: capture turns to granted and loses its
  // word, while the microphone goes from missing to denied.
  m.refreshStatuses();
  deliver();
  EXPECT_TRUE(m.isSystemAudioGranted());
  EXPECT_EQ(m.systemAudioStateText(), std::nullopt);
  EXPECT_EQ(m.microphoneStateText(), QStringLiteral("Not Allowed"));

  // A press that finds no access says so on the card too.
  permissions.capture = {false};
  permissions.captureAfterRequest = {false};
  m.pressSystemAudio();
  deliver();
  // The press overrides the access the last refresh had found.
  EXPECT_FALSE(m.isSystemAudioGranted());
}

TEST_F(OnboardingModelTest, AnAnswerAfterTheGuideClosedIsDropped) {
  permissions.microphone = {PermissionStatus::authorized};
  OnboardingModel& m = open(1);
  m.refreshStatuses();
  m.pressSystemAudio();
  // The model goes while the answers are still under way, and `m` must not be used from here on.
  // deliver() then runs the queued work, which the cleared flag turns into nothing.
  model.reset();
  deliver();
  EXPECT_TRUE(workspace.requestedPanes.empty());
}

TEST_F(OnboardingModelTest, TheResumeStatusNamesTheFileWithTheCurrentCount) {
  OnboardingModel& m = open(2);
  EXPECT_FALSE(m.resumeStatusText().has_value());
  ProfileDraft typed;
  typed.resume = QStringLiteral("typed by hand");
  // Typed text comes first, to show that an import replaces it and does not add to it.
  m.setDraft(typed);
  m.importResume(QStringLiteral("履歴書 twelve"), QStringLiteral("cv.pdf"));
  EXPECT_EQ(m.draft().resume, QStringLiteral("履歴書 twelve")) << "the file replaces typed text";
  // Three kanji, a space and the six letters of "twelve" make 10.
  EXPECT_EQ(m.resumeStatusText(), QStringLiteral("Read “cv.pdf”, 10 characters"));
  ProfileDraft edited = m.draft();
  // Cuts the space and the six letters, which leaves the three kanji; the file name stays although
  // the text is no longer the file's.
  edited.resume.chop(7);
  m.setDraft(edited);
  EXPECT_EQ(m.resumeStatusText(), QStringLiteral("Read “cv.pdf”, 3 characters"));
}

}  // namespace
}  // namespace orvane
