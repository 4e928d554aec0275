/*
 * Checks the short-lived messages of the store, its answers to a proposed language change and the
 * relaunch, all on a simulated clock. Times are stepped to just before and exactly onto each
 * deadline, so both a timer that fires early and one that fires late would show. Signal spies
 * count changes where the final value alone would not tell whether something was set twice. The
 * workspace is a fake that records launches, and quitting is replaced by a counter, so no process
 * is started or ended.
 */
#include <QSignalSpy>

#include "session/relaunch_command.h"
#include "session/translation_session_store.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/log_capture.h"

namespace orvane {
namespace {

using test::TranslationSessionStoreTest;

// Written out instead of taken from UIText, so that a change of wording shows up here.
const QString kTranscribeOnlyNotice = QStringLiteral("Translation is off in Transcribe Only mode.");

// --- toast ---

TEST_F(TranslationSessionStoreTest, EveryToastStaysItsFullTwoSeconds) {
  // The second toast appears at 1 second. At 2.5 seconds the first one's time is over, but the
  // second runs until 3.
  TranslationSessionStore& s = makeStore();
  s.showToast(QStringLiteral("first"));
  EXPECT_EQ(s.toastMessage(), "first");
  advance(1);
  s.showToast(QStringLiteral("second"));
  EXPECT_EQ(s.toastSequence(), 2);
  advance(1.5);
  EXPECT_EQ(s.toastMessage(), "second") << "the first timer does not hide the second toast";
  advance(0.5);
  EXPECT_EQ(s.toastMessage(), std::nullopt);
}

TEST_F(TranslationSessionStoreTest, ARepeatedToastCountsAsNew) {
  // The text never changes, so its signal comes once, while the sequence signal comes for both
  // toasts. At 3.8 seconds the first timer would long have fired; the second ends at 3.9.
  TranslationSessionStore& s = makeStore();
  QSignalSpy message(&s, &TranslationSessionStore::toastMessageChanged);
  QSignalSpy sequence(&s, &TranslationSessionStore::toastSequenceChanged);
  s.showToast(QStringLiteral("same"));
  advance(1.9);
  s.showToast(QStringLiteral("same"));
  EXPECT_EQ(message.count(), 1);
  EXPECT_EQ(sequence.count(), 2);
  advance(1.9);
  EXPECT_EQ(s.toastMessage(), "same");
  advance(0.1);
  EXPECT_EQ(s.toastMessage(), std::nullopt);
}

// --- transcribe-only notice ---

TEST_F(TranslationSessionStoreTest, TheTranscribeOnlyNoticeShowsOncePerActivation) {
  // The notice appears at 0 and the attempt at 6 seconds neither writes it again nor extends it: 6
  // + 3.9 + 0.1 brings its end to exactly 10 seconds.
  TranslationSessionStore& s = makeStore();
  s.showTranscribeOnlyNotice();
  EXPECT_EQ(s.statusMessage(), "Ready") << "only in the transcribe-only mode";

  s.setTranscribeOnlyMode(true);
  // Created after the mode switch, so that it counts only what the notice itself writes.
  QSignalSpy status(&s, &TranslationSessionStore::statusMessageChanged);
  s.showTranscribeOnlyNotice();
  EXPECT_EQ(s.statusMessage(), kTranscribeOnlyNotice);
  EXPECT_TRUE(s.hasShownTranscribeOnlyNoticeForCurrentActivation());
  advance(6);
  s.showTranscribeOnlyNotice();
  EXPECT_EQ(status.count(), 1) << "set once";
  advance(3.9);
  EXPECT_EQ(s.statusMessage(), kTranscribeOnlyNotice);
  advance(0.1);
  EXPECT_EQ(s.statusMessage(), "Ready") << "ten seconds after the first attempt";
  EXPECT_TRUE(s.hasShownTranscribeOnlyNoticeForCurrentActivation());

  s.showTranscribeOnlyNotice();
  EXPECT_EQ(s.statusMessage(), "Ready") << "not again in the same activation";
  s.setTranscribeOnlyMode(false);
  s.setTranscribeOnlyMode(true);
  s.showTranscribeOnlyNotice();
  EXPECT_EQ(s.statusMessage(), kTranscribeOnlyNotice) << "switching the mode resets the flag";
}

TEST_F(TranslationSessionStoreTest, TheNoticeLeavesAStatusWrittenMeanwhile) {
  // The timer is still running here and fires at ten seconds, but finds another text in the status
  // and leaves it.
  TranslationSessionStore& s = makeStore();
  s.setTranscribeOnlyMode(true);
  s.showTranscribeOnlyNotice();
  s.setStatusMessage(QStringLiteral("Receiving audio"));
  advance(10);
  EXPECT_EQ(s.statusMessage(), "Receiving audio");
}

TEST_F(TranslationSessionStoreTest, WhileRunningTheNoticeMakesWayForTheListeningText) {
  // The text that follows the notice depends on the running state and names the audio source, so
  // both are set before it is shown.
  TranslationSessionStore& s = makeStore();
  s.setTranscribeOnlyMode(true);
  s.setAudioInputSource(AudioInputSource::microphone);
  s.setIsRunning(true);
  s.showTranscribeOnlyNotice();
  advance(10);
  EXPECT_EQ(s.statusMessage(), "Listening to microphone, waiting for speech...");
}

TEST_F(TranslationSessionStoreTest, DismissingTheNoticeEndsItsTimer) {
  // Passing false stops the timer but keeps the shown flag, so the notice neither disappears by
  // itself nor comes back in this activation.
  TranslationSessionStore& s = makeStore();
  s.setTranscribeOnlyMode(true);
  s.showTranscribeOnlyNotice();
  s.dismissTranscribeOnlyNotice(false);
  advance(10);
  EXPECT_EQ(s.statusMessage(), kTranscribeOnlyNotice) << "a cancelled timer changes nothing";
  EXPECT_TRUE(s.hasShownTranscribeOnlyNoticeForCurrentActivation());
}

// --- detected language change ---

class LanguageChangeTest : public TranslationSessionStoreTest {
 protected:
  // Builds an equal value on each call, which the test for repeated proposals relies on.
  AutoDetectionLanguageChangeConfirmation proposal() const {
    return {.currentLanguage = language("ja-JP"),
            .detectedLanguage = language("en-US"),
            .targetLanguage = language("zh-CN"),
            .sourceText = QStringLiteral("Hello everyone"),
            .confidence = 0.9};
  }
};

TEST_F(LanguageChangeTest, AnswersWithoutAProposalDoNothing) {
  // The store is paused beforehand, since both answers would resume it if they went past their
  // check for a proposal.
  TranslationSessionStore& s = makeStore();
  s.setIsPaused(true);
  s.confirmAutoDetectedLanguage();
  s.dismissAutoDetectedLanguageChange();
  EXPECT_TRUE(s.isPaused());
  EXPECT_EQ(s.statusMessage(), "Ready");
  EXPECT_EQ(s.autoDetectionPreferredLanguage(), std::nullopt);
}

TEST_F(LanguageChangeTest, ConfirmingPrefersTheDetectedLanguageAndResumes) {
  TranslationSessionStore& s = makeStore();
  s.setPendingAutoDetectionLanguageChange(proposal());
  s.setIsPaused(true);
  // Moves the clock on, so that the time of the last recognition can match it only if resuming
  // sets it anew.
  advance(3);
  s.confirmAutoDetectedLanguage();
  EXPECT_EQ(s.pendingAutoDetectionLanguageChange(), std::nullopt);
  EXPECT_EQ(s.autoDetectionPreferredLanguage(), language("en-US"));
  EXPECT_FALSE(s.isPaused());
  EXPECT_EQ(s.lastRecognitionAt(), scheduler.now());
  EXPECT_EQ(s.statusMessage(), "Listening to computer audio, waiting for speech...");
  EXPECT_EQ(s.toastMessage(), std::nullopt) << "with transcript saving off";
}

TEST_F(LanguageChangeTest, DismissingKeepsTheSessionAndResumes) {
  // Unlike confirming, this leaves no preferred language behind, and the source language stays as
  // it was.
  TranslationSessionStore& s = makeStore();
  s.setPendingAutoDetectionLanguageChange(proposal());
  s.setIsPaused(true);
  s.dismissAutoDetectedLanguageChange();
  EXPECT_EQ(s.pendingAutoDetectionLanguageChange(), std::nullopt);
  EXPECT_EQ(s.autoDetectionPreferredLanguage(), std::nullopt);
  EXPECT_EQ(s.sourceLanguage(), language("ja-JP"));
  EXPECT_FALSE(s.isPaused());
  EXPECT_EQ(s.lastRecognitionAt(), scheduler.now());
}

TEST_F(LanguageChangeTest, AnEqualProposalIsStoredSilently) {
  // Clearing an already empty proposal and setting an equal one both stay silent; only the step
  // from none to one sends the signal.
  TranslationSessionStore& s = makeStore();
  QSignalSpy changed(&s, &TranslationSessionStore::pendingAutoDetectionLanguageChangeChanged);
  s.setPendingAutoDetectionLanguageChange(std::nullopt);
  s.setPendingAutoDetectionLanguageChange(proposal());
  s.setPendingAutoDetectionLanguageChange(proposal());
  EXPECT_EQ(changed.count(), 1);
}

// --- relaunch ---

TEST_F(TranslationSessionStoreTest, RelaunchStartsTheShellAndQuits) {
  TranslationSessionStore& s = makeStore();
  int quits = 0;
  // The counter returns without ending anything, which is just what a cancelled quit looks like to
  // the store.
  s.quitApplication = [&] { ++quits; };
  s.relaunch();
  ASSERT_EQ(workspace.launches.size(), 1u);
  EXPECT_EQ(workspace.launches[0].program, "/bin/sh");
  // The word "relaunch" fills $0, so $1 is the process id and $2 the program. The shell checks
  // every 0.1 seconds whether the old process still exists and replaces itself with the program
  // once it is gone. After 100 waits, about ten seconds, it gives up without starting anything.
  EXPECT_EQ(workspace.launches[0].arguments,
            (QStringList{"-c",
                         "i=0; while /bin/kill -0 \"$1\" 2>/dev/null; do i=$((i+1)); [ $i -gt 100 "
                         "] && exit 0; /bin/sleep 0.1; done; exec \"$2\"",
                         "relaunch", "777", "/opt/orvane/bin/orvane"}));
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(s.isRelaunching());

  s.relaunch();
  EXPECT_EQ(workspace.launches.size(), 1u) << "one relaunch at a time";
  // The flag falls at 11 seconds, a little after the shell's ten seconds of waiting are over.
  advance(10.9);
  EXPECT_TRUE(s.isRelaunching());
  advance(0.1);
  EXPECT_FALSE(s.isRelaunching()) << "a cancelled quit allows another attempt";
  s.relaunch();
  EXPECT_EQ(workspace.launches.size(), 2u);
}

TEST_F(TranslationSessionStoreTest, AFailedRelaunchIsLoggedAndKeepsRunning) {
  test::LogCapture log;
  // Makes the fake workspace refuse the launch with this text, which must reach the log unchanged.
  workspace.launchFailure = QStringLiteral("No such file or directory");
  TranslationSessionStore& s = makeStore();
  int quits = 0;
  s.quitApplication = [&] { ++quits; };
  s.relaunch();
  // The quit must not be reached when nothing was started, or the application would end with no
  // successor.
  EXPECT_EQ(quits, 0);
  EXPECT_FALSE(s.isRelaunching());
  EXPECT_EQ(log.messages("Orvane relaunch"),
            QStringList{"Orvane relaunch failed: No such file or directory"});
}

}  // namespace
}  // namespace orvane
