/*
 * Drives a QuitCoordinator with a scripted alert, file chooser, clipboard, screens and scheduler,
 * and checks what it asks, what it saves and when it lets the process end. In most cases a store
 * is set up, the alert's answers are queued, requestQuit() is called and the clock is advanced by
 * hand past the capture stop. A running or starting session brings one question, and work that
 * could not be saved brings another. The callbacks append to one shared event list, so both the
 * order and the time of the steps can be compared. The hint bubble's timing and placement and the
 * two quit widgets are covered at the end.
 */
#include "ui/windows/quit_coordinator.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "foundation/files.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_quit.h"
#include "model/text/ui_text_storage.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/event_pump.h"
#include "support/fake_desktop_panel.h"
#include "support/fake_file_chooser.h"
#include "support/fake_screens.h"
#include "support/qt_printing.h"
#include "support/scripted_alert.h"
#include "support/ui_language.h"
#include "ui/windows/quit_widgets.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder; being relative, it then resolves against the directory
// the tests run in.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using platform::Alert;
using platform::Rect;

// Holds the fakes, the coordinator built on them, and the recorded results the tests compare. The
// scheduler, store, data folder and transcripts folder come from the base fixture.
class QuitCoordinatorTest : public test::TranslationSessionStoreTest {
 protected:
  QuitCoordinatorTest() {
    QObject::connect(&coordinator, &QuitCoordinator::willTerminate, [this] {
      events.append(QStringLiteral("willTerminate@") +
                    QString::number(toSeconds(scheduler.now() - start), 'f', 1));
    });
    // One 1440x900 screen whose usable area ends at y 875, counted upwards; the hint positions
    // expected below are derived from that 875.
    screens.setScreens({test::FakeScreens::plain({0, 0, 1440, 900}, Rect{0, 0, 1440, 875})});
  }

  // A stop the test started tears the microphone captures down on their own threads and ends
  // through posted events: the store goes only after it, however long a busy machine takes.
  void TearDown() override {
    // Tests that never make a store leave this null, and there is no stop to wait for.
    if (store) {
      EXPECT_TRUE(test::pumpEventsUntil([this] { return !store->isCaptureStopPending(); },
                                        std::chrono::seconds(120), &scheduler))
          << "the capture stop did not end";
    }
    // Running posted work can post more, so Qt's queue and the scheduler's are drained in turns.
    // The limit of 200 turns keeps work that reposts itself from hanging the teardown.
    for (int step = 0; step < 200; ++step) {
      QCoreApplication::sendPostedEvents();
      if (!scheduler.hasPostedWork()) break;
      scheduler.runPending();
    }
    QCoreApplication::sendPostedEvents();
    test::TranslationSessionStoreTest::TearDown();
  }

  // Marks the session running through its flag alone. `start` is reset here so that event times
  // count from the moment the session is live.
  TranslationSessionStore& liveStore() {
    coordinator.setSession(&makeStore());
    store->setIsRunning(true);
    start = scheduler.now();
    return *store;
  }

  // A live session whose transcript the data folder does not take: a file stands where the
  // transcripts folder should be.
  TranslationSessionStore& liveStoreThatCannotSave() {
    liveStore();
    store->setIsTranscriptPersistenceEnabled(true);
    // The store made the folder when it listed it.
    QDir(transcriptsFolder).removeRecursively();
    // Opening for writing creates an empty file at the folder's own path. That only works once the
    // folder is gone, which is why the removal comes first.
    QFile blocker(transcriptsFolder);
    EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
    store->updateAutosaveDraft(QStringLiteral("Welcome to the review"), QStringLiteral("Hola"));
    return *store;
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  test::ScriptedAlert alert;
  test::FakeFileChooser chooser;
  RecordingClipboard clipboard;
  test::FakeScreens screens;
  QStringList events;
  TimePoint start = scheduler.now();
  // Points at the latest panel, which the coordinator owns. After another hint is made, an older
  // copy of this pointer is good for comparing addresses, not for use.
  test::FakeDesktopPanel* hint = nullptr;
  QStringList hintTexts;
  // The records the application holds besides the session's transcripts.
  QuitCoordinator::HeldRecords heldRecords;
  // Where the application keeps held work when asked to, and what it was told was saved.
  QStringList keptIn{QStringLiteral("/home/user/.cache/Orvane/Unsaved Transcripts")};
  // Counts the calls to keepHeldWork, so a test can tell the keep before the question from the one
  // made for a copy.
  int keeps = 0;
  QList<kept_files::Item> savedElsewhere;
  // Neither this folder nor the documents folder below is created by the fixture; a test that
  // needs one makes it.
  const QString home = dataFolder.path() + QStringLiteral("/home");
  const QString documents = home + QStringLiteral("/Documents");
  // Declared last because its options refer to the members above and its callbacks write to them.
  // Members are destroyed in reverse order, so the coordinator goes before anything it refers to.
  QuitCoordinator coordinator{{
      .scheduler = scheduler,
      .defaults = *defaults,
      .alert = alert,
      .screens = screens,
      .quitApplication = [this] { events.append(QStringLiteral("quit")); },
      .activateApplication = [this] { events.append(QStringLiteral("activate")); },
      .makeHintPanel =
          [this](const QString& text) {
            // The text is recorded apart from the panel, so it can still be checked when the panel
            // has been replaced.
            hintTexts.append(text);
            auto panel = std::make_unique<test::FakeDesktopPanel>();
            panel->setFrame({0, 0, 300, 60});
            hint = panel.get();
            return panel;
          },
      .fileChooser = &chooser,
      .clipboard = &clipboard,
      .documentsFolder = documents,
      .homeFolder = home,
      .heldRecords = [this] { return heldRecords; },
      .markHeldRecordsTaken = [this] { heldRecords = {}; },
      .keepHeldWork =
          [this] {
            ++keeps;
            return keptIn;
          },
      .heldWorkSavedElsewhere =
          [this](const QList<kept_files::Item>& items) { savedElsewhere.append(items); },
  }};
};

const QString kRecordFailure =
    QStringLiteral("Couldn't save the meeting record: /data/Meetings: Read-only file system");
const QString kRecordText = QString::fromUtf8("# 会议记录 2026-12-17 2230\n\n22:30:01  Hello");
const QString kRecordName = QString::fromUtf8("2026-12-17 2230 会议记录.md");

// The same text serves as the clipboard copy and as the content of the one file item, so a test
// can compare either result with kRecordText.
QuitCoordinator::HeldRecords oneRecord() {
  return {.count = 1,
          .failures = {kRecordFailure},
          .text = kRecordText,
          .items = {kept_files::singleFileItem(kRecordName, kRecordText.toUtf8())}};
}

// Sorted, because the expected lists are sorted the same way and the comparison must not depend on
// directory order.
QStringList filesIn(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files);
  names.sort();
  return names;
}

// With "Save Transcript Files" off the meeting record is the only copy of the talk: a quit asks
// about it as about a transcript.
TEST_F(QuitCoordinatorTest, AHeldMeetingRecordIsAskedAboutAndCopiedBeforeQuitting) {
  const test::UiLanguage english("en-US");
  // The store is left idle, so no question about a running session comes first and the single
  // scripted answer reaches the question about the record.
  coordinator.setSession(&makeStore());
  heldRecords = oneRecord();
  alert.responses = {Alert::Response::third};
  coordinator.requestQuit();
  ASSERT_EQ(alert.shown.size(), 1u);
  EXPECT_EQ(alert.shown[0].text, QStringLiteral("A record of this session could not be saved."));
  EXPECT_TRUE(alert.shown[0].informativeText.startsWith(kRecordFailure))
      << alert.shown[0].informativeText.toStdString();
  EXPECT_TRUE(alert.shown[0].informativeText.endsWith(
      QStringLiteral("A copy is kept in /home/user/.cache/Orvane/Unsaved Transcripts. Save it "
                     "where you want it, or copy it, before quitting.")))
      << alert.shown[0].informativeText.toStdString();
  EXPECT_EQ(clipboard.texts, QStringList{kRecordText});
  EXPECT_EQ(keeps, 2) << "before the question, and for the copy, which lives as long as the "
                         "process: a file keeps it too";
  EXPECT_EQ(store->statusMessage(),
            QStringLiteral("Transcript copied. A copy is also kept in "
                           "/home/user/.cache/Orvane/Unsaved Transcripts, in case you quit before "
                           "pasting it."));
  EXPECT_FALSE(events.contains(QStringLiteral("quit")));
  // The copy called markHeldRecordsTaken, which emptied heldRecords, so nothing is left to ask
  // about.
  coordinator.requestQuit();
  EXPECT_EQ(alert.shown.size(), 1u) << "taken: the next quit goes through";
  EXPECT_TRUE(events.contains(QStringLiteral("quit")));
}

// Held transcripts of two sessions and a record: one question counts them, and Save As writes
// each into the chosen folder as files of its own, named as the fallback folder names them.
TEST_F(QuitCoordinatorTest, SaveAsWritesEachHeldTranscriptAndRecordAsFilesOfItsOwn) {
  const test::UiLanguage english("en-US");
  liveStoreThatCannotSave();
  store->setSavedTranscriptContentMode(SavedTranscriptContentMode::originalAndTranslation);
  // Ending the first session while its folder is blocked leaves its transcript held. The second
  // session then runs and adds its own, which gives the count of two.
  store->stopIfActive();
  advance(0.1);
  store->setIsRunning(true);
  store->updateAutosaveDraft(QStringLiteral("Second session"), QStringLiteral("Adios"));
  heldRecords = oneRecord();
  const QString target = dataFolder.path() + QStringLiteral("/kept");
  ASSERT_TRUE(QDir().mkpath(target));
  // An earlier save of the same record is there already: it is not replaced.
  QFile earlier(target + u'/' + kRecordName);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("earlier");
  earlier.close();
  chooser.nextFolder = target;
  // The first answer ends the running session, the second picks Save As for the held work.
  alert.responses = {Alert::Response::first, Alert::Response::first};
  // Fixes the umask so that the mode checked below is known: 0666 without the bits of 022 is 0644.
  // The process-wide value is put back right after the save, before any assertion can leave the
  // test.
  const mode_t umask = ::umask(022);
  coordinator.requestQuit();
  advance(0.4);
  ::umask(umask);
  // Both transcripts are still listed after the save, while holdsUnsavedTranscript() is false
  // further down. The list alone therefore does not tell whether something still waits to be
  // saved.
  const QList<UnsavedTranscript> held = store->unsavedTranscripts();
  ASSERT_EQ(held.size(), 2);
  ASSERT_EQ(alert.shown.size(), 2u);
  EXPECT_EQ(alert.shown[1].text, QStringLiteral("2 transcripts and 1 record could not be saved."));
  EXPECT_TRUE(alert.shown[1].informativeText.contains(transcriptsFolder));
  EXPECT_TRUE(alert.shown[1].informativeText.contains(kRecordFailure));
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_EQ(chooser.requests[0].confirmTitle, QStringLiteral("Save Here"));

  const QString first = transcript_files::stem(held[0].baseFileName);
  const QString second = transcript_files::stem(held[1].baseFileName);
  // The plain name is taken by the earlier file, so the record gets " 2" before its extension.
  const QString numbered = QString::fromUtf8("2026-12-17 2230 会议记录 2.md");
  // Two transcripts with an original and a translation each make four files; the earlier record
  // and the numbered one bring the folder to six.
  QStringList expected{first + "_original.txt",
                       first + "_translation.txt",
                       second + "_original.txt",
                       second + "_translation.txt",
                       kRecordName,
                       numbered};
  expected.sort();
  EXPECT_EQ(filesIn(target), expected);
  EXPECT_EQ(files::readText(target + u'/' + first + "_original.txt").value_or(QString()),
            "Welcome to the review");
  EXPECT_EQ(files::readText(target + u'/' + second + "_translation.txt").value_or(QString()),
            "Adios");
  EXPECT_EQ(files::readText(target + u'/' + numbered).value_or(QString()), kRecordText);
  EXPECT_EQ(files::readText(target + u'/' + kRecordName).value_or(QString()), "earlier");
  // The place is the user's: written as any program writes there, under their umask.
  struct stat written {};
  ASSERT_EQ(::stat(QFile::encodeName(target + u'/' + numbered).constData(), &written), 0);
  EXPECT_EQ(written.st_mode & 07777, 0644u);

  // Counted in items, not files: two transcripts and one record, although five new files were
  // written.
  EXPECT_EQ(savedElsewhere.size(), 3) << "the application is told, so the copies can go";
  EXPECT_TRUE(events.contains(QStringLiteral("quit")));
  EXPECT_FALSE(store->holdsUnsavedTranscript());
  EXPECT_TRUE(heldRecords.isEmpty()) << "the records were marked taken";
}

// One transcript and one meeting record are two things, not "2 transcripts and records"; a
// transcript the user copied already is not counted again.
TEST_F(QuitCoordinatorTest, TheQuestionCountsTranscriptsAndRecordsApart) {
  const test::UiLanguage english("en-US");
  liveStoreThatCannotSave();
  heldRecords = oneRecord();
  // The queued answer ends the session; once the queue is used up, `response` answers each later
  // question, here with Don't Quit.
  alert.responses = {Alert::Response::first};
  alert.response = Alert::Response::second;
  coordinator.requestQuit();
  advance(0.4);
  ASSERT_EQ(alert.shown.size(), 2u);
  EXPECT_EQ(alert.shown[1].text, QStringLiteral("1 transcript and 1 record could not be saved."));

  // Marks the first transcript as taken without removing it from the list. The second quit
  // therefore finds two listed but asks about one.
  store->markUnsavedTranscriptTaken();
  store->setIsRunning(true);
  store->updateAutosaveDraft(QStringLiteral("Second session"), QStringLiteral("Adios"));
  alert.responses = {Alert::Response::first};
  coordinator.requestQuit();
  advance(0.4);
  // Each quit shows two questions, one for the running session and one for the held work, so the
  // second quit's count is at index 3.
  ASSERT_EQ(alert.shown.size(), 4u);
  EXPECT_EQ(store->unsavedTranscripts().size(), 2);
  EXPECT_EQ(alert.shown[3].text, QStringLiteral("1 transcript and 1 record could not be saved."));
}

TEST_F(QuitCoordinatorTest, AnUnsavedTranscriptIsSavedElsewhereBeforeQuitting) {
  const test::UiLanguage english("en-US");
  keptIn.clear();  // no fallback folder took it either
  liveStoreThatCannotSave();
  // The folder must exist for the chooser to start in it; the next test covers the case where it
  // does not.
  ASSERT_TRUE(QDir().mkpath(documents));
  chooser.nextFolder = documents;
  alert.responses = {Alert::Response::first, Alert::Response::first};
  coordinator.requestQuit();
  advance(0.4);
  ASSERT_EQ(alert.shown.size(), 2u);
  const Alert::Message& asked = alert.shown[1];
  EXPECT_EQ(asked.text, QStringLiteral("The transcript of this session could not be saved."));
  EXPECT_TRUE(asked.informativeText.contains(transcriptsFolder))
      << asked.informativeText.toStdString();
  EXPECT_TRUE(asked.informativeText.endsWith(QStringLiteral("otherwise it is lost.")))
      << asked.informativeText.toStdString();
  EXPECT_EQ(asked.firstButton, QStringLiteral("Save As…"));
  EXPECT_EQ(asked.secondButton, QStringLiteral("Don't Quit"));
  EXPECT_EQ(asked.thirdButton, QStringLiteral("Copy Transcript"));
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_EQ(chooser.requests[0].startFolder, documents);
  // The files the data folder would have got: in the default mode the original alone.
  const QStringList names = filesIn(documents);
  ASSERT_EQ(names.size(), 1) << names.join(u' ').toStdString();
  EXPECT_TRUE(names[0].endsWith(QStringLiteral("Welcome-to-the-review.txt")))
      << names[0].toStdString();
  EXPECT_EQ(files::readText(documents + u'/' + names[0]).value_or(QString()),
            "Welcome to the review");
  // One activation precedes each of the two questions. willTerminate has to come before quit, and
  // both wait for the stop to finish at 0.4 s.
  EXPECT_EQ(events, (QStringList{"activate", "activate", "willTerminate@0.4", "quit"}));
}

// Without a documents folder the chooser opens in the home folder, not wherever the process
// was started.
TEST_F(QuitCoordinatorTest, WithoutADocumentsFolderTheChooserOpensAtHome) {
  liveStoreThatCannotSave();
  ASSERT_FALSE(QFileInfo::exists(documents));
  alert.responses = {Alert::Response::first, Alert::Response::first};
  // Should the question come back after the chooser, this standing answer ends the exchange
  // without quitting.
  alert.response = Alert::Response::second;
  coordinator.requestQuit();
  advance(0.4);
  ASSERT_EQ(chooser.requests.size(), 1u);
  EXPECT_EQ(chooser.requests[0].startFolder, home);
}

TEST_F(QuitCoordinatorTest, ACancelledOrFailedSaveAsksAgain) {
  const test::UiLanguage english("en-US");
  liveStoreThatCannotSave();
  // No folder stands for a chooser the user cancelled. The three questions are then the running
  // session, the held transcript, and the held transcript again.
  chooser.nextFolder = std::nullopt;
  alert.responses = {Alert::Response::first, Alert::Response::first};
  alert.response = Alert::Response::second;
  coordinator.requestQuit();
  advance(0.4);
  EXPECT_EQ(alert.shown.size(), 3u) << "the cancel leads back to the question";
  EXPECT_FALSE(events.contains(QStringLiteral("quit")));

  // The transcripts folder is a plain file here, so no path below it can be created and the save
  // has to fail.
  chooser.nextFolder = transcriptsFolder + QStringLiteral("/x");
  // The session ended during the first quit, so only the held transcript is asked about: Save As
  // fails, the question returns and is declined, which takes the total from 3 to 5.
  alert.responses = {Alert::Response::first};
  coordinator.requestQuit();
  advance(0.1);
  EXPECT_EQ(alert.shown.size(), 5u) << "a save that fails says so and asks again";
  EXPECT_TRUE(store->statusMessage().startsWith(QStringLiteral("Could not save the transcript: ")))
      << store->statusMessage().toStdString();
  EXPECT_FALSE(events.contains(QStringLiteral("quit")));
  EXPECT_TRUE(store->holdsUnsavedTranscript());
  EXPECT_TRUE(savedElsewhere.isEmpty());
}

TEST_F(QuitCoordinatorTest, CopyKeepsTheApplicationAndTheNextQuitGoesThrough) {
  const test::UiLanguage english("en-US");
  liveStoreThatCannotSave();
  // Ends the session, then copies. The original and the translation go to the clipboard as one
  // text with a blank line between them.
  alert.responses = {Alert::Response::first, Alert::Response::third};
  coordinator.requestQuit();
  advance(1);
  EXPECT_EQ(clipboard.texts, QStringList{"Welcome to the review\n\nHola"});
  EXPECT_EQ(store->statusMessage(), UIText::transcriptCopiedBeforeQuit(keptIn));
  EXPECT_EQ(keeps, 2);
  EXPECT_FALSE(events.contains(QStringLiteral("quit"))) << "the clipboard lives with the process";
  // Still two questions in total: the session has ended and its transcript counts as taken.
  coordinator.requestQuit();
  EXPECT_EQ(alert.shown.size(), 2u);
  EXPECT_TRUE(events.contains(QStringLiteral("quit")));
}

TEST_F(QuitCoordinatorTest, DontQuitStaysAndTheNextQuitAsksAgain) {
  liveStoreThatCannotSave();
  alert.responses = {Alert::Response::first};
  alert.response = Alert::Response::second;
  coordinator.requestQuit();
  advance(1);
  EXPECT_EQ(alert.shown.size(), 2u);
  EXPECT_FALSE(events.contains(QStringLiteral("quit")));
  coordinator.requestQuit();
  // One more question, not two, because the session was already stopped by the first quit and only
  // its transcript is still open.
  EXPECT_EQ(alert.shown.size(), 3u);
  EXPECT_FALSE(events.contains(QStringLiteral("quit")));
  EXPECT_TRUE(store->holdsUnsavedTranscript());
}

TEST_F(QuitCoordinatorTest, WithoutAnActiveSessionItQuitsAtOnce) {
  // No session has been set and the clock has not moved, so the coordinator must cope without a
  // store and finish within the call.
  coordinator.requestQuit();
  EXPECT_EQ(events, (QStringList{"willTerminate@0.0", "quit"})) << "no store";
  events.clear();
  coordinator.setSession(&makeStore());
  coordinator.requestQuit();
  EXPECT_EQ(events, (QStringList{"willTerminate@0.0", "quit"}));
  EXPECT_TRUE(alert.shown.empty());
}

TEST_F(QuitCoordinatorTest, KeepGoingStopsNothing) {
  liveStore();
  alert.response = Alert::Response::second;
  coordinator.requestQuit();
  EXPECT_EQ(events, (QStringList{"activate"}));
  EXPECT_TRUE(store->isRunning());
  EXPECT_FALSE(coordinator.isQuitPending());
  // Ten seconds is well past the 3.4 s at which a pending quit gives up waiting, so a timer left
  // behind by the declined quit would show up here.
  advance(10);
  EXPECT_EQ(events, (QStringList{"activate"}));
  coordinator.requestQuit();
  EXPECT_EQ(alert.shown.size(), 2u) << "the next quit asks again";
}

TEST_F(QuitCoordinatorTest, EndAndQuitStopsWaitsAndQuits) {
  const test::UiLanguage english("en-US");
  liveStore();
  coordinator.requestQuit();
  ASSERT_EQ(alert.shown.size(), 1u);
  EXPECT_EQ(alert.shown[0].text, QStringLiteral("This session is still running. End it and quit?"));
  EXPECT_EQ(alert.shown[0].firstButton, QStringLiteral("End and quit"));
  EXPECT_EQ(alert.shown[0].secondButton, QStringLiteral("Keep going"));
  EXPECT_FALSE(store->isRunning()) << "the stop has started";
  EXPECT_TRUE(coordinator.isQuitPending());
  // Stepping to 0.39 s and then to 0.4 s pins the moment: a quit that came earlier would already
  // be in the list.
  advance(0.39);
  EXPECT_EQ(events, (QStringList{"activate"}));
  advance(0.01);
  EXPECT_EQ(events, (QStringList{"activate", "willTerminate@0.4", "quit"}));
}

TEST_F(QuitCoordinatorTest, ASessionThatNeverStopsIsGivenUpAfterThreePointFourSeconds) {
  liveStore();
  // The flags come back on as soon as the stop clears them.
  QObject::connect(store.get(), &TranslationSessionStore::isStartingChanged, [this] {
    if (!store->isStarting()) store->setIsStarting(true);
  });
  store->setIsStarting(true);
  coordinator.requestQuit();
  ASSERT_TRUE(store->isStarting());
  // The same two-step check as for a normal stop, now at the limit: nothing at 3.39 s, the quit at
  // 3.4 s.
  advance(3.39);
  EXPECT_EQ(events, (QStringList{"activate"}));
  advance(0.01);
  EXPECT_EQ(events, (QStringList{"activate", "willTerminate@3.4", "quit"}));
}

TEST_F(QuitCoordinatorTest, AStartingSessionAsksToo) {
  coordinator.setSession(&makeStore());
  // Starting without running must be enough to bring the question.
  store->setIsStarting(true);
  alert.response = Alert::Response::second;
  coordinator.requestQuit();
  EXPECT_EQ(alert.shown.size(), 1u);
}

TEST_F(QuitCoordinatorTest, TheDetailSaysWhetherTheTranscriptIsSaved) {
  const test::UiLanguage english("en-US");
  liveStore();
  // Declining leaves the session live, so the second request asks again and the two details differ
  // by the persistence setting alone.
  alert.response = Alert::Response::second;
  store->setIsTranscriptPersistenceEnabled(true);
  coordinator.requestQuit();
  store->setIsTranscriptPersistenceEnabled(false);
  coordinator.requestQuit();
  ASSERT_EQ(alert.shown.size(), 2u);
  EXPECT_EQ(alert.shown[0].informativeText,
            QStringLiteral("The transcript and notes are saved first."));
  EXPECT_EQ(alert.shown[1].informativeText, UIText::quitConfirmationDetail(false));
  EXPECT_NE(alert.shown[1].informativeText, alert.shown[0].informativeText);
}

TEST_F(QuitCoordinatorTest, TheHintShowsOnceFadesAndLeaves) {
  coordinator.showStillInMenuBarHintOnce();
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hintTexts, QStringList{UIText::stillInMenuBarHintText()});
  // The usable top 875 less 18 and the height 60 gives y 797; (1440 - 300) / 2 gives x 570.
  EXPECT_EQ(hint->frame(), (Rect{570, 797, 300, 60})) << "centred 18 below the usable top";
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->opacity, 0);
  // The fade-in is complete by 0.22 s. The hint is still opaque at 4.49 s, and a fade-out of 0.3 s
  // from 4.5 s ends with the panel hidden.
  advance(0.22);
  EXPECT_EQ(hint->opacity, 1);
  advance(4.5 - 0.22 - 0.01);
  EXPECT_EQ(hint->opacity, 1);
  advance(0.01 + 0.3);
  EXPECT_EQ(hint->opacity, 0);
  EXPECT_FALSE(hint->isVisible());

  coordinator.showStillInMenuBarHintOnce();
  EXPECT_EQ(hintTexts.size(), 1) << "once per user";
}

// Without a menu bar the pill sits inside the usable area: the hint hangs below it, not over it.
TEST_F(QuitCoordinatorTest, TheHintHangsBelowThePillItWouldCover) {
  const Rect visible{0, 0, 1440, 875};
  const platform::Size size{300, 60};
  // Without a pill the hint covers x 570 to 870 and y 797 to 857. The centred pill overlaps that,
  // so the hint drops to 830 - 18 - 60 = 752. The others leave it in place, including the pill
  // that starts exactly at x 870, since a shared edge is no overlap.
  const struct {
    const char* what;
    std::optional<Rect> pill;
    Rect hint;
  } cases[] = {
      {"no pill", std::nullopt, {570, 797, 300, 60}},
      {"a pill at the top, centred", Rect{620, 830, 200, 70}, {570, 752, 300, 60}},
      {"a pill above the usable area", Rect{620, 875, 200, 25}, {570, 797, 300, 60}},
      {"a pill off to the side", Rect{0, 830, 200, 70}, {570, 797, 300, 60}},
      {"touching the bubble's edge only", Rect{870, 830, 200, 70}, {570, 797, 300, 60}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QuitCoordinator::hintFrame(visible, size, c.pill), c.hint) << c.what;
  }
}

TEST_F(QuitCoordinatorTest, ANewHintReplacesTheOldOneAtOnce) {
  coordinator.showHintBubble("one");
  test::FakeDesktopPanel* first = hint;
  // The second hint appears at 2 s. After 4.4 s more the first one's 4.5 s are long over, yet the
  // second is still within its own; another 0.5 s takes it past its fade-out at 4.8 s.
  advance(2);
  coordinator.showHintBubble("two");
  EXPECT_FALSE(first == hint);
  advance(4.4);
  EXPECT_TRUE(hint->isVisible()) << "the new hint gets its full time";
  advance(0.5);
  EXPECT_FALSE(hint->isVisible());
}

// Renders at twice the size with a pixel ratio of 2, so a 100x40 widget gives a 200x80 image. The
// window background is not drawn, which lets the fill show through the transparent parts. A failed
// ASSERT here leaves this function, not the calling test.
void save(QWidget& widget, const char* name) {
  widget.resize(widget.sizeHint());
  QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(2);
  image.fill(QColor(0xF4, 0xF6, 0xF8));
  widget.render(&image, {}, {}, QWidget::DrawChildren);
  const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(image.save(folder + "/" + name)) << name;
}

TEST(QuitWidgetsTest, BubbleWrapsWithinItsWidthAndTheButtonNamesTheShortcut) {
  const test::UiLanguage english("en-US");
  HintBubble bubble(UIText::stillInMenuBarHintText());
  // The widest bubble is 420 + 2 * 8 + 1 = 437.
  EXPECT_LE(bubble.sizeHint().width(), HintBubble::kMaximumWidth + 2 * HintBubble::kMargin + 1);
  // The 11 repeats the vertical padding private to quit_widgets.cpp and the 8 repeats kMargin, so
  // a change there has to be made here too. The sum is 58, with 20 allowed for one line of text.
  EXPECT_GT(bubble.sizeHint().height(), 2 * 11 + 2 * 8 + 20) << "a long hint wraps";
  save(bubble, "hint-bubble.png");

  QuitOrvaneButton button;
  EXPECT_EQ(button.toolTip(), QString::fromUtf8("Quit Orvane（Ctrl+Q）"));
  save(button, "quit-button.png");
}

}  // namespace
}  // namespace orvane
