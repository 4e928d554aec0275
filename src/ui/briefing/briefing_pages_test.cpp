/*
 * Exercises the transcript, deep confirmation, rename and delete pages against the fixture's store
 * and workflow. A typical test adds a record, builds a page from a copy of it with counting() as
 * the close callback, works the page's widgets, and then checks the store, the requests in sent_
 * and the count in closed_. Requests stay unanswered until the scheduler runs, so a job can be
 * observed while it works. Where wording matters, a UiLanguage object is created before the page
 * and holds for its scope.
 */
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextDocument>

#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_briefing_pages.h"
#include "support/ui_language.h"
#include "ui/briefing/briefing_page_kit.h"
#include "ui/briefing/briefing_page_test_fixture.h"
#include "ui/briefing/deep_confirm_page.h"
#include "ui/briefing/delete_page.h"
#include "ui/briefing/rename_page.h"
#include "ui/briefing/transcript_page.h"

namespace orvane {
namespace {

using test::u8;

class BriefingPagesTest : public test::BriefingPageTest {
 protected:
  // The callback only counts and does not destroy the page, so one page can be closed several
  // times in a test. The count adds up over all pages of a test and starts at 0 in the next, since
  // each test gets its own fixture.
  std::function<void()> counting() {
    return [this] { ++closed_; };
  }
  int closed_ = 0;
};

TEST_F(BriefingPagesTest, ATranscriptOfBlankSegmentsShowsAnEmptyTextAndNoPlaceholder) {
  const QUuid id = addRecord(u"ACME"_qs, u"x"_qs);
  BriefingRecord record = *store_.record(id);
  // The blanks go into the local copy only; the stored record keeps its text. Spaces, a tab and a
  // line break together must still come out as an empty transcript.
  for (BriefingSegment& segment : record.segments) segment.text = u8("  \n\t  ");
  TranscriptPage page(record, counting(), appearance_);
  EXPECT_EQ(page.header()->title(), u8("ACME · Full transcript"));
  EXPECT_TRUE(page.transcript()->toPlainText().isEmpty());
  EXPECT_TRUE(page.transcript()->placeholderText().isEmpty());
  EXPECT_TRUE(page.transcript()->isReadOnly());
  EXPECT_TRUE(page.transcript()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
}

TEST_F(BriefingPagesTest, UnderTraditionalChineseTheTitleIsConvertedButNotTheTranscript) {
  test::UiLanguage language("zh-TW");
  const QUuid id = addRecord(u8("华为软件"), u8("这是说明会的开头。"));
  TranscriptPage page(*store_.record(id), counting(), appearance_);
  EXPECT_EQ(page.header()->title(), convertToTraditionalChinese(u8("华为软件 · 转写全文")));
  // Shows that the conversion changes this title; with a text that stays the same, the check above
  // would also pass for an unconverted title.
  EXPECT_NE(page.header()->title(), u8("华为软件 · 转写全文"));
  // The transcript is what was said, so it keeps its characters while the title around it follows
  // the interface language.
  EXPECT_EQ(page.transcript()->toPlainText(), u8("这是说明会的开头。"));
}

TEST_F(BriefingPagesTest, ALongTranscriptScrollsUnderTheHeader) {
  QString text;
  for (int i = 0; i < 200; ++i) text += u8("第%1段：会社説明会の内容です。\n").arg(i);
  const QUuid id = addRecord(u"ACME"_qs, text);
  TranscriptPage page(*store_.record(id), counting(), appearance_);
  page.resize(740, 620);
  page.show();
  QApplication::processEvents();
  QScrollBar* bar = page.transcript()->verticalScrollBar();
  // Without a scroll range, the header staying in place would prove nothing.
  ASSERT_GT(bar->maximum(), 0);
  const QPoint headerAt = page.header()->pos();
  bar->setValue(bar->maximum());
  QApplication::processEvents();
  EXPECT_EQ(page.header()->pos(), headerAt);
  // QRect's bottom() is top + height - 1. A header of height 60 at 0 has bottom 59, and a
  // transcript starting at 60 passes with 59 < 61.
  EXPECT_LT(page.header()->geometry().bottom(), page.transcript()->geometry().top() + 1);

  // A segment appended while the page is open shows up when the host hands the new copy.
  BriefingRecord longer = *store_.record(id);
  longer.segments.append(
      BriefingSegment{QUuid::createUuid(), longer.firstSegmentStart().addSecs(3600),
                      longer.firstSegmentStart().addSecs(3700), u8("追加の話"), u"live"_qs});
  page.setRecord(longer);
  // The view was scrolled to its end above, so the new segment has to appear without further
  // scrolling.
  EXPECT_TRUE(page.transcript()->toPlainText().endsWith(u8("追加の話")));
}

// chunkEnd returns the index where a piece starting at from stops. In "aaaa\nbb\ncccc" with length
// 10 the breaks are at 4 and 7, and the cut falls after the later one, at 8. In "a\nbbbbbbbbbbbb"
// the break at 1 is too early, so the full length 10 is used. With nine x before a surrogate pair,
// a cut at 10 would split the pair and moves back to 9.
TEST_F(BriefingPagesTest, ATranscriptIsCutIntoPiecesAtLineBreaks) {
  const QString family = u8("\xF0\x9F\x91\xA8");  // one surrogate pair
  const struct {
    const char* what;
    QString text;
    qsizetype from;
    qsizetype length;
    qsizetype end;
  } cases[] = {
      {"shorter than a piece", u"abc"_qs, 0, 10, 3},
      {"from the end", u"abc"_qs, 3, 10, 3},
      {"after the last line break in the second half", u"aaaa\nbb\ncccc"_qs, 0, 10, 8},
      {"a line break too early is not taken", u"a\nbbbbbbbbbbbb"_qs, 0, 10, 10},
      {"no line break: the length", QString(30, u'x'), 10, 10, 20},
      {"never inside a surrogate pair", QString(9, u'x') + family + u"yy"_qs, 0, 10, 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranscriptPageModel::chunkEnd(c.text, c.from, c.length), c.end) << c.what;
  }
  // Pieces put back together are the text.
  QString text;
  // A surrogate pair after every line break puts pairs right where the cuts are likely to fall.
  for (int i = 0; i < 5000; ++i) text += u8("第%1段：会社説明会の内容です。\n").arg(i) + family;
  QString joined;
  for (qsizetype at = 0; at < text.size();) {
    const qsizetype end = TranscriptPageModel::chunkEnd(text, at);
    // Each piece must advance, otherwise this loop would never end; the assertion leaves the test
    // instead.
    ASSERT_GT(end, at);
    joined += text.mid(at, end - at);
    at = end;
  }
  EXPECT_EQ(joined, text);
}

TEST_F(BriefingPagesTest, ALongTranscriptIsFilledInAsTheReaderNearsItsEnd) {
  QString text;
  // Each line has 15 characters plus the digits of its number, 388,890 in all, so the quarter
  // checked below is roughly 97,000.
  for (int i = 0; i < 20000; ++i) text += u8("第%1段：会社説明会の内容です。\n").arg(i);
  const QUuid id = addRecord(u"ACME"_qs, text);
  TranscriptPage page(*store_.record(id), counting(), appearance_);
  page.resize(740, 620);
  page.show();
  QApplication::processEvents();
  const QString full = TranscriptPageModel::text(*store_.record(id));
  EXPECT_EQ(page.fullLength(), full.size());
  EXPECT_LT(page.shownLength(), full.size() / 4) << "opening lays out only the start";
  EXPECT_TRUE(full.startsWith(page.transcript()->toPlainText()));

  // Scrolling to the end again and again brings the whole text, in order.
  QScrollBar* bar = page.transcript()->verticalScrollBar();
  // The maximum is read anew in each round because added text raises it, and processEvents lets
  // the page react to the scroll. The limit of 400 rounds stops the test if the page no longer
  // grows.
  for (int i = 0; i < 400 && page.shownLength() < page.fullLength(); ++i) {
    bar->setValue(bar->maximum());
    QApplication::processEvents();
  }
  EXPECT_EQ(page.shownLength(), page.fullLength());
  EXPECT_EQ(page.transcript()->toPlainText(), full);

  // The line spacing holds in pieces added later too.
  const QTextBlock last = page.transcript()->document()->lastBlock();
  // Line spacing belongs to each text block, so the last block, which came in with a late piece,
  // shows whether the format was applied there as well.
  EXPECT_EQ(last.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
  EXPECT_EQ(last.blockFormat().lineHeight(), 4);
}

TEST_F(BriefingPagesTest, AnAppendedSegmentKeepsWhatIsShownAndAnEditedOneStartsOver) {
  QString text;
  for (int i = 0; i < 5000; ++i) text += u8("第%1段。\n").arg(i);
  const QUuid id = addRecord(u"ACME"_qs, text);
  TranscriptPage page(*store_.record(id), counting(), appearance_);
  page.resize(740, 620);
  page.show();
  QApplication::processEvents();
  const qsizetype shown = page.shownLength();
  // The test needs a page that is only partly filled; with the whole text shown, nothing could be
  // held back below.
  ASSERT_LT(shown, page.fullLength());

  BriefingRecord longer = *store_.record(id);
  longer.segments.append(
      BriefingSegment{QUuid::createUuid(), longer.firstSegmentStart().addSecs(3600),
                      longer.firstSegmentStart().addSecs(3700), u8("追加の話"), u"live"_qs});
  page.setRecord(longer);
  EXPECT_EQ(page.shownLength(), shown) << "the reader is far from the end: nothing more yet";
  EXPECT_EQ(page.fullLength(), TranscriptPageModel::text(longer).size());

  // Made from the longer copy, so the text of the first segment is the only difference from what
  // the page already has. That changes the beginning of the text, and the part already shown
  // cannot be kept.
  BriefingRecord edited = longer;
  edited.segments.first().text = u8("書き直した冒頭");
  page.setRecord(edited);
  // The new opening is exactly 7 characters long, so this compares all of it.
  EXPECT_EQ(page.transcript()->toPlainText().left(7), u8("書き直した冒頭"));
}

TEST_F(BriefingPagesTest, TheWebsiteNoticeShowsOnlyWithoutAnyAddress) {
  struct Case {
    const char* url;
    bool notice;
  };
  // Having any address is what counts, not its form: "acme" without a scheme hides the notice as
  // well.
  for (const Case& c : {Case{"", true}, Case{"https://acme.example", false},
                        Case{"http://acme.example", false}, Case{"acme", false}}) {
    const QUuid id = addRecord(u"ACME"_qs, u"x"_qs, QDateTime(QDate(2025, 3, 5), QTime(14, 7)),
                               QString::fromUtf8(c.url));
    DeepConfirmPage page(*store_.record(id), workflow_, counting(), appearance_);
    // The page is never shown, so isVisible() would be false in every case. isVisibleTo tells
    // whether the notice would appear along with the page.
    EXPECT_EQ(page.notice()->isVisibleTo(&page), c.notice) << c.url;
    EXPECT_EQ(DeepConfirmPageModel::showsMissingWebsite(*store_.record(id)), c.notice);
    // Each round adds the same company with the same start, so the record is removed to let the
    // next one begin without it.
    store_.deleteRecord(id);
  }
}

TEST_F(BriefingPagesTest, ConfirmStartsTheDeepMinutesOnceAndClosesAtOnce) {
  const QUuid id = addRecord(u"ACME"_qs, u8("説明です"));
  {
    DeepConfirmPage page(*store_.record(id), workflow_, counting(), appearance_);
    page.cancelButton()->click();
    page.header()->closeButton()->click();
    // Cancel and the close symbol each call the callback once, and neither reaches the workflow.
    EXPECT_EQ(closed_, 2);
    EXPECT_TRUE(sent_.empty());
    EXPECT_TRUE(workflow_.phases().isEmpty());
  }
  {
    DeepConfirmPage page(*store_.record(id), workflow_, counting(), appearance_);
    page.confirmButton()->click();
    EXPECT_EQ(closed_, 3);
    // Asserted rather than expected, because the next line reads the first element.
    ASSERT_EQ(sent_.size(), 1u);
    EXPECT_EQ(sent_[0].task, AIRequest::Task::briefingDeep);
    // The scheduler has not run, so the job is still waiting for its reply and the phase must be
    // working.
    EXPECT_EQ(workflow_.minutesPhase(id), BriefingWorkflow::Phase::working());
  }
  {
    // The job still works: a second confirm starts nothing and still closes.
    DeepConfirmPage page(*store_.record(id), workflow_, counting(), appearance_);
    page.confirmButton()->click();
    EXPECT_EQ(closed_, 4);
    EXPECT_EQ(sent_.size(), 1u);
  }
}

TEST_F(BriefingPagesTest, TheDeepPageTextsAreConvertedUnderTraditionalChinese) {
  const QUuid id = addRecord(u"ACME"_qs, u"x"_qs, QDateTime(QDate(2025, 3, 5), QTime(14, 7)), {});
  QString notice;
  {
    // The simplified text is fetched in a scope of its own, so that this language has ended before
    // the traditional one is set.
    test::UiLanguage simplified("zh-CN");
    notice = UIText::deepConfirmMissingWebsite();
  }
  test::UiLanguage language("zh-TW");
  DeepConfirmPage page(*store_.record(id), workflow_, counting(), appearance_);
  EXPECT_EQ(page.header()->title(), convertToTraditionalChinese(u8("生成深度版？")));
  EXPECT_EQ(page.confirmButton()->text(), convertToTraditionalChinese(u8("确认")));
  EXPECT_EQ(page.cancelButton()->text(), convertToTraditionalChinese(u8("取消")));
  EXPECT_EQ(static_cast<QLabel*>(page.notice())->text(), convertToTraditionalChinese(notice));
  // Makes sure the notice contains characters that the conversion changes, so that the comparison
  // above means something.
  EXPECT_NE(convertToTraditionalChinese(notice), notice);
}

TEST_F(BriefingPagesTest, RenameIsPrefilledAndSavesOnlyANameWithMoreThanBlanks) {
  const QUuid id = addRecord(u"ACME"_qs, u"x"_qs);
  RenamePage page(*store_.record(id), store_, counting(), appearance_);
  EXPECT_EQ(page.nameField()->text(), u"ACME"_qs);
  EXPECT_TRUE(page.saveButton()->isEnabled());
  struct Case {
    const char* name;
    bool enabled;
  };
  // Spaces, tabs, the ideographic space and the no-break space count as blank, alone or mixed. A
  // line break alone counts as content, and blanks around a letter do no harm.
  for (const Case& c : {Case{"", false}, Case{"   ", false}, Case{" \t ", false},
                        Case{"\u3000\u00A0", false}, Case{"\n", true}, Case{" A ", true}}) {
    page.nameField()->setText(QString::fromUtf8(c.name));
    EXPECT_EQ(page.saveButton()->isEnabled(), c.enabled) << c.name;
    EXPECT_EQ(RenamePageModel::canSave(QString::fromUtf8(c.name)), c.enabled) << c.name;
  }
  page.nameField()->setText(u"   "_qs);
  // Tries the disabled button with a real mouse event; neither the callback nor the store may
  // notice it.
  QTest::mouseClick(page.saveButton(), Qt::LeftButton);
  EXPECT_EQ(closed_, 0);
  EXPECT_EQ(store_.record(id)->company, u"ACME"_qs);

  // Return saves nothing.
  page.nameField()->setText(u"Other"_qs);
  page.nameField()->setFocus();
  // The field holds a valid new name here, so only the key itself can be the reason that nothing
  // is saved.
  QTest::keyClick(page.nameField(), Qt::Key_Return);
  EXPECT_EQ(store_.record(id)->company, u"ACME"_qs);
  EXPECT_EQ(closed_, 0);

  page.nameField()->setText(u8("  Beta Corp\t "));
  page.saveButton()->click();
  EXPECT_EQ(closed_, 1);
  // The blanks at both ends are cut off on saving, while the one inside the name stays.
  EXPECT_EQ(store_.record(id)->company, u8("Beta Corp"));
}

TEST_F(BriefingPagesTest, RenamingToAnotherCompanysExactNameMovesTheRecordUnderIt) {
  const QUuid moved = addRecord(u"ACME"_qs, u"x"_qs);
  const QUuid other =
      addRecord(u8("株式会社トヨタ"), u"y"_qs, QDateTime(QDate(2025, 4, 1), QTime(10, 0)));
  // Two separate companies are the starting point, so the single one found later must come from
  // the rename.
  ASSERT_EQ(store_.companies().size(), 2);
  RenamePage page(*store_.record(moved), store_, counting(), appearance_);
  page.nameField()->setText(u8("株式会社トヨタ"));
  page.saveButton()->click();
  const QList<BriefingStore::Company> companies = store_.companies();
  ASSERT_EQ(companies.size(), 1);
  // The store groups records by company name. ACME had only this record, so its entry disappears
  // and the other company now holds both.
  EXPECT_EQ(companies[0].records.size(), 2);
  EXPECT_TRUE(store_.record(other).has_value());
  // Only the company changes; the position stays with the moved record.
  EXPECT_EQ(store_.record(moved)->position, u"Engineer"_qs);
}

TEST_F(BriefingPagesTest, TheDeleteWarningNamesTheCompanyAndTheLocalStartAndDeletesTheFile) {
  test::UiLanguage language("zh-CN");
  const QUuid id = addRecord(u"ACME"_qs, u"x"_qs, QDateTime(QDate(2025, 3, 5), QTime(14, 7)));
  // The path is asked for while the record still exists, so that the file can be looked up again
  // after the deletion.
  const QString file = store_.recordUrl(id);
  // Without this, a wrong path would make the final check for a missing file pass by itself.
  ASSERT_TRUE(QFile::exists(file)) << file.toStdString();
  DeletePage page(*store_.record(id), store_, counting(), appearance_);
  EXPECT_EQ(page.warning(), u8("「ACME」3月5日 14:07 的转写和纪要会从这台电脑删除，不能恢复。"
                               "导出的文件不受影响。"));
  page.cancelButton()->click();
  page.header()->closeButton()->click();
  EXPECT_EQ(closed_, 2);
  // Both ways of leaving the page have been used by now, and the file must have survived them.
  EXPECT_TRUE(QFile::exists(file));
  page.deleteButton()->click();
  EXPECT_EQ(closed_, 3);
  EXPECT_FALSE(QFile::exists(file));
  // Deletion has to reach the file on disk and the store's own record alike.
  EXPECT_FALSE(store_.record(id).has_value());
}

TEST_F(BriefingPagesTest, TheDeleteWarningDatesTheRecordTheInterfaceLanguagesWay) {
  // The single-digit hour shows the difference in form: 9:05 AM in English, 09:05 on a 24-hour
  // clock in Chinese.
  const QUuid id = addRecord(u8("华为"), u"x"_qs, QDateTime(QDate(2025, 11, 25), QTime(9, 5)));
  const BriefingRecord record = *store_.record(id);
  {
    test::UiLanguage language("en-US");
    EXPECT_EQ(DeletePageModel::warning(record),
              u8("“华为”, Nov 25, 9:05 AM — its transcript and minutes will be deleted from "
                 "this computer and cannot be restored. Exported files are not affected."));
  }
  // Declared outside the block so that the text outlives the language it was made in.
  QString simplified;
  {
    test::UiLanguage language("zh-CN");
    simplified = DeletePageModel::warning(record);
  }
  test::UiLanguage language("zh-TW");
  const QString traditional = DeletePageModel::warning(record);
  EXPECT_EQ(traditional, convertToTraditionalChinese(simplified));
  // Pins the wording itself, since the comparison above uses the converter on both sides. 转写
  // becomes 轉錄, a different word and not just other characters.
  EXPECT_TRUE(traditional.contains(u8("」11月25日 09:05 的轉錄"))) << traditional.toStdString();
  EXPECT_TRUE(traditional.contains(u8("這台電腦"))) << traditional.toStdString();
}

}  // namespace
}  // namespace orvane
