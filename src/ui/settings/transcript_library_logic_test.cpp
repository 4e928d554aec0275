/*
 * Checks the library's decisions together with the row that displays them. Sample transcripts come
 * from one builder, whose optional translation text and file can be given separately to make
 * incomplete pairs. Row tests compare heights and lines with each other or with the minimum, not
 * with fixed pixel results, since font metrics differ between machines. The copy feedback is
 * tested on the fixture's scheduler, where the test itself moves time forward.
 */
#include "ui/settings/transcript_library_logic.h"

#include <gtest/gtest.h>

#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"
#include "ui/settings/transcript_library_row.h"

namespace orvane {
namespace {

namespace tl = transcript_library;

// The id doubles as title and source file name. The date is fixed in UTC, so each sample carries
// the same moment.
SavedTranscript transcript(const QString& id, std::optional<QString> translation = std::nullopt,
                           std::optional<QString> translationFile = std::nullopt) {
  return {.id = id,
          .title = id,
          .sourceText = QStringLiteral("text"),
          .translatedText = std::move(translation),
          .sourceFileName = id,
          .translationFileName = std::move(translationFile),
          .updatedAt = QDateTime(QDate(2025, 3, 7), QTime(9, 0), Qt::UTC)};
}

TEST(TranscriptLibraryLogicTest, RowSymbolsAndBadges) {
  const test::UiLanguage english("en-US");
  // Two-part entries keep their symbol whether selected or not. The last two rows hold only half
  // of a pair, a text or a file, and must look like one-part entries: no badge, and a symbol that
  // follows the selection.
  const struct {
    SavedTranscript entry;
    bool selected;
    const char* symbol;
    const char* badge;
  } cases[] = {
      {transcript("pair", "t", "pair_translation.txt"), false, "doc.on.doc.fill",
       "Original + Translation"},
      {transcript("pair", "t", "pair_translation.txt"), true, "doc.on.doc.fill",
       "Original + Translation"},
      {transcript("one"), false, "doc.text", ""},
      {transcript("one"), true, "doc.text.fill", ""},
      {transcript("textOnly", "t"), false, "doc.text", ""},
      {transcript("fileOnly", std::nullopt, "x_translation.txt"), true, "doc.text.fill", ""},
  };
  for (const auto& c : cases) {
    const TranscriptLibraryRow row{c.entry, c.selected};
    EXPECT_EQ(row.symbolName(), QString::fromLatin1(c.symbol)) << c.entry.id.toStdString();
    EXPECT_EQ(row.badgeText(), QString::fromLatin1(c.badge)) << c.entry.id.toStdString();
    EXPECT_GE(row.sizeHint(244).height(), tl::kRowMinimumHeight);
  }
  SavedTranscript longTitle = transcript("long");
  longTitle.title = QString(200, u'x');
  SavedTranscript shortTitle = transcript("short");
  // A short title with one detail line needs less than the minimum, so the minimum decides the
  // height.
  EXPECT_EQ(TranscriptLibraryRow{shortTitle}.sizeHint(244).height(), tl::kRowMinimumHeight);
  EXPECT_GT(TranscriptLibraryRow{longTitle}.sizeHint(244).height(),
            TranscriptLibraryRow{shortTitle}.sizeHint(244).height())
      << "two lines, never more";
  const int twoLines = TranscriptLibraryRow{longTitle}.sizeHint(244).height();
  longTitle.title = QString(2000, u'x');
  // Ten times the text gives the same height, which shows that the title stops at two lines.
  EXPECT_EQ(TranscriptLibraryRow{longTitle}.sizeHint(244).height(), twoLines);
}

// The date is what tells the rows apart: a badge too wide to share its line moves it down.
TEST(TranscriptLibraryLogicTest, TheRowKeepsItsDateWhole) {
  const test::UiLanguage english("en-US");
  const SavedTranscript pair = transcript("pair", "t", "pair_translation.txt");
  const TranscriptLibraryRow row{pair, true};
  const QString date = row.dateText();
  // An empty date would weaken the comparisons below, so the test stops here if there is none.
  ASSERT_FALSE(date.isEmpty());
  // With ample width the badge and the date share one line, two spaces apart.
  EXPECT_EQ(row.detailLines(2000), QStringList{"Original + Translation  " + date});
  const QStringList narrow = row.detailLines(150);
  ASSERT_EQ(narrow.size(), 2);
  // Equality with the full date proves that it was moved down whole and not shortened.
  EXPECT_EQ(narrow[1], date);
  // detailLines takes the width of the text, sizeHint that of the whole row, from which padding,
  // symbol and spacing are taken off; hence the larger number here.
  EXPECT_GT(row.sizeHint(150 + 36).height(), row.sizeHint(2000).height());
  const SavedTranscript one = transcript("one");
  // Without a badge the date has the line to itself, even at the narrow width.
  EXPECT_EQ(TranscriptLibraryRow{one}.detailLines(150), QStringList{date});
}

TEST(TranscriptLibraryLogicTest, CopyTextHeadsOnlyATwoPartTranscriptWithATranslation) {
  const test::UiLanguage japanese("ja-JP");
  const auto pair = transcript("pair", "t", "pair_translation.txt");
  EXPECT_EQ(tl::copyText(pair, "  source \n", " translated "),
            "Original\nsource\n\nTranslation\ntranslated")
      << "the Japanese interface writes the English headings";
  // A blank translation drops both headings, not only its own.
  EXPECT_EQ(tl::copyText(pair, "source", "  \n"), "source");
  // A translation draft alone does not make a transcript two-part, so it is left out of the copy.
  EXPECT_EQ(tl::copyText(transcript("one"), "source", "translated"), "source");
  EXPECT_EQ(tl::copyText(std::nullopt, " source ", "translated"), "source");
  EXPECT_EQ(tl::copyText(pair, " \n", " \n"), "");
  EXPECT_FALSE(tl::hasDraftText(" \n\t", " "));
  EXPECT_TRUE(tl::hasDraftText(" ", "x"));
}

TEST(TranscriptLibraryLogicTest, SelectionUpkeepAndWidths) {
  const QList<SavedTranscript> listed{transcript("new"), transcript("old")};
  EXPECT_EQ(tl::selectionToRestore(listed, std::nullopt), "new");
  // An id that is no longer listed is treated like no selection and gives way to the first entry.
  EXPECT_EQ(tl::selectionToRestore(listed, QStringLiteral("gone")), "new");
  EXPECT_EQ(tl::selectionToRestore(listed, QStringLiteral("old")), std::nullopt);
  // With an empty list there is nothing to select, even though the old id is gone.
  EXPECT_EQ(tl::selectionToRestore({}, QStringLiteral("gone")), std::nullopt);
  // Both thresholds are inclusive: one pixel below still gives the narrow form, the exact width
  // the wide one.
  EXPECT_FALSE(tl::editorsSideBySide(619));
  EXPECT_TRUE(tl::editorsSideBySide(620));
  EXPECT_FALSE(tl::toolbarIsWide(699));
  EXPECT_TRUE(tl::toolbarIsWide(700));
}

class CopyFeedbackTest : public test::ManualSchedulerTest {};

TEST_F(CopyFeedbackTest, ASecondCopyKeepsTheStateUntilItsOwnDelayEnds) {
  CopyFeedback feedback(scheduler);
  EXPECT_FALSE(feedback.isVisible());
  feedback.show();
  advance(0.5);
  feedback.show();
  // The token counts the calls to show(), including one made while the state is already visible.
  EXPECT_EQ(feedback.token(), 2);
  advance(0.5);
  EXPECT_TRUE(feedback.isVisible()) << "1.0 s: the first delay is over, the second is not";
  advance(0.39);
  EXPECT_TRUE(feedback.isVisible());
  advance(0.02);
  EXPECT_FALSE(feedback.isVisible()) << "1.41 s";
}

TEST(TranscriptLibraryLogicTest, EveryLibraryActionLeavesANotice) {
  const test::UiLanguage english("en-US");
  struct Case {
    const char* what;
    bool saved;
    std::optional<QString> failure;
    tl::Notice expected;
  };
  const QString failure = QStringLiteral("Could not save transcript library: disk full");
  // Notices are compared in all their fields, so the ones written short here also require that no
  // path is offered and, for "saved", that no error is marked.
  const Case cases[] = {
      {"saved", true, std::nullopt, {QStringLiteral("Edits saved.")}},
      {"failed", false, failure, {failure, true}},
      {"blank original",
       false,
       std::nullopt,
       {QStringLiteral("Nothing was saved: the original text is empty."), true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tl::saveNotice(c.saved, c.failure), c.expected) << c.what;
  }

  const QString folder = QStringLiteral("/home/me/.local/share/Orvane/Transcripts");
  EXPECT_EQ(tl::openFolderNotice(true, folder, std::nullopt), std::nullopt);
  const std::optional<tl::Notice> none = tl::openFolderNotice(false, folder, std::nullopt);
  // Stops the test before the empty optional would be dereferenced below.
  ASSERT_TRUE(none.has_value());
  EXPECT_EQ(none->copyablePath, folder) << "no file manager: the path can be copied";
  EXPECT_TRUE(none->text.endsWith(folder)) << none->text.toStdString();
  EXPECT_EQ(tl::openFolderNotice(false, folder, failure), (tl::Notice{failure, true}))
      << "a folder that could not be made: nothing to copy";
}

}  // namespace
}  // namespace orvane
