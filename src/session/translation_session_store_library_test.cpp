// The saved transcript library: listing, selection, edits, deletion and the typo fix.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "foundation/files.h"
#include "model/text/ui_text_capture.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/qt_printing.h"

namespace orvane::test {
namespace {

using namespace std::chrono_literals;

// Checks the saved transcript library by comparing what the store lists, drafts and reports with
// the files really in the transcript folder. Most tests write files with fixed modification times,
// build a store, select an entry by id and then edit, delete or polish it. The files come before
// makeStore(), because the store is expected to list them as soon as it is built. Tests with a
// running session let the scheduler's virtual time trigger the autosave, and the typo fix gets its
// answers from a scripted polisher on the same clock. The folder is read back as well as the
// store, since a list that looks right does not prove the files are.
const QDateTime kDay = QDateTime(QDate(2025, 3, 7), QTime(9, 0), Qt::UTC);

// Answers after a second of virtual time with the text in upper case, or fails.
class ScriptedPolisher final : public TranscriptPolisher {
 public:
  explicit ScriptedPolisher(Scheduler& scheduler) : scheduler_(scheduler) {}
  QCoro::Task<std::expected<QString, QString>> polish(QString text) override {
    // Recorded before the wait, so a request shows up here even if its answer later fails or is
    // dropped.
    requests.append(text);
    // The wait gives a test a gap in which the fix is still running and the selection can change.
    co_await scheduler_.sleep(1s);
    // Read after the wait, so a failure set while a request is pending applies to that request
    // too.
    if (failure) co_return std::unexpected(*failure);
    co_return text.trimmed().toUpper();
  }
  QStringList requests;
  std::optional<QString> failure;

 private:
  // Held by reference, so the scheduler has to outlive every polisher made with it.
  Scheduler& scheduler_;
};

class TranslationSessionStoreLibraryTest : public TranslationSessionStoreLifecycleTest {
 protected:
  // write() creates files but no folders, so the folder has to be there before the first call.
  TranslationSessionStoreLibraryTest() { QDir().mkpath(transcriptsFolder); }
  ~TranslationSessionStoreLibraryTest() override {
    // Clears the flag again so the files can be deleted. Switching off appends nothing to the
    // list, so the loop does not change what it walks over.
    for (const QString& path : immutable) setImmutable(path, false);
  }

  QString path(const QString& name) const { return transcriptsFolder + QLatin1Char('/') + name; }
  // The time is kDay plus whole minutes: a value of 5 gives 09:05, that is 300 seconds later.
  // Files written without it share 09:00 exactly.
  void write(const QString& name, const QByteArray& bytes, int minutesLater = 0) {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Comes after close(), because writing the bytes would set the modification time to the
    // present again.
    setModified(path(name), kDay.addSecs(60 * minutesLater));
  }
  static void setModified(const QString& file, const QDateTime& at) {
    // Access and modification time get the same whole second, so a comparison with a QDateTime is
    // exact.
    const timespec times[2] = {{at.toSecsSinceEpoch(), 0}, {at.toSecsSinceEpoch(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.toLocal8Bit().constData(), times, 0), 0);
  }
  bool exists(const QString& name) const { return QFileInfo::exists(path(name)); }
  // Keeps the store's order and any repeated id, so one comparison checks membership, order and
  // duplicates together.
  QStringList ids(const TranslationSessionStore& s) const {
    QStringList out;
    for (const SavedTranscript& entry : s.savedTranscripts()) out << entry.id;
    return out;
  }
  // Files that even root cannot delete; false where the file system does not allow it.
  bool setImmutable(const QString& file, bool on) {
    const int fd = ::open(file.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // The flags just read are changed in this one bit and written back, so the file's other
    // attributes survive. If reading them failed, done is false and nothing is written.
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    // Noted only when the flag was really set, so the destructor has no other files to undo.
    if (done && on) immutable.append(file);
    return done;
  }
  QStringList immutable;
};

TEST_F(TranslationSessionStoreLibraryTest, TheListingPairsFilesAndSkipsWhatIsNoTranscript) {
  // The minutes fix the expected order, newest first: the A pair counts as 5, C as 4, B as 3,
  // A.txt as 2 and the link as 0.
  write("A_original.txt", "Alpha source\nsecond line", 1);
  write("A_translation.txt", "Alpha translation", 5);
  write("A.txt", "Alpha single", 2);
  // The source uses a hyphen and the translation an underscore, and the two are still expected to
  // form one pair.
  write("B-original.txt", "Beta", 3);
  write("B_translation.txt", "Beta translated", 3);
  write("C_translation.txt", "Only a translation", 4);
  write("D.TXT", "upper case");
  write(".hidden.txt", "hidden");
  write("notes.md", "markdown");
  QDir().mkpath(path("folder.txt"));
  write("folder.txt/inside.txt", "inside");
  QFile target(dataFolder.path() + "/elsewhere.txt");
  ASSERT_TRUE(target.open(QIODevice::WriteOnly));
  target.write("linked");
  target.close();
  // The link itself is made now, far later than kDay. It is expected last in the list, so the
  // target's time is the one that counts.
  setModified(target.fileName(), kDay);
  ASSERT_TRUE(QFile::link(target.fileName(), path("link.txt")));

  TranslationSessionStore& s = makeStore();
  // A pair's id is the shared stem plus .txt, so the A pair gets the same id as the single file
  // A.txt. A lone translation keeps its full file name.
  EXPECT_EQ(ids(s), (QStringList{"A.txt", "C_translation.txt", "B.txt", "A.txt", "link.txt"}));
  const SavedTranscript& pair = s.savedTranscripts()[0];
  EXPECT_EQ(pair.sourceFileName, "A_original.txt");
  EXPECT_EQ(pair.translationFileName, "A_translation.txt");
  EXPECT_EQ(pair.sourceText, "Alpha source\nsecond line");
  EXPECT_EQ(pair.translatedText, "Alpha translation");
  EXPECT_EQ(pair.title, "Alpha source");
  EXPECT_EQ(pair.updatedAt, kDay.addSecs(300)) << "the later of the two";
  const SavedTranscript& half = s.savedTranscripts()[1];
  // With no source file beside it, the translation's text takes the place of the source and the
  // entry has no translation file.
  EXPECT_EQ(half.sourceText, "Only a translation");
  EXPECT_EQ(half.translationFileName, std::nullopt);
  EXPECT_EQ(s.savedTranscripts()[2].sourceFileName, "B-original.txt");
  EXPECT_EQ(s.savedTranscripts()[2].translationFileName, "B_translation.txt");

  // Two entries share "A.txt": selection takes the first; deleting it removes both from the list
  // and only its own files from the folder.
  s.selectSavedTranscript("A.txt");
  EXPECT_EQ(s.savedDraftSourceText(), "Alpha source\nsecond line");
  EXPECT_EQ(s.savedDraftTranslationText(), "Alpha translation");
  s.deleteSelectedSavedTranscript();
  EXPECT_EQ(ids(s), (QStringList{"C_translation.txt", "B.txt", "link.txt"}));
  EXPECT_FALSE(exists("A_original.txt"));
  EXPECT_FALSE(exists("A_translation.txt"));
  EXPECT_TRUE(exists("A.txt"));
  EXPECT_EQ(s.selectedSavedTranscriptId(), std::nullopt);

  // Deleting all takes the files and the link, never a folder or the link's target.
  s.deleteAllSavedTranscripts();
  EXPECT_TRUE(s.savedTranscripts().isEmpty());
  // A.txt left the list with the earlier deletion but was still in the folder; now it is gone too,
  // so deleting all goes by the folder and not by the list in memory. QDir::Hidden is needed to
  // see that the dot file stayed.
  EXPECT_EQ(QDir(transcriptsFolder)
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            (QStringList{".hidden.txt", "D.TXT", "folder.txt", "notes.md"}));
  EXPECT_TRUE(QFileInfo::exists(path("folder.txt/inside.txt")));
  EXPECT_TRUE(target.exists());
}

TEST_F(TranslationSessionStoreLibraryTest, ThePreviewEndsAtByte4096AndTheSelectionReadsEverything) {
  // The é takes two bytes in UTF-8, here bytes 4096 and 4097. A preview of 4096 bytes cuts it in
  // half, and the broken half decodes to one U+FFFD.
  const QByteArray longText = QByteArray(4095, 'a') + "é and more";
  write("long.txt", longText);
  write("latin1.txt", "caf\xe9 au lait");  // not UTF-8
  TranslationSessionStore& s = makeStore();
  ASSERT_EQ(s.savedTranscripts().size(), 2);
  // Both files have the same time, so the entry is looked up by id instead of by position.
  const auto entry = std::find_if(s.savedTranscripts().cbegin(), s.savedTranscripts().cend(),
                                  [](const SavedTranscript& e) { return e.id == "long.txt"; });
  EXPECT_EQ(entry->sourceText, QString(4095, u'a') + QChar(0xFFFD));
  s.selectSavedTranscript("long.txt");
  EXPECT_EQ(s.savedDraftSourceText(), QString::fromUtf8(longText));
  s.selectSavedTranscript("latin1.txt");
  EXPECT_EQ(s.savedDraftSourceText(), QStringLiteral("caf\uFFFD au lait")) << "the preview";
  // The full read refuses text that is not UTF-8, which is why the draft above had to fall back on
  // the preview.
  EXPECT_EQ(s.readTranscriptFile("latin1.txt"), std::nullopt);
  s.selectSavedTranscript("missing.txt");
  // An id that is not in the list leaves the earlier selection as it was.
  EXPECT_EQ(s.selectedSavedTranscriptId(), "latin1.txt");
}

// A draft that is only the listing's preview never replaces the whole file: Save leaves the
// file byte for byte and says why; a readable selection afterwards saves again.
TEST_F(TranslationSessionStoreLibraryTest, APreviewDraftIsNeverSavedOverItsFile) {
  // The bad byte is number 5001, past the 4096 bytes of the preview. The listing therefore looks
  // fine, and the fault shows up only when the selection reads the whole file.
  const QByteArray broken = QByteArray(5000, 'b') + "\xff tail";
  write("broken.txt", broken, 2);
  write("fine.txt", "fine text", 1);
  write("pair_original.txt", "pair source", 3);
  write("pair_translation.txt", "pair \xfe translation", 3);
  TranslationSessionStore& s = makeStore();

  s.selectSavedTranscript("broken.txt");
  ASSERT_TRUE(s.savedDraftReadFailure().has_value());
  EXPECT_EQ(s.savedDraftSourceText().size(), 4096) << "the preview";
  s.setSavedDraftSourceText("typed over the preview");
  const std::expected<bool, QString> refused = s.saveSavedTranscriptEdits();
  ASSERT_FALSE(refused.has_value()) << "the caller hears the failure";
  // The returned error and the status line carry the same text, so the caller and the user hear
  // the same reason.
  EXPECT_EQ(refused.error(), s.statusMessage());
  QFile file(path("broken.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compared as raw bytes, because decoding would hide a change to the byte that is not UTF-8.
  EXPECT_EQ(file.readAll(), broken);
  EXPECT_TRUE(s.statusMessage().startsWith("Could not save transcript library: "))
      << s.statusMessage().toStdString();

  // A translation file that cannot be read locks the pair just as well.
  s.selectSavedTranscript("pair.txt");
  EXPECT_TRUE(s.savedDraftReadFailure().has_value());
  s.saveSavedTranscriptEdits();
  EXPECT_EQ(*files::readText(path("pair_original.txt")), "pair source");

  // A file removed since the listing is read-only too.
  s.selectSavedTranscript("fine.txt");
  // Selecting a readable file clears the failure left by the pair, otherwise the save below would
  // be refused.
  EXPECT_EQ(s.savedDraftReadFailure(), std::nullopt);
  s.setSavedDraftSourceText("fine edited");
  s.saveSavedTranscriptEdits();
  EXPECT_EQ(*files::readText(path("fine.txt")), "fine edited");
  // Removed behind the store's back, so the entry is still listed and can be selected, but its
  // file can no longer be read.
  ASSERT_TRUE(QFile::remove(path("fine.txt")));
  s.selectSavedTranscript("fine.txt");
  EXPECT_TRUE(s.savedDraftReadFailure().has_value());
  s.saveSavedTranscriptEdits();
  EXPECT_FALSE(exists("fine.txt")) << "nothing is written back";
}

TEST_F(TranslationSessionStoreLibraryTest, SavedEditsMoveTheTranscriptToTheTop) {
  write("old_original.txt", "old text", 1);
  write("old_translation.txt", "viejo", 1);
  write("new.txt", "new text", 50);
  TranslationSessionStore& s = makeStore();
  ASSERT_EQ(ids(s), (QStringList{"new.txt", "old.txt"}));
  s.selectSavedTranscript("old.txt");
  s.setSavedDraftSourceText("  edited text \n");
  // A blank draft does not delete the translation file; it is expected to be left there with no
  // content.
  s.setSavedDraftTranslationText("   ");
  EXPECT_EQ(s.saveSavedTranscriptEdits(), true);
  // Saving writes the files now, which is later than the 09:50 of new.txt, so the edited pair
  // moves ahead.
  EXPECT_EQ(ids(s), (QStringList{"old.txt", "new.txt"}));
  EXPECT_EQ(*files::readText(path("old_original.txt")), "edited text");
  EXPECT_EQ(*files::readText(path("old_translation.txt")), "") << "an empty translation file";
  EXPECT_EQ(s.selectedSavedTranscriptId(), "old.txt");

  // A blank source writes nothing.
  s.setSavedDraftSourceText(" \n ");
  // The result has three outcomes: true for written, false for nothing to write, and an error for
  // a refused or failed save.
  EXPECT_EQ(s.saveSavedTranscriptEdits(), false) << "nothing written is not a failure";
  EXPECT_EQ(*files::readText(path("old_original.txt")), "edited text");
}

// A file that cannot be deleted stays listed, with the reason; one already gone counts as
// deleted.
TEST_F(TranslationSessionStoreLibraryTest, AFailedDeletionKeepsTheEntryAndSaysWhy) {
  write("gone.txt", "gone");
  write("stuck.txt", "stuck", 1);
  TranslationSessionStore& s = makeStore();
  ASSERT_TRUE(QFile::remove(path("gone.txt")));
  s.selectSavedTranscript("gone.txt");
  s.deleteSelectedSavedTranscript();
  EXPECT_EQ(ids(s), QStringList{"stuck.txt"});

  // A folder now stands where the file was: it is not removed.
  ASSERT_TRUE(QFile::remove(path("stuck.txt")));
  // The store still lists the file it saw earlier, so the entry can be selected although a folder
  // has taken its place.
  ASSERT_TRUE(QDir().mkpath(path("stuck.txt")));
  s.selectSavedTranscript("stuck.txt");
  s.deleteSelectedSavedTranscript();
  EXPECT_TRUE(s.statusMessage().startsWith("Could not save transcript library: "))
      << s.statusMessage().toStdString();
  EXPECT_EQ(ids(s), QStringList{"stuck.txt"});
  EXPECT_EQ(s.selectedSavedTranscriptId(), "stuck.txt");
  EXPECT_TRUE(QFileInfo(path("stuck.txt")).isDir());
}

TEST_F(TranslationSessionStoreLibraryTest, DeletingAllStopsAtTheFirstFailure) {
  // All three files have the same time. That a.txt goes and c.txt stays shows that such ties are
  // worked through in name order.
  write("a.txt", "a");
  write("b.txt", "b");
  write("c.txt", "c");
  // Set after write(), since an immutable file cannot be opened for writing. Where the flag is
  // refused, for lack of rights or support, the test is skipped.
  if (!setImmutable(path("b.txt"), true)) GTEST_SKIP() << "no immutable files here";
  TranslationSessionStore& s = makeStore();
  s.selectSavedTranscript("c.txt");
  s.deleteAllSavedTranscripts();
  EXPECT_TRUE(s.statusMessage().startsWith("Could not save transcript library: "));
  EXPECT_FALSE(exists("a.txt"));
  EXPECT_TRUE(exists("b.txt"));
  EXPECT_TRUE(exists("c.txt")) << "listing order: nothing after the failure";
  // The list is left as it was on a failure, so a.txt is still an entry although its file is gone.
  EXPECT_EQ(s.savedTranscripts().size(), 3);
  EXPECT_EQ(s.selectedSavedTranscriptId(), "c.txt");
}

// The name becomes the suffix of the test's name, and deletes chooses between deleting the running
// transcript and editing it.
struct AutosaveEntryCase {
  const char* name;
  bool deletes;
};

class ActiveAutosaveEntryTest : public TranslationSessionStoreLibraryTest,
                                public testing::WithParamInterface<AutosaveEntryCase> {};

// Editing or deleting the running session's own transcript ends its autosave: the next
// checkpoint writes a new transcript instead of undoing the edit or bringing the file back.
TEST_P(ActiveAutosaveEntryTest, EditingOrDeletingTheRunningTranscriptEndsItsAutosave) {
  // Fixed in local time because the file name below is built from the local date and minute.
  scheduler.setWallNow(QDateTime(QDate(2025, 3, 7), QTime(14, 5), Qt::LocalTime));
  TranslationSessionStore& s = makeReadyStore();
  s.setIsTranscriptPersistenceEnabled(true);
  s.setSavedTranscriptContentMode(SavedTranscriptContentMode::original);
  s.startSession();
  settle();
  s.updateAutosaveDraft("running words", std::nullopt);
  scheduler.advance(30s);
  const QString name = "2025-03-07_14-05_running-words.txt";
  ASSERT_TRUE(exists(name));
  // The autosave wrote its file after the store was built, so the list has to be loaded again
  // before the entry can be selected.
  s.loadSavedTranscripts();
  s.selectSavedTranscript(name);
  if (GetParam().deletes) {
    s.deleteSelectedSavedTranscript();
  } else {
    s.setSavedDraftSourceText("corrected words");
    s.saveSavedTranscriptEdits();
  }
  EXPECT_EQ(s.activeAutosaveBaseFileName(), std::nullopt);
  s.updateAutosaveDraft("running words and more", std::nullopt);
  // The clock goes from 14:05:30 to 14:06:00 here, so the new transcript gets 14-06 in its name
  // and cannot clash with the first one.
  scheduler.advance(30s);
  // An edited file is still there and a deleted one has not come back, so one comparison serves
  // both cases.
  EXPECT_EQ(exists(name), !GetParam().deletes);
  if (!GetParam().deletes) {
    EXPECT_EQ(*files::readText(path(name)), "corrected words");
  }
  EXPECT_TRUE(exists("2025-03-07_14-06_running-words-and-more.txt"));
}

INSTANTIATE_TEST_SUITE_P(Commands, ActiveAutosaveEntryTest,
                         testing::Values(AutosaveEntryCase{"Edit", false},
                                         AutosaveEntryCase{"Delete", true}),
                         [](const auto& named) { return std::string(named.param.name); });

TEST_F(TranslationSessionStoreLibraryTest, DeletingAllEndsTheRunningAutosave) {
  TranslationSessionStore& s = makeReadyStore();
  s.setIsTranscriptPersistenceEnabled(true);
  s.startSession();
  settle();
  s.updateAutosaveDraft("running words", std::nullopt);
  scheduler.advance(30s);
  // Without this the checks below would also pass if no autosave had ever begun.
  ASSERT_TRUE(s.activeAutosaveBaseFileName());
  s.deleteAllSavedTranscripts();
  EXPECT_EQ(s.activeAutosaveBaseFileName(), std::nullopt);
  EXPECT_EQ(s.activeAutosaveSourceText(), "");
}

TEST_F(TranslationSessionStoreLibraryTest, WithoutAPolisherTheTypoFixSaysLinuxHasNoModel) {
  write("a.txt", "teh text");
  TranslationSessionStore& s = makeStore();
  s.selectSavedTranscript("a.txt");
  s.cleanUpSelectedSavedTranscript();
  settle();
  EXPECT_EQ(s.statusMessage(), UIText::couldNotFixTypos(
                                   UIText::fixTyposUnavailable(UIText::noOnDeviceLanguageModel())));
  // The literal text is compared as well, so a change in the wording of the nested messages is
  // noticed.
  EXPECT_EQ(s.statusMessage(),
            "Couldn't fix typos: Fix typos is unavailable: Linux has no on-device language model");
  EXPECT_FALSE(s.isTranscriptCleanupRunning());
  EXPECT_EQ(s.savedDraftSourceText(), "teh text");
}

TEST_F(TranslationSessionStoreLibraryTest, TheTypoFixCleansTheDraftsOfTheTranscriptItWasMadeFor) {
  // The test keeps its own pointer so that it can read the requests and script a failure after the
  // store has been given the polisher.
  auto polisher = std::make_shared<ScriptedPolisher>(scheduler);
  transcriptPolisher = polisher;
  write("pair_original.txt", "teh source");
  write("pair_translation.txt", "la traduccion");
  write("other.txt", "other");
  TranslationSessionStore& s = makeStore();
  s.selectSavedTranscript("pair.txt");
  s.cleanUpSelectedSavedTranscript();
  EXPECT_TRUE(s.isTranscriptCleanupRunning());
  EXPECT_EQ(s.statusMessage(), UIText::fixingTypos());
  s.cleanUpSelectedSavedTranscript();  // ignored while one runs
  // Source and translation take one second each, so two seconds are enough even when they run one
  // after the other. A second run would have added more requests below.
  scheduler.advance(2s);
  EXPECT_EQ(polisher->requests, (QStringList{"teh source", "la traduccion"}));
  EXPECT_EQ(s.savedDraftSourceText(), "TEH SOURCE");
  EXPECT_EQ(s.savedDraftTranslationText(), "LA TRADUCCION");
  EXPECT_EQ(s.statusMessage(), UIText::typosFixed());
  EXPECT_FALSE(s.isTranscriptCleanupRunning());
  EXPECT_EQ(*files::readText(path("pair_original.txt")), "teh source") << "only the drafts";

  // Another selection meanwhile: the result is dropped and the status left alone.
  polisher->requests.clear();
  s.setSavedDraftTranslationText(" ");
  s.cleanUpSelectedSavedTranscript();
  // The answer is still a second away, so it arrives when another transcript is selected.
  s.selectSavedTranscript("other.txt");
  scheduler.advance(2s);
  EXPECT_EQ(polisher->requests, QStringList{"TEH SOURCE"}) << "a blank translation is skipped";
  EXPECT_EQ(s.savedDraftSourceText(), "other");
  EXPECT_EQ(s.statusMessage(), UIText::fixingTypos());
  // The dropped run still clears the running flag; otherwise the next fix would be ignored.
  EXPECT_FALSE(s.isTranscriptCleanupRunning());

  polisher->failure = "model busy";
  s.cleanUpSelectedSavedTranscript();
  scheduler.advance(2s);
  EXPECT_EQ(s.statusMessage(), UIText::couldNotFixTypos("model busy"));
  EXPECT_EQ(s.savedDraftSourceText(), "other");
}

}  // namespace
}  // namespace orvane::test
