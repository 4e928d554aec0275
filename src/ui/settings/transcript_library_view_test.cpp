/*
 * Drives the saved-transcript library as a user would, pressing buttons, typing and resizing, then
 * checks the session store, the files on disk and the clipboard. Each test gets a fresh folder of
 * transcripts with fixed modification times, makes a store over it and opens a view on that store.
 * Presses go from the view to the store and on to the files, so a test can read the outcome at any
 * of the three. The store outlives the view, which lets a test close one view and open another on
 * the same selection.
 */
#include "ui/settings/transcript_library_view.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "foundation/files.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"
#include "ui/settings/transcript_library_logic.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Has to be a string literal, because the tests join a file name to it by literal concatenation.
// The fallback is relative to the working directory.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// A fixed UTC base, so the list order rests on the minutes given to write() and not on when the
// test runs.
const QDateTime kDay = QDateTime(QDate(2025, 3, 7), QTime(9, 0), Qt::UTC);

// A library over a fixture folder: a one-part, a two-part and a broken transcript, a hidden
// file and a folder named like a transcript.
class TranscriptLibraryViewTest : public test::TranslationSessionStoreLifecycleTest {
 protected:
  // The library lists newest first, so minutes 3, 2 and 1 give broken, pair, one. The hidden file
  // is the newest of all at minute 4 and would head the list if it were taken in.
  TranscriptLibraryViewTest() {
    QDir().mkpath(transcriptsFolder);
    write("one.txt", "One part only", 1);
    write("pair_original.txt", "Pair source", 2);
    write("pair_translation.txt", "Pair translation", 2);
    // The byte 0xff never occurs in valid UTF-8. It comes after 5000 good bytes, so reading just
    // the start of the file would not reveal it.
    write("broken.txt", QByteArray(5000, 'b') + "\xff tail", 3);
    write(".hidden.txt", "hidden", 4);
    QDir().mkpath(path("x.txt"));
  }
  // The view refers to the store and the scheduler, so it goes before the base fixture takes its
  // own state down.
  void TearDown() override {
    view.reset();
    test::TranslationSessionStoreLifecycleTest::TearDown();
  }

  QString path(const QString& name) const { return transcriptsFolder + QLatin1Char('/') + name; }
  // Writes and closes first, then sets the time: bytes flushed later would move the modification
  // time to now. Minute 3, for example, becomes 09:03 UTC.
  void write(const QString& name, const QByteArray& bytes, int minutesLater) {
    QFile file(path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QDateTime at = kDay.addSecs(60 * minutesLater);
    // setFileTime needs an open file, and ReadWrite opens it without emptying it, which WriteOnly
    // alone would do.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(at, QFileDevice::FileModificationTime));
  }
  // Gives an empty array when the file can't be opened, so a missing file and an empty one look
  // the same to the caller.
  QByteArray bytes(const QString& name) const {
    QFile file(path(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  TranscriptLibraryView& open(TranslationSessionStore& s) {
    view = std::make_unique<TranscriptLibraryView>(
        TranscriptLibraryView::Dependencies{.session = s,
                                            .scheduler = scheduler,
                                            .appearance = appearance,
                                            .clipboard = clipboard,
                                            .dismiss = [this] { ++dismissals; }});
    // Wide enough for both editors side by side: 960 - 261 - 64 = 635, above the limit of 620.
    view->resize(960, 620);
    view->show();
    return *view;
  }
  // Looks a child up by type and object name. The check is an EXPECT because gtest's ASSERT macros
  // need a function that returns void.
  template <class T = QAbstractButton>
  T& find(const char* name) const {
    auto* found = view->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  QStringList ids(const TranslationSessionStore& s) const {
    QStringList out;
    for (const SavedTranscript& entry : s.savedTranscripts()) out << entry.id;
    return out;
  }
  // Answers the open confirmation through the button named after the box plus ".confirm" or
  // ".cancel". This relies on the box not blocking: the click that opens it has to return before
  // the test can get here.
  void confirm(bool yes) {
    QMessageBox* box = view->confirmation();
    ASSERT_NE(box, nullptr);
    const QString name = box->objectName() + (yes ? ".confirm" : ".cancel");
    box->findChild<QAbstractButton*>(name)->click();
  }

  // The expected labels, such as "Copied" and "Original", are English.
  test::UiLanguage english{"en-US"};
  test::FakeDesktopAppearance appearance;
  RecordingClipboard clipboard;
  int dismissals = 0;
  std::unique_ptr<TranscriptLibraryView> view;
};

TEST_F(TranscriptLibraryViewTest, OpensOnTheNewestAndKeepsAListedSelection) {
  TranslationSessionStore& s = makeStore();
  ASSERT_EQ(ids(s), (QStringList{"broken.txt", "pair.txt", "one.txt"}));
  open(s);
  EXPECT_EQ(s.selectedSavedTranscriptId(), "broken.txt");
  // Closed before the selection changes, so the second view finds one.txt already selected when it
  // first appears.
  view.reset();

  s.selectSavedTranscript("one.txt");
  open(s);
  EXPECT_EQ(s.selectedSavedTranscriptId(), "one.txt") << "a listed selection stays";
  EXPECT_EQ(view->list().model()->rowCount(), 3);
  // isVisibleTo asks about the widget's own state below the view, so the answer doesn't hang on
  // the window being on screen.
  EXPECT_FALSE(find<QWidget>("orvane.library.translationEditor").isVisibleTo(view.get()))
      << "one part";
  EXPECT_EQ(view->sourceEditor().toPlainText(), "One part only");
}

TEST_F(TranscriptLibraryViewTest, DeletingTheSelectedSelectsTheNewestRemainingThenEmpties) {
  TranslationSessionStore& s = makeStore();
  open(s);
  // Starts with broken.txt selected. Deleting it selects pair.txt, and deleting that selects
  // one.txt, which leaves a single entry for the cancel and the last delete.
  for (const char* expected : {"pair.txt", "one.txt"}) {
    find("orvane.library.delete").click();
    confirm(true);
    EXPECT_EQ(s.selectedSavedTranscriptId(), expected);
  }
  find("orvane.library.delete").click();
  confirm(false);
  EXPECT_EQ(s.selectedSavedTranscriptId(), "one.txt") << "cancelled";
  find("orvane.library.delete").click();
  confirm(true);
  EXPECT_TRUE(view->showsEmptyState());
  EXPECT_FALSE(find("orvane.library.deleteAll").isEnabled());
  // Neither was ever listed, so emptying the library has to leave both in place.
  EXPECT_TRUE(QFileInfo::exists(path(".hidden.txt")));
  EXPECT_TRUE(QFileInfo(path("x.txt")).isDir());
}

TEST_F(TranscriptLibraryViewTest, DeleteAllEmptiesTheLibraryAfterItsConfirmation) {
  TranslationSessionStore& s = makeStore();
  open(s);
  find("orvane.library.deleteAll").click();
  EXPECT_EQ(s.savedTranscripts().size(), 3) << "nothing before the confirmation";
  confirm(true);
  EXPECT_TRUE(view->showsEmptyState());
  EXPECT_FALSE(QFileInfo::exists(path("one.txt")));
  QWidget* window = view.get();
  window->grab().save(QStringLiteral(ORVANE_SCREENSHOT_DIR "/library-view-empty.png"));
}

TEST_F(TranscriptLibraryViewTest, TranscriptionOnlyShowsTheOriginalTitleInPlaceOfThePicker) {
  TranslationSessionStore& s = makeStore();
  open(s);
  EXPECT_FALSE(find<QWidget>("orvane.library.modePicker").isHidden());
  // Translation is chosen first, so the title "Original" below has to come from the model and
  // can't be a leftover of the chosen content.
  find("orvane.library.mode.translation").click();
  EXPECT_EQ(s.savedTranscriptContentMode(), SavedTranscriptContentMode::translation);
  s.setSelectedModel(IntelligenceModel::transcriptionOnly);
  EXPECT_TRUE(find<QWidget>("orvane.library.modePicker").isHidden());
  EXPECT_EQ(find<QLabel>("orvane.library.modeTitle").text(), "Original");
}

TEST_F(TranscriptLibraryViewTest, ABrokenFileIsReadOnlyAndSaveKeepsItByteForByte) {
  TranslationSessionStore& s = makeStore();
  open(s);
  ASSERT_EQ(s.selectedSavedTranscriptId(), "broken.txt");
  EXPECT_TRUE(view->sourceEditor().isReadOnly());
  const QByteArray before = bytes("broken.txt");
  find("orvane.library.save").click();
  EXPECT_EQ(bytes("broken.txt"), before);
  EXPECT_TRUE(s.statusMessage().startsWith("Could not save transcript library: "));

  // Emits the list's signal directly, which spares the test a mouse position. Row 1 is pair.txt,
  // the second newest.
  view->list().clicked(view->list().model()->index(1, 0));
  EXPECT_EQ(s.selectedSavedTranscriptId(), "pair.txt");
  EXPECT_FALSE(view->sourceEditor().isReadOnly());
}

TEST_F(TranscriptLibraryViewTest, TypingKeepsTheCaretAndCtrlSRewritesTheFiles) {
  TranslationSessionStore& s = makeStore();
  s.selectSavedTranscript("pair.txt");
  open(s);
  DraftTextEditor& editor = view->sourceEditor();
  EXPECT_TRUE(find<QWidget>("orvane.library.translationEditor").isVisibleTo(view.get()));
  editor.setFocus();
  QTextCursor cursor = editor.textCursor();
  // Position 4 is right after "Pair", so two typed letters should leave the caret at 6. Replacing
  // the whole text on the store's echo would send it back to the start.
  cursor.setPosition(4);
  editor.setTextCursor(cursor);
  QTest::keyClicks(&editor, QStringLiteral("XY"));
  EXPECT_EQ(s.savedDraftSourceText(), "PairXY source");
  EXPECT_EQ(editor.textCursor().position(), 6) << "the store's echo leaves the caret";
  QTest::keySequence(&editor, QKeySequence::Save);
  EXPECT_EQ(bytes("pair_original.txt"), "PairXY source");
  EXPECT_EQ(bytes("pair_translation.txt"), "Pair translation");
  // The save stamps the pair with the current time, which is later than broken.txt at 09:03, so a
  // reloaded list puts it first where it was second before.
  EXPECT_EQ(ids(s).first(), "pair.txt") << "reloaded";

  // An outside change replaces the text.
  s.setSavedDraftSourceText(QStringLiteral("Replaced"));
  EXPECT_EQ(editor.toPlainText(), "Replaced");

  // Rich text arrives plain; an image is refused.
  editor.selectAll();
  QMimeData rich;
  rich.setHtml(QStringLiteral("<b>Bold</b> words"));
  rich.setText(QStringLiteral("Bold words"));
  // With everything selected, the paste replaces the draft, so the store should hold the plain
  // words alone.
  editor.insertFromMimeData(&rich);
  EXPECT_EQ(s.savedDraftSourceText(), "Bold words");
  QMimeData image;
  image.setImageData(QImage(4, 4, QImage::Format_ARGB32));
  EXPECT_FALSE(editor.canInsertFromMimeData(&image));
}

TEST_F(TranscriptLibraryViewTest, BlankDraftsDisableFixAndCopyAndCopyShowsItsFeedback) {
  // Set before the store is made, so the view meets a system without a language model from its
  // first render.
  features.onDeviceLanguageModelAvailable = false;
  TranslationSessionStore& s = makeStore();
  s.selectSavedTranscript("pair.txt");
  open(s);
  QAbstractButton& fix = find("orvane.library.fixTypos");
  QAbstractButton& copy = find("orvane.library.copy");
  const QString unavailable =
      s.systemFeatureSupport().notice(SystemFeatureSupport::Limitation::languageModel);
  EXPECT_TRUE(fix.isEnabled()) << "pressable, so that it can say why it fixes nothing here";
  EXPECT_EQ(fix.toolTip(), unavailable);
  fix.click();
  ASSERT_TRUE(view->notice().has_value()) << "a press without a model answers";
  EXPECT_EQ(view->notice()->text, unavailable);
  EXPECT_FALSE(s.isTranscriptCleanupRunning()) << "and starts nothing";
  EXPECT_TRUE(copy.isEnabled());
  copy.click();
  // Comparing the whole list also proves that one press makes exactly one copy.
  EXPECT_EQ(clipboard.texts, QStringList{"Original\nPair source\n\nTranslation\nPair translation"});
  EXPECT_EQ(copy.text(), "Copied");
  // The second press comes 0.5 s after the first and restarts the feedback. At 1.3 s the label
  // still reads "Copied", though 1 s has passed since the first press; at 1.5 s, 1 s after the
  // second, it is back to "Copy".
  advance(0.5);
  copy.click();
  advance(0.8);
  EXPECT_EQ(copy.text(), "Copied");
  advance(0.2);
  EXPECT_EQ(copy.text(), "Copy");

  // Both drafts now hold only whitespace, which counts as blank.
  s.setSavedDraftSourceText(QStringLiteral("  \n"));
  s.setSavedDraftTranslationText(QStringLiteral(" "));
  EXPECT_FALSE(copy.isEnabled());
  find("orvane.library.save").click();
  EXPECT_EQ(bytes("pair_original.txt"), "Pair source") << "a blank save writes nothing";
}

TEST_F(TranscriptLibraryViewTest, NarrowDetailStacksTheEditorsAndEscapeCloses) {
  TranslationSessionStore& s = makeStore();
  s.selectSavedTranscript("pair.txt");
  open(s);
  EXPECT_TRUE(view->areEditorsSideBySide());
  EXPECT_TRUE(view->isToolbarWide());
  // The view is already shown, so the resize event arrives at once and the new layout can be
  // checked on the next line.
  view->resize(820, 620);
  EXPECT_FALSE(view->areEditorsSideBySide()) << "820 - 261 - 64 < 620";
  view->grab().save(QStringLiteral(ORVANE_SCREENSHOT_DIR "/library-view-narrow.png"));
  // The key goes to the editor and not to the view, so this also covers its way from the focused
  // editor to the dismiss callback.
  QTest::keyClick(&view->sourceEditor(), Qt::Key_Escape);
  EXPECT_EQ(dismissals, 1);
  // The callback only counts, so the view is still open and its Close button can be pressed after
  // Escape.
  find("orvane.library.close").click();
  EXPECT_EQ(dismissals, 2);
}

}  // namespace
}  // namespace orvane
