// The running session's transcript files: checkpoints, names, contents and failed saves.

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <cmath>

#include "foundation/files.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_session.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/qt_printing.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

// Minute and slug as the fixture's clock and the usual first line produce them; tests append "_2",
// "_original" or ".txt" to it.
const QString kStem = QStringLiteral("2025-03-07_14-05_Welcome-to-the-Q3-review");

// Runs sessions against a real temporary folder while time moves only through the scheduler. A
// typical test calls startSaving(), adds lines, advances the clock by checkpoint intervals and
// reads the folder; blockFolder() makes the saves fail until unblockFolder().
class TranslationSessionStoreTranscriptsTest : public TranslationSessionStoreLifecycleTest {
 protected:
  TranslationSessionStoreTranscriptsTest() {
    // Local time, so the name reads 14-05 whatever the machine's time zone.
    scheduler.setWallNow(QDateTime(QDate(2025, 3, 7), QTime(14, 5), Qt::LocalTime));
  }

  // The first call builds the store and later calls start another session on the same one, so held
  // transcripts and saved files carry over. Fixture fields that the store takes at construction
  // have to be set before the first call.
  TranslationSessionStore& startSaving(SavedTranscriptContentMode mode) {
    TranslationSessionStore& s = store ? *store : makeReadyStore();
    s.setIsTranscriptPersistenceEnabled(true);
    s.setSavedTranscriptContentMode(mode);
    QObject::connect(&s, &TranslationSessionStore::toastMessageChanged, [this] {
      // The signal also reports a toast going away, when there is no text to record.
      if (store->toastMessage()) toasts.append(*store->toastMessage());
    });
    s.startSession();
    settle();
    EXPECT_TRUE(s.isRunning()) << s.statusMessage().toStdString();
    return s;
  }

  // A line as the caption road leaves it, and the draft update that follows it.
  QUuid addLine(TranslationSessionStore& s, const QString& source, const QString& translation) {
    // lines() is edited as a copy and handed back whole through setLines(), so the store sees the
    // new line as one change.
    QList<CaptionLine> lines = s.lines();
    const QUuid id = QUuid::createUuid();
    lines.append({.id = id,
                  .sourceText = source,
                  .sourceDisplayText = source,
                  .translatedText = translation,
                  .translatedDisplayText = translation,
                  .translatedSourceText = source,
                  .createdAt = scheduler.wallNow(),
                  .isFinal = true,
                  .revision = 2,
                  .speakerLabel = std::nullopt,
                  .speaker = Speaker::unknown});
    s.setLines(lines);
    // A notice reaches the line without a draft update; a translation comes with one.
    const bool isNotice = translation.startsWith(QStringLiteral("Translation failed"));
    // "Translating..." is passed on like a real translation; updateAutosaveDraft() is what turns
    // it away.
    s.updateAutosaveDraft(source, isNotice ? std::nullopt : std::optional(translation));
    return id;
  }

  // As a failed translation leaves it: the notice stands in the line's translation place.
  static void markNotice(TranslationSessionStore& s, const QUuid& id) {
    // Only the state changes, not the text, so this has to run before the save that is meant to
    // skip the line.
    QList<CaptionLine> lines = s.lines();
    for (CaptionLine& line : lines) {
      if (line.id == id) line.translationState = CaptionLine::TranslationState::notice;
    }
    s.setLines(lines);
  }

  QString fileText(const QString& name) const {
    // A file that cannot be read yields a marker text, so a comparison fails with something
    // readable.
    const auto text = files::readText(transcriptsFolder + QLatin1Char('/') + name);
    return text ? *text : QStringLiteral("<missing>");
  }
  QStringList fileNames() const {
    // Directories are listed too, so one created by mistake shows up. Sorting by name makes the
    // list comparable, and a missing or blocked folder gives an empty list.
    return QDir(transcriptsFolder)
        .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }
  // Puts a plain file where the folder belongs, so the directory cannot be created and writes into
  // it fail.
  void blockFolder() {
    QDir().mkpath(dataFolder.path());
    QFile blocker(transcriptsFolder);
    // Opening for writing creates the file. A failed ASSERT leaves only this helper, not the test
    // that called it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  // Leaves nothing at the path; the next save creates the folder itself.
  void unblockFolder() { ASSERT_TRUE(QFile::remove(transcriptsFolder)); }

  QStringList toasts;
};

TEST_F(TranslationSessionStoreTranscriptsTest, CheckpointsWriteOnePairUnderTheFirstSavesName) {
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::originalAndTranslation);
  addLine(s, QStringLiteral("Welcome to the Q3 review"),
          QStringLiteral("Bienvenidos a la revisión del T3"));
  // The timer started with the draft update in addLine(), so nothing is due at 29 s and the first
  // checkpoint runs at 30 s.
  scheduler.advance(29s);
  EXPECT_TRUE(fileNames().isEmpty());
  scheduler.advance(1s);
  EXPECT_EQ(fileNames(), (QStringList{kStem + "_original.txt", kStem + "_translation.txt"}));
  EXPECT_EQ(fileText(kStem + "_original.txt"), "Welcome to the Q3 review");
  EXPECT_EQ(fileText(kStem + "_translation.txt"), "Bienvenidos a la revisión del T3");

  // A minute later the next checkpoint writes the whole transcript under the same names.
  scheduler.advance(40s);
  // Added 70 s after the first line, so the checkpoint at 90 s picks it up. It is also the second
  // line, which switches the save to composing from the lines, and its outer spaces must be gone
  // from the file.
  addLine(s, QStringLiteral("  Revenue grew.  "), QStringLiteral("Los ingresos crecieron."));
  scheduler.advance(30s);
  EXPECT_EQ(fileNames(), (QStringList{kStem + "_original.txt", kStem + "_translation.txt"}));
  EXPECT_EQ(fileText(kStem + "_original.txt"), "Welcome to the Q3 review\n\nRevenue grew.");
  EXPECT_EQ(fileText(kStem + "_translation.txt"),
            "Bienvenidos a la revisión del T3\n\nLos ingresos crecieron.");
  EXPECT_TRUE(s.savedTranscripts().isEmpty()) << "checkpoints do not reload the list";

  s.stopIfActive();
  settle();
  EXPECT_EQ(s.statusMessage(), UIText::transcriptSaved());
  // One toast for the whole session: the successful checkpoints before the stop stayed silent.
  EXPECT_EQ(toasts, QStringList{UIText::transcriptSaved()});
  ASSERT_EQ(s.savedTranscripts().size(), 1);
  // The library lists the pair as one entry whose id is the base name, though no file of exactly
  // that name is on disk.
  EXPECT_EQ(s.savedTranscripts()[0].id, kStem + ".txt");
  EXPECT_EQ(s.savedTranscripts()[0].translationFileName, kStem + "_translation.txt");
  // The ending save closed the draft, so the next session chooses a name of its own.
  EXPECT_EQ(s.activeAutosaveBaseFileName(), std::nullopt);

  // A second session with the same first line in the same minute.
  scheduler.setWallNow(QDateTime(QDate(2025, 3, 7), QTime(14, 5, 50), Qt::LocalTime));
  startSaving(SavedTranscriptContentMode::originalAndTranslation);
  addLine(s, QStringLiteral("Welcome to the Q3 review"), QStringLiteral("Hola"));
  s.stopIfActive();
  settle();
  // The number comes before "_original", because it is part of the base name that the pair shares.
  EXPECT_EQ(fileText(kStem + "_2_original.txt"), "Welcome to the Q3 review");
  EXPECT_EQ(s.savedTranscripts().size(), 2);
}

TEST_F(TranslationSessionStoreTranscriptsTest,
       PausedSessionsSkipCheckpointsAndSavingOffDropsTheDraft) {
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::original);
  addLine(s, QStringLiteral("first words"), QStringLiteral("primeras"));
  s.pauseSession();
  ASSERT_EQ(fileNames().size(), 1) << "the pause saves once";
  // Removing the file makes a checkpoint during the pause visible: it would write the file again.
  QFile::remove(transcriptsFolder + QLatin1Char('/') + fileNames()[0]);
  // Three intervals pass; the timer keeps ticking, but a paused session writes nothing.
  scheduler.advance(90s);
  EXPECT_TRUE(fileNames().isEmpty());
  s.resumeSession();
  s.setIsTranscriptPersistenceEnabled(false);
  // Turning saving off empties the draft at once, even though the session goes on.
  EXPECT_EQ(s.activeAutosaveSourceText(), "");
  // The session is running again, so the switched-off setting alone has to keep the folder empty.
  scheduler.advance(90s);
  EXPECT_TRUE(fileNames().isEmpty());
}

// One saving mode with a mix of real translations and notices, and the files that the stop should
// leave.
struct SavedTranslationCase {
  const char* name;
  SavedTranscriptContentMode mode;
  // Marks the second line as a notice; its text reads like a failure in each case.
  bool secondIsNotice;
  // Gives the first line a failure text as well and marks it, so no real translation is left.
  bool allNotices;
  QStringList expectedFiles;  // after the stem
  QString expectedText;       // of the last file
};

class SavedTranslationTest : public TranslationSessionStoreTranscriptsTest,
                             public testing::WithParamInterface<SavedTranslationCase> {};

// Notices stand where translations would; they are never saved as translations.
TEST_P(SavedTranslationTest, NoticesAndPlaceholdersStayOutOfTheSavedTranslation) {
  const SavedTranslationCase& c = GetParam();
  TranslationSessionStore& s = startSaving(c.mode);
  // The first line also supplies the slug, so its source stays the same in each case.
  const QUuid first = addLine(
      s, QStringLiteral("Welcome to the Q3 review"),
      c.allNotices ? QStringLiteral("Translation failed: engine down") : QStringLiteral("Hola"));
  const QUuid second =
      addLine(s, QStringLiteral("Numbers"), QStringLiteral("Translation failed: engine down"));
  // Still waiting for its translation when the session stops. It is not marked as a notice, so the
  // placeholder text alone has to keep it out.
  addLine(s, QStringLiteral("Later"), QStringLiteral("Translating..."));
  if (c.secondIsNotice) markNotice(s, second);
  if (c.allNotices) markNotice(s, first);
  // No checkpoint interval has passed, so this stop is the session's first save and the name
  // carries the fixture's minute.
  s.stopIfActive();
  settle();
  QStringList expected;
  for (const QString& suffix : c.expectedFiles) expected << kStem + suffix;
  EXPECT_EQ(fileNames(), expected);
  // The last name is the translation where one was saved. A case that expects one file checks that
  // file.
  EXPECT_EQ(fileText(expected.last()), c.expectedText);
}

// With one real translation, translation mode saves just "Hola". With none, it falls back to the
// original speech under the plain name, and the pair mode writes its original file without an
// empty translation beside it.
INSTANTIATE_TEST_SUITE_P(
    Modes, SavedTranslationTest,
    testing::Values(SavedTranslationCase{"TranslationMode",
                                         SavedTranscriptContentMode::translation,
                                         true,
                                         false,
                                         {".txt"},
                                         "Hola"},
                    SavedTranslationCase{"OnlyNoticesKeepTheSpeech",
                                         SavedTranscriptContentMode::translation,
                                         true,
                                         true,
                                         {".txt"},
                                         "Welcome to the Q3 review\n\nNumbers\n\nLater"},
                    SavedTranslationCase{"PairWithoutTranslation",
                                         SavedTranscriptContentMode::originalAndTranslation,
                                         true,
                                         true,
                                         {"_original.txt"},
                                         "Welcome to the Q3 review\n\nNumbers\n\nLater"},
                    SavedTranslationCase{"Original",
                                         SavedTranscriptContentMode::original,
                                         false,
                                         false,
                                         {".txt"},
                                         "Welcome to the Q3 review\n\nNumbers\n\nLater"}),
    [](const auto& named) { return std::string(named.param.name); });

// Covers the name chosen at the first attempt: a retry in a later minute must not pick a new one.
TEST_F(TranslationSessionStoreTranscriptsTest, AFailedCheckpointIsRetriedUnderTheSameName) {
  blockFolder();
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::original);
  addLine(s, QStringLiteral("Welcome to the Q3 review"), QStringLiteral("Hola"));
  scheduler.advance(30s);
  EXPECT_TRUE(s.statusMessage().startsWith(QStringLiteral("Could not save transcript library: ")))
      << s.statusMessage().toStdString();
  // The name is set although nothing was written, and that is what the retry goes by.
  EXPECT_EQ(s.activeAutosaveBaseFileName(), kStem + ".txt");
  unblockFolder();
  // The clock reaches 14:07, so a name chosen now would read 14-07 instead of 14-05.
  scheduler.advance(90s);  // the wall clock is past 14:06 now
  EXPECT_EQ(fileNames(), QStringList{kStem + ".txt"});
}

// Each checkpoint retries, but the failure is said once, with its reason, while the session runs.
TEST_F(TranslationSessionStoreTranscriptsTest, AFailedCheckpointIsSaidOnceWhileTheSessionRuns) {
  blockFolder();
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::original);
  addLine(s, QStringLiteral("Welcome to the Q3 review"), QStringLiteral("Hola"));
  // Saving has not been tried yet, so there is no failure to report.
  EXPECT_EQ(s.transcriptSaveFailure(), std::nullopt);
  scheduler.advance(30s);
  ASSERT_TRUE(s.transcriptSaveFailure().has_value());
  EXPECT_TRUE(s.transcriptSaveFailure()->contains(transcriptsFolder))
      << s.transcriptSaveFailure()->toStdString();
  // Status and toast are both built from the stored reason, so one text serves for both
  // comparisons.
  const QString said = UIText::couldNotSaveTranscriptLibrary(*s.transcriptSaveFailure());
  EXPECT_EQ(s.statusMessage(), said);
  EXPECT_EQ(toasts, QStringList{said});
  EXPECT_TRUE(s.toastIsWarning());
  scheduler.advance(2s);
  EXPECT_EQ(s.toastMessage(), said) << "long enough to be read";

  // Overwrites the message, so a repeat by one of the next checkpoints would be noticed.
  s.setStatusMessage(QStringLiteral("Listening"));
  // Three more checkpoints fail here, each without a new status or toast.
  scheduler.advance(90s);
  EXPECT_EQ(s.statusMessage(), QStringLiteral("Listening")) << "not again every 30 s";
  EXPECT_EQ(toasts, QStringList{said});
  EXPECT_TRUE(s.isRunning());

  unblockFolder();
  scheduler.advance(30s);
  // The success clears the reason and also re-arms the announcement that the rest of the test
  // depends on.
  EXPECT_EQ(s.transcriptSaveFailure(), std::nullopt);
  // The blocking file needs the folder's path, and rmdir() removes only an empty folder, so the
  // saved transcript goes first.
  ASSERT_TRUE(QFile::remove(transcriptsFolder + "/" + kStem + ".txt"));
  ASSERT_TRUE(QDir().rmdir(transcriptsFolder));
  blockFolder();
  addLine(s, QStringLiteral("Second part"), QStringLiteral("Hola"));
  scheduler.advance(30s);
  // One toast for each run of failures: the first before the success, the second after it.
  EXPECT_EQ(toasts.size(), 2) << "a new failure after a success is said again";
}

TEST_F(TranslationSessionStoreTranscriptsTest, AHeldTranscriptCanBeWrittenElsewhereOrTaken) {
  blockFolder();
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::originalAndTranslation);
  // Two lines, so that the held text is composed from the lines and both languages have two
  // paragraphs.
  addLine(s, QStringLiteral("Welcome to the Q3 review"), QStringLiteral("Bienvenidos"));
  addLine(s, QStringLiteral("First session"), QStringLiteral("Primera"));
  EXPECT_FALSE(s.holdsUnsavedTranscript());
  s.stopIfActive();
  settle();
  ASSERT_TRUE(s.holdsUnsavedTranscript());
  // The whole source comes before the whole translation. No file name stands above it, because a
  // single transcript is held.
  EXPECT_EQ(s.unsavedTranscriptText(),
            "Welcome to the Q3 review\n\nFirst session\n\nBienvenidos\n\nPrimera");

  // Kept elsewhere as one item: the original and its translation under one stem.
  const QList<kept_files::Item> items = s.unsavedTranscriptItems();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0].stem, kStem);
  // The first naming attempt uses the stem unchanged, which gives the same pair of names as in the
  // library.
  EXPECT_EQ(items[0].names(1),
            (QStringList{items[0].stem + "_original.txt", items[0].stem + "_translation.txt"}));
  EXPECT_EQ(items[0].files[1].content, QByteArray("Bienvenidos\n\nPrimera"));
  // Asking for the items does not mark them as taken; that is a separate step for the caller.
  EXPECT_TRUE(s.holdsUnsavedTranscript()) << "the library still lacks it";

  int changes = 0;
  // Connected after the stop, so the signals of the failed save are not counted.
  QObject::connect(&s, &TranslationSessionStore::unsavedTranscriptsChanged, [&] { ++changes; });
  s.markUnsavedTranscriptTaken();
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(s.holdsUnsavedTranscript());
  EXPECT_TRUE(s.unsavedTranscriptItems().isEmpty());
  // Taken stops it from being offered again but does not remove it from the list.
  ASSERT_EQ(s.unsavedTranscripts().size(), 1) << "still saved into the library when it takes it";
}

// While its checkpoints fail the running transcript is as unsaved as a held one, under the name
// that the stop then holds it by.
TEST_F(TranslationSessionStoreTranscriptsTest, ARunningTranscriptWhoseCheckpointFailedIsUnsaved) {
  blockFolder();
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::original);
  int changes = 0;
  QObject::connect(&s, &TranslationSessionStore::unsavedTranscriptsChanged, [&] { ++changes; });
  addLine(s, QStringLiteral("Welcome to the Q3 review"), QStringLiteral("Hola"));
  EXPECT_EQ(s.unsavedRunningTranscript(), std::nullopt) << "no checkpoint has failed yet";
  scheduler.advance(30s);
  // At least one, since the test does not fix how often the signal comes for one failed save.
  EXPECT_GE(changes, 1);
  ASSERT_TRUE(s.unsavedRunningTranscript().has_value());
  EXPECT_EQ(s.unsavedRunningTranscript()->baseFileName, kStem + ".txt");
  EXPECT_EQ(s.unsavedRunningTranscript()->sourceText, "Welcome to the Q3 review");

  // Added after the failure, so the stop holds more text than the failed checkpoint had, under the
  // name chosen then.
  addLine(s, QStringLiteral("First session"), QStringLiteral("Hola"));
  s.stopIfActive();
  settle();
  // Once the session has stopped, the same transcript is reported as held instead, so it does not
  // appear twice.
  EXPECT_EQ(s.unsavedRunningTranscript(), std::nullopt);
  ASSERT_EQ(s.unsavedTranscripts().size(), 1);
  EXPECT_EQ(s.unsavedTranscripts()[0].baseFileName, kStem + ".txt");
}

// A stop whose save fails keeps the transcript through the next start's reset and writes it,
// under its own name, before the new session's first checkpoint.
TEST_F(TranslationSessionStoreTranscriptsTest, ATranscriptWhoseStopSaveFailedIsSavedLater) {
  blockFolder();
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::original);
  addLine(s, QStringLiteral("Welcome to the Q3 review"), QStringLiteral("Hola"));
  // The second line tells this session's file apart from the next one's, which opens with the same
  // words.
  addLine(s, QStringLiteral("First session"), QStringLiteral("Hola"));
  s.stopIfActive();
  settle();
  EXPECT_TRUE(s.statusMessage().startsWith(QStringLiteral("Could not save transcript library: ")));
  // A failing stop goes to the status alone; the toast is for failures while a session runs.
  EXPECT_TRUE(toasts.isEmpty());
  ASSERT_EQ(s.unsavedTranscripts().size(), 1);

  startSaving(SavedTranscriptContentMode::original);
  ASSERT_EQ(s.unsavedTranscripts().size(), 1) << "the start's reset keeps it";
  // The same opening words give the same slug, so the new session has to step around the name that
  // the held transcript keeps.
  addLine(s, QStringLiteral("Welcome to the Q3 review"), QStringLiteral("Hola"));
  scheduler.advance(30s);
  EXPECT_TRUE(s.statusMessage().startsWith(QStringLiteral("Could not save transcript library: ")))
      << "still failing";
  unblockFolder();
  // A single checkpoint is enough for both: the held transcript is written first, then the running
  // one in the same pass.
  scheduler.advance(30s);
  EXPECT_TRUE(s.unsavedTranscripts().isEmpty());
  EXPECT_EQ(fileText(kStem + ".txt"), "Welcome to the Q3 review\n\nFirst session");
  // Two files show that the second session did not overwrite the first.
  EXPECT_EQ(fileNames().size(), 2);
  EXPECT_NE(fileNames().filter(QStringLiteral("Welcome-to-the-Q3-review")).size(), 0);
}

// Each stopped session the folder refused is held, under a name of its own, until the folder
// takes them all; none is dropped because an older one failed first.
TEST_F(TranslationSessionStoreTranscriptsTest, EveryStoppedSessionThatCouldNotBeSavedIsHeld) {
  blockFolder();
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::original);
  for (const QString& words : {QStringLiteral("First session"), QStringLiteral("Second session"),
                               QStringLiteral("Third session")}) {
    // The first round uses the session started above; later rounds start their own after the
    // previous stop.
    if (!s.isRunning()) startSaving(SavedTranscriptContentMode::original);
    addLine(s, QStringLiteral("Welcome to the Q3 review"), QStringLiteral("Hola"));
    addLine(s, words, QStringLiteral("Hola"));
    s.stopIfActive();
    settle();
    EXPECT_TRUE(s.statusMessage().startsWith(QStringLiteral("Could not save transcript library: ")))
        << s.statusMessage().toStdString();
  }
  const QList<UnsavedTranscript> held = s.unsavedTranscripts();
  ASSERT_EQ(held.size(), 3);
  // Nothing is on disk yet, so the numbers come from the names of the held transcripts alone.
  EXPECT_EQ(held[0].baseFileName, kStem + ".txt");
  EXPECT_EQ(held[1].baseFileName, kStem + "_2.txt");
  EXPECT_EQ(held[2].baseFileName, kStem + "_3.txt");
  EXPECT_TRUE(held[2].sourceText.endsWith(QStringLiteral("Third session")));
  EXPECT_TRUE(s.holdsUnsavedTranscript());
  const QString text = s.unsavedTranscriptText();
  // "_3.txt" is searched for as well, because with several transcripts each text is headed by its
  // file name.
  for (const char* words : {"First session", "Second session", "Third session", "_3.txt"}) {
    EXPECT_TRUE(text.contains(QLatin1String(words)))
        << words << " missing in " << text.toStdString();
  }
  EXPECT_EQ(s.unsavedTranscriptItems().size(), 3);

  unblockFolder();
  startSaving(SavedTranscriptContentMode::original);
  // Opens with other words, so it gets a slug of its own and does not join the numbered names.
  addLine(s, QStringLiteral("Fourth session"), QStringLiteral("Hola"));
  // This one pass empties the list of three and then writes the running session, which makes the
  // four files counted below.
  scheduler.advance(30s);
  EXPECT_TRUE(s.unsavedTranscripts().isEmpty());
  EXPECT_EQ(fileText(kStem + "_2.txt"), "Welcome to the Q3 review\n\nSecond session");
  EXPECT_EQ(fileText(kStem + "_3.txt"), "Welcome to the Q3 review\n\nThird session");
  EXPECT_EQ(fileNames().size(), 4) << fileNames().join(u' ').toStdString();
}

// Beyond the limit the oldest held transcript goes to the spill; one it cannot take stays held.
TEST_F(TranslationSessionStoreTranscriptsTest, HeldTranscriptsBeyondTheLimitAreSpilledOldestFirst) {
  blockFolder();
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::original);
  QStringList spilled;
  bool spillWorks = true;
  // The returned value tells the store whether it may forget the transcript.
  s.spillUnsavedTranscript = [&](const UnsavedTranscript& transcript) {
    if (!spillWorks) return false;
    spilled.append(transcript.sourceText);
    return true;
  };
  // Runs one session from start to failed stop. Its two lines give a source text such as "Session
  // 1\n\nwords", by which the spilled one is recognised.
  const auto session = [&](int n) {
    if (!s.isRunning()) startSaving(SavedTranscriptContentMode::original);
    addLine(s, QStringLiteral("Session %1").arg(n), QStringLiteral("Hola"));
    addLine(s, QStringLiteral("words"), QStringLiteral("Hola"));
    s.stopIfActive();
    settle();
  };
  // Exactly the limit is still held in full; the spill is not called until the list is longer.
  for (int n = 1; n <= TranslationSessionStore::kHeldTranscriptLimit; ++n) session(n);
  EXPECT_EQ(s.unsavedTranscripts().size(), TranslationSessionStore::kHeldTranscriptLimit);
  EXPECT_TRUE(spilled.isEmpty());

  // One more makes the list too long by one, so session 1 leaves and session 2 becomes the oldest.
  session(TranslationSessionStore::kHeldTranscriptLimit + 1);
  EXPECT_EQ(s.unsavedTranscripts().size(), TranslationSessionStore::kHeldTranscriptLimit);
  EXPECT_EQ(spilled, QStringList{QStringLiteral("Session 1\n\nwords")});
  EXPECT_TRUE(s.unsavedTranscripts().first().sourceText.startsWith(QStringLiteral("Session 2")));

  spillWorks = false;
  // The list was at the limit again; the refused spill leaves the new transcript on top of it,
  // hence limit plus one.
  session(TranslationSessionStore::kHeldTranscriptLimit + 2);
  EXPECT_EQ(s.unsavedTranscripts().size(), TranslationSessionStore::kHeldTranscriptLimit + 1)
      << "nothing is dropped when the spill fails";
}

TEST_F(TranslationSessionStoreTranscriptsTest, ConfirmingADetectedLanguageSavesAndStartsAfresh) {
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::original);
  addLine(s, QStringLiteral("Welcome to the Q3 review"), QStringLiteral("Hola"));
  addLine(s, QStringLiteral("Hello everyone"), QStringLiteral("Hola a todos"));
  // The pending question is set directly, so the test needs no detection run to get to the
  // confirmation.
  s.setPendingAutoDetectionLanguageChange(
      AutoDetectionLanguageChangeConfirmation{.currentLanguage = language("ja-JP"),
                                              .detectedLanguage = language("en-US"),
                                              .targetLanguage = language("zh-CN"),
                                              .sourceText = QStringLiteral("Hello everyone"),
                                              .confidence = 0.9});
  s.confirmAutoDetectedLanguage();
  // Read without settling first, so the save has to be finished when the confirmation returns.
  EXPECT_EQ(fileText(kStem + ".txt"), "Welcome to the Q3 review\n\nHello everyone");
  EXPECT_EQ(toasts, QStringList{UIText::transcriptSaved()});
  EXPECT_TRUE(s.lines().isEmpty());
  EXPECT_EQ(s.activeAutosaveBaseFileName(), std::nullopt);
  // Unlike a checkpoint, this save also reloads the list.
  EXPECT_EQ(s.savedTranscripts().size(), 1);
  // The detected language takes over as the preferred one, in place of the ja-JP named in the
  // question.
  EXPECT_EQ(s.autoDetectionPreferredLanguage(), language("en-US"));
}

struct IntervalCase {
  double seconds;
  // Time from the first draft update to the first file.
  Duration firstSave;
};

class CheckpointIntervalTest : public TranslationSessionStoreTranscriptsTest,
                               public testing::WithParamInterface<IntervalCase> {};

// Whole milliseconds, at least one; no finite interval falls back to 30 s.
TEST_P(CheckpointIntervalTest, TheFirstCheckpointComesOneIntervalAfterTheFirstDraft) {
  // Set before startSaving(), because the store takes the interval when it is built.
  transcriptCheckpointInterval = GetParam().seconds;
  TranslationSessionStore& s = startSaving(SavedTranscriptContentMode::original);
  // No caption line is added: the draft update by itself must arm the timer and supply the text.
  s.updateAutosaveDraft(QStringLiteral("Welcome to the Q3 review"), std::nullopt);
  // Checks both sides of the due time: for 2.5 s, nothing after 2499 ms and one file after 2500
  // ms. For the 1 ms case this first step is zero long.
  scheduler.advance(GetParam().firstSave - 1ms);
  EXPECT_TRUE(fileNames().isEmpty());
  scheduler.advance(1ms);
  EXPECT_EQ(fileNames().size(), 1);
}

// 2.5009 s is cut to 2500 ms, and 0.0001 s would be cut to 0 and is raised to 1 ms. NaN is not
// finite and 1e300 lies beyond the longest delay, so both take the 30 s.
INSTANTIATE_TEST_SUITE_P(Intervals, CheckpointIntervalTest,
                         testing::Values(IntervalCase{2.5009, 2500ms}, IntervalCase{0.0001, 1ms},
                                         IntervalCase{std::nan(""), 30s},
                                         IntervalCase{1e300, 30s}));

TEST_F(TranslationSessionStoreTranscriptsTest, TheFolderComesFromTheDataFolderOrTheOverride) {
  TranslationSessionStore& s = makeReadyStore();
  EXPECT_EQ(s.transcriptsDirectory(), transcriptsFolder);
  // The result is an expected: comparing it with true checks both that there was no error and that
  // the folder was opened.
  EXPECT_EQ(s.openTranscriptsFolder(), true);
  EXPECT_EQ(workspace.openedFolders, QStringList{transcriptsFolder});
  // Nothing has been saved in this test, so it was the opening that created the folder.
  EXPECT_TRUE(QFileInfo(transcriptsFolder).isDir());
  workspace.opensFolders = false;
  // False rather than an error: the folder itself was there.
  EXPECT_EQ(s.openTranscriptsFolder(), false) << "no file manager answered";
}

TEST_F(TranslationSessionStoreTranscriptsTest, NameVariantsKeepANewNameClearOfEveryPairSpelling) {
  TranslationSessionStore& s = makeReadyStore();
  QDir().mkpath(transcriptsFolder);
  // Handed to the method directly, so the name does not depend on the fixture's clock here.
  const QDateTime at = QDateTime(QDate(2025, 3, 7), QTime(14, 5), Qt::LocalTime);
  // One spelling lies on disk at a time, the hyphenated one included, and each alone has to block
  // the plain name.
  for (const char* existing : {"_original.txt", "-translation.txt", ".txt"}) {
    QFile file(transcriptsFolder + QLatin1Char('/') + kStem + QLatin1String(existing));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(s.makeTranscriptBaseFileName(QStringLiteral("Welcome to the Q3 review"), at),
              kStem + "_2.txt")
        << existing;
    // Removed so that the next round tests its spelling alone and the last check finds the name
    // free.
    QFile::remove(file.fileName());
  }
  EXPECT_EQ(s.makeTranscriptBaseFileName(QStringLiteral("Welcome to the Q3 review"), at),
            kStem + ".txt");
}

}  // namespace
}  // namespace orvane::test
