/*
 * Drives a TranslationSessionStore through starts, failed starts, stops, capture failures and
 * pauses, with scripted transcribers and fake audio devices in place of real ones. A typical test
 * sets up the fakes, makes a store, calls startSession(), lets the queued work run with settle(),
 * and then compares status text, lifecycle and what the fakes recorded. Checks placed before
 * settle() cover what a call does at once; checks after it cover the finished result. The
 * fixture's transcribers, audio and holdTranscriberStarts are shared between test and store, so
 * they are arranged before the start that uses them. A generation number runs through it all:
 * stops and failures advance it, which lets late audio and late errors of an earlier pipeline be
 * told apart.
 */
#include <QCoreApplication>

#include "model/text/ui_text_capture.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/qt_printing.h"

namespace orvane::test {
namespace {

using Phase = PipelineLifecyclePhase;

// --- start ---

TEST_F(TranslationSessionStoreLifecycleTest, AStartWalksThroughItsStatusesIntoListening) {
  TranslationSessionStore& s = makeReadyStore();
  s.startSession();
  // Either state will do here: the call only has to leave the idle state, and settle() below
  // carries the start to running.
  EXPECT_TRUE(s.isStarting() || s.isRunning());
  settle();

  // The whole list is compared, so a skipped, repeated or reordered status fails as well as a
  // wrong text.
  EXPECT_EQ(statuses, (QStringList{"Checking the sound server...",
                                   "Checking speech recognition permission...",
                                   "Starting computer audio capture...",
                                   "Listening to computer audio, waiting for speech..."}));
  EXPECT_TRUE(s.isRunning());
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(s.pipelineLifecycle().phase, Phase::running);
  // Nothing changes the settings after the start, so a configuration built now must equal the one
  // the start stored.
  EXPECT_EQ(s.pipelineLifecycle().startConfiguration, s.makeStartConfiguration());
  // A running pipeline is tied to one generation in both places, while the capture start's own
  // number is cleared once that start is over.
  EXPECT_EQ(s.activeCaptionerGeneration(), s.pipelineLifecycle().generation);
  EXPECT_EQ(s.activeCaptureStartGeneration(), std::nullopt);
  EXPECT_EQ(s.transcriber(), transcribers.back());
  EXPECT_EQ(audio.capturingStreamCount(), 1);
  // ASSERT rather than EXPECT, because the next check indexes the list and an empty one would be
  // undefined behaviour.
  ASSERT_EQ(lastTranscriber().recordedStarts().size(), 1u);
  EXPECT_EQ(lastTranscriber().recordedStarts()[0].languages,
            QList<LanguageOption>{s.sourceLanguage()});
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
}

TEST_F(TranslationSessionStoreLifecycleTest, TheNewTranscriberGetsTheHotwordsAndTheSelectorsFlag) {
  standard->set(QStringLiteral("orvane.jevEnabled"), false);
  TranslationSessionStore& s = makeReadyStore();
  // The selector is set once and not replaced when the setting is flipped below. The second start
  // reporting true therefore shows that the flag is looked up for each start, not frozen when the
  // selector was made.
  s.setCandidateSelector(CandidateSelector::standard(*standard, scheduler));
  s.recognitionHotwords = {QStringLiteral("Orvane"), QStringLiteral("Kobe")};
  s.startSession();
  settle();
  ASSERT_EQ(lastTranscriber().recordedStarts().size(), 1u);
  EXPECT_FALSE(lastTranscriber().recordedStarts()[0].reportsAlternatives);
  EXPECT_EQ(lastTranscriber().recordedStarts()[0].contextualStrings,
            (QStringList{"Orvane", "Kobe"}));

  s.stopIfActive();
  standard->set(QStringLiteral("orvane.jevEnabled"), true);
  s.startSession();
  settle();
  EXPECT_TRUE(lastTranscriber().recordedStarts().back().reportsAlternatives);
}

TEST_F(TranslationSessionStoreLifecycleTest, OnlyTheRunningGenerationsBuffersReachTheTranscriber) {
  TranslationSessionStore& s = startRunning();
  // Generation 0 means that no start has happened yet, so a running session's number is at least 1
  // and the generation - 1 below cannot wrap around.
  const std::uint64_t generation = s.pipelineLifecycle().generation;
  deliverToCurrent(1);
  // Each buffer carries a different first sample, so the recorded samples tell which buffers got
  // through. This one is handed over with the previous generation and must be dropped.
  s.systemAudioCaptureDelegate().systemAudioCaptureDidOutput(s.systemAudioCapture(),
                                                             monoBuffer({2}), generation - 1);
  deliverToCurrent(3);
  ScriptedTranscriber& running = lastTranscriber();
  s.stopIfActive();
  // The number that was valid a moment ago is stale now, since the stop advanced the generation.
  // Buffer 4 must not reach the old transcriber, which leaves 1 and 3 of the four.
  s.systemAudioCaptureDelegate().systemAudioCaptureDidOutput(s.systemAudioCapture(),
                                                             monoBuffer({4}), generation);
  settle();
  EXPECT_EQ(running.appendedFirstSamples(), (std::vector<float>{1, 3}));
  EXPECT_EQ(audio.capturingStreamCount(), 0);
}

TEST_F(TranslationSessionStoreLifecycleTest,
       EightBuffersAtTwentyDecibelsBelowFullScaleAreReported) {
  TranslationSessionStore& s = startRunning();
  // Every sample has magnitude 0.1, so peak and root mean square are both 0.1, and 20 * log10(0.1)
  // gives the -20 dB expected below.
  for (int i = 0; i < 8; ++i) lastStream().deliver(monoBuffer({0.1f, -0.1f, 0.1f, -0.1f}));
  settle();
  // The count goes by buffers: eight buffers of four samples give 8, not 32.
  EXPECT_EQ(s.audioSampleCount(), 8);
  EXPECT_EQ(s.latestAudioLevel(), -20.0f);
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Hearing the computer's sound, captioning live..."));
  EXPECT_EQ(lastTranscriber().appendedFirstSamples().size(), 8u);
}

TEST_F(TranslationSessionStoreLifecycleTest, ASecondStartWhileStartingOrRunningIsIgnored) {
  // Keeps the transcriber's start from finishing until starts.release(), which parks the store in
  // the starting state for as long as the test needs it.
  holdTranscriberStarts = true;
  TranslationSessionStore& s = makeReadyStore();
  s.startSession();
  settle();
  ASSERT_TRUE(s.isStarting());
  // These three are copies. References would follow the store and make the comparisons after the
  // second start pass whatever it did.
  const PipelineLifecycleState lifecycle = s.pipelineLifecycle();
  const QString status = s.statusMessage();
  const QString sessionId = s.translationSessionId();
  s.startSession();
  EXPECT_EQ(s.pipelineLifecycle(), lifecycle);
  EXPECT_EQ(s.statusMessage(), status);
  EXPECT_EQ(s.translationSessionId(), sessionId);
  // A second transcriber would mean that the ignored call had still begun part of a pipeline.
  EXPECT_EQ(transcribers.size(), 1u);

  lastTranscriber().starts.release();
  settle();
  ASSERT_TRUE(s.isRunning());
  s.startSession();
  // The same rule once running: the generation is still that of the first start, so the running
  // pipeline was not replaced.
  EXPECT_EQ(s.pipelineLifecycle().generation, lifecycle.generation);
  EXPECT_EQ(transcribers.size(), 1u);
}

TEST_F(TranslationSessionStoreLifecycleTest, TwoStartsGiveEqualConfigurationsAndNewSessionIds) {
  TranslationSessionStore& s = startRunning();
  // Copied out of the optional, because the stop below resets startConfiguration to nullopt.
  const StartConfiguration first = *s.pipelineLifecycle().startConfiguration;
  const QString firstId = s.translationSessionId();
  s.stopIfActive();
  s.startSession();
  settle();
  ASSERT_TRUE(s.isRunning());
  EXPECT_EQ(*s.pipelineLifecycle().startConfiguration, first);
  EXPECT_NE(s.translationSessionId(), firstId);
  // The two checks need each other: an empty string also equals its upper-case form, and
  // fromString() accepts lower case. Together they demand a well-formed, upper-case UUID.
  EXPECT_EQ(s.translationSessionId(), s.translationSessionId().toUpper());
  EXPECT_FALSE(QUuid::fromString(s.translationSessionId()).isNull());
}

TEST_F(TranslationSessionStoreLifecycleTest, TheConfigurationTakesTheSelectedMicrophoneAndTerms) {
  TranslationSessionStore& s = makeReadyStore(AudioInputSource::microphone);
  chooseMicrophone(s, QStringLiteral("usb-mic"));
  // One term per line: spaces around a term are trimmed, the blank line is dropped, and "orvane"
  // counts as a repeat of "Orvane" because case is ignored. The first spelling wins, so four lines
  // give Orvane and Kobe.
  s.setProtectedTermsText(QStringLiteral(" Orvane \n\norvane\nKobe"));
  StartConfiguration configuration = s.makeStartConfiguration();
  EXPECT_EQ(configuration.microphoneDeviceUniqueId, QStringLiteral("usb-mic"));
  EXPECT_EQ(configuration.translationOptions.protectedTerms, (QStringList{"Orvane", "Kobe"}));
  EXPECT_EQ(configuration.translationOptions.quality, TranslationQuality::realtime);
  EXPECT_FALSE(configuration.usesSourceAutoDetection);

  // An id that matches no listed device must come out as no device at all, not be passed on to the
  // capture.
  s.setSelectedMicrophoneInputDeviceId(QStringLiteral("not-listed"));
  EXPECT_EQ(s.makeStartConfiguration().microphoneDeviceUniqueId, std::nullopt);
}

// One model state together with what a start refused because of it has to leave behind in the
// store.
struct AvailabilityRow {
  ModelAvailabilityState state;
  std::optional<QString> failure;  // status and failure line; none: unchanged status
  std::optional<StartFailureRecovery> recovery;
  // Whether the refused start stays in pendingAutoStartConfiguration. It is true for the two
  // states in which the model may still become ready without the user doing anything.
  bool waitsForCheck;
};

TEST_F(TranslationSessionStoreLifecycleTest, TheAvailabilityGateRefusesUnreadyModels) {
  TranslationSessionStore& s = makeReadyStore();
  const QString unavailable = "Required language assets are unavailable: no pack";
  const QString checking = "Still checking local language assets. Try again in a moment.";
  const AvailabilityRow rows[] = {
      {ModelAvailabilityState::checking, checking, StartFailureRecovery::retry, true},
      {ModelAvailabilityState::downloading, checking, StartFailureRecovery::retry, true},
      {ModelAvailabilityState::unsupported, unavailable, StartFailureRecovery::chooseLanguages,
       false},
      {ModelAvailabilityState::unavailable, unavailable, StartFailureRecovery::retry, false},
      {ModelAvailabilityState::failed, unavailable, StartFailureRecovery::retry, false},
  };
  // The rows share one store and their order matters: the first two leave a pending start, so the
  // false in the later rows also shows that a new refusal clears it.
  for (const AvailabilityRow& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.state));
    // A known text before each row, so that a message left by the row before cannot satisfy the
    // check.
    s.setStatusMessage(QStringLiteral("before"));
    s.setModelAvailabilityByModelId(
        {{toRaw(s.selectedModel()),
          {.state = row.state, .detail = QStringLiteral("no pack"), .needsRelaunch = false}}});
    s.startSession();
    EXPECT_FALSE(s.isStarting());
    // The gate comes before the pipeline: a refused start uses up no generation, so the number is
    // still 0 after every row.
    EXPECT_EQ(s.pipelineLifecycle().generation, 0u);
    EXPECT_EQ(s.statusMessage(), row.failure.value_or(QStringLiteral("before")));
    EXPECT_EQ(s.captureStartFailureMessage(), row.failure);
    EXPECT_EQ(s.captureStartRecoveryAction(), row.recovery);
    EXPECT_EQ(s.pendingAutoStartConfiguration().has_value(), row.waitsForCheck);
  }
  // Missing packages are installed first and clear the last failure; the start follows them.
  s.setModelAvailabilityByModelId({{toRaw(s.selectedModel()),
                                    {.state = ModelAvailabilityState::downloadRequired,
                                     .detail = QStringLiteral("no pack"),
                                     .needsRelaunch = false}}});
  s.startSession();
  EXPECT_TRUE(s.modelAssetDownloadRequest().has_value());
  EXPECT_EQ(s.pipelineLifecycle().generation, 0u);
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_EQ(s.captureStartRecoveryAction(), std::nullopt);
  EXPECT_FALSE(s.pendingAutoStartConfiguration().has_value());
  // Returns true only if there was a request to cancel, and leaves no download behind when the
  // test ends.
  EXPECT_TRUE(s.cancelModelAssetDownload());
  // Checked once for the whole test: neither the five refusals nor the download request got as far
  // as making a transcriber.
  EXPECT_TRUE(transcribers.empty());
}

TEST_F(TranslationSessionStoreLifecycleTest, ARefusedPreparationStartsNothing) {
  TranslationSessionStore& s = makeReadyStore();
  // The callback gets the store so that it can say why it refuses. Returning false ends the start
  // there, and the text it set must stay.
  s.startPreparation = [](TranslationSessionStore& refused) {
    refused.setStatusMessage(QStringLiteral("Choose a pair"));
    return false;
  };
  s.startSession();
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Choose a pair"));
  EXPECT_EQ(s.pipelineLifecycle().generation, 0u);
}

// --- start failures ---

struct FailureRow {
  const char* name;
  // A function rather than a value, so that lambdas returning a CaptureFailure, a TranscriberError
  // or a SessionStartFailure can all fill the same field; the result is converted on return.
  std::function<SessionStartFailure()> failure;
  QString description;
  StartFailureRecovery recovery;
};

// Checks only the mapping from a failure to its text and recovery, without a store or a session.
// The next test takes some of these failures through a real start.
TEST_F(TranslationSessionStoreLifecycleTest, EveryStartFailureHasItsTextAndRecovery) {
  const QString microphoneSettings = UIText::microphoneNotRecognized();
  const FailureRow rows[] = {
      {"capture access", [] { return CaptureFailure(CaptureError::captureAccessNotGranted); },
       UIText::captureAccessNotRecognized(), StartFailureRecovery::openCaptureSettings},
      {"microphone permission", [] { return CaptureFailure(CaptureError::microphoneNotGranted); },
       microphoneSettings, StartFailureRecovery::openMicrophoneSettings},
      {"microphone unavailable", [] { return CaptureFailure(CaptureError::microphoneUnavailable); },
       "The microphone input could not be started.", StartFailureRecovery::retry},
      {"interrupted", [] { return CaptureFailure(CaptureError::microphoneInterrupted); },
       "Microphone capture was interrupted.", StartFailureRecovery::retry},
      {"runtime", [] { return CaptureFailure(CaptureError::microphoneRuntimeFailure); },
       "Microphone capture stopped unexpectedly.", StartFailureRecovery::retry},
      {"no display", [] { return CaptureFailure(CaptureError::noDisplay); },
       "No audio output device was available for system audio capture.",
       StartFailureRecovery::retry},
      {"speech permission", [] { return TranscriberError(SpeechError::notAuthorized); },
       "Speech recognition permission was not granted.",
       StartFailureRecovery::openSpeechRecognitionSettings},
      {"no recogniser", [] { return TranscriberError(SpeechError::recognizerUnavailable); },
       "The selected speech recognizer is unavailable.", StartFailureRecovery::retry},
      {"settings changed",
       [] { return SessionStartFailure(PipelineStartError::configurationChanged); },
       "Capture settings changed while starting. Start again.", StartFailureRecovery::retry},
  };
  for (const FailureRow& row : rows) {
    SCOPED_TRACE(row.name);
    const SessionStartFailure failure = row.failure();
    EXPECT_EQ(failure.localizedDescription(), row.description);
    EXPECT_EQ(captureStartRecoveryAction(failure), row.recovery);
  }
  // A cancelled start has a recovery too, but no row above, since only its recovery is checked.
  // AStopWhileStartingShowsNoFailure shows that a user's stop brings up no failure message.
  EXPECT_EQ(captureStartRecoveryAction(SessionStartFailure::cancelled()),
            StartFailureRecovery::retry);
}

// One way to make a start fail, with the text the store must show after its "Start failed: "
// prefix.
struct EndToEndFailureRow {
  const char* name;
  AudioInputSource source;
  // Spoils one thing in the fixture. It runs before the row's store is made and may replace
  // makeTranscriber.
  std::function<void()> arrange;
  QString description;
  StartFailureRecovery recovery;
};

TEST_F(TranslationSessionStoreLifecycleTest, AFailedStartShowsWhyAndKeepsThePreviousLines) {
  CaptionLine previous;
  previous.id = QUuid::createUuid();
  previous.sourceText = QStringLiteral("earlier session");
  const EndToEndFailureRow rows[] = {
      {"speech permission", AudioInputSource::systemAudio,
       [this] {
         // The replacement also records what it makes in transcribers, so that the fixture's list
         // keeps matching what the store was given.
         makeTranscriber = [this] {
           auto made = std::make_shared<ScriptedTranscriber>();
           made->failNextStart(TranscriberError(SpeechError::notAuthorized));
           transcribers.push_back(made);
           return made;
         };
       },
       "Speech recognition permission was not granted.",
       StartFailureRecovery::openSpeechRecognitionSettings},
      {"microphone permission", AudioInputSource::microphone,
       [this] { audio.microphoneAccess = false; }, UIText::microphoneNotRecognized(),
       StartFailureRecovery::openMicrophoneSettings},
      {"no output", AudioInputSource::systemAudio, [this] { audio.outputs.clear(); },
       "No audio output device was available for system audio capture.",
       StartFailureRecovery::retry},
  };
  // Kept aside because the first row installs a transcriber factory of its own.
  const auto scriptedTranscribers = makeTranscriber;
  for (const EndToEndFailureRow& row : rows) {
    SCOPED_TRACE(row.name);
    // Has to come before arrange(): the other way round it would undo the first row's factory, and
    // that row's start would succeed.
    makeTranscriber = scriptedTranscribers;
    row.arrange();
    TranslationSessionStore& s = makeReadyStore(row.source);
    s.setLines({previous});
    s.startSession();
    settle();
    const QString text = "Start failed: " + row.description;
    EXPECT_FALSE(s.isStarting());
    EXPECT_FALSE(s.isRunning());
    EXPECT_EQ(s.statusMessage(), text);
    EXPECT_EQ(s.captureStartFailureMessage(), text);
    EXPECT_EQ(s.captureStartRecoveryAction(), row.recovery);
    EXPECT_EQ(s.pipelineLifecycle().phase, Phase::stopped);
    EXPECT_EQ(s.activeCaptionerGeneration(), std::nullopt);
    EXPECT_FALSE(s.isCaptureStopPending());
    EXPECT_FALSE(s.holdsAnyTask());
    ASSERT_EQ(s.lines().size(), 1);
    EXPECT_EQ(s.lines()[0].sourceText, previous.sourceText);
    // The rows use both audio sources, so streams and microphone sessions are added up; a zero sum
    // means that neither kind is left running.
    EXPECT_EQ(audio.capturingStreamCount() + audio.runningSessionCount(), 0);
    // A fresh store and fakes for the next row.
    store.reset();
    // Runs what the destroyed store still had queued before the fakes are put back for the next
    // row. The reference s is dangling from here until the next pass binds a new one.
    settle();
    audio.microphoneAccess = true;
    audio.outputs = {
        {.id = "fake_sink", .name = "Fake Output", .monitorSource = "fake_sink.monitor"}};
  }
}

TEST_F(TranslationSessionStoreLifecycleTest, AMicrophoneChangeWhileStartingFailsWithRetry) {
  holdTranscriberStarts = true;
  TranslationSessionStore& s = makeReadyStore(AudioInputSource::microphone);
  s.startSession();
  settle();
  ASSERT_TRUE(s.isStarting());
  const std::uint64_t generation = s.pipelineLifecycle().generation;
  // The start took its configuration with the earlier microphone and is now held at the
  // transcriber. The change is noticed once that is released, and the start fails instead of
  // running on the wrong device.
  chooseMicrophone(s, QStringLiteral("usb-mic"));
  lastTranscriber().starts.release();
  settle();

  EXPECT_EQ(s.statusMessage(),
            QStringLiteral("Start failed: Capture settings changed while starting. Start again."));
  EXPECT_EQ(s.captureStartFailureMessage(), s.statusMessage());
  EXPECT_EQ(s.captureStartRecoveryAction(), StartFailureRecovery::retry);
  // A failed start advances the generation just as a stop does, so anything still tagged with its
  // number is out of date.
  EXPECT_EQ(s.pipelineLifecycle(), (PipelineLifecycleState{.generation = generation + 1,
                                                           .phase = Phase::stopped,
                                                           .startConfiguration = std::nullopt}));
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(lastTranscriber().stopCount(), 1);  // the new transcriber is not kept
  EXPECT_EQ(audio.runningSessionCount(), 0);
}

TEST_F(TranslationSessionStoreLifecycleTest, AStopWhileStartingShowsNoFailure) {
  holdTranscriberStarts = true;
  TranslationSessionStore& s = makeReadyStore();
  s.startSession();
  settle();
  ASSERT_TRUE(s.isStarting());
  s.stopIfActive();
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Stopped"));
  // The transcriber's start finishes only after the stop. This late success must neither bring the
  // session to running nor replace "Stopped" with a failure.
  lastTranscriber().starts.release();
  settle();
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Stopped"));
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_FALSE(s.isRunning());
  EXPECT_EQ(audio.capturingStreamCount(), 0);
  // The transcriber did start after the release, so the abandoned start has to stop it again.
  EXPECT_FALSE(lastTranscriber().isRunning());
  EXPECT_FALSE(s.holdsAnyTask());
}

// --- stop, races and the teardown chain ---

TEST_F(TranslationSessionStoreLifecycleTest, AStopLeavesTheLinesAndEndsEverything) {
  TranslationSessionStore& s = startRunning();
  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = QStringLiteral("said");
  s.setLines({line});
  const std::uint64_t generation = s.pipelineLifecycle().generation;
  ScriptedTranscriber& running = lastTranscriber();
  s.stopIfActive();
  // All of this holds before settle(): the stop changes lifecycle, status and delegate within the
  // call, and only the capture teardown is left for later.
  EXPECT_EQ(s.pipelineLifecycle(), (PipelineLifecycleState{.generation = generation + 1,
                                                           .phase = Phase::stopped,
                                                           .startConfiguration = std::nullopt}));
  EXPECT_FALSE(s.isRunning());
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Stopped"));
  EXPECT_EQ(s.activeCaptionerGeneration(), std::nullopt);
  // With the delegate gone, late results of the old transcriber have no way back into the store.
  EXPECT_FALSE(running.hasDelegate());
  EXPECT_EQ(running.stopCount(), 1);
  EXPECT_EQ(s.lines().size(), 1);
  EXPECT_TRUE(s.isCaptureStopPending());
  settle();
  EXPECT_FALSE(s.isCaptureStopPending());
  EXPECT_EQ(audio.capturingStreamCount(), 0);
  EXPECT_FALSE(s.holdsAnyTask());

  // A second stop finds nothing to stop.
  s.setStatusMessage(QStringLiteral("kept"));
  s.stopIfActive();
  EXPECT_EQ(s.statusMessage(), QStringLiteral("kept"));
  // A stop with nothing to stop must not use up a generation either.
  EXPECT_EQ(s.pipelineLifecycle().generation, generation + 1);

  // The next start that reaches running clears them.
  s.startSession();
  settle();
  EXPECT_TRUE(s.lines().isEmpty());
}

TEST_F(TranslationSessionStoreLifecycleTest, AStartRightAfterAStopWaitsForTheTeardown) {
  TranslationSessionStore& s = startRunning(AudioInputSource::microphone);
  s.stopIfActive();
  s.setAudioInputSource(AudioInputSource::microphone);
  s.startSession();
  // The microphone teardown is posted work that has not run: the start has not begun.
  EXPECT_TRUE(s.isCaptureStopPending());
  // The first status of the new start shows at once, while the transcriber count is still 1, so
  // the start is accepted but has to queue behind the teardown.
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Checking microphone permission..."));
  EXPECT_EQ(transcribers.size(), 1u);
  settle();
  EXPECT_TRUE(s.isRunning());
  EXPECT_EQ(transcribers.size(), 2u);
  // Exactly one session runs and it is the newest, so the old microphone was let go and the queued
  // teardown did not hit its successor.
  EXPECT_EQ(audio.runningSessionCount(), 1);
  EXPECT_TRUE(audio.sessions().back()->isRunning());
}

TEST_F(TranslationSessionStoreLifecycleTest, ANewTranscriberStartsOnlyOnceTheOldOneFinished) {
  TranslationSessionStore& s = startRunning();
  s.stopIfActive();
  settle();
  // Stays valid when the second transcriber is added, because the list holds shared pointers and
  // this refers to the object itself.
  ScriptedTranscriber& old = lastTranscriber();
  // Makes the old transcriber look unfinished to whoever waits for it. The next start may create
  // its transcriber, hence the count of 2, but must not start it before the release.
  old.stopsAndWaits.hold();
  s.startSession();
  settle();
  ASSERT_EQ(transcribers.size(), 2u);
  EXPECT_TRUE(s.isStarting());
  EXPECT_TRUE(lastTranscriber().recordedStarts().empty());
  old.stopsAndWaits.release();
  settle();
  EXPECT_EQ(lastTranscriber().recordedStarts().size(), 1u);
  EXPECT_TRUE(s.isRunning());
}

TEST_F(TranslationSessionStoreLifecycleTest, AFailedStartsTeardownDoesNotStopTheNextSession) {
  // The first start fails after its capture ran: its teardown is a link of the stop chain.
  holdTranscriberStarts = true;
  TranslationSessionStore& s = makeReadyStore(AudioInputSource::microphone);
  s.startSession();
  settle();
  const std::uint64_t failed = s.pipelineLifecycle().generation;
  chooseMicrophone(s, QStringLiteral("usb-mic"));
  // Applies to transcribers made from now on; the first one stays held until its own release in
  // the next line.
  holdTranscriberStarts = false;
  lastTranscriber().starts.release();
  // The failure has begun its teardown, which waits on the microphone's posted work.
  QCoreApplication::sendPostedEvents();
  // settle() would run the teardown to its end and leave nothing to overlap with. Sending only the
  // posted events stops at the point where the start has failed and its teardown is still pending.
  EXPECT_FALSE(s.isStarting());
  EXPECT_TRUE(s.isCaptureStopPending());

  s.startSession();
  ASSERT_TRUE(s.isStarting());
  settle();
  EXPECT_TRUE(s.isRunning());
  // One step for the failure and one for the new start: if the failed start had number 1, the
  // failure makes it 2 and the second start 3.
  EXPECT_EQ(s.pipelineLifecycle().generation, failed + 2);
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Listening to microphone, waiting for speech..."));
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  // If the earlier teardown acted on whatever is current when it runs, it would stop the new
  // session and leave 0 here.
  EXPECT_EQ(audio.runningSessionCount(), 1);
  EXPECT_EQ(audio.sessions().back()->device.uniqueId, QStringLiteral("usb-mic"));
}

// --- capture failures and the end of capture ---

TEST_F(TranslationSessionStoreLifecycleTest, ACaptureFailureStopsWithItsTextAndMarksTheInterrupt) {
  TranslationSessionStore& s = startRunning(AudioInputSource::microphone);
  const std::uint64_t generation = s.pipelineLifecycle().generation;
  audio.sessions().back()->interrupt();
  settle();
  EXPECT_FALSE(s.isRunning());
  // The text comes without the "Start failed: " prefix and sets no start failure message, since
  // the session was already running when the microphone broke off.
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Microphone capture was interrupted."));
  EXPECT_TRUE(s.didInterruptAudioCapture());
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_EQ(s.pipelineLifecycle().generation, generation + 1);

  // The next start clears the mark.
  s.startSession();
  // Checked before settle(), so the mark has to go in startSession() itself and not only once the
  // new session runs.
  EXPECT_FALSE(s.didInterruptAudioCapture());
  settle();
}

TEST_F(TranslationSessionStoreLifecycleTest, ARecognizerFailureStopsWithoutTheInterruptMark) {
  TranslationSessionStore& s = startRunning();
  const TranscriberError error(SpeechError::recognizerUnavailable);
  lastTranscriber().fail(error);
  settle();
  EXPECT_FALSE(s.isRunning());
  EXPECT_EQ(s.statusMessage(), error.localizedDescription());
  // The mark stands for audio capture breaking off. Here the capture was fine and the recognizer
  // gave up, so the session stops with the error's text alone.
  EXPECT_FALSE(s.didInterruptAudioCapture());
}

TEST_F(TranslationSessionStoreLifecycleTest, LateFailuresOfAnOldPipelineChangeNothing) {
  TranslationSessionStore& s = startRunning();
  const std::uint64_t generation = s.pipelineLifecycle().generation;
  // The handlers are called directly with the previous generation, as a late callback would do.
  // Both must leave the running session untouched.
  s.handleCaptureFailure(QStringLiteral("old"), generation - 1, true);
  s.handleCaptureEnded(generation - 1);
  EXPECT_TRUE(s.isRunning());
  EXPECT_FALSE(s.didInterruptAudioCapture());
  s.stopIfActive();
  // Without a generation this failure cannot be turned away as stale by its number; it has to be
  // ignored because no session is active.
  s.handleCaptureFailure(QStringLiteral("after stop"), std::nullopt, true);
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Stopped"));
  settle();
}

TEST_F(TranslationSessionStoreLifecycleTest, TheUserEndingTheRecordingIsAPlainStop) {
  TranslationSessionStore& s = startRunning();
  // Both halves of this test end the stream through the same call and differ only in the error
  // code, so the code alone decides between a plain stop and a failure.
  lastStream().stopBySelf(
      {.code = platform::AudioCaptureError::Code::stoppedByUser, .detail = QString()});
  settle();
  EXPECT_FALSE(s.isRunning());
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Stopped"));
  EXPECT_FALSE(s.didInterruptAudioCapture());

  // A stream that fails is a failure.
  s.startSession();
  settle();
  ASSERT_TRUE(s.isRunning());
  lastStream().stopBySelf(
      {.code = platform::AudioCaptureError::Code::serverLost, .detail = QString()});
  settle();
  EXPECT_FALSE(s.isRunning());
  EXPECT_NE(s.statusMessage(), QStringLiteral("Stopped"));
  EXPECT_TRUE(s.didInterruptAudioCapture());
}

TEST_F(TranslationSessionStoreLifecycleTest, TheUserEndingTheRecordingWhileStartingIsAPlainStop) {
  // Set before the start, so that opening the capture itself reports the user's ending. Although
  // it arrives as an error, it must not be shown as a failed start.
  audio.startCaptureError = platform::AudioCaptureError{
      .code = platform::AudioCaptureError::Code::stoppedByUser, .detail = QString()};
  TranslationSessionStore& s = makeReadyStore();
  s.startSession();
  settle();
  EXPECT_FALSE(s.isRunning());
  EXPECT_FALSE(s.isStarting());
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Stopped"));
  EXPECT_EQ(s.captureStartFailureMessage(), std::nullopt);
  EXPECT_EQ(s.captureStartRecoveryAction(), std::nullopt);
  EXPECT_EQ(s.pipelineLifecycle().phase, Phase::stopped);
  EXPECT_FALSE(s.holdsAnyTask());
}

// --- pause and resume ---

TEST_F(TranslationSessionStoreLifecycleTest, PauseDropsAudioAndResumeListensAgain) {
  TranslationSessionStore& s = startRunning();
  ScriptedTranscriber& running = lastTranscriber();
  const std::uint64_t generation = s.pipelineLifecycle().generation;
  s.pauseSession();
  EXPECT_TRUE(s.isPaused());
  EXPECT_TRUE(running.isPaused());
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Paused"));
  // Delivered while paused: it must be dropped for good, not kept back and handed over on resume.
  deliverToCurrent(1);

  // A second pause, and a resume when not paused, change nothing.
  s.setStatusMessage(QStringLiteral("kept"));
  // A pause that took effect again would write "Paused" over the marker text.
  s.pauseSession();
  EXPECT_EQ(s.statusMessage(), QStringLiteral("kept"));

  s.resumeSession();
  EXPECT_FALSE(s.isPaused());
  EXPECT_FALSE(running.isPaused());
  EXPECT_EQ(s.statusMessage(),
            QStringLiteral("Listening to computer audio, waiting for speech..."));
  deliverToCurrent(2);
  s.resumeSession();
  // Only buffer 2 is there, so the one from the pause was not queued. The unchanged generation
  // below shows that pausing keeps the same pipeline instead of stopping and restarting it.
  EXPECT_EQ(running.appendedFirstSamples(), (std::vector<float>{2}));
  EXPECT_EQ(s.pipelineLifecycle().generation, generation);
  EXPECT_EQ(s.pipelineLifecycle().phase, Phase::running);
}

TEST_F(TranslationSessionStoreLifecycleTest, PauseAndResumeOutsideARunningSessionDoNothing) {
  TranslationSessionStore& s = makeReadyStore();
  s.pauseSession();
  EXPECT_FALSE(s.isPaused());
  s.resumeSession();
  // Still the text of a ready store: neither call may write "Paused" or a listening status when
  // nothing is running.
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Ready"));
}

TEST_F(TranslationSessionStoreLifecycleTest, AStopWhilePausedUnpausesBeforeDetaching) {
  TranslationSessionStore& s = startRunning();
  ScriptedTranscriber& running = lastTranscriber();
  s.pauseSession();
  s.stopIfActive();
  EXPECT_FALSE(s.isPaused());
  // Checked before settle(), so the transcriber is unpaused within stopIfActive() itself and not
  // by the later teardown.
  EXPECT_FALSE(running.isPaused());
  EXPECT_FALSE(running.hasDelegate());
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Stopped"));
  settle();
}

TEST_F(TranslationSessionStoreLifecycleTest, TheTerminationFlushStopsNothing) {
  TranslationSessionStore& s = startRunning();
  // Unlike a stop, the flush leaves the session running and its stream capturing; the warm-up
  // generation is empty afterwards.
  s.flushForTermination();
  EXPECT_TRUE(s.isRunning());
  EXPECT_EQ(s.translationSessionWarmupGeneration(), std::nullopt);
  EXPECT_EQ(audio.capturingStreamCount(), 1);
}

TEST_F(TranslationSessionStoreLifecycleTest, PrivacyPanesOpenTheirDesktopPages) {
  TranslationSessionStore& s = makeStore();
  using Pane = platform::Workspace::SettingsPane;
  // Opening a pane needs no session, so a plain store is enough. The first two panes share one
  // desktop page, and each call still makes its own request, which gives four entries in call
  // order.
  s.openPrivacyPane(PrivacySettingsPane::screenRecording);
  s.openPrivacyPane(PrivacySettingsPane::systemAudioRecording);
  s.openPrivacyPane(PrivacySettingsPane::microphone);
  s.openPrivacyPane(PrivacySettingsPane::speechRecognition);
  EXPECT_EQ(workspace.requestedPanes,
            (std::vector<Pane>{Pane::captureAccess, Pane::captureAccess, Pane::microphone,
                               Pane::speechRecognition}));
}

}  // namespace
}  // namespace orvane::test
