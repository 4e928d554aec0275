/*
 * Runs the import model against real files in a temporary folder and checks its state, its
 * messages and, where notifications matter, its signal counts. One helper generates the bank
 * texts, so a test can vary the title and the questions. The fixture passes its folder to the
 * model as the root, so files a test writes by hand and files the model saves meet under the same
 * paths. Expected messages are written out in full or by prefix, which is why the fixture fixes
 * the interface language.
 */
#include "ui/interview/custom_bank_import_model.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStringEncoder>

#include "foundation/scheduler.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Mode = CustomBankImport::SaveMode;

QString u(const char* s) { return QString::fromUtf8(s); }

// Builds a bank with one numbered block per question. An empty company leaves the title out, so
// the name has to come from the model's company field.
QString bankText(const QString& company, const QStringList& questions) {
  QString text = company.isEmpty() ? QString() : "# " + company + u(" 题库\n\n");
  text += u("## 公司速查卡\n\n- 事業：物流\n\n## 面试常见问题 + 参考回答\n\n");
  for (qsizetype i = 0; i < questions.size(); ++i) {
    // Numbering starts at 1: the question at index 0 becomes Q1.
    text += QStringLiteral("**Q%1. ").arg(i + 1) + questions[i] +
            u("**\n> 回答です。\n\n答题要点：要点\n\n");
  }
  return text;
}

class CustomBankImportModelTest : public test::TempDirTest {
 protected:
  CustomBankImportModelTest() {
    // A fixed wall time keeps the stamps on backups independent of the day the tests run.
    clock.setWallNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
  }

  std::unique_ptr<CustomBankImportModel> make(const std::optional<QString>& company = {}) {
    return std::make_unique<CustomBankImportModel>(company, path(), clock);
  }

  // The models hold a reference to this clock. Tests keep them in local variables, so they are
  // gone before the fixture is.
  ManualScheduler clock;
  const test::UiLanguage simplified{"zh-CN"};
};

TEST_F(CustomBankImportModelTest, StartsEmptyAndFillsABlankCompanyFromTheTitle) {
  for (const QString& typed : {QString(), u("  \t ")}) {
    SCOPED_TRACE(typed.toStdString());
    // The empty case passes no company at all and the other passes blanks, so both ways of having
    // no name are covered.
    auto model = make(typed.isEmpty() ? std::optional<QString>() : std::optional(typed));
    EXPECT_EQ(model->step(), CustomBankImportModel::Step::prompt);
    EXPECT_EQ(model->company(), typed);
    EXPECT_EQ(model->mode(), Mode::merge);
    EXPECT_FALSE(model->existingCount()) << "no check yet";
    model->setPasted(bankText(u("ミライ物流テック"), {u("自己紹介をお願いします。")}));
    model->check();
    ASSERT_TRUE(model->result());
    EXPECT_EQ(model->result()->document.company, u("ミライ物流テック"));
    EXPECT_EQ(model->company(), u("ミライ物流テック"));
  }
  // A typed name wins and stays as typed.
  auto typed = make(u(" A社 "));
  typed->setPasted(bankText(u("ミライ"), {u("自己紹介をお願いします。")}));
  typed->check();
  // The check works with the trimmed name while the field keeps its blanks, so the two differ here
  // on purpose.
  EXPECT_EQ(typed->result()->document.company, u("A社"));
  EXPECT_EQ(typed->company(), u(" A社 "));
}

TEST_F(CustomBankImportModelTest, NotifiesOnlyOnRealChangesAndANewTextDropsCheckAndMessages) {
  auto model = make(u("A社"));
  QSignalSpy company(model.get(), &CustomBankImportModel::companyChanged);
  QSignalSpy pasted(model.get(), &CustomBankImportModel::pastedChanged);
  QSignalSpy result(model.get(), &CustomBankImportModel::resultChanged);
  QSignalSpy step(model.get(), &CustomBankImportModel::stepChanged);
  QSignalSpy copied(model.get(), &CustomBankImportModel::didCopyChanged);
  // Both setters get the value already held, and didCopy is set to true twice, so of these four
  // calls one may notify.
  model->setCompany(u("A社"));
  model->setStep(CustomBankImportModel::Step::prompt);
  model->setDidCopy(true);
  model->setDidCopy(true);
  EXPECT_EQ(company.count(), 0);
  EXPECT_EQ(step.count(), 0);
  EXPECT_EQ(copied.count(), 1);

  const QString text = bankText(u("A社"), {u("自己紹介をお願いします。")});
  model->setPasted(text);
  model->check();
  ASSERT_TRUE(model->save());
  ASSERT_TRUE(model->savedMessage());
  // The single change comes from check; save finds a result in place and does not run another.
  EXPECT_EQ(result.count(), 1);
  model->setPasted(text);
  EXPECT_EQ(pasted.count(), 1) << "the same text again changes nothing";
  EXPECT_TRUE(model->result());
  EXPECT_TRUE(model->savedMessage());

  model->setPasted(text + u("x"));
  EXPECT_EQ(pasted.count(), 2);
  EXPECT_FALSE(model->result());
  EXPECT_FALSE(model->savedMessage());
  EXPECT_FALSE(model->saveError());
  // The second change is the result going back to none.
  EXPECT_EQ(result.count(), 2);
}

TEST_F(CustomBankImportModelTest, LoadsFilesUpToTwoMillionBytesOfStrictUtf8) {
  const QByteArray bank = bankText(u("A社"), {u("自己紹介をお願いします。")}).toUtf8();
  QByteArray exact = bank;
  // Line breaks pad the bank to exactly the limit, which must still load. The next file is one
  // byte longer and must be refused.
  exact.append(QByteArray(CustomBankImportModel::kMaxFileBytes - bank.size(), '\n'));
  ASSERT_EQ(exact.size(), 2'000'000);
  writeFile(u("exact.md"), exact);
  writeFile(u("over.md"), exact + "\n");
  QStringEncoder shiftJis("Shift-JIS");
  // Shift-JIS is not one of the encodings built into QStringEncoder, so whether it is available
  // depends on how Qt was built.
  ASSERT_TRUE(shiftJis.isValid());
  writeFile(u("sjis.txt"), shiftJis.encode(bankText(u("A社"), {u("志望動機は？")})));
  // The mark at the front is the bytes FF FE, which cannot occur in UTF-8, so this file is refused
  // even though it is well-formed text.
  QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  writeFile(u("utf16.txt"), utf16.encode(bankText(u("A社"), {u("志望動機は？")})));

  auto model = make();
  model->loadFile(path(u("exact.md")));
  ASSERT_FALSE(model->saveError()) << model->saveError()->toStdString();
  EXPECT_EQ(model->pasted().toUtf8(), exact);
  ASSERT_TRUE(model->result()) << "a loaded file is checked";
  EXPECT_EQ(model->company(), u("A社"));

  struct Case {
    const char* file;
    QString prefix;
  };
  // The size message is compared as a whole sentence. The other cases give just the opening,
  // because the path and the reason follow it.
  const QString tooLarge = u("这个文件太大了（超过 2 MB），不像是题库。请确认选对了文件。");
  for (const Case& c :
       {Case{"over.md", tooLarge}, Case{"sjis.txt", u("读不了这个文件：")},
        Case{"utf16.txt", u("读不了这个文件：")}, Case{"missing.md", u("读不了这个文件：")}}) {
    SCOPED_TRACE(c.file);
    model->loadFile(path(u(c.file)));
    ASSERT_TRUE(model->saveError());
    EXPECT_TRUE(model->saveError()->startsWith(c.prefix)) << model->saveError()->toStdString();
    // The text from the first load must outlive each refusal, since loadFile returns before it
    // reaches setPasted.
    EXPECT_EQ(model->pasted().toUtf8(), exact) << "the pasted text stays";
    EXPECT_TRUE(model->result()) << "the check stays";
  }
  // The missing file is the last case, so its message is the one still held after the loop.
  EXPECT_TRUE(model->saveError()->contains(path(u("missing.md"))));
}

// The file's own fault is told in the interface language, after its path.
TEST_F(CustomBankImportModelTest, AFileThatIsNotUtf8IsRefusedInTheInterfaceLanguage) {
  QStringEncoder shiftJis("Shift-JIS");
  ASSERT_TRUE(shiftJis.isValid());
  writeFile(u("sjis.md"), shiftJis.encode(bankText(u("A社"), {u("志望動機は？")})));
  // Set after the fixture's Chinese, so the message must follow the language in force when the
  // file is loaded.
  const test::UiLanguage korean("ko-KR");
  auto model = make();
  model->loadFile(path(u("sjis.md")));
  ASSERT_TRUE(model->saveError());
  EXPECT_TRUE(
      model->saveError()->endsWith(path(u("sjis.md")) + u(": 올바른 UTF-8 텍스트가 아닙니다")))
      << model->saveError()->toStdString();
  // Guards against an English reason slipping into the translated message.
  EXPECT_FALSE(model->saveError()->contains(u("not valid"))) << model->saveError()->toStdString();
}

TEST_F(CustomBankImportModelTest, RefusesAFifoADeviceAndAFolderAtOnceWithoutReadingThem) {
  // Opening a FIFO for reading normally blocks until a writer appears, and this one has none.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(u("pipe.md"))).constData(), 0600), 0);
  QDir(path()).mkdir(u("folder.md"));
  auto model = make();
  // Plain text that was not checked is enough to show that a refusal leaves the paste alone.
  model->setPasted(u("kept"));
  for (const QString& file : {path(u("pipe.md")), u("/dev/zero"), path(u("folder.md"))}) {
    SCOPED_TRACE(file.toStdString());
    model->loadFile(file);  // a FIFO without a writer or /dev/zero would never end here
    ASSERT_TRUE(model->saveError());
    EXPECT_TRUE(model->saveError()->startsWith(u("读不了这个文件：") + file))
        << model->saveError()->toStdString();
    EXPECT_EQ(model->pasted(), u("kept"));
  }
  // The folder comes last in the list, so this is its message, which ends in the system's wording
  // for the error.
  EXPECT_TRUE(model->saveError()->endsWith(u("Is a directory")));
}

TEST_F(CustomBankImportModelTest, LoadingTheTextAlreadyPastedChecksAgainAndClearsMessages) {
  const QString text = bankText(u("A社"), {u("自己紹介をお願いします。")});
  writeFile(u("same.md"), text.toUtf8());
  auto model = make();
  model->setPasted(text);
  // A missing file plants an error without touching the pasted text, so there is something for the
  // next load to clear.
  model->loadFile(path(u("nothing-here.md")));
  ASSERT_TRUE(model->saveError());
  QSignalSpy pasted(model.get(), &CustomBankImportModel::pastedChanged);
  model->loadFile(path(u("same.md")));
  // setPasted saw equal text and returned early, so the cleared error and the new result below
  // come from the check that loadFile runs itself.
  EXPECT_EQ(pasted.count(), 0);
  EXPECT_FALSE(model->saveError());
  ASSERT_TRUE(model->result());
  EXPECT_EQ(model->company(), u("A社"));
}

TEST_F(CustomBankImportModelTest, SaveChecksFirstAndAnEmptyTextIsRefusedWithTheFirstError) {
  auto model = make(u("A社"));
  // Nothing was pasted, so there is no result yet and save has to make one before it can refuse
  // it.
  EXPECT_FALSE(model->save());
  ASSERT_TRUE(model->result()) << "save ran the check";
  ASSERT_FALSE(model->result()->isImportable());
  ASSERT_TRUE(model->saveError());
  EXPECT_EQ(*model->saveError(), model->result()->errors().first().message);
  EXPECT_FALSE(QFileInfo::exists(path(u("题库/A社.md"))));
}

TEST_F(CustomBankImportModelTest, WritesAnewWithoutAReadableFileAndMergesIntoAnExistingOne) {
  auto model = make(u("A社"));
  model->setMode(Mode::merge);
  // The bank has no title, so the file name A社.md rests on the company given to the model.
  model->setPasted(bankText({}, {u("自己紹介をお願いします。"), u("志望動機を教えてください。")}));
  model->check();
  EXPECT_FALSE(model->existingCount()) << "no file yet";
  EXPECT_EQ(model->save(), u("A社"));
  EXPECT_EQ(model->savedMessage(), u("已保存 2 题到 题库/A社.md"));
  // There was no old file to keep, so not even the backup folder is made.
  EXPECT_FALSE(QFileInfo::exists(path(u("题库/备份"))));
  // The check is the same one that gave none above; the count changed because it is read from disk
  // on each call.
  EXPECT_EQ(model->existingCount(), 2);

  // A merge keeps the old questions, adds the new one and keeps a copy of the old file.
  const QByteArray before = readFile(u("题库/A社.md"));
  model->setPasted(bankText({}, {u("強みは何ですか。")}));
  model->check();
  // Counts the questions in the saved file, not the one question just pasted.
  EXPECT_EQ(model->existingCount(), 2);
  EXPECT_EQ(model->save(), u("A社"));
  // The 2 questions on disk and the 1 pasted make 3; an overwrite would have reported 1.
  EXPECT_EQ(model->savedMessage(), u("已保存 3 题到 题库/A社.md"));
  const QStringList backups = QDir(path(u("题库/备份"))).entryList(QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_EQ(readFile(u("题库/备份/") + backups.first()), before);

  // Typing after a save throws the result and the messages away.
  model->setPasted(model->pasted() + u("x"));
  EXPECT_FALSE(model->savedMessage());
  EXPECT_FALSE(model->result());
}

TEST_F(CustomBankImportModelTest, CountsAFileWithoutEntriesAsZeroAndAnUnreadableOneAsNone) {
  auto model = make(u("B社"));
  model->setPasted(bankText({}, {u("自己紹介をお願いします。")}));
  model->check();
  writeFile(u("题库/B社.md"), u("# B社 题库\n\n只有一句话。\n").toUtf8());
  // The file can be read but holds no question, which is 0 and not none, so a save would still
  // treat it as existing.
  EXPECT_EQ(model->existingCount(), 0);
  // FF cannot occur in UTF-8, so reading the file as text fails although it exists.
  writeFile(u("题库/B社.md"), QByteArray("\xff\xfe\x00broken", 9));
  EXPECT_FALSE(model->existingCount());
  // Without a readable file the merge the picker holds becomes an overwrite, after a backup.
  model->setMode(Mode::merge);
  EXPECT_EQ(model->save(), u("B社"));
  // The backup shows that a file the model cannot read is still copied before it is replaced.
  EXPECT_EQ(QDir(path(u("题库/备份"))).entryList(QDir::Files).size(), 1);
  EXPECT_TRUE(QString::fromUtf8(readFile(u("题库/B社.md"))).contains(u("自己紹介")));
}

}  // namespace
}  // namespace orvane
