/*
 * Exercises the notch panel's content model against a lifecycle-fixture session store, a recording
 * announcer and a scheduler that moves only when a test runs or advances it. Changes go in through
 * the store or the model's own methods, and results are read back from the store, the workbench
 * and the fixture's recorders. Phase checks and automatic start retries therefore happen at exact,
 * repeatable moments. Some tests call `appear()` and others leave it out on purpose, because part
 * of the behaviour begins at construction and part only at the first appearance.
 */
#include "ui/notch/notch_content_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "foundation/user_defaults.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/qt_printing.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

// Holds everything a model refers to, so that the collaborators live as long as it does. A test
// builds the store first, hands it to `makeContent`, then reads `opened`, `traced`, `announcer` or
// `interviewSwitches`.
class NotchContentModelTest : public test::TranslationSessionStoreLifecycleTest {
 protected:
  // Records the sections instead of opening a window, so a test can check both which section was
  // asked for and how often.
  NotchContentModelTest() {
    workbench.setSettingsOpener([this](SettingsSection section) { opened.push_back(section); });
  }

  void TearDown() override {
    // The model keeps references to the store and the scheduler, so it has to go before the base
    // fixture takes its own state down.
    content.reset();
    test::TranslationSessionStoreLifecycleTest::TearDown();
  }

  // Builds the new model before the assignment destroys the previous one, so for a moment both
  // exist. Tests that build one model per round reset `content` first to avoid that overlap. The
  // sink calls `message()` at once, which is what turns a trace into text in `traced`.
  NotchContentModel& makeContent(TranslationSessionStore& s, bool traceOn = false) {
    content = std::make_unique<NotchContentModel>(NotchContentModel::Dependencies{
        .session = s,
        .workbench = workbench,
        .standardDefaults = *standard,
        .scheduler = scheduler,
        .announcer = announcer,
        .interviewTraceEnabled = traceOn,
        .trace = [this](const std::function<QString()>& message) { traced.append(message()); },
        .switchAssistantToInterview = [this] { ++interviewSwitches; }});
    return *content;
  }

  // The caller supplies the id, so the same caption can be sent again with another translation or
  // final flag and still count as the same line.
  static CaptionLine line(const QUuid& id, const char* source, const char* translated,
                          bool isFinal) {
    CaptionLine made;
    made.id = id;
    made.sourceText = QString::fromUtf8(source);
    made.translatedText = QString::fromUtf8(translated);
    made.isFinal = isFinal;
    return made;
  }

  // Declared before `workbench`, which is constructed from it. It is separate from `standard`, so
  // a test can swap the standard defaults without pulling storage from under the workbench.
  std::unique_ptr<UserDefaults> workbenchDefaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*workbenchDefaults, scheduler};
  RecordingAnnouncer announcer;
  std::vector<SettingsSection> opened;
  QStringList traced;
  int interviewSwitches = 0;
  // Declared last, so it is also destroyed first among these members, ahead of the workbench and
  // announcer it refers to.
  std::unique_ptr<NotchContentModel> content;
};

// A missing flag counts the same as false: both present the onboarding. A stored true or the trace
// switch is enough to skip it.
TEST_F(NotchContentModelTest, OnboardingGateFollowsTheCompletedFlagAndTheTraceSwitch) {
  struct Row {
    std::optional<bool> completed;
    bool traceOn;
    bool presents;
  };
  for (const Row& row : {Row{std::nullopt, false, true}, Row{false, false, true},
                         Row{true, false, false}, Row{std::nullopt, true, false}}) {
    // Fresh defaults for each row, put in place before the model is built on `*standard`;
    // otherwise a flag stored by one row would decide the next.
    standard = UserDefaults::inMemory();
    if (row.completed) {
      standard->set(QString::fromLatin1(NotchContentModel::kOnboardingCompletedKey),
                    *row.completed);
    }
    // The workbench outlives the rows, so an onboarding presented by the previous row would still
    // read as presented here.
    workbench.setOnboardingPresented(false);
    TranslationSessionStore& s = makeStore();
    // The last row has the trace switch on, so appearing also tries to start a session. Returning
    // false keeps that attempt from going any further.
    s.startPreparation = [](TranslationSessionStore&) { return false; };
    makeContent(s, row.traceOn).appear();
    EXPECT_EQ(workbench.isOnboardingPresented(), row.presents)
        << row.completed.value_or(false) << row.traceOn;
    // The next round replaces `standard`, which this model still refers to, so the model must be
    // gone by then.
    content.reset();
  }
}

// Two different recoveries lead to the same section. The requested category has to be empty again
// afterwards, so that one press opens the settings exactly once and leaves no request behind.
TEST_F(NotchContentModelTest, GeneralAndLanguageRecoveriesOpenTheLanguageSection) {
  for (const StartFailureRecovery action :
       {StartFailureRecovery::openGeneralSettings, StartFailureRecovery::chooseLanguages}) {
    SCOPED_TRACE(static_cast<int>(action));
    opened.clear();
    // Cleared so that the check at the end of the round proves this recovery presented the
    // settings, not the previous one.
    workbench.setSettingsPresented(false);
    TranslationSessionStore& s = makeReadyStore();
    NotchContentModel& model = makeContent(s);
    model.appear();
    model.recover(action);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], SettingsSection::language);
    EXPECT_EQ(s.requestedSettingsCategoryId(), std::nullopt);
    EXPECT_TRUE(workbench.isSettingsPresented());
    content.reset();
  }
}

// A request made before the panel appears waits in the store until `appear()`; later ones are
// handled as soon as they are set. Category ids and sections are not named alike throughout:
// "audio" opens the voice section.
TEST_F(NotchContentModelTest, SettingsRequestsAreConsumedAtAppearanceAndOnChange) {
  TranslationSessionStore& s = makeReadyStore();
  s.setRequestedSettingsCategoryId(QStringLiteral("audio"));
  NotchContentModel& model = makeContent(s);
  // Construction alone must not consume the request, since nothing is on screen yet.
  EXPECT_TRUE(opened.empty());
  model.appear();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], SettingsSection::voice);
  EXPECT_EQ(s.requestedSettingsCategoryId(), std::nullopt);
  // An identifier that names no section opens nothing and is still cleared.
  s.setRequestedSettingsCategoryId(QStringLiteral("no-such-category"));
  EXPECT_EQ(opened.size(), 1u);
  EXPECT_EQ(s.requestedSettingsCategoryId(), std::nullopt);
  // A valid request after the unknown one shows that the earlier failure to match did not stop
  // later requests from being handled.
  s.setRequestedSettingsCategoryId(QStringLiteral("account"));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], SettingsSection::account);
}

// Retry goes back through the store's preparation, counted here, while the three privacy
// recoveries only ask the workspace for a settings pane. `recover` works without a prior
// `appear()`.
TEST_F(NotchContentModelTest, OtherRecoveriesRetryOrOpenTheDesktopPage) {
  TranslationSessionStore& s = makeReadyStore();
  int preparations = 0;
  s.startPreparation = [&](TranslationSessionStore&) {
    ++preparations;
    return false;
  };
  NotchContentModel& model = makeContent(s);
  model.recover(StartFailureRecovery::retry);
  EXPECT_EQ(preparations, 1);
  model.recover(StartFailureRecovery::openMicrophoneSettings);
  model.recover(StartFailureRecovery::openCaptureSettings);
  model.recover(StartFailureRecovery::openSpeechRecognitionSettings);
  // Still 1: opening a settings pane must not start another attempt by itself.
  EXPECT_EQ(preparations, 1);
  using Pane = platform::Workspace::SettingsPane;
  EXPECT_EQ(workspace.requestedPanes,
            (std::vector<Pane>{Pane::microphone, Pane::captureAccess, Pane::speechRecognition}));
}

// The three privacy recoveries share one title although they open different panes, so the title
// alone does not identify the action.
TEST_F(NotchContentModelTest, RecoveryTitlesSayWhatTheyDo) {
  EXPECT_EQ(NotchContentModel::recoveryTitle(StartFailureRecovery::retry), "Retry");
  EXPECT_EQ(NotchContentModel::recoveryTitle(StartFailureRecovery::openGeneralSettings),
            "Configure Translation Settings");
  EXPECT_EQ(NotchContentModel::recoveryTitle(StartFailureRecovery::chooseLanguages),
            "Choose languages…");
  for (const StartFailureRecovery privacy :
       {StartFailureRecovery::openCaptureSettings, StartFailureRecovery::openMicrophoneSettings,
        StartFailureRecovery::openSpeechRecognitionSettings}) {
    EXPECT_EQ(NotchContentModel::recoveryTitle(privacy), "Open Sound Settings");
  }
  // The title is looked up on each call, so a change of interface language takes effect without
  // rebuilding the model.
  const test::UiLanguage japanese("ja-JP");
  EXPECT_EQ(NotchContentModel::recoveryTitle(StartFailureRecovery::retry),
            QString::fromUtf8("再試行"));
}

// A message may stand without a recovery action. Dismissing then clears the message and must not
// signal a change of the action that was never set.
TEST_F(NotchContentModelTest, DismissClearsOnlyWhatIsSet) {
  TranslationSessionStore& s = makeReadyStore();
  NotchContentModel& model = makeContent(s);
  s.setCaptureStartFailureMessage(QStringLiteral("No audio"));
  // The spies are attached after the message is set, so the single signal counted below is the
  // clearing alone.
  QSignalSpy messageSpy(&s, &TranslationSessionStore::captureStartFailureMessageChanged);
  QSignalSpy actionSpy(&s, &TranslationSessionStore::captureStartRecoveryActionChanged);
  model.dismissFailure();
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_EQ(messageSpy.count(), 1);
  EXPECT_EQ(actionSpy.count(), 0);

  s.setCaptureStartFailureMessage(QStringLiteral("No audio"));
  s.setCaptureStartRecoveryAction(StartFailureRecovery::retry);
  model.dismissFailure();
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_EQ(s.captureStartRecoveryAction(), std::nullopt);
  // Two signals in total: one from setting the retry action just above and one from the dismissal
  // clearing it.
  EXPECT_EQ(actionSpy.count(), 2);
}

// A message already there is announced at appearance, not at construction. Changing only the
// recovery action does not repeat the text, but clearing the message forgets it, so the same
// "Second" is announced again when the card returns.
TEST_F(NotchContentModelTest, TheFailureCardIsAnnouncedWhenItAppearsAndWhenItChanges) {
  TranslationSessionStore& s = makeReadyStore();
  s.setCaptureStartFailureMessage(QStringLiteral("First"));
  NotchContentModel& model = makeContent(s);
  EXPECT_TRUE(announcer.messages.isEmpty());
  model.appear();
  s.setCaptureStartRecoveryAction(StartFailureRecovery::retry);
  s.setCaptureStartFailureMessage(QStringLiteral("Second"));
  s.setCaptureStartFailureMessage(std::nullopt);
  s.setCaptureStartFailureMessage(QStringLiteral("Second"));
  EXPECT_EQ(announcer.messages, (QStringList{"First", "Second", "Second"}));
}

// At width 800 the sides leave 752, capped to 680, so the card starts at (800 - 680) / 2 = 60 and
// ends at 86 + 50 = 136; the toast follows at 144. At width 150 only 102 is left, so the 200 wide
// toast is narrowed to 102 and starts at the side inset.
TEST_F(NotchContentModelTest, CardAboveToastEightApart) {
  struct Row {
    double width;
    bool card;
    bool toast;
    QRectF expectedCard;
    QRectF expectedToast;
  };
  // The height depends on the width, as wrapped text does: a 680 wide card is 50 high and a 352
  // wide one 80, which moves the toast from 144 to 174.
  const auto cardHeight = [](double width) { return width > 400 ? 50.0 : 80.0; };
  const std::vector<Row> rows = {
      {800, true, true, {60, 86, 680, 50}, {300, 144, 200, 30}},
      {400, true, true, {24, 86, 352, 80}, {100, 174, 200, 30}},
      {800, false, true, {}, {300, 86, 200, 30}},
      {800, true, false, {60, 86, 680, 50}, {}},
      {150, false, true, {}, {24, 86, 102, 30}},
  };
  for (const Row& row : rows) {
    // An empty height function stands for no card, and an empty size for no toast.
    const auto layout = NotchContentFloatingLayout::make(
        row.width, row.card ? std::function<double(double)>(cardHeight) : nullptr,
        row.toast ? std::optional<QSizeF>(QSizeF(200, 30)) : std::nullopt);
    EXPECT_EQ(layout.card.has_value(), row.card);
    EXPECT_EQ(layout.toast.has_value(), row.toast);
    if (layout.card) {
      EXPECT_EQ(*layout.card, row.expectedCard) << row.width;
    }
    if (layout.toast) {
      EXPECT_EQ(*layout.toast, row.expectedToast) << row.width;
    }
    if (layout.card && layout.toast) {
      EXPECT_EQ(layout.toast->top() - layout.card->bottom(), NotchContentFloatingLayout::kSpacing);
    }
  }
}

// The toast's lower edge travels from 0 to its resting place in step with `toastShown`, and the
// lower of card and toast decides, plus 8. With both at 0.9 the toast reaches 174 * 0.9 = 156.6,
// giving 164.6; at 0.5 it reaches only 87, so the card's 136 + 8 = 144 holds.
TEST_F(NotchContentModelTest, TheCoveredHeightFollowsTheToastInAndEndsEightBelowTheStack) {
  const auto cardHeight = [](double) { return 50.0; };
  const auto both = NotchContentFloatingLayout::make(800, cardHeight, QSizeF(200, 30));
  const auto toastOnly = NotchContentFloatingLayout::make(800, nullptr, QSizeF(200, 30));
  const auto cardOnly = NotchContentFloatingLayout::make(800, cardHeight, std::nullopt);
  const auto none = NotchContentFloatingLayout::make(800, nullptr, std::nullopt);
  struct Row {
    const NotchContentFloatingLayout& layout;
    double toastShown;
    double covered;
  };
  // The toast of a stack with a card sits at 144..174; alone at 86..116; the card at 86..136.
  const std::vector<Row> rows = {
      {both, 1, 182},       {both, 0, 144},       {both, 0.5, 144},   {both, 0.9, 164.6},
      {toastOnly, 1, 124},  {toastOnly, 0.5, 66}, {toastOnly, 0, 0},  {toastOnly, 1.2, 124},
      {toastOnly, -0.1, 0}, {cardOnly, 0, 144},   {cardOnly, 1, 144}, {none, 1, 0},
  };
  for (const Row& row : rows) {
    // Compared with a small rounding tolerance, since a value such as 164.6 has no exact binary
    // form.
    EXPECT_DOUBLE_EQ(row.layout.coveredHeight(row.toastShown), row.covered) << row.toastShown;
  }
}

// Starting, finishing and reconnecting are the transitional phases, so a step into or out of one
// is announced. Steps between idle, running and paused are not, and neither is staying in the same
// phase.
TEST_F(NotchContentModelTest, PhaseChangeTable) {
  using P = CapturePhase;
  struct Row {
    P from;
    P to;
    bool announced;
  };
  for (const Row& row : {Row{P::idle, P::starting, true}, Row{P::starting, P::running, true},
                         Row{P::running, P::paused, false}, Row{P::paused, P::running, false},
                         Row{P::running, P::idle, false}, Row{P::running, P::finishing, true},
                         Row{P::reconnecting, P::running, true}, Row{P::idle, P::idle, false}}) {
    EXPECT_EQ(isAnnouncedPhaseChange(row.from, row.to), row.announced)
        << int(row.from) << "->" << int(row.to);
  }
  // The flags are ranked: the third one gives paused together with the first but idle without it,
  // while the second and fourth override plain running.
  EXPECT_EQ(capturePhase({true, false, true, false}), P::paused);
  EXPECT_EQ(capturePhase({true, true, false, false}), P::starting);
  EXPECT_EQ(capturePhase({true, false, false, true}), P::finishing);
  EXPECT_EQ(capturePhase({false, false, true, false}), P::idle);
}

// Store changes only post a phase check, and the check compares the phase before with the phase
// once the turn is over. The text announced is the status message at that time. `appear()` is not
// needed for this.
TEST_F(NotchContentModelTest, PhaseChangesAreAnnouncedOnlyWhileVisibleAndWithoutACard) {
  TranslationSessionStore& s = makeReadyStore();
  NotchContentModel& model = makeContent(s);
  model.setMainCaptionVisible(true);
  s.setStatusMessage(QStringLiteral("Starting"));
  s.setIsStarting(true);
  EXPECT_TRUE(announcer.messages.isEmpty()) << "judged once the turn is over";
  scheduler.runPending();
  EXPECT_EQ(announcer.messages, QStringList{"Starting"});

  // Between these two calls the store is neither starting nor running. Because the check waits for
  // `runPending`, that passing idle is not seen, and "Listening", set last, is the text that gets
  // announced.
  s.setIsStarting(false);
  s.setIsRunning(true);
  s.setStatusMessage(QStringLiteral("Listening"));
  scheduler.runPending();
  EXPECT_EQ(announcer.messages, (QStringList{"Starting", "Listening"}));

  s.setIsPaused(true);
  scheduler.runPending();
  EXPECT_EQ(announcer.messages.size(), 2) << "running to paused is not announced";

  s.setIsPaused(false);
  s.setIsRunning(false);
  scheduler.runPending();
  // Idle to starting was announced at the top of the test, so the unchanged count below is down to
  // visibility alone.
  model.setMainCaptionVisible(false);
  s.setIsStarting(true);
  scheduler.runPending();
  EXPECT_EQ(announcer.messages.size(), 2) << "hidden window";

  // Returns to idle and lets the check run while still hidden, so the last case begins with a
  // fresh step from idle to starting.
  s.setIsStarting(false);
  scheduler.runPending();
  model.setMainCaptionVisible(true);
  // `appear()` was never called, so this card is not announced itself, and the count of 2 covers
  // both the card and the phase.
  s.setCaptureStartFailureMessage(QStringLiteral("Failed"));
  s.setIsStarting(true);
  scheduler.runPending();
  EXPECT_EQ(announcer.messages.size(), 2) << "a failure card shows";
  s.setIsStarting(false);
}

// Only the last line is considered, and it is traced when it is final and either its id or its
// translation differs from what was seen before. Tracing follows the store from construction on,
// without `appear()`.
TEST_F(NotchContentModelTest, FinalCaptionTraceRules) {
  TranslationSessionStore& s = makeReadyStore();
  makeContent(s, /*traceOn=*/true);
  const QUuid first = QUuid::createUuid();
  const QUuid second = QUuid::createUuid();
  struct Step {
    QList<CaptionLine> lines;
    QStringList expectedNew;
  };
  // The steps build on each other and cannot be reordered: the unfinished "Hello" is remembered
  // without being traced, which is why the final "Hello" after it stays silent and "Hi" does not.
  const std::vector<Step> steps = {
      {{line(first, "こんにちは", "", false)}, {}},
      {{line(first, "こんにちは", "Hello", false)}, {}},
      // Turns final with the same translation: not traced.
      {{line(first, "こんにちは", "Hello", true)}, {}},
      {{line(first, "こんにちは", "Hi", true)}, {"caption final: 「こんにちは」 → 「Hi」"}},
      // The same final line again.
      {{line(first, "こんにちは", "Hi", true)}, {}},
      // A new last line that is already final.
      {{line(first, "こんにちは", "Hi", true), line(second, "はい", "Yes", true)},
       {"caption final: 「はい」 → 「Yes」"}},
      {{}, {}},
  };
  for (const Step& step : steps) {
    // Emptied each time, so that `expectedNew` lists just what this step adds.
    traced.clear();
    s.setLines(step.lines);
    QStringList expected;
    for (const QString& text : step.expectedNew) expected.append(text);
    EXPECT_EQ(traced, expected);
  }
}

// The switch and the sink are independent. With the switch off nothing is written though a sink
// exists; with it on and no sink, the onboarding is skipped and the session started just the same,
// only silently.
TEST_F(NotchContentModelTest, NoTraceWithTheSwitchOffOrWithoutASink) {
  TranslationSessionStore& s = makeReadyStore();
  makeContent(s, /*traceOn=*/false);
  s.setLines({line(QUuid::createUuid(), "a", "b", true)});
  EXPECT_TRUE(traced.isEmpty());

  // Leaves out both the sink and the assistant callback, so the automatic start also has to cope
  // with having no callback to run.
  content = std::make_unique<NotchContentModel>(
      NotchContentModel::Dependencies{.session = s,
                                      .workbench = workbench,
                                      .standardDefaults = *standard,
                                      .scheduler = scheduler,
                                      .announcer = announcer,
                                      .interviewTraceEnabled = true});
  int preparations = 0;
  s.startPreparation = [&](TranslationSessionStore&) {
    ++preparations;
    return false;
  };
  content->appear();
  s.setLines({line(QUuid::createUuid(), "c", "d", true)});
  EXPECT_FALSE(workbench.isOnboardingPresented()) << "the switch still skips the onboarding";
  EXPECT_EQ(preparations, 1) << "and still starts the session";
  // The 20 retries take 40 seconds, so 60 is enough to use them all: 1 start at appearance plus 20
  // makes 21.
  scheduler.advance(std::chrono::seconds(60));
  EXPECT_EQ(preparations, 1 + NotchContentModel::kAutostartAttempts);
  EXPECT_TRUE(traced.isEmpty()) << "no sink: nothing is written";
}

// Closing the dialog without a button means keeping the current session: the pending change goes
// away, the pause ends and the detected language is not adopted.
TEST_F(NotchContentModelTest, LanguageDialogEscKeepsTheSessionAndStartNewSessionStands) {
  TranslationSessionStore& s = startRunning();
  NotchContentModel& model = makeContent(s);
  const AutoDetectionLanguageChangeConfirmation change{.currentLanguage = language("en-US"),
                                                       .detectedLanguage = language("fr-FR"),
                                                       .targetLanguage = language("ja-JP"),
                                                       .sourceText = QStringLiteral("Bonjour"),
                                                       .confidence = 0.9};
  EXPECT_FALSE(model.isLanguageDialogPresented());
  EXPECT_EQ(model.languageDialogMessage(), std::nullopt);
  // The pending change alone makes the dialog present; the pause is set separately so that the
  // test can see it lifted.
  s.setPendingAutoDetectionLanguageChange(change);
  s.setIsPaused(true);
  ASSERT_TRUE(model.isLanguageDialogPresented());
  EXPECT_EQ(NotchContentModel::languageDialogTitle(), "New input language detected");
  EXPECT_EQ(model.languageDialogMessage(),
            QStringLiteral("Orvane was translating English to Japanese, then detected French "
                           "after a pause. Start a new session to avoid mixing languages in "
                           "the same transcript."));
  // Esc: the dialog closes with no button.
  model.setLanguageDialogPresented(false);
  EXPECT_FALSE(model.isLanguageDialogPresented());
  EXPECT_FALSE(s.isPaused());
  EXPECT_NE(s.autoDetectionPreferredLanguage(), language("fr-FR"));

  s.setPendingAutoDetectionLanguageChange(change);
  model.startNewSession();
  // The dialog also reports its closing after a button was pressed. That later call must not turn
  // the answer already given into keeping the old session.
  model.setLanguageDialogPresented(false);
  EXPECT_EQ(s.autoDetectionPreferredLanguage(), language("fr-FR"));
  EXPECT_TRUE(s.isRunning());
  settle();
}

// The first start happens within `appear()`, and retries follow at 2 second steps, so 1999 ms adds
// nothing and the next millisecond adds one. The interview switch is made once, not per retry.
TEST_F(NotchContentModelTest, AutostartRetriesEveryTwoSecondsAtMostTwentyTimes) {
  TranslationSessionStore& s = makeReadyStore();
  int preparations = 0;
  s.startPreparation = [&](TranslationSessionStore&) {
    ++preparations;
    return false;
  };
  s.setStatusMessage(QStringLiteral("Idle"));
  NotchContentModel& model = makeContent(s, /*traceOn=*/true);
  model.appear();
  EXPECT_EQ(interviewSwitches, 1);
  EXPECT_EQ(preparations, 1);
  ASSERT_EQ(traced.size(), 1);
  EXPECT_EQ(traced[0], "autostart: running=false starting=false status=Idle");
  scheduler.advance(std::chrono::milliseconds(1999));
  EXPECT_EQ(preparations, 1);
  scheduler.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(preparations, 2);
  scheduler.advance(std::chrono::seconds(100));
  // 100 more seconds would fit 50 retries, so the count stops at the limit: 1 + 20 = 21. The trace
  // also has 21 lines, a fuller one at appearance and a short one per retry.
  EXPECT_EQ(preparations, 1 + NotchContentModel::kAutostartAttempts);
  EXPECT_EQ(traced.size(), NotchContentModel::kAutostartAttempts + 1);
  EXPECT_EQ(traced.last(), "autostart: running=false");
}

// A tick that finds the session still starting keeps waiting without starting it again. One that
// finds it running writes a last line and ends the series.
TEST_F(NotchContentModelTest, AutostartDoesNotRestartWhileStartingAndStopsWaitingOnceRunning) {
  TranslationSessionStore& s = makeReadyStore();
  int preparations = 0;
  s.startPreparation = [&](TranslationSessionStore&) {
    ++preparations;
    return false;
  };
  NotchContentModel& model = makeContent(s, /*traceOn=*/true);
  model.appear();
  s.setIsStarting(true);
  scheduler.advance(std::chrono::seconds(2));
  EXPECT_EQ(preparations, 1) << "a start under way is not started again";
  s.setIsStarting(false);
  s.setIsRunning(true);
  scheduler.advance(std::chrono::seconds(2));
  EXPECT_EQ(traced.last(), "autostart: running=true");
  // The line count is taken after the tick that saw the session running; an unchanged count a
  // minute later shows that no timer was left going.
  const qsizetype lines = traced.size();
  scheduler.advance(std::chrono::seconds(60));
  EXPECT_EQ(traced.size(), lines);
  EXPECT_EQ(preparations, 1);
  s.setIsRunning(false);
  scheduler.runPending();
}

// A minute is longer than the whole 40 second retry span, so a late start would show up here too.
TEST_F(NotchContentModelTest, AutostartWithTheTraceOffDoesNothing) {
  TranslationSessionStore& s = makeReadyStore();
  int preparations = 0;
  s.startPreparation = [&](TranslationSessionStore&) {
    ++preparations;
    return false;
  };
  makeContent(s).appear();
  scheduler.advance(std::chrono::seconds(60));
  EXPECT_EQ(preparations, 0);
  EXPECT_EQ(interviewSwitches, 0);
}

// Setting the library flag to the value it already has emits nothing, so three calls give two
// signals. With no initial viewport supplied, the model begins with a default one.
TEST_F(NotchContentModelTest, LibraryFlagAndViewportDefaults) {
  TranslationSessionStore& s = makeReadyStore();
  NotchContentModel& model = makeContent(s);
  EXPECT_EQ(model.captionViewport(), CaptionFeedViewportState{});
  QSignalSpy spy(&model, &NotchContentModel::isLibraryPresentedChanged);
  model.setLibraryPresented(true);
  model.setLibraryPresented(true);
  model.setLibraryPresented(false);
  EXPECT_EQ(spy.count(), 2);
}

}  // namespace
}  // namespace orvane
