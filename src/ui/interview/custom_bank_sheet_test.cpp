/*
 * Drives the import sheet and its prompt template through widget events, then reads the outcome
 * from the model, the widgets and the recording fakes. The sheet tests share a fixture: open()
 * builds the sheet over a model pointed at the test's temporary folder, and it has to run before
 * the other helpers, which go through that sheet. Widgets are looked up by object name, so those
 * names are part of what the tests rely on. Several tests also render the sheet to image files, so
 * a run writes to the screenshot folder.
 */
#include "ui/interview/custom_bank_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "foundation/scheduler.h"
#include "platform/desktop/clipboard.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_file_chooser.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/interview/custom_bank_prompt.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no folder; being relative, it lands under the working directory of
// the test process.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Builds a bank file in the expected layout: title with the company, company card, then numbered
// questions. No questions gives the headings alone.
QString bankText(const QString& company, qsizetype questions) {
  QString text =
      "# " + company + u(" 题库\n\n## 公司速查卡\n\n- 事業：物流\n\n## 面试常见问题\n\n");
  for (qsizetype i = 1; i <= questions; ++i) {
    // One arg() call fills both %1 marks, so i = 2 writes "**Q2. 質問2ですか？**".
    text += QStringLiteral("**Q%1. 質問%1ですか？**\n> 回答です。\n\n答题要点：要点\n\n").arg(i);
  }
  return text;
}

class CustomBankSheetTest : public test::TempDirTest {
 protected:
  // Leaving out the company opens the sheet without one, which lets a test see the name arrive
  // from a bank's title line.
  void open(const std::optional<QString>& company = {}) {
    // The sheet takes ownership of the model, so tests reach it afterwards through sheet->model().
    auto model = std::make_unique<CustomBankImportModel>(company, path(), clock);
    sheet = std::make_unique<CustomBankSheet>(
        std::move(model), [this](const QString& name) { saved.append(name); },
        [this] { ++dismissed; },
        CustomBankSheet::Dependencies{
            .appearance = appearance, .clipboard = &clipboard, .fileChooser = &chooser});
    sheet->show();
    QApplication::processEvents();
  }

  // Adds the common prefix, so control("next") finds "orvane.customBank.next" at any depth. The
  // result is null when no child has both that name and type W.
  template <class W = QWidget>
  W* control(const char* name) const {
    return sheet->findChild<W*>(QStringLiteral("orvane.customBank.") + QLatin1String(name));
  }
  bool shows(const char* name) const {
    QApplication::processEvents();  // a layout shows the widgets added to it a moment later
    QWidget* widget = control(name);
    // isVisibleTo() asks whether the widget would show if the sheet did, so the answer doesn't
    // depend on the window being on screen. A widget that doesn't exist counts as not shown.
    return widget && widget->isVisibleTo(sheet.get());
  }
  // Replaces the field's text the way a user would, one character at a time, so the sheet's edit
  // handler also sees every partial name. A failed ASSERT here leaves only this helper, not the
  // calling test.
  void typeCompany(const char* field, const QString& text) {
    auto* edit = control<QLineEdit>(field);
    ASSERT_NE(edit, nullptr);
    // setText() doesn't emit textEdited, so clearing the field isn't reported as a user edit.
    edit->setText(QString());
    for (QChar c : text) {
      if (c.unicode() < 0x80) {
        QTest::keyClicks(edit, QString(c));
      } else {
        // Key clicks can't stand for characters outside ASCII, so these are inserted directly and
        // textEdited is emitted by hand to run the handlers of user edits.
        edit->insert(QString(c));
        emit edit->textEdited(edit->text());
      }
    }
  }
  // Several labels may carry this one object name, so all are collected and the hidden ones are
  // left out.
  QStringList findingTexts() const {
    QApplication::processEvents();
    QStringList texts;
    for (QLabel* label : sheet->findChildren<QLabel*>(u("orvane.customBank.finding.message"))) {
      if (label->isVisibleTo(sheet.get())) texts.append(label->text());
    }
    return texts;
  }
  // Plays a drag entering the editor and being dropped, and checks that the outline state goes on
  // with the first event and off with the second. The mime data lives on this stack, which is
  // enough because sendEvent() delivers before it returns.
  void drop(const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    BankDropEditor& editor = sheet->editor();
    const QPoint at = editor.viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // A scroll area gets its drag events through the viewport, which passes them on to the
    // editor's own handlers.
    QApplication::sendEvent(editor.viewport(), &enter);
    EXPECT_TRUE(editor.isDropTargeted());
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &dropped);
    EXPECT_FALSE(editor.isDropTargeted());
  }
  void grab(const QString& file) {
    QApplication::processEvents();
    // A new QImage has undefined pixels; the fill makes whatever the sheet leaves unpainted
    // transparent.
    QImage image(sheet->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    sheet->render(&image);
    const QString folder = QString::fromUtf8(ORVANE_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + u'/' + file)) << file.toStdString();
  }

  ManualScheduler clock;
  test::FakeDesktopAppearance appearance{true};
  RecordingClipboard clipboard;
  test::FakeFileChooser chooser;
  // Declared after the clock, appearance, clipboard and chooser it was given, so it is destroyed
  // before them.
  std::unique_ptr<CustomBankSheet> sheet;
  QStringList saved;
  int dismissed = 0;
  // In force before the test body starts, so open() builds a Simplified Chinese sheet unless the
  // test sets another language first.
  const test::UiLanguage simplified{"zh-CN"};
};

TEST(CustomBankPromptTest, TheTemplateHasSixtyNineLinesAndThreePlaceholders) {
  const test::UiLanguage simplified{"zh-CN"};
  const QString& text = customBankPromptTemplate();
  // Splitting yields one element more than there are newlines, so 69 lines mean 68 newlines; a
  // trailing newline would count as an extra empty line, which the next check rules out.
  EXPECT_EQ(text.split(u'\n').size(), 69);
  EXPECT_FALSE(text.endsWith(u'\n'));
  EXPECT_EQ(text.count(customBankCompanyPlaceholder()), 3);
  // A company of nothing but whitespace counts as none and leaves the placeholders in place.
  EXPECT_EQ(filledCustomBankPrompt(u(" \t\n")), text);
  const QString filled = filledCustomBankPrompt(u("  ミライ物流テック  "));
  EXPECT_EQ(filled.count(u("ミライ物流テック")), 3);
  // The name is filled in three times and only the heading has a space before it. If the name
  // weren't trimmed, all three places would match instead of one.
  EXPECT_EQ(filled.count(u(" ミライ物流テック")), 1) << "only the heading's own space";
  EXPECT_FALSE(filled.contains(customBankCompanyPlaceholder()));
}

// The prompt talks to the user in the interface language and asks, in every language, for the
// same Japanese bank in the format's own headings.
struct PromptRow {
  const char* language;
  const char* placeholder;
  const char* talksIn;  // a phrase of the prompt that only its own language has
};

class CustomBankPromptLanguageTest : public ::testing::TestWithParam<PromptRow> {};

// Pins the parts that other code and the user's AI depend on in each language: the line count, the
// three placeholders, the title line and the Japanese example bank.
TEST_P(CustomBankPromptLanguageTest, ThePromptFollowsTheInterfaceLanguageTheBankStaysJapanese) {
  const PromptRow& row = GetParam();
  const test::UiLanguage language(row.language);
  const QString& text = customBankPromptTemplate();
  EXPECT_EQ(customBankCompanyPlaceholder(), u(row.placeholder));
  EXPECT_EQ(text.split(u'\n').size(), 69);
  EXPECT_FALSE(text.endsWith(u'\n'));
  EXPECT_EQ(text.count(customBankCompanyPlaceholder()), 3);
  EXPECT_TRUE(text.contains(u(row.talksIn))) << row.language;
  EXPECT_TRUE(text.contains(customBankCompanyPlaceholder() + u(" 题库"))) << "the title line";
  // The example bank, fence to fence, is the same in every language but for the placeholder and
  // the answer points' words.
  for (const char* keyword :
       {"```markdown", "## 公司速查卡", "- **理念**：…", "## 面试常见问题 + 参考回答",
        "**Q1. 自己紹介をお願いします。**", "> 〇〇大学〇〇学部の〇〇と申します。…",
        "**Q2. 当社を志望した理由を教えてください。**", "答题要点：", "## 逆質問",
        "1. 配属後、最初の半年でどのような業務を担当することが多いですか。", "【要確認】",
        "です・ます"}) {
    EXPECT_TRUE(text.contains(u(keyword))) << row.language << ": " << keyword;
  }
  const QString filled = filledCustomBankPrompt(u(" A社 "));
  EXPECT_EQ(filled.count(u("A社")), 3);
  EXPECT_TRUE(filled.contains(u("# A社 题库")));
}

// The zh-TW row expects the same texts as zh-CN, because the prompt isn't converted to Traditional
// characters.
INSTANTIATE_TEST_SUITE_P(
    FiveLanguages, CustomBankPromptLanguageTest,
    ::testing::Values(PromptRow{"en-US", "[target company]",
                                "Ask one question at a time, in English"},
                      PromptRow{"ko-KR", "[지원 회사]", "한 번에 하나만 한국어로 묻고"},
                      PromptRow{"ja-JP", "［志望企業］", "質問は一度に 1 つだけ、日本語で"},
                      PromptRow{"zh-CN", "［目标公司］", "每次只问 1 个问题"},
                      PromptRow{"zh-TW", "［目标公司］", "每次只问 1 个问题"}));

// The prompt is filled at the moment of each press, so the first copy still has its placeholders
// and the second carries the company typed in between.
TEST_F(CustomBankSheetTest, CopiesThePromptOfTheCompanyInTheFieldAtEachPress) {
  open();
  auto* copy = control<WorkbenchCapsuleButton>("copyPrompt");
  ASSERT_NE(copy, nullptr);
  QTest::mouseClick(copy, Qt::LeftButton);
  ASSERT_EQ(clipboard.texts.size(), 1);
  EXPECT_EQ(clipboard.texts[0].count(customBankCompanyPlaceholder()), 3);
  EXPECT_EQ(copy->text(), u("已复制"));
  typeCompany("promptCompany", u(" ミライ物流テック "));
  EXPECT_TRUE(
      control<QPlainTextEdit>("preview")->toPlainText().contains(u("「ミライ物流テック」")));
  QTest::mouseClick(copy, Qt::LeftButton);
  ASSERT_EQ(clipboard.texts.size(), 2);
  // The field holds the name with spaces around it, yet the copy equals the prompt for the bare
  // name.
  EXPECT_EQ(clipboard.texts[1], filledCustomBankPrompt(u("ミライ物流テック")));
  EXPECT_EQ(copy->text(), u("已复制"));
  grab(u("custom-bank-prompt.png"));
  // Switches the appearance while the sheet is open, so the second picture shows the same state in
  // the other colours.
  appearance.setPrefersDark(false);
  grab(u("custom-bank-prompt-light.png"));
}

// The editor's placeholder goes away at the first character, even a blank one, while the check
// button waits for text that isn't blank.
TEST_F(CustomBankSheetTest, ASpaceHidesThePlaceholderButLeavesCheckDisabled) {
  open(u("A社"));
  QTest::mouseClick(control("next"), Qt::LeftButton);
  EXPECT_EQ(sheet->model().step(), CustomBankImportModel::Step::importing);
  auto* check = control<QAbstractButton>("check");
  EXPECT_FALSE(check->isEnabled());
  QTest::keyClicks(&sheet->editor(), QStringLiteral(" "));
  EXPECT_EQ(sheet->model().pasted(), QStringLiteral(" "));
  // Looked up again by name, so the test holds even if the sheet has replaced the button since the
  // first lookup.
  EXPECT_FALSE(control<QAbstractButton>("check")->isEnabled());
}

TEST_F(CustomBankSheetTest, ShowsEightPreviewLinesThenAnEllipsis) {
  CustomBankDocument document;
  for (int i = 1; i <= 9; ++i) {
    // The document grows by one entry per pass, so each length from 1 to 9 is tested. Eight
    // questions give eight lines; nine give the first eight plus "…", which is nine lines again.
    document.entries.append(
        {.question = QStringLiteral("q%1").arg(i), .answer = {}, .points = {}, .extra = {}});
    const QString preview = CustomBankSheet::questionPreview(document);
    SCOPED_TRACE(i);
    EXPECT_EQ(preview.split(u'\n').size(), i <= 8 ? i : 9);
    EXPECT_EQ(preview.endsWith(u("\n…")), i == 9);
  }
  EXPECT_TRUE(CustomBankSheet::questionPreview(document).startsWith(u("Q1 q1\nQ2 q2")));
}

TEST_F(CustomBankSheetTest, ACleanBankShowsOneFixedRowAndNoPickerWithoutAFile) {
  open(u("A社"));
  sheet->model().setStep(CustomBankImportModel::Step::importing);
  // The pasted text is rendered from a document by the app's own markdown(), so the check reads
  // the format that the app itself writes.
  sheet->model().setPasted(CustomBankDocument{
      .company = u("A社"),
      .notes = {u("- 事業：物流")},
      .entries = {{.question = u("自己紹介をお願いします。"),
                   .answer = {u("はい。")},
                   .points = u("要点"),
                   .extra = {}}},
      .reverseQuestions = {
          u("配属は？")}}.markdown());
  QTest::mouseClick(control("check"), Qt::LeftButton);
  ASSERT_TRUE(sheet->model().result());
  if (sheet->model().result()->issues.isEmpty()) {
    EXPECT_EQ(findingTexts(), QStringList{u("已自动修好：格式没问题")});
  }
  EXPECT_FALSE(shows("existing"));
  EXPECT_FALSE(shows("mode"));
  EXPECT_TRUE(shows("import"));
  // Merge is chosen although there is no bank to merge with; the import must still save and report
  // the company.
  sheet->model().setMode(CustomBankImport::SaveMode::merge);
  QTest::mouseClick(control("import"), Qt::LeftButton);
  EXPECT_EQ(saved, QStringList{u("A社")});
  EXPECT_TRUE(shows("done"));
  EXPECT_FALSE(shows("import"));
  EXPECT_TRUE(shows("saved"));
  EXPECT_FALSE(shows("existing")) << "the bank just saved is offered to itself";
  EXPECT_FALSE(shows("mode"));
  // Typing brings the import button back and drops the result.
  QTest::keyClicks(&sheet->editor(), QStringLiteral("x"));
  EXPECT_FALSE(sheet->model().result());
  EXPECT_FALSE(shows("done"));
  EXPECT_FALSE(shows("result"));
  QTest::mouseClick(control("check"), Qt::LeftButton);
  EXPECT_TRUE(shows("import"));
  EXPECT_TRUE(shows("existing")) << "the file exists now";
  EXPECT_TRUE(shows("mode"));
  // The count is for the whole test, so it also shows that the import before it didn't dismiss the
  // sheet.
  QTest::mouseClick(control("close"), Qt::LeftButton);
  EXPECT_EQ(dismissed, 1);
}

TEST_F(CustomBankSheetTest, DropsLoadOnlyTheFirstFileAndAFolderEndsUnreadable) {
  writeFile(u("a.md"), bankText(u("A社"), 9).toUtf8());
  writeFile(u("b.md"), bankText(u("B社"), 2).toUtf8());
  QDir(path()).mkdir(u("folder"));
  open();
  sheet->model().setStep(CustomBankImportModel::Step::importing);
  // Nine questions in the first file and two in the second tell them apart: the preview has nine
  // lines, eight questions and "…", where b.md would give two.
  drop({QUrl::fromLocalFile(path(u("a.md"))), QUrl::fromLocalFile(path(u("b.md")))});
  ASSERT_TRUE(sheet->model().result());
  // The sheet was opened without a company, so this name can only come from the title line of the
  // dropped file.
  EXPECT_EQ(sheet->model().company(), u("A社"));
  EXPECT_EQ(control<QLineEdit>("importCompany")->text(), u("A社"));
  auto* preview = control<QLabel>("questionPreview");
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->text().split(u'\n').size(), 9);
  grab(u("custom-bank-result.png"));
  appearance.setPrefersDark(false);
  grab(u("custom-bank-result-light.png"));

  // A folder is a local path too, so the editor accepts the drop and the failure appears only on
  // reading it.
  drop({QUrl::fromLocalFile(path(u("folder")))});
  ASSERT_TRUE(shows("saveError"));
  EXPECT_TRUE(control<QLabel>("saveError")->text().startsWith(u("读不了这个文件：")));
  EXPECT_TRUE(sheet->model().result()) << "a refused file keeps the result";
}

TEST_F(CustomBankSheetTest, ACompanyEditReChecksOnlyInTheImportStep) {
  open();
  sheet->model().setPasted(bankText(u("A社"), 2));
  sheet->model().check();
  ASSERT_EQ(sheet->model().result()->document.company, u("A社"));
  sheet->model().setStep(CustomBankImportModel::Step::prompt);
  // In the prompt step an edit leaves the last check alone, so its document still names the
  // company from the bank's title.
  typeCompany("promptCompany", u("B"));
  EXPECT_EQ(sheet->model().result()->document.company, u("A社"));
  sheet->model().setStep(CustomBankImportModel::Step::importing);
  // In the import step the same edit runs the check again, and the typed name wins over the title
  // line.
  typeCompany("importCompany", u("C"));
  EXPECT_EQ(sheet->model().result()->document.company, u("C"));
}

TEST_F(CustomBankSheetTest, ChoosesOneFileWithTheImportConfirmLabel) {
  writeFile(u("a.md"), bankText(u("A社"), 2).toUtf8());
  open();
  sheet->model().setStep(CustomBankImportModel::Step::importing);
  // A filled optional is the path the user picks; the empty one further down stands for a
  // cancelled dialog.
  chooser.nextFile = std::optional<QString>(path(u("a.md")));
  QTest::mouseClick(control("chooseFile"), Qt::LeftButton);
  ASSERT_EQ(chooser.fileRequests.size(), 1u);
  EXPECT_EQ(chooser.fileRequests[0].confirmTitle, u("导入"));
  EXPECT_TRUE(sheet->model().result());
  chooser.nextFile = std::optional<QString>();
  sheet->model().setPasted(u("kept"));
  QTest::mouseClick(control("chooseFile"), Qt::LeftButton);
  EXPECT_EQ(sheet->model().pasted(), u("kept")) << "a cancel changes nothing";
}

// The bank's own headings and labels stay as the file needs them; an English finding says what
// each stands for beside it.
TEST_F(CustomBankSheetTest, EnglishFindingsSayWhatTheBanksKeywordsStandFor) {
  // Must come before open(), so that the sheet is built in English.
  const test::UiLanguage english{"en-US"};
  open(u("A社"));
  sheet->resize(760, 640);
  sheet->model().setStep(CustomBankImportModel::Step::importing);
  // This bank lacks the company card, the reverse questions and the answer points, so each of the
  // three keywords turns up in a finding.
  sheet->model().setPasted(
      u("# A社 题库\n\n## 面试常见问题\n\n**Q1. 自己紹介をお願いします。**\n> 私は営業を三年経験"
        "しました。\n"));
  QTest::mouseClick(control("check"), Qt::LeftButton);
  const QString findings = findingTexts().join(u'\n');
  EXPECT_TRUE(findings.contains(u("“## 公司速查卡” (company card)"))) << findings.toStdString();
  EXPECT_TRUE(findings.contains(u("“## 逆質問” (reverse questions)"))) << findings.toStdString();
  EXPECT_TRUE(findings.contains(u("“答题要点：” (answer points)"))) << findings.toStdString();
  grab(u("custom-bank-keywords-en.png"));
}

// The button text is converted to Traditional characters, while the preview must equal the
// unconverted prompt, since that is what gets copied.
TEST_F(CustomBankSheetTest, TraditionalChineseConvertsTheSheetButNotThePrompt) {
  const test::UiLanguage traditional{"zh-TW"};
  open(u("A社"));
  EXPECT_EQ(control<QAbstractButton>("copyPrompt")->text(), u("複製提示詞"));
  EXPECT_EQ(control<QPlainTextEdit>("preview")->toPlainText(), filledCustomBankPrompt(u("A社")));
  grab(u("custom-bank-prompt-zh-Hant.png"));
}

}  // namespace
}  // namespace orvane
