/*
 * Checks the bank page's display rules as plain functions first, then drives the real page widget
 * over bank files written into a test folder. The page tests follow one order: write the files,
 * call open(), build the page with show(), and advance the scheduler again after anything that
 * starts another load, since a load has no effect on the page until then. Widgets are looked up by
 * object names that begin with "orvane.bankPage.", so a renamed widget fails here at run time, not
 * in the build. Several tests also save the rendered page as a PNG; the image has to be written
 * but is compared with nothing.
 */
#include "ui/interview/interview_bank_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "interview/bank/bank_markdown.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "model/text/ui_text_storage.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_file_chooser.h"
#include "support/recording_workspace.h"
#include "support/ui_language.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/interview/interview_bank_page_rules.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Stands in when the build defines no folder. It is a relative path, so the images then land under
// the directory the test is run from.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {

namespace bank_page {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in NoteLine's own
// namespace, outside the unnamed one. A failed comparison then prints "subtitle 招聘要求" rather than
// the bytes of the struct.
void PrintTo(const NoteLine& line, std::ostream* out) {
  *out << (line.kind == NoteLine::Kind::subtitle ? "subtitle " : "item ")
       << line.text.toStdString();
}
}  // namespace bank_page

namespace {

using test::u8;

// The question is made from the id, so entry(2, ...) asks "Q2". wholePoints stays unset, which
// makes detailLines fall back on the points as given.
InterviewEntry entry(qint64 id, const QString& source, QStringList points = {}, QString answer = {},
                     QStringList cautions = {}) {
  InterviewEntry made;
  made.id = id;
  made.source = source;
  made.question = QStringLiteral("Q%1").arg(id);
  made.answer = std::move(answer);
  made.points = std::move(points);
  made.cautions = std::move(cautions);
  return made;
}

TEST(InterviewBankPageRulesTest, ShowsEntriesOfTheExactSourceNumberedFromOne) {
  // Entry 3 differs from "A社" by a trailing space alone. The comparison neither trims nor folds,
  // so the company keeps entries 2 and 4, in the order of the bank.
  const QList<InterviewEntry> entries{entry(1, u8("通用")), entry(2, u8("A社")),
                                      entry(3, u8("A社 ")), entry(4, u8("A社"))};
  const auto company = bank_page::visibleEntries(entries, u8("A社"));
  ASSERT_EQ(company.size(), 2);
  EXPECT_EQ(company[0].id, 2);
  EXPECT_EQ(company[1].id, 4);
  const auto general = bank_page::visibleEntries(entries, std::nullopt);
  ASSERT_EQ(general.size(), 1);
  EXPECT_EQ(general[0].id, 1);
  // Positions count from one and are padded to two digits; from 100 on the number is simply
  // longer, never cut.
  EXPECT_EQ(bank_page::entryNumber(1), QStringLiteral("01"));
  EXPECT_EQ(bank_page::entryNumber(12), QStringLiteral("12"));
  EXPECT_EQ(bank_page::entryNumber(100), QStringLiteral("100"));
}

TEST(InterviewBankPageRulesTest, PointsHideTheAnswerAndWarningPointsKeepTheirMark) {
  using Kind = bank_page::DetailLine::Kind;
  // The entry has points, an answer and a caution. The answer "回答" must give no line at all, the
  // ordinary point gains "・", the warning point keeps its own mark without a second one, and the
  // caution comes last.
  const auto withPoints = bank_page::detailLines(
      entry(1, u8("A社"), {u8("经历"), u8("⚠ 数字要确认")}, u8("回答"), {u8("年数")}));
  EXPECT_EQ(withPoints, (QList<bank_page::DetailLine>{{Kind::point, u8("・经历")},
                                                      {Kind::warningPoint, u8("⚠ 数字要确认")},
                                                      {Kind::caution, u8("※ 年数")}}));
  // 450 characters pass the preview limit of 400. Each あ is a single UTF-16 unit, so size() counts
  // characters here, and exactly 400 also shows that no ellipsis is added.
  const QString longAnswer = QString(450, u'あ');
  const auto noPoints = bank_page::detailLines(entry(2, u8("A社"), {}, longAnswer));
  ASSERT_EQ(noPoints.size(), 1);
  EXPECT_EQ(noPoints[0].kind, Kind::answer);
  EXPECT_EQ(noPoints[0].text.size(), 400);
}

TEST(InterviewBankPageRulesTest, NotesWithOnlyReverseQuestionsStillCountAsMissing) {
  // The question goes into reverseQuestions without its "- " mark. isMissingNotes() does not look
  // at that list, so the notes count as missing although something was found.
  const auto notes = bank_page::quickNotes(u8("## 逆質問\n\n- 配属はどう決まりますか？\n"), {});
  EXPECT_TRUE(notes.isMissingNotes());
  EXPECT_EQ(notes.reverseQuestions, QStringList{u8("配属はどう決まりますか？")});
}

// The import keeps a heading of the company's file as "【title】" in the card: the page shows it
// as the title over the items after it, the company file's own headings in the interface
// language, and never as an item.
TEST(InterviewBankPageRulesTest, BracketedSubTitlesHeadTheirItemsInTheInterfaceLanguage) {
  using Kind = bank_page::NoteLine::Kind;
  // The text mixes bulleted lines with bare bracketed ones. The last line begins with brackets too
  // but has text after them, so it has to come out as an item and not as a sub-title.
  const QString notes =
      u8("## 公司速查卡\n\n- 駅から近い\n【招聘要求】\n- 日本語 N2\n- Python 経験\n【社風】\n"
         "- 【要確認】残業\n");
  // The two Chinese rows expect the same title because these four characters are written alike in
  // both scripts.
  const struct {
    const char* language;
    const char* requirements;
  } rows[] = {{"en-US", "Job requirements"},
              {"ko-KR", "채용 요건"},
              {"ja-JP", "募集要項"},
              {"zh-CN", "招聘要求"},
              {"zh-TW", "招聘要求"}};
  for (const auto& row : rows) {
    // Set before quickNotes runs: the sub-title is put into the interface language while the notes
    // are sorted, not later when they are drawn.
    const test::UiLanguage language(row.language);
    const bank_page::QuickNotes shown = bank_page::quickNotes(notes, {});
    // "社風" heads nothing among the highlights: its one line is a caution.
    EXPECT_EQ(shown.highlights, (bank_page::NoteLines{{Kind::item, u8("駅から近い")},
                                                      {Kind::subtitle, u8(row.requirements)},
                                                      {Kind::item, u8("日本語 N2")},
                                                      {Kind::item, u8("Python 経験")}}))
        << row.language;
    EXPECT_EQ(shown.cautions, (bank_page::NoteLines{{Kind::item, u8("【要確認】残業")}}))
        << "a keyword inside a line stays";
  }
  // These go straight to noteLines. With two sub-titles in a row "A" has no item before "B"
  // begins, so it is dropped and "x" stands under "B". Empty brackets, brackets round a space and
  // a line with two pairs stay items with their text unchanged.
  const struct {
    const char* name;
    QStringList items;
    bank_page::NoteLines shown;
  } cases[] = {
      {"only sub-titles", {u8("【招聘要求】"), u8("【社風】")}, {}},
      {"two sub-titles in a row",
       {u8("【A】"), u8("【B】"), u8("x")},
       {{Kind::subtitle, u8("B")}, {Kind::item, u8("x")}}},
      {"brackets that are no sub-title",
       {u8("【】"), u8("【A】と【B】"), u8("【 】")},
       {{Kind::item, u8("【】")}, {Kind::item, u8("【A】と【B】")}, {Kind::item, u8("【 】")}}},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(bank_page::noteLines(row.items), row.shown) << row.name;
  }
  // The sub-title is dropped before the lists are tested for being empty; if it stayed in the
  // highlights, the page would show a bare title instead of its "no notes" text.
  EXPECT_TRUE(bank_page::quickNotes(u8("## 公司速查卡\n【招聘要求】\n"), {}).isMissingNotes())
      << "a heading alone is no note";
}

// The page shows each point whole: the prompter's tags are cut, the page has the room.
TEST(InterviewBankPageRulesTest, PointsShowWhole) {
  using Kind = bank_page::DetailLine::Kind;
  // points holds the shortened tags, which end in "…". The answer is filled in as well, to show
  // that it stays hidden while there are points.
  InterviewEntry cut = entry(1, u8("A社"), {u8("Because I love building robots tha…"), u8("⚠ 年…")},
                             u8("Because I love building robots that help people."));
  // The whole texts stand in the same order as the points, so the second one replaces "⚠ 年…" and
  // keeps the warning kind.
  cut.wholePoints = {u8("Because I love building robots that help people."), u8("⚠ 年収は600万円")};
  EXPECT_EQ(bank_page::detailLines(cut),
            (QList<bank_page::DetailLine>{
                {Kind::point, u8("・Because I love building robots that help people.")},
                {Kind::warningPoint, u8("⚠ 年収は600万円")}}));
  // Points made elsewhere, without their whole texts, show as they are.
  EXPECT_EQ(bank_page::detailLines(entry(2, u8("A社"), {u8("经历")})),
            (QList<bank_page::DetailLine>{{Kind::point, u8("・经历")}}));
}

// Adds the page and its fakes to the store fixture, which supplies the store, defaults, scheduler,
// pool and file helpers. The page holds pointers and references to the fakes, so it is declared
// after them and is destroyed before them.
class InterviewBankPageTest : public test::ReplyAssistStoreTest {
 protected:
  // Call open() first, and write the bank files before that. Advancing by zero runs the work that
  // is already due, which includes the page's first load; processEvents then lets the widgets take
  // up the result.
  void show(const std::optional<QString>& company) {
    page = std::make_unique<InterviewBankPage>(
        InterviewBankPage::Dependencies{.assist = store.get(),
                                        .defaults = *defaults,
                                        .readings = readings,
                                        .clock = scheduler,
                                        .pool = pool,
                                        .appearance = appearance,
                                        .workspace = &workspace,
                                        .fileChooser = &chooser,
                                        .clipboard = nullptr},
        company);
    // A fixed size, so that the check for an overflowing page and the saved images do not depend
    // on the platform's default window size.
    page->resize(880, 640);
    page->show();
    scheduler.advance(Duration::zero());
    QApplication::processEvents();
  }
  // The same folder the tests reach through writeFile with paths that begin "InterviewBank/".
  QString bankFolder() const { return path(u8("InterviewBank")); }
  // The texts of the visible labels with this name. isVisibleTo asks about visibility relative to
  // the page, and an empty list means that the label is either absent or hidden.
  QStringList texts(const char* name) const {
    QApplication::processEvents();
    QStringList found;
    for (QLabel* label :
         page->findChildren<QLabel*>(QStringLiteral("orvane.bankPage.") + QLatin1String(name))) {
      if (label->isVisibleTo(page.get())) found.append(label->text());
    }
    return found;
  }
  // False for a widget that is missing as well as for a hidden one. findChild gives a single
  // match, so for a name that repeats, such as "entry.detail", one entry alone is examined.
  bool shows(const char* name) const {
    QApplication::processEvents();
    QWidget* widget =
        page->findChild<QWidget*>(QStringLiteral("orvane.bankPage.") + QLatin1String(name));
    return widget && widget->isVisibleTo(page.get());
  }
  // The ASSERT returns from this helper and not from the test that called it: a folder that cannot
  // be made marks the test as failed, but its later checks still run.
  void grab(const QString& file) {
    QApplication::processEvents();
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    page->render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + u'/' + file)) << file.toStdString();
  }

  // Starts dark, so a test has to call setPrefersDark(false) to see the light scheme.
  test::FakeDesktopAppearance appearance{true};
  test::RecordingWorkspace workspace;
  test::FakeFileChooser chooser;
  std::unique_ptr<InterviewBankPage> page;
  // The expected texts, such as "3 题", are those of this language; it is in force before the test
  // body builds the page.
  const test::UiLanguage simplified{"zh-CN"};
};

TEST_F(InterviewBankPageTest, TheGeneralPageHasNoCompanyControlNotesOrCompanyEntries) {
  ASSERT_TRUE(InterviewBank::installSampleMasterBank(bankFolder()));
  open();
  show(std::nullopt);
  ASSERT_EQ(page->loadCount(), 1);
  // The expected count is worked out from the loaded bank with the page's own rule, so the sample
  // bank can gain or lose entries without breaking the test.
  const qsizetype general = bank_page::visibleEntries(page->bank().entries(), std::nullopt).size();
  EXPECT_GT(general, 0);
  EXPECT_EQ(texts("count"), QStringList{QString::number(general) + u8(" 题")});
  EXPECT_FALSE(shows("setCompany"));
  EXPECT_FALSE(shows("currentCompany"));
  EXPECT_FALSE(shows("notes"));
  EXPECT_EQ(texts("entry.number").first(), QStringLiteral("01"));

  // The whole general bank overflows the page: its bar is the thin one of the scheme, no arrows.
  auto* scroll = page->findChild<QScrollArea*>(u8("orvane.bankPage.scroll"));
  ASSERT_NE(scroll, nullptr);
  // An assertion, because the width and style checks below would say nothing about a bar that is
  // not shown.
  ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
  EXPECT_EQ(scroll->verticalScrollBar()->width(), DarkScrollBar::kThickness);
  EXPECT_EQ(scroll->verticalScrollBar()->styleSheet(),
            DarkScrollBar::styleSheet(ColorScheme::dark));
  grab(u8("bank-page-general.png"));
  // The scroll area found above is used again after the change, so the page has to restyle its bar
  // in place rather than replace it.
  appearance.setPrefersDark(false);
  EXPECT_EQ(scroll->verticalScrollBar()->styleSheet(),
            DarkScrollBar::styleSheet(ColorScheme::light));
  grab(u8("bank-page-general-light.png"));
}

TEST_F(InterviewBankPageTest, AFileThatCannotBeReadIsNamedAboveTheEntries) {
  ASSERT_TRUE(InterviewBank::installSampleMasterBank(bankFolder()));
  // The bytes FF and FE never occur in UTF-8, so the text cannot be decoded. The page must name
  // the file and still finish its load, which loadCount() confirms.
  writeFile(u8("InterviewBank/题库/A社.md"), QByteArray("**Q1. \xff\xfe**\n"));
  open();
  show(u8("A社"));
  ASSERT_EQ(page->loadCount(), 1);
  const QString file = bankFolder() + u8("/题库/A社.md");
  EXPECT_EQ(texts("unreadable"), QStringList{UIText::bankFilesUnreadable({file})});
  EXPECT_EQ(texts("count"), QStringList{u8("0 题")}) << "the company's own entries are not there";
  grab(u8("bank-page-unreadable-file.png"));

  // The file is readable now, and the change of company starts a fresh load. The message has to go
  // with that load rather than stay from the earlier one.
  writeFile(u8("InterviewBank/题库/A社.md"), u8("**Q1. 強み**\n> 粘り強さです。\n").toUtf8());
  page->setCompany(std::nullopt);
  scheduler.advance(Duration::zero());
  EXPECT_TRUE(texts("unreadable").isEmpty());
}

TEST_F(InterviewBankPageTest, ACompanyPageNumbersItsOwnEntriesAndExpandsThemById) {
  ASSERT_TRUE(InterviewBank::installSampleMasterBank(bankFolder()));
  // The file numbers its questions Q7 and Q8, but the page numbers by position: the two questions
  // and the entry made from the reverse questions become 01, 02 and 03.
  writeFile(u8("InterviewBank/题库/A社.md"),
            u8("# A社 题库\n\n## 逆質問\n\n- 配属はどう決まりますか？\n\n"
               "## 面试常见问题 + 参考回答\n\n"
               "**Q7. 志望動機を教えてください**\n> 御社の技術に惹かれました。\n\n"
               "答题要点：技术 / ⚠ 数字要确认\n\n"
               "**Q8. 強みは？**\n> 粘り強さです。\n\n")
                .toUtf8());
  open();
  show(u8("A社"));
  // The two questions and the entry the reverse questions make.
  EXPECT_EQ(texts("entry.number"), (QStringList{u8("01"), u8("02"), u8("03")}));
  EXPECT_EQ(texts("count"), QStringList{u8("3 题")});
  store->setInterviewCompany(std::nullopt);
  EXPECT_TRUE(shows("setCompany"));
  EXPECT_FALSE(shows("currentCompany"));
  EXPECT_EQ(texts("noNotes").size(), 1) << "reverse questions alone are no quick notes";
  grab(u8("bank-page.png"));

  // The ids are given by the bank, so the test reads them from the same filtered list the page
  // uses. The first toggle found is taken to belong to visible[0].
  const QList<InterviewEntry> visible =
      bank_page::visibleEntries(page->bank().entries(), u8("A社"));
  auto* toggle = page->findChild<QAbstractButton*>(u8("orvane.bankPage.entry.toggle"));
  ASSERT_NE(toggle, nullptr);
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_TRUE(page->expandedEntries().contains(visible[0].id));
  EXPECT_TRUE(shows("entry.detail"));
  grab(u8("bank-page-expanded.png"));
  appearance.setPrefersDark(false);
  grab(u8("bank-page-light.png"));

  // The label follows the store, also when the company was set elsewhere.
  store->setInterviewCompany(u8("A社"));
  EXPECT_TRUE(shows("currentCompany"));
  EXPECT_FALSE(shows("setCompany"));
  store->setInterviewCompany(std::nullopt);
  EXPECT_TRUE(shows("setCompany"));

  // Another folder keeps the expansion and loads again.
  chooser.nextFolder = bankFolder();
  page->chooseFolder();
  scheduler.advance(Duration::zero());
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(InterviewBank::kFolderKey)), bankFolder());
  // The chosen folder is the one already in use, and it is still loaded again. The ids come out
  // the same, which lets the expansion, kept by id, find its entry after the reload.
  EXPECT_EQ(page->loadCount(), 2);
  EXPECT_TRUE(page->expandedEntries().contains(visible[0].id));
}

// Each entry's focus frame goes round its number and the rest of its header with the row's
// padding; an expanded answer stands under the question.
TEST_F(InterviewBankPageTest, EveryEntrysFocusFrameHoldsItsNumberWithThePadding) {
  ASSERT_TRUE(InterviewBank::installSampleMasterBank(bankFolder()));
  open();
  show(std::nullopt);
  QApplication::processEvents();
  const QList<QAbstractButton*> headers =
      page->findChildren<QAbstractButton*>(u8("orvane.bankPage.entry.toggle"));
  ASSERT_GT(headers.size(), 2);
  for (QAbstractButton* header : headers) {
    // With the inset of 1 and the padding of 8 and 5, a header 400 by 40 leaves the area from 9 to
    // 391 across and from 6 to 34 down.
    const QRectF inside =
        bank_page::entryFocusFrame(header->size()).marginsRemoved(bank_page::kEntryPadding);
    auto* number = header->findChild<QLabel*>(u8("orvane.bankPage.entry.number"));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(inside.contains(QRectF(number->geometry()))) << number->text().toStdString();
    // geometry() is in the parent's coordinates, so the comparison with the header's area is valid
    // for its direct children and would not be for deeper ones.
    for (QWidget* part : header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      EXPECT_TRUE(inside.contains(QRectF(part->geometry())))
          << number->text().toStdString() << " " << part->metaObject()->className() << " at "
          << part->x() << "," << part->y() << " " << part->width() << "x" << part->height()
          << " in " << inside.x() << "," << inside.y() << " " << inside.width() << "x"
          << inside.height();
    }
  }
  QTest::mouseClick(headers.first(), Qt::LeftButton);
  QApplication::processEvents();
  QWidget* detail = page->findChild<QWidget*>(u8("orvane.bankPage.entry.detail"));
  ASSERT_NE(detail, nullptr);
  QWidget* question = headers.first()->findChild<QWidget*>(u8("orvane.bankPage.entry.question"));
  const QLabel* line = detail->findChild<QLabel*>();
  ASSERT_NE(line, nullptr);
  // The detail stands outside the header, so both positions are mapped to the row, an ancestor of
  // both, before their left edges are compared.
  QWidget* row = headers.first()->parentWidget();
  EXPECT_EQ(line->mapTo(row, QPoint()).x(), question->mapTo(row, QPoint()).x());
}

TEST_F(InterviewBankPageTest, OpensTheBankFolderItselfWhicheverLayoutTheGeneralBankHas) {
  // The general bank lies directly in the bank folder, not in "面试答案".
  writeFile(u8("InterviewBank/InterviewBank.md"), InterviewBank::sampleMasterBankText().toUtf8());
  open();
  show(std::nullopt);
  page->openBankFolder();
  // The workspace records the request instead of opening a window.
  EXPECT_EQ(workspace.openedFolders, QStringList{bankFolder()});
}

TEST_F(InterviewBankPageTest, ALaterLoadWinsOverAnEarlierOne) {
  // B社 alone has a file here, so a late result for A社 would show itself as a count of 0.
  writeFile(u8("InterviewBank/题库/B社.md"),
            u8("# B社 题库\n\n**Q1. 自己紹介を**\n> はい。\n\n").toUtf8());
  open();
  show(u8("A社"));
  // The scheduler does not move between these calls, so their loads are pending together. The last
  // one asked for must win, whatever order they finish in.
  page->setCompany(u8("B社"));
  page->setCompany(u8("A社"));
  page->setCompany(u8("B社"));
  scheduler.advance(Duration::zero());
  EXPECT_EQ(texts("count"), QStringList{u8("1 题")});
  const QString question = texts("entry.question").value(0);
  EXPECT_EQ(question, u8("自己紹介を"));
}

TEST_F(InterviewBankPageTest, TraditionalChineseGrab) {
  // Replaces the fixture's zh-CN, and has to come before show() because the page takes its texts
  // when it is built.
  const test::UiLanguage traditional{"zh-TW"};
  open();
  show(u8("A社"));
  EXPECT_EQ(page->findChild<QAbstractButton*>(u8("orvane.bankPage.openFolder"))->text(),
            u8("開啟題庫資料夾"));
  grab(u8("bank-page-zh-Hant.png"));
}

}  // namespace
}  // namespace orvane
