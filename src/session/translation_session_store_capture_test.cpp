/*
 * Feeds a store the callbacks its audio captures would send and checks what comes of them: sample
 * count, level, status text, device selection and where buffers go. Most level tests first put the
 * pipeline into the running phase under a chosen generation, then report with the same or another
 * one to see the report taken or dropped. System audio reports act within the call, while
 * microphone reports wait until posted events are delivered. The clock and the queued work belong
 * to the fixture's scheduler, so a test moves them by hand.
 */
#include <QCoreApplication>
#include <QThread>
#include <thread>

#include "session/session_settings_keys.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/recording_transcriber.h"

namespace orvane::test {
namespace {

// The id comes as a Latin-1 constant; it is converted once so that selections and stored settings
// can be compared with it as strings.
const QString kSystemDefault = QString::fromLatin1(MicrophoneInputDevice::kSystemDefaultId);

// Sets the pipeline state directly, without starting a capture, so that each test decides exactly
// which generation and phase a report meets.
class TranslationSessionStoreCaptureTest : public TranslationSessionStoreTest {
 protected:
  // A session whose pipeline of `generation` runs.
  TranslationSessionStore& makeRunningStore(AudioInputSource source, std::uint64_t generation) {
    TranslationSessionStore& s = makeStore();
    s.setAudioInputSource(source);
    // A level report has to match this generation and find the phase running; otherwise it returns
    // before anything is stored.
    s.setPipelineLifecycle({.generation = generation,
                            .phase = PipelineLifecyclePhase::running,
                            .startConfiguration = std::nullopt});
    // The phase alone lets count and level through. The status text also needs this flag, so
    // without it the tests would see the status unchanged.
    s.setIsRunning(true);
    return s;
  }

  // Goes through the adapter, as a real capture would, and passes the store's own capture because
  // reports are matched by its address. The adapter calls the store directly on this path, so the
  // result can be checked on the next line without pumping events.
  void reportSystemLevel(TranslationSessionStore& s, std::int64_t count, std::optional<float> level,
                         std::uint64_t generation) {
    s.systemAudioCaptureDelegate().systemAudioCaptureDidUpdateSampleCount(s.systemAudioCapture(),
                                                                          count, level, generation);
  }
};

// -20 is not below -55, so it isn't quiet, and with no caption lines yet the status takes the
// transcribing text. It isn't below -50 either, so no silence finalization is scheduled.
TEST_F(TranslationSessionStoreCaptureTest,
       ComputerAudioAtTwentyDecibelsBelowFullScaleIsTranscribed) {
  TranslationSessionStore& s = makeRunningStore(AudioInputSource::systemAudio, 3);
  reportSystemLevel(s, 8, -20.0f, 3);
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Hearing the computer's sound, captioning live..."));
  EXPECT_EQ(s.audioSampleCount(), 8);
  EXPECT_EQ(s.latestAudioLevel(), -20.0f);
}

// An empty level stands for a report that carried none, which has a text of its own.
struct LevelTextRow {
  std::optional<float> level;
  const char* microphoneText;
};

// The limit is strict: -55.0 still counts as sound and -55.01 does not, a difference that rounding
// to whole numbers would lose. The text function is called directly here, so no quiet window
// applies and -120 gets the warning at once.
TEST_F(TranslationSessionStoreCaptureTest, TheLevelTextComparesTheUnroundedLevel) {
  TranslationSessionStore& s = makeStore();
  s.setAudioInputSource(AudioInputSource::microphone);
  const LevelTextRow rows[] = {
      {-55.0f, "Hearing the microphone, captioning live..."},
      {-55.01f, "The microphone is nearly silent. Is the right one chosen and unmuted?"},
      {-50.0f, "Hearing the microphone, captioning live..."},
      {-0.4f, "Hearing the microphone, captioning live..."},
      {-120.0f, "The microphone is nearly silent. Is the right one chosen and unmuted?"},
      {std::nullopt, "Listening to the microphone, waiting for speech..."},
  };
  for (const LevelTextRow& row : rows) {
    // Names the failing row. An absent level can't be dereferenced, hence the separate word for
    // it.
    SCOPED_TRACE(row.level ? QString::number(*row.level).toStdString() : std::string("none"));
    EXPECT_EQ(s.captureLevelStatusText(row.level), QString::fromUtf8(row.microphoneText));
  }
}

// The wording follows the input source as well as the level. The waiting text for an absent level
// is also what a live session shows while quiet is still new, because the store then passes no
// level on to the text function.
TEST_F(TranslationSessionStoreCaptureTest, QuietComputerAudioSaysWhatToCheck) {
  TranslationSessionStore& s = makeStore();
  s.setAudioInputSource(AudioInputSource::systemAudio);
  EXPECT_EQ(s.captureLevelStatusText(-60.5f),
            QStringLiteral("No sound from the computer. Check that something is playing and "
                           "isn't muted."));
  EXPECT_EQ(s.captureLevelStatusText(std::nullopt),
            QStringLiteral("Listening to the computer's sound, waiting for speech..."));
}

// The first buffers of a capture are quiet before any sound could come: the warning about quiet
// audio waits until the quiet has lasted as long as the silence a line settles after.
TEST_F(TranslationSessionStoreCaptureTest, QuietAudioIsAWaitUntilItLastsTheSilenceWindow) {
  TranslationSessionStore& s = makeRunningStore(AudioInputSource::systemAudio, 5);
  const QString waiting =
      QStringLiteral("Listening to the computer's sound, waiting for speech...");
  const QString warning = QStringLiteral(
      "No sound from the computer. Check that something is playing and isn't muted.");
  // The first quiet report stores the current time together with generation 5. No time has passed
  // since, so the status is still the waiting text.
  reportSystemLevel(s, 8, -120.0f, 5);
  EXPECT_EQ(s.statusMessage(), waiting);
  EXPECT_EQ(s.latestAudioLevel(), -120.0f);  // the level itself is not held back
  // The reports fall at 0, 1.499 and 1.5. The comparison is "at least", so the warning is due at
  // exactly 1.5 and not a step earlier.
  advance(1.499);
  reportSystemLevel(s, 9, -120.0f, 5);
  EXPECT_EQ(s.statusMessage(), waiting);
  advance(0.001);
  reportSystemLevel(s, 10, -120.0f, 5);
  EXPECT_EQ(s.statusMessage(), warning);

  // Sound in between starts the window again.
  reportSystemLevel(s, 11, -20.0f, 5);
  // The -20 before it cleared the stored start, so this report opens a new window. Had the old
  // start been kept, 1.5 would already have passed and the warning would show here.
  reportSystemLevel(s, 12, -120.0f, 5);
  EXPECT_EQ(s.statusMessage(), waiting);
  advance(1.5);
  reportSystemLevel(s, 13, -120.0f, 5);
  EXPECT_EQ(s.statusMessage(), warning);

  // So does the next session's pipeline.
  s.setPipelineLifecycle({.generation = 6,
                          .phase = PipelineLifecyclePhase::running,
                          .startConfiguration = std::nullopt});
  // The stored start still belongs to generation 5 and is 1.5 old. It is replaced because the
  // generations differ; judged by time alone, the new pipeline would open with the warning.
  reportSystemLevel(s, 1, -120.0f, 6);
  EXPECT_EQ(s.statusMessage(), waiting);
}

// The second report carries generation 3 while the pipeline is at 4, so it returns before the
// first setter: the count stays at 1, not 9, and the level at -30, not -10.
TEST_F(TranslationSessionStoreCaptureTest, AReportOfAnEarlierGenerationChangesNothing) {
  TranslationSessionStore& s = makeRunningStore(AudioInputSource::systemAudio, 4);
  reportSystemLevel(s, 1, -30.0f, 4);
  const QString status = s.statusMessage();
  reportSystemLevel(s, 9, -10.0f, 3);
  EXPECT_EQ(s.audioSampleCount(), 1);
  EXPECT_EQ(s.latestAudioLevel(), -30.0f);
  EXPECT_EQ(s.statusMessage(), status);
}

// The generation matches here, so the phase check alone has to drop the report.
TEST_F(TranslationSessionStoreCaptureTest, AReportWhileThePipelineIsNotRunningIsIgnored) {
  TranslationSessionStore& s = makeStore();
  s.setPipelineLifecycle({.generation = 2,
                          .phase = PipelineLifecyclePhase::starting,
                          .startConfiguration = std::nullopt});
  reportSystemLevel(s, 8, -20.0f, 2);
  EXPECT_EQ(s.audioSampleCount(), 0);
  EXPECT_EQ(s.latestAudioLevel(), std::nullopt);
}

// The capture's address is compared before generation or phase. Both calls carry the current
// generation 1, so identity is the one thing that separates the ignored report from the accepted
// one.
TEST_F(TranslationSessionStoreCaptureTest, AReportOfAnotherCaptureIsIgnored) {
  TranslationSessionStore& s = makeRunningStore(AudioInputSource::microphone, 1);
  const auto stranger =
      MicrophoneAudioCapture::create({.service = audio, .mainThread = mainThread});
  // Called on the store itself, since the adapter would post a microphone report and the count
  // would be unchanged at the check below whatever the store did with it.
  s.applyCaptureLevel(*stranger, 1, 8, -20.0f);
  EXPECT_EQ(s.audioSampleCount(), 0);
  s.applyCaptureLevel(s.microphoneAudioCapture(), 1, 8, -20.0f);
  EXPECT_EQ(s.audioSampleCount(), 8);
}

// The setters signal changes, not calls: the count goes from 0 to 8 once, and the repeated 8 is
// silent.
TEST_F(TranslationSessionStoreCaptureTest, EqualReportsDoNotNotifyAgain) {
  TranslationSessionStore& s = makeRunningStore(AudioInputSource::systemAudio, 1);
  int countChanges = 0;
  int levelChanges = 0;
  QObject::connect(&s, &TranslationSessionStore::audioSampleCountChanged,
                   [&countChanges] { ++countChanges; });
  QObject::connect(&s, &TranslationSessionStore::latestAudioLevelChanged,
                   [&levelChanges] { ++levelChanges; });
  reportSystemLevel(s, 8, std::nullopt, 1);
  reportSystemLevel(s, 8, std::nullopt, 1);
  EXPECT_EQ(countChanges, 1);
  EXPECT_EQ(levelChanges, 0);  // two absent levels are equal
}

// Count and level are stored before the pause is looked at, so they go on changing while the
// status is held. Without the pause, -20 would give the transcribing text.
TEST_F(TranslationSessionStoreCaptureTest, WhilePausedTheStatusSaysPaused) {
  TranslationSessionStore& s = makeRunningStore(AudioInputSource::systemAudio, 1);
  s.setIsPaused(true);
  reportSystemLevel(s, 16, -20.0f, 1);
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Paused"));
  EXPECT_EQ(s.audioSampleCount(), 16);
}

// A single line is enough to keep level reports from writing the status, though they still update
// the level.
TEST_F(TranslationSessionStoreCaptureTest, WithCaptionsOnScreenTheStatusStays) {
  TranslationSessionStore& s = makeRunningStore(AudioInputSource::systemAudio, 1);
  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = QStringLiteral("hello");
  s.setLines({line});
  s.setStatusMessage(QStringLiteral("Listening"));
  reportSystemLevel(s, 8, -20.0f, 1);
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Listening"));
  EXPECT_EQ(s.latestAudioLevel(), -20.0f);
}

// One adapter serves both captures. The comparison is by address, so a capture holding a different
// adapter would fail it.
TEST_F(TranslationSessionStoreCaptureTest, TheCapturesReportToTheStoresAdapter) {
  TranslationSessionStore& s = makeStore();
  EXPECT_EQ(s.microphoneAudioCapture().delegate().get(), &s.microphoneAudioCaptureDelegate());
}

// The first sample marks each buffer. 1 and 2 carry the attached generation, one from each
// capture; 3 carries generation 4.
TEST_F(TranslationSessionStoreCaptureTest, BuffersReachOnlyTheTranscriberOfTheAttachedGeneration) {
  TranslationSessionStore& s = makeStore();
  const auto transcriber = std::make_shared<RecordingTranscriber>();
  s.audioSamplePipelineRegistry().attach(5, transcriber);
  s.microphoneAudioCaptureDelegate().microphoneAudioCaptureDidOutput(s.microphoneAudioCapture(),
                                                                     markedBuffer(1), 5);
  s.systemAudioCaptureDelegate().systemAudioCaptureDidOutput(s.systemAudioCapture(),
                                                             markedBuffer(2), 5);
  s.microphoneAudioCaptureDelegate().microphoneAudioCaptureDidOutput(s.microphoneAudioCapture(),
                                                                     markedBuffer(3), 4);
  // From here no generation has a receiver: buffer 4 carries the right number, 5, and is still
  // dropped.
  s.audioSamplePipelineRegistry().detach();
  s.systemAudioCaptureDelegate().systemAudioCaptureDidOutput(s.systemAudioCapture(),
                                                             markedBuffer(4), 5);
  EXPECT_EQ(transcriber->appendedFirstSamples(), (std::vector<float>{1, 2}));
  // Buffers never go through the main thread.
  EXPECT_FALSE(scheduler.hasPostedWork());
}

TEST_F(TranslationSessionStoreCaptureTest,
       AMicrophoneLevelReportReachesTheMainThreadOncePerReport) {
  TranslationSessionStore& s = makeRunningStore(AudioInputSource::microphone, 2);
  QList<qint64> countsOnMainThread;
  // Connected without a context object, so the lambda runs in whichever thread emits the signal.
  // That is what lets the thread check catch a store call made on the sample thread.
  QObject::connect(&s, &TranslationSessionStore::audioSampleCountChanged, [&] {
    EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
    countsOnMainThread.append(s.audioSampleCount());
  });
  // Both references are fetched before the thread starts, so the sample thread uses the adapter
  // and the capture but calls nothing on the store.
  MicrophoneAudioCaptureDelegate& delegate = s.microphoneAudioCaptureDelegate();
  MicrophoneAudioCapture& capture = s.microphoneAudioCapture();
  std::thread sampleThread([&delegate, &capture] {
    delegate.microphoneAudioCaptureDidUpdateSampleCount(capture, 1, -30.0f, 2);
    delegate.microphoneAudioCaptureDidUpdateSampleCount(capture, 8, -25.0f, 2);
  });
  // After the join both reports have been posted, in order, and the references captured by the
  // thread are no longer in use.
  sampleThread.join();
  EXPECT_TRUE(countsOnMainThread.isEmpty());  // nothing ran on the sample thread

  // Runs the two posted tasks on this thread. They are not merged, so the counts 1 and 8 arrive
  // one after the other.
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(countsOnMainThread, (QList<qint64>{1, 8}));
  EXPECT_EQ(s.latestAudioLevel(), -25.0f);
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Hearing the microphone, captioning live..."));
}

TEST_F(TranslationSessionStoreCaptureTest, TheRefreshKeepsASelectionThatIsStillOffered) {
  // One device is offered but two are expected below: the listing puts the system default in
  // front.
  audio.devices = {{.uniqueId = QStringLiteral("usb-mic"), .localizedName = QStringLiteral("USB")}};
  TranslationSessionStore& s = makeStore();
  // Otherwise holdsAnyTask could be true because of that earlier work and say nothing about the
  // refresh.
  scheduler.advance(Duration::zero());  // the construction's availability check ends
  s.setSelectedMicrophoneInputDeviceId(QStringLiteral("usb-mic"));
  s.refreshMicrophoneInputDevices();
  EXPECT_TRUE(s.holdsAnyTask());
  scheduler.runPending();
  // The listing drops its own task once it is back on the main thread, just before it sets the
  // devices.
  EXPECT_FALSE(s.holdsAnyTask());
  ASSERT_EQ(s.microphoneInputDevices().size(), 2);
  EXPECT_EQ(s.microphoneInputDevices().at(0).id, kSystemDefault);
  EXPECT_EQ(s.microphoneInputDevices().at(1).id, QStringLiteral("usb-mic"));
  EXPECT_EQ(s.selectedMicrophoneInputDeviceId(), QStringLiteral("usb-mic"));
}

TEST_F(TranslationSessionStoreCaptureTest, AnUnpluggedSelectionFallsBackToTheSystemDefault) {
  audio.devices = {{.uniqueId = QStringLiteral("usb-mic"), .localizedName = QStringLiteral("USB")}};
  TranslationSessionStore& s = makeStore();
  s.setSelectedMicrophoneInputDeviceId(QStringLiteral("usb-mic"));
  // The selection is judged against the list that comes back, so the device has to be gone before
  // discovery runs.
  audio.devices.clear();
  s.refreshMicrophoneInputDevices();
  EXPECT_EQ(s.selectedMicrophoneInputDeviceId(), QStringLiteral("usb-mic"));  // not listed yet
  scheduler.runPending();
  ASSERT_EQ(s.microphoneInputDevices().size(), 1);
  EXPECT_EQ(s.microphoneInputDevices().at(0).id, kSystemDefault);
  EXPECT_EQ(s.selectedMicrophoneInputDeviceId(), kSystemDefault);
  // The fallback is stored too, so the settings no longer name the missing device.
  EXPECT_EQ(
      settings->stringValue(QString::fromLatin1(session_keys::kSelectedMicrophoneInputDevice)),
      kSystemDefault);
}

TEST_F(TranslationSessionStoreCaptureTest, AStoredMicrophoneThatIsGoneFallsBackAtLaunch) {
  // Written before the store is made, because the stored selection is checked while makeStore
  // runs; the test asks for no refresh.
  settings->set(QString::fromLatin1(session_keys::kSelectedMicrophoneInputDevice),
                QStringLiteral("gone"));
  const TranslationSessionStore& s = makeStore();
  EXPECT_EQ(s.selectedMicrophoneInputDeviceId(), kSystemDefault);
}

}  // namespace
}  // namespace orvane::test
