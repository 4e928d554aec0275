/*
 * Tests saving a custom bank against real files in a temporary folder, with a clock that stands
 * still. Most tests write or save an old bank, save a pasted one through the fixture's save(),
 * which runs the check first as the app's flow requires, and then compare the bank file, the
 * backup folder and the returned Failure. Some call CustomBankImport directly to reach refusals
 * that the check would catch earlier. The refusal tests also look at the disk, since a refused
 * save must leave no trace there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "foundation/scheduler.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/custom_bank_import.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Failure = CustomBankImport::Failure;
using Mode = CustomBankImport::SaveMode;

QString u(const char* s) { return QString::fromUtf8(s); }

// "**Qn. question**", an answer and points per question.
QString bankText(const QString& company, const QStringList& questions) {
  // Adjacent literals form one document: a title with the company, a card section with a single
  // note, and the section the questions go in.
  QString text =
      "# " + company + u(" 题库\n\n## 公司速查卡\n\n- 事業：IT\n\n## 面试常见问题 + 参考回答\n\n");
  for (qsizetype i = 0; i < questions.size(); ++i) {
    // Numbers start at 1, so index 0 gives "**Q1. ", the form the importer writes itself.
    text += QStringLiteral("**Q%1. ").arg(i + 1) + questions[i] +
            u("**\n> 回答です。\n\n答题要点：要点\n\n");
  }
  return text;
}

class CustomBankSaveTest : public test::TempDirTest {
 protected:
  // The clock moves only when set, so every backup of a test falls in the same second and names
  // must collide.
  CustomBankSaveTest() { clock.setWallNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC)); }

  QString bankFile(const QString& company) { return path(u("题库/") + company + ".md"); }
  QString backupFolder() { return path(u("题库/备份")); }
  QStringList backups() { return QDir(backupFolder()).entryList(QDir::Files, QDir::Name); }
  // Converts to local time just as the backup code does, so the expected names hold in any time
  // zone.
  QString stamp() const {
    return clock.wallNow().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
  }

  // `company` stands for the name typed by the user and goes to the check, which puts it in the
  // document that save() reads.
  std::expected<CustomBankImport::Saved, Failure> save(const QString& pasted, Mode mode,
                                                       const QString& company = u("ミライ")) {
    return CustomBankImport::save(CustomBankImport::check(pasted, company), mode, path(), clock);
  }

  ManualScheduler clock;
  // Expected messages are compared word for word, so the interface language has to be fixed.
  const test::UiLanguage simplified{"zh-CN"};
};

TEST_F(CustomBankSaveTest, OverwriteBacksUpTheOldFileTwiceInOneSecondAndNotForTheSameText) {
  const QString first = bankText(u("ミライ"), {u("自己紹介をお願いします")});
  const auto created = save(first, Mode::overwrite);
  ASSERT_TRUE(created) << created.error().localizedDescription().toStdString();
  EXPECT_EQ(created->path, bankFile(u("ミライ")));
  EXPECT_EQ(created->entryCount, 1);
  // Held back for comparison with the first backup, after two more versions have replaced the
  // file.
  const QByteArray written = readFile(u("题库/ミライ.md"));
  EXPECT_FALSE(QFileInfo::exists(backupFolder())) << "nothing to back up for a new file";

  ASSERT_TRUE(save(first, Mode::overwrite));
  EXPECT_FALSE(QFileInfo::exists(backupFolder())) << "the same text makes no backup";

  ASSERT_TRUE(save(bankText(u("ミライ"), {u("志望動機は？")}), Mode::overwrite));
  // The second overwrite in the same second finds the plain stamp taken and moves on to " 2".
  ASSERT_TRUE(save(bankText(u("ミライ"), {u("強みは？")}), Mode::overwrite));
  const QString name = u("ミライ ") + stamp();
  // Sorted by name, " 2.md" comes first because a space sorts before a dot.
  EXPECT_EQ(backups(), (QStringList{name + " 2.md", name + ".md"}));
  EXPECT_EQ(readFile(u("题库/备份/") + name + ".md"), written);
  EXPECT_TRUE(QString::fromUtf8(readFile(u("题库/ミライ.md"))).contains(u("**Q1. 強みは？**")));
}

TEST_F(CustomBankSaveTest, MergeReplacesTheSameQuestionInPlaceAndAppendsNewOnes) {
  // Written straight to disk, so the merge meets a file that the test's own save() did not make.
  writeFile(u("题库/ミライ.md"),
            bankText(u("ミライ"),
                     {u("自己紹介をお願いします"), u("志望動機を教えてください"), u("Why us?")})
                .toUtf8());
  // Q1 matches "Why us?" once width, case, spaces and punctuation are evened out, and Q3 matches
  // the second old question without its brackets and full stop. Q2 resembles that question too,
  // but its wording differs, so it has to be added as new.
  const QString incoming =
      u("## 公司速查卡\n- 事業：IT\n- 社員数：500名\n## 问答\n"
        "**Q1. ＷＨＹ　ＵＳ**\n> Because.\n答题要点：fit\n"
        "**Q2. 志望動機は何ですか**\n> 新しい質問です。\n答题要点：新\n"
        "**Q3. 「志望動機」を教えてください。**\n> 事業に惹かれました。\n答题要点：事業\n"
        "## 逆質問\n1. 研修について\n");
  const auto merged = save(incoming, Mode::merge);
  ASSERT_TRUE(merged) << merged.error().localizedDescription().toStdString();
  // Three old questions with two replaced and one added make four; the reader counts the reverse
  // questions as one more entry.
  EXPECT_EQ(merged->entryCount, 5) << "four questions and the reverse questions";
  const CustomBankDocument document =
      CustomBankImport::check(QString::fromUtf8(readFile(u("题库/ミライ.md"))), u("ミライ"))
          .document;
  QStringList questions;
  for (const auto& entry : document.entries) questions.append(entry.question);
  // Replaced questions keep their old places but show the incoming wording, and the new one comes
  // last.
  EXPECT_EQ(questions,
            (QStringList{u("自己紹介をお願いします"), u("「志望動機」を教えてください。"),
                         u("ＷＨＹ　ＵＳ"), u("志望動機は何ですか")}));
  EXPECT_EQ(document.entries[1].answer, QStringList{u("事業に惹かれました。")});
  QStringList notes = document.notes;
  // Takes out the blank line that the merge sets between old and added notes.
  notes.removeAll(QString());
  EXPECT_EQ(notes, (QStringList{u("- 事業：IT"), u("- 社員数：500名")}))
      << "a known note is not added";
  EXPECT_EQ(document.reverseQuestions, QStringList{u("研修について")});
  EXPECT_EQ(backups().size(), 1);
}

TEST_F(CustomBankSaveTest, MergeIsRefusedWhenTheCheckWouldLoseQuestionsOfTheFile) {
  // Eight questions, and two "### " headings on the card that the reader counts as questions.
  QString text =
      bankText(u("ミライ"), {u("質問一です"), u("質問二です"), u("質問三です"), u("質問四です"),
                             u("質問五です"), u("質問六です"), u("質問七です"), u("質問八です")});
  // Puts the two headings inside the card section, where the check does not take them as
  // questions.
  text.replace(u("- 事業：IT\n"), u("- 事業：IT\n### 社風\n> 自由\n### 福利厚生\n> 手厚い\n"));
  // Makes sure the reader really sees 8 + 2 = 10 entries; without that gap the merge would not be
  // refused.
  ASSERT_EQ(interview_bank::parseMarkdown(text, u("ミライ")).entries.size(), 10);
  writeFile(u("题库/ミライ.md"), text.toUtf8());

  const auto refused = save(bankText(u("ミライ"), {u("新しい質問ですか")}), Mode::merge);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, Failure::Kind::mergeWouldDropContent);
  EXPECT_EQ(refused.error().kept, 8);
  EXPECT_EQ(refused.error().original, 10);
  EXPECT_EQ(refused.error().localizedDescription(),
            u("原来的题库文件写法特殊，合并只能保留 10 题里的 8 "
              "题，所以没有合并。可以选「覆盖」（旧文件会"
              "备份到 题库/备份/），或在文件里手动合并。"));
  EXPECT_EQ(readFile(u("题库/ミライ.md")), text.toUtf8());
  // Even the empty folder must be absent, since a refusal returns before any directory is made.
  EXPECT_FALSE(QFileInfo::exists(backupFolder()));
}

TEST_F(CustomBankSaveTest, AFileThatIsNotUtf8IsNeitherMergedNorLostOnOverwrite) {
  // "ミライ 题库" and a question in Shift-JIS: not UTF-8.
  const QByteArray shiftJis =
      QByteArray("# \x83\x7e\x83\x89\x83\x43\n**Q1. \x8e\xa9\x8c\xc8\x8f\xd0\x89\xee**\n");
  writeFile(u("题库/ミライ.md"), shiftJis);
  const QString incoming = bankText(u("ミライ"), {u("自己紹介をお願いします")});

  const auto refused = save(incoming, Mode::merge);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, Failure::Kind::existingUnreadable);
  EXPECT_EQ(readFile(u("题库/ミライ.md")), shiftJis);
  EXPECT_FALSE(QFileInfo::exists(backupFolder()));

  // The same input succeeds as an overwrite, because that needs the old bytes for the backup but
  // not their text.
  const auto replaced = save(incoming, Mode::overwrite);
  ASSERT_TRUE(replaced) << replaced.error().localizedDescription().toStdString();
  ASSERT_EQ(backups(), QStringList{u("ミライ ") + stamp() + ".md"});
  EXPECT_EQ(readFile(u("题库/备份/") + backups().first()), shiftJis) << "the bytes, unchanged";
}

TEST_F(CustomBankSaveTest, CompanyNamesMustFitTheBackupNames) {
  // This character takes three bytes in UTF-8, so the name has 198. A backup adds a space, a
  // 17-character stamp and ".md", which makes 219.
  const QString long66(66, QChar(0x672A));
  const QString text = bankText(long66, {u("自己紹介をお願いします")});
  ASSERT_TRUE(save(text, Mode::overwrite, long66));
  ASSERT_TRUE(save(bankText(long66, {u("志望動機は？")}), Mode::overwrite, long66));
  ASSERT_TRUE(save(bankText(long66, {u("強みは？")}), Mode::merge, long66));
  // The first save found no old file, so only the second overwrite and the merge left a backup.
  EXPECT_EQ(backups().size(), 2);

  // 240 bytes would still fit a common limit of 255 with ".md" added, but the backup name would
  // need 240 + 21 = 261.
  const QString long80(80, QChar(0x672A));
  const auto refused = save(text, Mode::overwrite, long80);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, Failure::Kind::notImportable) << "the check found it already";
  EXPECT_TRUE(refused.error().message.startsWith(u("公司名「") + long80));

  CustomBankCheck unchecked = CustomBankImport::check(text, long66);
  // Changing the name after the check leaves no error in it, so the name test inside save() has to
  // refuse.
  unchecked.document.company = long80;
  const auto invalid = CustomBankImport::save(unchecked, Mode::overwrite, path(), clock);
  ASSERT_FALSE(invalid);
  EXPECT_EQ(invalid.error().kind, Failure::Kind::invalidCompanyName);
  EXPECT_EQ(invalid.error().localizedDescription(), u("公司名不能为空，也不能含 / 或 :。"));
  EXPECT_FALSE(QFileInfo::exists(bankFile(long80)));

  // Also 80 characters, but one byte each, which shows that bytes matter and not characters. The
  // typed name wins over the one in the pasted title.
  const QString ascii80(80, u'a');
  EXPECT_TRUE(save(text, Mode::overwrite, ascii80));
}

TEST_F(CustomBankSaveTest, RefusalsTouchNoFile) {
  // The title holds no company name and the typed name is an empty string, so the check has
  // nothing to take one from.
  const auto notImportable = save(u("# 定制面试题库\n"), Mode::overwrite, QString());
  ASSERT_FALSE(notImportable);
  EXPECT_EQ(notImportable.error(),
            (Failure{Failure::Kind::notImportable,
                     u("没有公司名：在上面填公司名，或让 AI 第一行写「# 公司名 题库」"),
                     0,
                     0,
                     {}}));

  // A check filled in by hand has no issues and passes the first test, so save() gets as far as
  // counting the entries of its own output, which are none.
  CustomBankCheck noEntries;
  noEntries.document.company = u("ミライ");
  const auto unreadable = CustomBankImport::save(noEntries, Mode::overwrite, path(), clock);
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error().kind, Failure::Kind::unreadable);
  EXPECT_EQ(unreadable.error().localizedDescription(), u("存好的文件 App 读不出条目，没有保存。"));

  const auto backup =
      CustomBankImport::backupBeforeOverwrite(u("old"), u("../ミライ"), path(), clock);
  ASSERT_FALSE(backup);
  EXPECT_EQ(backup.error().kind, Failure::Kind::invalidCompanyName);
  // Looks at the whole temporary folder, so a stray directory from any of the three refusals would
  // show.
  EXPECT_TRUE(QDir(path()).isEmpty());
}

TEST_F(CustomBankSaveTest, FailuresSpeakEveryInterfaceLanguage) {
  // One Failure is reused under several languages, which works because it stores numbers and a
  // kind instead of a finished sentence.
  const Failure merge{Failure::Kind::mergeWouldDropContent, {}, 8, 10, {}};
  const Failure unreadableExisting{Failure::Kind::existingUnreadable, {}, 0, 0, {}};
  {
    const test::UiLanguage english("en-US");
    EXPECT_EQ(
        merge.localizedDescription(),
        u("The existing bank file is written in an unusual way: merging would keep only 8 of "
          "its 10 questions, so nothing was merged. Choose “Overwrite” (the old file is backed "
          "up to the bank's backup folder 题库/备份/), or merge by hand in the file."));
    EXPECT_TRUE(unreadableExisting.localizedDescription().startsWith(
        "The existing bank file cannot be read as UTF-8 text"));
  }
  {
    const test::UiLanguage traditional("zh-TW");
    EXPECT_EQ(merge.localizedDescription(), u("原來的題庫檔案寫法特殊，合併只能保留 10 題裡的 8 "
                                              "題，所以沒有合併。可以選「覆蓋」（舊檔案會"
                                              "備份到 題庫/備份/），或在檔案裡手動合併。"));
  }
  // Checks just that the Simplified Chinese wording does not show through, not the translations
  // themselves.
  for (const char* tag : {"ko-KR", "ja-JP"}) {
    const test::UiLanguage other(tag);
    EXPECT_FALSE(merge.localizedDescription().contains(u("合并"))) << tag;
  }
}

}  // namespace
}  // namespace orvane
