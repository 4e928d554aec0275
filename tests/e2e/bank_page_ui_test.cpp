/*
 * Drives the question bank page and the custom bank sheet of the running application with mouse,
 * keys and clipboard, then reads the result from visible widgets, the clipboard and files on disk.
 * Each test first writes a Markdown bank under the private home, then a settings file that points
 * at it, and only then calls launch(). Most tests go on to set a company on the workbench model
 * and present the editor, while the last one reaches the sheet through the prepare page's menu.
 * Waiting for the expected number of entry rows comes before any row is indexed. The layout tests
 * compare widget geometry with font metrics, and their screenshots are extra output that no check
 * reads.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <cstdlib>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "model/text/ui_text_workbench.h"
#include "platform/desktop/file_chooser.h"
#include "ui/design/menu_value_label.h"
#include "ui/interview/interview_bank_page_rules.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

// The parentheses matter: u8("…") passes an ordinary narrow literal to this function, while u8"…"
// without them would be the language's own literal prefix. The bytes are decoded as UTF-8, so the
// source has to be saved and compiled in that encoding for the Chinese and Japanese texts to
// match.
QString u8(const char* text) { return QString::fromUtf8(text); }

// A file that can't be opened reads as empty, the same as an empty file. That suits the polling
// waits, which simply try again until the expected text turns up.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Adds the bank folder, a ready-made bank and lookups for the entry rows to the application
// fixture. It holds no state of its own, so each helper works on the disk or on the widgets as
// they are at the moment of the call.
class BankPageUiTest : public ApplicationUiTest {
 protected:
  // This is the root that goes into the settings. The company files lie one level deeper, in its
  // 题库 folder, as <company>.md.
  QString bankFolder() const { return home() + QStringLiteral("/bank"); }

  // Has to return void because ASSERT_* macros leave the function with a plain return. The QFile
  // is closed and flushed when it goes out of scope here, so the file is complete before the test
  // calls launch().
  void writeBank() {
    ASSERT_TRUE(QDir().mkpath(bankFolder() + u8("/题库")));
    QFile file(bankFolder() + u8("/题库/A社.md"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two questions, each with an answer and a 答题要点 line. The tests depend on this count (two
    // rows, "2 Q", "already has 2 questions") and on the 要確認 in the second points line, so a
    // change here has to be carried into those checks.
    file.write(
        u8("# A社 题库\n\n## 面试常见问题 + 参考回答\n\n"
           "**Q1. 自己紹介をお願いします。**\n> はじめまして。物流の仕事をしてきました。\n\n"
           "答题要点：经历 / 动机\n\n"
           "**Q2. 当社を志望した理由を教えてください。**\n> 御社の物流改革に惹かれました。\n\n"
           "答题要点：要確認：最近のニュース\n")
            .toUtf8());
  }

  // The page's entry rows in order.
  QList<QWidget*> entryRows() const {
    // The list is built afresh on each call, and tests call again after the page has changed
    // instead of keeping pointers to rows that may have been replaced. The order is that of the
    // widget tree, not of positions on the screen.
    QList<QWidget*> rows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      for (QWidget* row : top->findChildren<QWidget*>(QStringLiteral("orvane.bankPage.entry"))) {
        // isVisible() is also false when a parent is hidden, so rows on a page or in a window that
        // isn't showing aren't counted.
        if (row->isVisible()) rows.append(row);
      }
    }
    return rows;
  }

  // The row's header draws its focus frame round its number, question, badge and chevron, each
  // inside the frame by the row's padding.
  static void expectInsideTheFocusFrame(QWidget* row) {
    auto* header = row->findChild<QAbstractButton*>(QStringLiteral("orvane.bankPage.entry.toggle"));
    ASSERT_NE(header, nullptr);
    // Taking the padding off all four sides of the focus frame leaves the area the contents may
    // occupy. Both values come from the page's own rules, so the check follows a change of padding
    // there.
    const QRectF inside =
        bank_page::entryFocusFrame(header->size()).marginsRemoved(bank_page::kEntryPadding);
    auto* number = header->findChild<QLabel*>(QStringLiteral("orvane.bankPage.entry.number"));
    ASSERT_NE(number, nullptr);
    // Touching the edge of the reduced frame still counts as inside, since QRectF::contains()
    // includes the borders. The number is checked by itself first because its text and position
    // identify the row in a failure message.
    EXPECT_TRUE(inside.contains(QRectF(number->geometry())))
        << number->text().toStdString() << " at " << number->x() << ',' << number->y()
        << " in a frame from " << inside.left() << ',' << inside.top();
    // geometry() is relative to the parent, so only direct children of the header can be compared
    // with a frame in the header's coordinates. Deeper descendants would be measured from another
    // origin.
    for (QWidget* part : header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      // A hidden part may still hold an old or default geometry that says nothing about what is
      // drawn, such as the badge of an entry that doesn't need one.
      if (!part->isVisible()) continue;
      EXPECT_TRUE(inside.contains(QRectF(part->geometry())))
          << part->objectName().toStdString() << " of " << number->text().toStdString();
    }
  }
};

// The bank editor shows the page of a company picked in its menu; the AI custom bank sheet
// copies the prompt, checks a pasted answer, merges it into the company's file after a backup and
// makes the company the interview company; the folder picker stores the chosen folder.
TEST_F(BankPageUiTest, TheBankEditorShowsACompanyBankAndImportsTheAIBank) {
  writeBank();
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.interviewBankFolder"), bankFolder());
  writeSettings(settings);
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);

  // What a company's Edit does until the companies page exists: the bank editor for A社.
  application.workbench().setBankCompany(u8("A社"));
  application.workbench().setBankEditorPresented(true);
  auto* menu = waitForWidget<MenuValueButton>(QStringLiteral("orvane.bankSheet.company"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->label().text(), u8("A社"));
  // Both questions of writeBank() have to be there before entryRows()[1] is used below, because
  // indexing a shorter list is out of range.
  ASSERT_TRUE(waitUntil([&] { return entryRows().size() == 2; }, kWindowTimeout));
  auto* count = find<QLabel>(QStringLiteral("orvane.bankPage.count"));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), QStringLiteral("2 Q"));
  QWidget* page = find(QStringLiteral("orvane.bankPage.page"));
  ASSERT_NE(page, nullptr);
  settle();
  grab(page->window(), QStringLiteral("e2e-bank-page"));

  // Expanding the second entry shows its points, the ⚠ one unchanged.
  auto* toggle =
      entryRows()[1]->findChild<QAbstractButton*>(QStringLiteral("orvane.bankPage.entry.toggle"));
  ASSERT_NE(toggle, nullptr);
  click(toggle);
  // The detail is looked up through a fresh entryRows() each time, so the wait also works if
  // expanding the entry rebuilds the rows.
  ASSERT_TRUE(waitUntil(
      [&] { return entryRows()[1]->findChild<QWidget*>(u8("orvane.bankPage.entry.detail")); },
      kWindowTimeout));
  // Collects the labels of the whole row, header included, and then looks for one exact text. The
  // file has "答题要点：要確認：最近のニュース", and the row is expected to show "⚠ 要確認：最近のニュース": the prefix is
  // gone, the sign is added and the wording is kept.
  QStringList shown;
  for (QLabel* line : entryRows()[1]->findChildren<QLabel*>()) shown.append(line->text());
  EXPECT_TRUE(shown.contains(u8("⚠ 要確認：最近のニュース"))) << shown.join(u'|').toStdString();

  auto* custom = find<QAbstractButton>(QStringLiteral("orvane.bankPage.customBank"));
  ASSERT_NE(custom, nullptr);
  click(custom);
  auto* copy = waitForWidget<QAbstractButton>(QStringLiteral("orvane.customBank.copyPrompt"));
  ASSERT_NE(copy, nullptr);
  click(copy);
  // The change of the button's text is the sign that the copy has happened. Reading the clipboard
  // before it could return older content.
  ASSERT_TRUE(waitUntil([&] { return copy->text() == QStringLiteral("Copied"); }, kWindowTimeout));
  const QString prompt = QApplication::clipboard()->text();
  // The English prompt, with the company in its place.
  EXPECT_EQ(prompt.count(u8("\"A社\"")), 2) << prompt.left(200).toStdString();
  EXPECT_TRUE(prompt.contains(u8("# A社 题库")));
  // split() returns one piece more than there are line feeds, so 69 pieces mean 68 of them, and a
  // trailing line feed would add an empty piece. Adding or removing a line of the prompt has to be
  // matched here.
  EXPECT_EQ(prompt.split(u'\n').size(), 69);

  auto* next = find<QAbstractButton>(QStringLiteral("orvane.customBank.next"));
  ASSERT_NE(next, nullptr);
  click(next);
  auto* editor = waitForWidget<QPlainTextEdit>(QStringLiteral("orvane.customBank.editor"));
  ASSERT_NE(editor, nullptr);
  // Shaped like a chat reply: a sentence of prose, then the bank inside a fenced block, which the
  // sheet has to find. Q1 repeats a question of the existing file with a new answer, Q2 is new,
  // and the card and 逆質問 sections aren't in the old file at all. That mix exercises a merge
  // instead of a plain replacement.
  QApplication::clipboard()->setText(
      u8("好的，这是你的题库：\n\n```markdown\n# A社 题库\n\n## 公司速查卡\n\n- **事業**：物流\n\n"
         "## 面试常见问题 + 参考回答\n\n"
         "**Q1. 自己紹介をお願いします。**\n> 改めまして、物流一筋で五年働いてきました。\n\n"
         "答题要点：经历 → 成果\n\n"
         "**Q2. 強みを教えてください。**\n> 段取り力です。【要確認：数字】\n\n答题要点：段取り\n\n"
         "## 逆質問\n\n1. 配属後の業務を教えてください。\n```\n"));
  // The click puts the focus in the editor, and the clipboard is already filled, so the Ctrl+V
  // that follows pastes the reply into it.
  click(editor);
  press(editor, Qt::Key_V, Qt::ControlModifier);
  auto* check = find<QAbstractButton>(QStringLiteral("orvane.customBank.check"));
  ASSERT_NE(check, nullptr);
  // A disabled button ignores clicks, so pressing Check before the sheet has accepted the pasted
  // text would do nothing and the next wait would run out.
  ASSERT_TRUE(waitUntil([&] { return check->isEnabled(); }, kWindowTimeout));
  click(check);
  auto* importButton = waitForWidget<QAbstractButton>(QStringLiteral("orvane.customBank.import"));
  ASSERT_NE(importButton, nullptr);
  auto* existing = find<QLabel>(QStringLiteral("orvane.customBank.existing"));
  ASSERT_NE(existing, nullptr);
  // Counts the file on disk from writeBank(), not the pasted text. It is read before the import,
  // which changes that file.
  EXPECT_EQ(existing->text(), u8("“A社” already has 2 questions"));
  settle();
  grab(editor->window(), QStringLiteral("e2e-custom-bank-check"));

  click(importButton);
  auto* done = waitForWidget<QAbstractButton>(QStringLiteral("orvane.customBank.done"));
  ASSERT_NE(done, nullptr);
  auto* saved = find<QLabel>(QStringLiteral("orvane.customBank.saved"));
  ASSERT_NE(saved, nullptr);
  // Three questions and the entry of the reverse questions.
  EXPECT_EQ(saved->text(), u8("Saved 4 questions to 题库/A社.md"));
  // Read only after the Done button shows, when the import has reported its result. The old file
  // has 自己紹介 and 志望した理由, the paste has 自己紹介 and 強み. The shared question counts once, so three
  // remain, and the 逆質問 entry makes the four of the message above.
  const QString merged = QString::fromUtf8(readAll(bankFolder() + u8("/题库/A社.md")));
  EXPECT_TRUE(merged.contains(u8("強みを教えてください"))) << merged.toStdString();
  EXPECT_TRUE(merged.contains(u8("当社を志望した理由"))) << "a merge keeps the old questions";
  // One import has to leave exactly one backup. A missing 备份 folder gives an empty list and fails
  // the same comparison.
  EXPECT_EQ(QDir(bankFolder() + u8("/题库/备份")).entryList(QDir::Files).size(), 1);
  click(done);
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("orvane.customBank.sheet")) == nullptr; },
                        kWindowTimeout));
  // Four rows instead of two show that the page behind the sheet has reloaded the merged file and
  // isn't still showing what it read at the start.
  ASSERT_TRUE(waitUntil([&] { return entryRows().size() == 4; }, kWindowTimeout));
  // The mark of the current company and the button that would set it exclude each other. Waiting
  // for the mark first lets the page update, after which the missing button can be checked at
  // once.
  EXPECT_NE(waitForWidget(QStringLiteral("orvane.bankPage.currentCompany")), nullptr);
  EXPECT_EQ(find(QStringLiteral("orvane.bankPage.setCompany")), nullptr);

  // The folder picker, typed into the real dialog, stores the folder in the settings file.
  const QString other = path(QStringLiteral("Other Bank"));
  // The folder has to exist before it is typed, because the dialog is asked to open a real
  // directory. It stays empty, which the last check of this test relies on.
  ASSERT_TRUE(QDir().mkpath(other));
  auto* choose = find<QAbstractButton>(QStringLiteral("orvane.bankPage.chooseFolder"));
  ASSERT_NE(choose, nullptr);
  click(choose);
  auto* dialog =
      waitForWidget<QFileDialog>(QString::fromLatin1(platform::QtFileChooser::kDialogObjectName));
  ASSERT_NE(dialog, nullptr);
  // "fileNameEdit" and "buttonBox" are the object names inside Qt's own file dialog. They can be
  // found only while the chooser uses that dialog and not a native one of the desktop.
  auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  click(name);
  // Selecting everything makes the typed path replace whatever the field already holds instead of
  // being inserted into it.
  name->selectAll();
  QTest::keyClicks(name, other);
  settle();
  // The completer's popup may have taken a key: the field holds the whole path when Open is hit.
  if (name->text() != other) name->setText(other);
  auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  ASSERT_NE(buttons, nullptr);
  // The dialog may be deleted once a choice is accepted. The QPointer turns null in that case, so
  // the checks below can ask whether it is still open without touching a dead object.
  QPointer<QFileDialog> open(dialog);
  click(buttons->button(QDialogButtonBox::Open));
  settle();
  // A typed folder path first opens that folder in the dialog; the next press chooses it.
  if (open && open->isVisible()) click(buttons->button(QDialogButtonBox::Open));
  settle();
  // The dialog has to be hidden or gone. The message reads the name field only when the check
  // fails, which means that the dialog, and the field with it, still exists.
  ASSERT_TRUE(!open || !open->isVisible()) << name->text().toStdString();
  // Polls the file itself, since the settings may reach the disk some time after the dialog
  // closes. The folder's name is enough to look for, as nothing else this test stores contains
  // "Other Bank".
  ASSERT_TRUE(waitUntil(
      [&] {
        return QString::fromUtf8(readAll(settingsFile())).contains(QStringLiteral("Other Bank"));
      },
      kWindowTimeout))
      << readAll(settingsFile()).toStdString();
  EXPECT_TRUE(QString::fromUtf8(readAll(settingsFile()))
                  .contains(QStringLiteral("orvane.interviewBankFolder")));
  // The new folder has no company files, so the four rows have to disappear. This shows that the
  // running page follows the setting without a relaunch.
  ASSERT_TRUE(waitUntil([&] { return entryRows().isEmpty(); }, kWindowTimeout));
}

// An expanded entry without points shows its answer over as many lines as it needs, and the
// custom bank sheet lists many findings in a readable column.
// An entry without points shows its answer itself: in a 560-pixel row it wraps in full.
TEST_F(BankPageUiTest, AnAnswerShownWithoutPointsWrapsWholeInANarrowRow) {
  ASSERT_TRUE(QDir().mkpath(bankFolder() + u8("/题库")));
  QFile file(bankFolder() + u8("/题库/C社.md"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // A bracketed answer line yields no generated points.
  const QString answer =
      u8("（はじめまして。大学では経済学を学び、学園祭の実行委員会で出展団体と事務局の調整を担当し"
         "ました。準備の遅れを二週間取り戻した経験から、人と人をつなぐ仕事に関心を持つようになりま"
         "した。）");
  file.write((u8("# C社 题库\n\n## 面试常见问题 + 参考回答\n\n**Q1. 自己紹介をお願いします。**\n") +
              answer + u8("\n"))
                 .toUtf8());
  // The QFile object lives until the end of the test, so it has to be closed by hand here.
  // Otherwise the application could start while part of the text is still in the write buffer.
  file.close();
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.interviewBankFolder"), bankFolder());
  writeSettings(settings);
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  application.workbench().setBankCompany(u8("C社"));
  application.workbench().setBankEditorPresented(true);
  ASSERT_TRUE(waitUntil([&] { return entryRows().size() == 1; }, kWindowTimeout));
  QWidget* window = entryRows()[0]->window();
  // Changes the window by the amount the row is off from 560, on the assumption that both shrink
  // together. With a window of 900 and a row of 700, it becomes 900 - (700 - 560) = 760. A row
  // narrower than 560 makes the bracket negative and widens the window. The wait below accepts 4
  // pixels either way.
  window->resize(window->width() - (entryRows()[0]->width() - 560), window->height());
  ASSERT_TRUE(
      waitUntil([&] { return std::abs(entryRows()[0]->width() - 560) <= 4; }, kWindowTimeout))
      << entryRows()[0]->width();
  auto* toggle =
      entryRows()[0]->findChild<QAbstractButton*>(QStringLiteral("orvane.bankPage.entry.toggle"));
  ASSERT_NE(toggle, nullptr);
  click(toggle);
  ASSERT_TRUE(waitUntil(
      [&] { return entryRows()[0]->findChild<QWidget*>(u8("orvane.bankPage.entry.detail")); },
      kWindowTimeout));
  settle();
  QWidget* detail = entryRows()[0]->findChild<QWidget*>(u8("orvane.bankPage.entry.detail"));
  ASSERT_NE(detail, nullptr);
  const QList<QLabel*> lines = detail->findChildren<QLabel*>();
  // A single label means that the answer itself is shown and no points were made from it.
  ASSERT_EQ(lines.size(), 1);
  QLabel* shown = lines.first();
  EXPECT_EQ(shown->text(), answer);
  // Measures how tall the text has to be when wrapped at the label's real width. The 10000 only
  // gives the measurement plenty of room downwards.
  const QRect needed = shown->fontMetrics().boundingRect(QRect(0, 0, shown->width(), 10000),
                                                         Qt::TextWordWrap, shown->text());
  // Guards the test itself: the text has to need more than two line heights, or the checks for a
  // cut answer would pass without any real wrapping.
  EXPECT_GT(needed.height(), 2 * shown->fontMetrics().height()) << "the fixture wraps";
  EXPECT_GE(shown->height(), needed.height()) << "the answer is cut";
  // A label can be tall enough and still be clipped by its parent, so the detail has to reach down
  // to the label's bottom and the row to the detail's.
  EXPECT_GE(detail->height(), shown->geometry().bottom());
  EXPECT_GE(entryRows()[0]->height(), detail->geometry().bottom());
  // Climbs from the detail to the nearest enclosing scroll area and brings the detail into view,
  // so that the screenshot shows it. Without a scroll area the loop ends at the top-level widget
  // and does nothing.
  for (QWidget* up = detail; up; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      area->ensureWidgetVisible(detail);
      break;
    }
  }
  EXPECT_TRUE(toggle->hasFocus()) << "the click gave the row the focus, its frame shows";
  expectInsideTheFocusFrame(entryRows()[0]);
  QWidget* number = toggle->findChild<QWidget*>(QStringLiteral("orvane.bankPage.entry.number"));
  QWidget* question = toggle->findChild<QWidget*>(QStringLiteral("orvane.bankPage.entry.question"));
  ASSERT_NE(question, nullptr);
  // The two labels have different parents, so their x positions can be compared only after both
  // are mapped into the row.
  EXPECT_EQ(shown->mapTo(entryRows()[0], QPoint()).x(),
            question->mapTo(entryRows()[0], QPoint()).x())
      << "the answer stands under the question";
  EXPECT_GT(question->x(), number->geometry().right());
  settle();
  grab(window, QStringLiteral("e2e-bank-page-answer-560"));
}

// An answer written as points shows each point whole: every line of the expanded entry wraps
// in the narrowest row the window allows, none is cut short with "…".
TEST_F(BankPageUiTest, AnAnswerShownAsPointsWrapsWholeInANarrowRow) {
  ASSERT_TRUE(QDir().mkpath(bankFolder() + u8("/题库")));
  QFile file(bankFolder() + u8("/题库/D社.md"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QStringList sentences{
      u8("Because I love building robots that help people in their daily lives."),
      u8("At school I built three of them with my friends and learned to plan the work."),
      u8("御社の物流改革に惹かれ、現場の改善に関わりたいと考えています。")};
  // join() puts "\n> " between the sentences, so each one stands on a quoted line of its own. The
  // run of 40 x in the points line has no place to break, which tests that a long word stays
  // within the narrow row.
  file.write(
      (u8("# D社 题库\n\n## 面试常见问题 + 参考回答\n\n**Q1. Why do you want this job?**\n> ") +
       sentences.join(u8("\n> ")) + u8("\n\n答题要点：") + u8("Motivation first, then ") +
       QString(40, u'x') + u8(" and a concrete example from school\n"))
          .toUtf8());
  file.close();
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.interviewBankFolder"), bankFolder());
  writeSettings(settings);
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  application.workbench().setBankCompany(u8("D社"));
  application.workbench().setBankEditorPresented(true);
  ASSERT_TRUE(waitUntil([&] { return entryRows().size() == 1; }, kWindowTimeout));
  QWidget* window = entryRows()[0]->window();
  window->resize(window->width() - (entryRows()[0]->width() - 560), window->height());
  ASSERT_TRUE(
      waitUntil([&] { return std::abs(entryRows()[0]->width() - 560) <= 4; }, kWindowTimeout))
      << entryRows()[0]->width();
  auto* toggle =
      entryRows()[0]->findChild<QAbstractButton*>(QStringLiteral("orvane.bankPage.entry.toggle"));
  ASSERT_NE(toggle, nullptr);
  click(toggle);
  ASSERT_TRUE(waitUntil(
      [&] { return entryRows()[0]->findChild<QWidget*>(u8("orvane.bankPage.entry.detail")); },
      kWindowTimeout));
  settle();
  QWidget* detail = entryRows()[0]->findChild<QWidget*>(u8("orvane.bankPage.entry.detail"));
  ASSERT_NE(detail, nullptr);
  const QList<QLabel*> lines = detail->findChildren<QLabel*>();
  QStringList shown;
  for (QLabel* line : lines) shown.append(line->text());
  // The file has three quoted sentences and one 答题要点 line, and four labels are expected. The first
  // two sentences are then looked up by their exact text with "・" in front.
  ASSERT_EQ(lines.size(), 4) << shown.join(u'|').toStdString();
  EXPECT_TRUE(shown.contains(u8("・") + sentences[0])) << shown.join(u'|').toStdString();
  EXPECT_TRUE(shown.contains(u8("・") + sentences[1])) << shown.join(u'|').toStdString();
  bool wraps = false;
  for (QLabel* line : lines) {
    EXPECT_FALSE(line->text().contains(u8("…"))) << line->text().toStdString() << " is cut short";
    const QRect needed = line->fontMetrics().boundingRect(QRect(0, 0, line->width(), 10000),
                                                          Qt::TextWordWrap, line->text());
    EXPECT_GE(line->height(), needed.height()) << line->text().toStdString() << " is cut";
    // Maps the label's right edge into the row. A label wider than its row could pass the height
    // check and still be cut off at the side.
    EXPECT_LE(line->mapTo(entryRows()[0], QPoint(line->width(), 0)).x(), entryRows()[0]->width())
        << line->text().toStdString() << " runs out of the row";
    // More than one and a half line heights means at least two lines. With a height of 20 the
    // limit is 30, so one line (20) stays below it and two lines (40) exceed it.
    wraps = wraps || needed.height() > line->fontMetrics().height() * 3 / 2;
  }
  EXPECT_TRUE(wraps) << "the fixture has a point longer than the row";
  EXPECT_GE(entryRows()[0]->height(), detail->geometry().bottom());
  for (QWidget* up = detail; up; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      area->ensureWidgetVisible(detail);
      break;
    }
  }
  settle();
  grab(window, QStringLiteral("e2e-bank-page-points-560"));
}

// A heading of the company's file that the import kept in the card ("【招聘要求】") stands over
// the highlights it groups as a label, in the interface language, and is no highlight itself.
TEST_F(BankPageUiTest, AHeadingOfTheCompanysFileIsALabelOverItsHighlights) {
  ASSERT_TRUE(QDir().mkpath(bankFolder() + u8("/题库")));
  QFile file(bankFolder() + u8("/题库/E社.md"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // One highlight stands before the heading 【招聘要求】 and two after it. This order is what the
  // position checks at the end of the test measure.
  file.write(
      u8("# E社 题库\n\n## 公司速查卡\n\n- 駅から徒歩5分のオフィス\n【招聘要求】\n"
         "- Python で三年以上の開発経験\n- 日本語 N2 以上\n\n"
         "## 面试常见问题 + 参考回答\n\n**Q1. 自己紹介をお願いします。**\n> はじめまして。\n")
          .toUtf8());
  file.close();
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.interviewBankFolder"), bankFolder());
  writeSettings(settings);
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  application.workbench().setBankCompany(u8("E社"));
  application.workbench().setBankEditorPresented(true);
  ASSERT_TRUE(waitUntil([&] { return entryRows().size() == 1; }, kWindowTimeout));
  QWidget* notes = find(QStringLiteral("orvane.bankPage.notes"));
  ASSERT_NE(notes, nullptr);
  settle();
  QStringList items;
  for (QLabel* item : notes->findChildren<QLabel*>(QStringLiteral("orvane.bankPage.notes.item"))) {
    items.append(item->text());
  }
  // Compares the complete list in order, so the heading's text turning up as an item would fail
  // here as well as a lost or swapped highlight.
  EXPECT_EQ(items, (QStringList{u8("駅から徒歩5分のオフィス"), u8("Python で三年以上の開発経験"),
                                u8("日本語 N2 以上")}));
  const QList<QLabel*> subtitles =
      notes->findChildren<QLabel*>(QStringLiteral("orvane.bankPage.notes.subtitle"));
  ASSERT_EQ(subtitles.size(), 1);
  QLabel* subtitle = subtitles.first();
  EXPECT_EQ(subtitle->text(), QStringLiteral("Job requirements"));
  EXPECT_TRUE(subtitle->isVisible());
  // It stands between the first item and the two it groups.
  const auto top = [notes](QWidget* widget) { return widget->mapTo(notes, QPoint()).y(); };
  const QList<QLabel*> itemLabels =
      notes->findChildren<QLabel*>(QStringLiteral("orvane.bankPage.notes.item"));
  ASSERT_EQ(itemLabels.size(), 3);
  // Positions are taken relative to the notes widget. The label has to begin below the end of the
  // first item and end above the start of the second, with no overlap on either side.
  EXPECT_GT(top(subtitle), top(itemLabels[0]) + itemLabels[0]->height());
  EXPECT_LT(top(subtitle) + subtitle->height(), top(itemLabels[1]));
  EXPECT_LT(subtitle->font().pixelSize(), itemLabels[1]->font().pixelSize())
      << "a label, not an item";
  settle();
  grab(notes->window(), QStringLiteral("e2e-bank-page-notes-subtitle"));
}

// Every entry's header, reached with the Tab key, frames its number, question and "needs
// confirming" badge with the row's padding.
TEST_F(BankPageUiTest, TheTabKeysFocusFrameGoesRoundEveryEntryWithThePadding) {
  ASSERT_TRUE(QDir().mkpath(bankFolder() + u8("/题库")));
  QFile file(bankFolder() + u8("/题库/A社.md"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(u8("# A社 题库\n\n## 面试常见问题 + 参考回答\n\n"
                "**Q1. 自己紹介をお願いします。**\n> はじめまして。物流の仕事をしてきました。\n\n"
                "**Q2. 当社を志望した理由を教えてください。**\n> 御社の物流改革に惹かれました。"
                "【要確認：最近のニュース】\n\n"
                "**Q3. 強みを教えてください。**\n> 段取り力です。\n")
                 .toUtf8());
  file.close();
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.interviewBankFolder"), bankFolder());
  writeSettings(settings);
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  application.workbench().setBankCompany(u8("A社"));
  application.workbench().setBankEditorPresented(true);
  ASSERT_TRUE(waitUntil([&] { return entryRows().size() == 3; }, kWindowTimeout));
  settle();
  // The rows are fetched once and kept, because moving the focus isn't meant to rebuild the page.
  // The pointers have to stay valid for the whole loop.
  const QList<QWidget*> rows = entryRows();
  // Only Q2 carries a 【要確認】 marker. Without its badge the frame check would pass but never measure
  // that part.
  EXPECT_NE(rows[1]->findChild<QWidget*>(QStringLiteral("orvane.bankPage.entry.badge")), nullptr)
      << "the fixture has a badge";
  QWidget* window = rows[0]->window();
  for (int i = 0; i < rows.size(); ++i) {
    auto* header =
        rows[i]->findChild<QAbstractButton*>(QStringLiteral("orvane.bankPage.entry.toggle"));
    ASSERT_NE(header, nullptr);
    // The condition does the work here: each call sends one Tab, and the event loop runs between
    // calls. The focus is tested before the key is sent, so a header that already has it isn't
    // skipped. When nothing has the focus, the key goes to the window instead. The next row
    // continues from where the last one stopped.
    ASSERT_TRUE(waitUntil(
        [&] {
          if (header->hasFocus()) return true;
          QWidget* focused = QApplication::focusWidget();
          typeKey(focused != nullptr ? focused : window, Qt::Key_Tab);
          return header->hasFocus();
        },
        kWindowTimeout))
        << "row " << i;
    expectInsideTheFocusFrame(rows[i]);
    // Index 1 is the entry with the badge, so its screenshot shows every kind of part inside the
    // frame.
    if (i == 1) {
      settle();
      grab(window, QStringLiteral("e2e-bank-page-entry-focus"));
    }
  }
}

// Covers two layouts in one launch: first a long quoted answer at the window's own width, then the
// findings list after checking a bank full of problems.
TEST_F(BankPageUiTest, LongAnswersAndManyFindingsShowWhole) {
  ASSERT_TRUE(QDir().mkpath(bankFolder() + u8("/题库")));
  QFile file(bankFolder() + u8("/题库/B社.md"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  const QString answer =
      u8("はじめまして。大学では経済学を学び、学園祭の実行委員会で出展団体と事務局の調整を担当しま"
         "した。"
         "準備の遅れを二週間取り戻した経験から、人と人をつなぐ仕事に関心を持つようになりました。");
  file.write(
      (u8("# B社 题库\n\n## 面试常见问题 + 参考回答\n\n**Q1. 自己紹介をお願いします。**\n> ") +
       answer + u8("\n"))
          .toUtf8());
  file.close();
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.interviewBankFolder"), bankFolder());
  writeSettings(settings);
  Application& application = launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  application.workbench().setBankCompany(u8("B社"));
  application.workbench().setBankEditorPresented(true);
  ASSERT_TRUE(waitUntil([&] { return entryRows().size() == 1; }, kWindowTimeout));
  auto* toggle =
      entryRows()[0]->findChild<QAbstractButton*>(QStringLiteral("orvane.bankPage.entry.toggle"));
  ASSERT_NE(toggle, nullptr);
  click(toggle);
  ASSERT_TRUE(waitUntil(
      [&] { return entryRows()[0]->findChild<QWidget*>(u8("orvane.bankPage.entry.detail")); },
      kWindowTimeout));
  settle();
  QWidget* detail = entryRows()[0]->findChild<QWidget*>(u8("orvane.bankPage.entry.detail"));
  ASSERT_NE(detail, nullptr);
  const QList<QLabel*> lines = detail->findChildren<QLabel*>();
  ASSERT_FALSE(lines.isEmpty());
  for (QLabel* line : lines) {
    // Every line of the expanded entry reads whole in the row's width: nothing elided or cut.
    EXPECT_FALSE(line->text().endsWith(u8("…"))) << line->text().toStdString();
    const QRect needed = line->fontMetrics().boundingRect(QRect(0, 0, line->width(), 10000),
                                                          Qt::TextWordWrap, line->text());
    EXPECT_GE(line->height(), needed.height()) << line->text().toStdString() << " is cut";
  }
  QLabel* shown = lines.first();
  grab(shown->window(), QStringLiteral("e2e-bank-page-long-answer"));

  // Many findings: a bank with problems in every part.
  click(find(QStringLiteral("orvane.bankPage.customBank")));
  click(waitForWidget<QAbstractButton>(QStringLiteral("orvane.customBank.next")));
  auto* editor = waitForWidget<QPlainTextEdit>(QStringLiteral("orvane.customBank.editor"));
  ASSERT_NE(editor, nullptr);
  // Sets the text directly, since pasting is covered elsewhere. The problems are spread over the
  // bank: an empty card, Q1 without an answer, Q2 with two 要確認 markers, Q3 repeating Q2's question
  // with an unbreakable long word, Q4 without a question and an empty 逆質問 section.
  editor->setPlainText(
      u8("# B社 题库\n\n## 公司速查卡\n\n## 面试常见问题 + 参考回答\n\n"
         "**Q1. 自己紹介をお願いします。**\n\n"
         "**Q2. 強みを教えてください。**\n> 段取り力です。【要確認：数字】【要確認：時期】\n\n"
         "**Q3. 強みを教えてください。**\n> "
         "Averyveryverylongwordwithoutanyspacethatgoesonandonandonandonandonandonandon\n\n"
         "**Q4.**\n> 空の質問です。\n\n"
         "## 逆質問\n\n"));
  auto* check = find<QAbstractButton>(QStringLiteral("orvane.customBank.check"));
  ASSERT_NE(check, nullptr);
  ASSERT_TRUE(waitUntil([&] { return check->isEnabled(); }, kWindowTimeout));
  click(check);
  auto* findings = waitForWidget(QStringLiteral("orvane.customBank.findings"));
  ASSERT_NE(findings, nullptr);
  // The list may appear before the layout has given it its final height, so the test waits for 150
  // pixels instead of measuring once.
  EXPECT_TRUE(waitUntil([findings] { return findings->height() >= 150; }, kWindowTimeout))
      << "a findings list one can read: " << findings->height();
  const QList<QLabel*> sections =
      findings->findChildren<QLabel*>(QStringLiteral("orvane.customBank.finding.section"));
  ASSERT_FALSE(sections.isEmpty()) << "a bank with problems in every part has findings";
  for (QLabel* section : sections) {
    // horizontalAdvance() is the width of the text on one line, so a section title has to fit
    // without wrapping or being shortened.
    EXPECT_GE(section->width(), section->fontMetrics().horizontalAdvance(section->text()))
        << section->text().toStdString() << " is cut";
  }
  auto* area = qobject_cast<QScrollArea*>(findings);
  ASSERT_NE(area, nullptr);
  const QList<QLabel*> messages =
      findings->findChildren<QLabel*>(QStringLiteral("orvane.customBank.finding.message"));
  ASSERT_FALSE(messages.isEmpty());
  for (QLabel* message : messages) {
    // The messages lie in the scrolled content, so they are mapped into the viewport. Only the
    // right edge is checked, since text further down can be reached by scrolling.
    const QRect inViewport(message->mapTo(area->viewport(), QPoint(0, 0)), message->size());
    EXPECT_LE(inViewport.right(), area->viewport()->width()) << message->text().toStdString();
  }
  grab(findings->window(), QStringLiteral("e2e-custom-bank-findings"));
}

// The prepare page's company menu opens the same sheet for its company; 关闭 closes its dialog.
TEST_F(BankPageUiTest, ThePreparePageOpensTheCustomBankSheet) {
  // The company has to exist on disk before launch so that the prepare page has one to offer.
  // Unlike the other tests, this one never touches the workbench model and gets to the sheet by
  // clicks alone.
  writeBank();
  QJsonObject settings = returningUserSettings();
  settings.insert(QStringLiteral("orvane.interviewBankFolder"), bankFolder());
  writeSettings(settings);
  launch();
  ASSERT_NE(waitForQuickStart(), nullptr);
  auto* company = find<MenuValueButton>(QStringLiteral("orvane.workbench.companyPicker"));
  ASSERT_NE(company, nullptr);
  click(company);
  // Takes the entry's title from the application's own texts, so a new wording doesn't break the
  // choice.
  ASSERT_TRUE(chooseMenuEntry(QStringLiteral("orvane.workbench.companyPicker.menu"),
                              UIText::prepareCustomBank()));
  QWidget* sheet = waitForWidget(QStringLiteral("orvane.customBank.sheet"));
  ASSERT_NE(sheet, nullptr);
  settle();
  grab(sheet->window(), QStringLiteral("e2e-prepare-custom-bank"));
  auto* close = find<QAbstractButton>(QStringLiteral("orvane.customBank.close"));
  ASSERT_NE(close, nullptr);
  click(close);
  // Waits on the dialog round the sheet, which has a different object name from the sheet found
  // above. find() sees only visible widgets, so a dialog that is hidden and one that is deleted
  // both count as closed.
  EXPECT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.workbench.customBankSheet")) == nullptr; },
                kWindowTimeout));
}

}  // namespace
}  // namespace orvane::test
