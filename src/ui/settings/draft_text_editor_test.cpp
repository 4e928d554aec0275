/*
 * Edits a live editor with key presses and cursor moves and checks that the draft it reports stays
 * true to its document. The editor patches its own copy of the text on each change, so comparing
 * the last reported draft with the document's plain text shows whether a patch went wrong. Other
 * cases cover characters that plain text would alter and a draft handed back to the editor.
 */
#include "ui/settings/draft_text_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextCursor>

#include "foundation/scheduler.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

// An editor whose reported draft is checked against the document after every step.
struct Editor {
  // Declared before the editor, which keeps a reference to it and must be destroyed first.
  ManualScheduler scheduler;
  DraftTextEditor editor{DraftEditorField::source, scheduler};
  QString draft;
  int reports = 0;

  Editor() {
    QObject::connect(&editor, &DraftTextEditor::draftEdited, [this](const QString& text) {
      draft = text;
      ++reports;
    });
    editor.resize(320, 200);
    editor.show();
    editor.setFocus();
  }
  // Without an anchor this only places the caret; with one it selects from the anchor to the
  // position, leaving the caret at the position.
  void moveTo(int position, int anchor = -1) {
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(anchor < 0 ? position : anchor);
    if (anchor >= 0) cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
  }
};

TEST(DraftTextEditorTest, ReportedDraftFollowsEveryKindOfEdit) {
  Editor e;
  e.editor.setDraft(QStringLiteral("first line\nsecond line\nthird line"));
  EXPECT_EQ(e.reports, 0) << "a draft set from outside is not an edit";

  struct Step {
    const char* what;
    std::function<void()> act;
  };
  // The steps share one editor and run in order, so each position counts on the text left by the
  // steps before. Typing XY at 5 leaves the caret at 7, where the line break goes in; later
  // moveTo(25, 3) selects 22 characters for the "z" to replace.
  const std::vector<Step> steps = {
      {"typing in the middle", [&] { e.moveTo(5), QTest::keyClicks(&e.editor, "XY"); }},
      {"a line break", [&] { QTest::keyClick(&e.editor, Qt::Key_Return); }},
      {"backspace joining two lines",
       [&] { e.moveTo(19), QTest::keyClick(&e.editor, Qt::Key_Backspace); }},
      {"a selection across lines replaced",
       [&] { e.moveTo(25, 3), QTest::keyClicks(&e.editor, "z"); }},
      {"a pasted paragraph",
       [&] {
         e.editor.moveCursor(QTextCursor::End);
         e.editor.insertPlainText(QStringLiteral("\npasted one\npasted two\n"));
       }},
      {"undo", [&] { e.editor.undo(); }},
      {"redo", [&] { e.editor.redo(); }},
      {"select all and type", [&] { e.editor.selectAll(), QTest::keyClicks(&e.editor, "new"); }},
      {"delete everything",
       [&] { e.editor.selectAll(), QTest::keyClick(&e.editor, Qt::Key_Delete); }},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(e.draft, e.editor.toPlainText()) << step.what;
  }
}

TEST(DraftTextEditorTest, EditsKeepCharactersTheDocumentShowsDifferently) {
  Editor e;
  // A no-break space and Windows line ends, as a file edited elsewhere may hold.
  const QString text = QStringLiteral("a\u00a0b\r\nline two\r\nend");
  e.editor.setDraft(text);
  e.editor.moveCursor(QTextCursor::End);
  QTest::keyClicks(&e.editor, "!");
  // The carriage returns change the count the document keeps, so the draft is read back whole.
  EXPECT_EQ(e.draft, e.editor.toPlainText());

  const QString spaced = QStringLiteral("a\u00a0b and c");
  e.editor.setDraft(spaced);
  e.editor.moveCursor(QTextCursor::End);
  // The draft has 9 characters and the document 10 after this key; 10 - 1 added gives 9 again, so
  // only the "d" is patched in and the rest is not read back.
  QTest::keyClicks(&e.editor, "d");
  EXPECT_EQ(e.draft, spaced + QLatin1Char('d')) << "the untouched no-break space stays";
}

TEST(DraftTextEditorTest, OwnEchoLeavesTheEditorAndAnOutsideChangeReplacesIt) {
  Editor e;
  e.editor.setDraft(QStringLiteral("hello"));
  e.moveTo(2);
  QTest::keyClicks(&e.editor, "__");
  const int undoable = e.editor.document()->availableUndoSteps();
  // The text is now "he__llo" with the caret at 4. An equal draft returns early; setting it again
  // would move the caret to the start and clear the undo history.
  e.editor.setDraft(e.draft);
  EXPECT_EQ(e.editor.textCursor().position(), 4) << "the echo keeps the caret";
  EXPECT_EQ(e.editor.document()->availableUndoSteps(), undoable) << "and the undo history";

  e.editor.setDraft(QStringLiteral("other"));
  EXPECT_EQ(e.editor.toPlainText(), "other");
  QTest::keyClicks(&e.editor, "s");
  EXPECT_EQ(e.draft, e.editor.toPlainText());
}

}  // namespace
}  // namespace orvane
