/*
 * Runs the preview-then-append path against real files in a temporary folder and compares whole
 * texts and bytes, so a changed line break or separator fails a test. The fixture pins local time
 * to Japan, which turns the UTC sample dates into known local stamps. One date goes to the preview
 * and ends up in the block's heading; the other goes to the append and ends up in the backup's
 * name. The refusal tests also look at the disk afterwards, because a refused append must leave
 * the bank file unchanged.
 */
#include "interview/records/interview_bank_sync.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <ctime>

#include "model/company_bank_file.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

using Sync = InterviewBankSyncHelper;
using Kind = Sync::SyncError::Kind;

// Local time is Japan's while it lives.
class JapanTime {
 public:
  // An unset TZ and an empty one both read as an empty byte array, so whether it was set is kept
  // separately. Both members are filled before the body overwrites the variable.
  JapanTime() : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
    // POSIX zone strings count hours west of Greenwich as positive, so "JST-9" means UTC+9.
    qputenv("TZ", "JST-9");
    // The C library may keep using the zone it has already read until tzset() makes it read TZ
    // again.
    tzset();
  }
  ~JapanTime() {
    // A variable that was unset has to be removed again: an empty TZ is not the same as none.
    if (had_) {
      qputenv("TZ", old_);
    } else {
      qunsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_;
  QByteArray old_;
};

// 16:30 UTC plus nine hours is 01:30 on the next day, so the heading must say 2026-05-07. A
// heading made from the UTC date would say 2026-05-06 and fail.
const QDateTime kDebriefDate(QDate(2026, 5, 6), QTime(16, 30), QTimeZone::utc());  // 7 May JST
// Gives the backup stamp 20260507-100203.
const QDateTime kAppendDate(QDate(2026, 5, 7), QTime(1, 2, 3), QTimeZone::utc());  // 10:02:03

// With only a title and a one-line answer, the draft's Markdown is a heading, a blank line and one
// quoted line, plus one line for each caution.
MissingBankDraft draft(const char* title, QStringList cautions = {}) {
  MissingBankDraft made;
  made.title = QString::fromUtf8(title);
  made.sampleAnswerJA = QStringLiteral("答えです。");
  made.cautions = std::move(cautions);
  return made;
}

class InterviewBankSyncTest : public test::TempDirTest {
 protected:
  QString bank() const { return path(QStringLiteral("bank")); }
  QString target(const char* company) const {
    return bank() + QStringLiteral("/题库/") + QString::fromUtf8(company) + QStringLiteral(".md");
  }
  // A fatal ASSERT needs a function that returns void, so a failure is recorded with EXPECT and an
  // empty preview is returned, which the caller can still read.
  Sync::BankAppendPreview preview(const QList<MissingBankDraft>& drafts,
                                  const QString& company = QStringLiteral("テスト社")) {
    auto made = Sync::preview(drafts, company, bank(), kDebriefDate);
    EXPECT_TRUE(made.has_value());
    return made.value_or(Sync::BankAppendPreview{});
  }
  // A folder that does not exist also lists as empty, so an empty result covers both "no folder"
  // and "no files".
  QStringList backups() const {
    return QDir(bank() + QStringLiteral("/题库/.backups")).entryList(QDir::Files, QDir::Name);
  }

  // A member, because the fixture is built anew for each test: the zone is set before the test
  // body runs and put back after it.
  JapanTime japan;
};

// The company comes with spaces around it, and both the name and the target path must use the
// trimmed form.
TEST_F(InterviewBankSyncTest, PreviewOfANewFile) {
  const auto made = preview({draft("他社の状況", {QStringLiteral("社数")}), draft("転勤")},
                            QStringLiteral("  テスト社 "));
  EXPECT_EQ(made.company, QStringLiteral("テスト社"));
  EXPECT_EQ(made.targetUrl, target("テスト社"));
  EXPECT_FALSE(made.fileExists);
  EXPECT_EQ(made.existingTail, QString());
  EXPECT_EQ(made.draftCount, 2);
  EXPECT_TRUE(made.hasCautions);
  EXPECT_EQ(made.appendBlock, QStringLiteral("## 面试复盘补录问题（2026-05-07）\n"
                                             "\n"
                                             "### 他社の状況\n"
                                             "\n"
                                             "> 答えです。\n"
                                             "- （※确认：社数）\n"
                                             "\n"
                                             "### 転勤\n"
                                             "\n"
                                             "> 答えです。"));
  // The file's title line shows in the diff but is not part of appendBlock. Blank lines show as a
  // bare "+" with no space after it.
  EXPECT_EQ(made.diffPreview, QStringLiteral("--- ") + target("テスト社") +
                                  QStringLiteral("（将新建文件）\n"
                                                 "+++ ") +
                                  target("テスト社") +
                                  QStringLiteral("\n"
                                                 "@@ 将追加的内容（+2 题） @@\n"
                                                 "+ # テスト社 面试题库\n"
                                                 "+\n"
                                                 "+ ## 面试复盘补录问题（2026-05-07）\n"
                                                 "+\n"
                                                 "+ ### 他社の状況\n"
                                                 "+\n"
                                                 "+ > 答えです。\n"
                                                 "+ - （※确认：社数）\n"
                                                 "+\n"
                                                 "+ ### 転勤\n"
                                                 "+\n"
                                                 "+ > 答えです。"));

  // There is no old file here, so the result carries no backup path.
  const auto written = Sync::append(made, std::nullopt, kAppendDate);
  ASSERT_TRUE(written.has_value()) << qPrintable(written.error().localizedDescription());
  EXPECT_EQ(*written, (Sync::BankAppendResult{target("テスト社"), std::nullopt, 2}));
  // A new file gets its title and a blank line first, then the block as previewed and one closing
  // line break.
  EXPECT_EQ(readFile(QStringLiteral("bank/题库/テスト社.md")),
            (QStringLiteral("# テスト社 面试题库\n\n") + made.appendBlock + u'\n').toUtf8());
  EXPECT_TRUE(backups().isEmpty());
}

TEST_F(InterviewBankSyncTest, PreviewOfAnExistingFileShowsItsTail) {
  // The last two lines hold only a space and a tab. They are dropped before the six tail lines are
  // counted, which leaves 2 to 7.
  writeFile(QStringLiteral("bank/题库/テスト社.md"), "# テスト社\n1\n2\n3\n4\n5\n6\n7\n \n\t\n");
  const auto made = preview({draft("転勤")});
  EXPECT_TRUE(made.fileExists);
  EXPECT_FALSE(made.hasCautions);
  EXPECT_EQ(made.existingTail, QStringLiteral("2\n3\n4\n5\n6\n7"));
  // Context lines are indented by two spaces to line up with the "+ " lines, and no title line is
  // announced because the file already exists.
  EXPECT_EQ(made.diffPreview, QStringLiteral("--- ") + target("テスト社") +
                                  QStringLiteral("（已有文件，追加前自动备份）\n+++ ") +
                                  target("テスト社") +
                                  QStringLiteral("\n"
                                                 "@@ 文件末尾上下文 @@\n"
                                                 "  2\n  3\n  4\n  5\n  6\n  7\n"
                                                 "@@ 将追加的内容（+1 题） @@\n"
                                                 "+ ## 面试复盘补录问题（2026-05-07）\n"
                                                 "+\n"
                                                 "+ ### 転勤\n"
                                                 "+\n"
                                                 "+ > 答えです。"));
}

TEST_F(InterviewBankSyncTest, FileTail) {
  // CR LF counts as one break and comes back as a plain line feed.
  EXPECT_EQ(Sync::fileTail(QStringLiteral("a\nb\r\nc"), 6), QStringLiteral("a\nb\nc"));
  // Only blank lines at the end are dropped. The one between a and b counts as a line, so the last
  // two lines are an empty one and b.
  EXPECT_EQ(Sync::fileTail(QStringLiteral("a\n\nb\n  \n"), 2), QStringLiteral("\nb"));
  EXPECT_EQ(Sync::fileTail(QStringLiteral(" \n\t\n"), 6), QString());
  EXPECT_EQ(Sync::fileTail(QString(), 6), QString());
}

TEST_F(InterviewBankSyncTest, SeparatorsKeepOneBlankLineBeforeTheBlock) {
  struct Case {
    QByteArray old;
    QByteArray separator;
  };
  // The separator tops up the line breaks already there to two. An empty old file gets no
  // separator, and no title line either.
  const Case cases[] = {{"末尾", "\n\n"}, {"末尾\n", "\n"}, {"末尾\n\n", ""}, {"", ""}};
  for (const Case& c : cases) {
    writeFile(QStringLiteral("bank/题库/テスト社.md"), c.old);
    const auto made = preview({draft("転勤")});
    // The append time is the same in each round, so the backups in this folder cannot be told
    // apart by their stamp alone.
    ASSERT_TRUE(Sync::append(made, path(QStringLiteral("backups")), kAppendDate).has_value());
    EXPECT_EQ(readFile(QStringLiteral("bank/题库/テスト社.md")),
              c.old + c.separator + made.appendBlock.toUtf8() + "\n")
        << c.old.constData();
  }
}

TEST_F(InterviewBankSyncTest, BackupsAreExactCopiesWithFreeNames) {
  // Decoding the text and writing it out again could lose the mark or change the line ends, so
  // these bytes show whether the file is copied and extended as raw bytes.
  const QByteArray first = "\xEF\xBB\xBF# テスト社\r\n回答\n";  // a byte order mark and CR LF
  writeFile(QStringLiteral("bank/题库/テスト社.md"), first);
  const auto made = preview({draft("転勤")});

  const auto once = Sync::append(made, std::nullopt, kAppendDate);
  ASSERT_TRUE(once.has_value());
  const QString firstBackup =
      bank() + QStringLiteral("/题库/.backups/テスト社.20260507-100203.bak.md");
  EXPECT_EQ(once->backupUrl, firstBackup);
  EXPECT_EQ(readFile(QStringLiteral("bank/题库/.backups/テスト社.20260507-100203.bak.md")), first);
  const QByteArray second = readFile(QStringLiteral("bank/题库/テスト社.md"));
  EXPECT_TRUE(second.startsWith(first)) << "the old bytes are kept as they were";

  // The same preview and time are used again, so the first backup name is taken and the next one
  // gets "-2". Its content is the file as the first append left it.
  const auto twice = Sync::append(made, std::nullopt, kAppendDate);
  ASSERT_TRUE(twice.has_value());
  EXPECT_EQ(twice->backupUrl,
            bank() + QStringLiteral("/题库/.backups/テスト社.20260507-100203-2.bak.md"));
  EXPECT_EQ(readFile(QStringLiteral("bank/题库/.backups/テスト社.20260507-100203-2.bak.md")),
            second);
  // Sorted by name, '-' comes before '.', so the second backup is listed first.
  EXPECT_EQ(backups(),
            (QStringList{"テスト社.20260507-100203-2.bak.md", "テスト社.20260507-100203.bak.md"}));
}

TEST_F(InterviewBankSyncTest, ABankFileThatIsNotUtf8IsLeftAlone) {
  // 0x93 can only continue a UTF-8 sequence, not start one, so decoding fails at the first
  // Japanese character.
  const QByteArray shiftJis = "# \x93\xfa\x96\x7b\x8c\xea\n";  // 日本語
  writeFile(QStringLiteral("bank/题库/テスト社.md"), shiftJis);
  // The preview still succeeds for such a file; the refusal comes from the append.
  const auto made = preview({draft("転勤")});
  EXPECT_TRUE(made.fileExists);
  EXPECT_EQ(made.existingTail, QString()) << "an unreadable text shows no tail";

  const auto written = Sync::append(made, std::nullopt, kAppendDate);
  ASSERT_FALSE(written.has_value());
  ASSERT_NE(written.error().syncError(), nullptr);
  EXPECT_EQ(written.error().syncError()->kind(), Kind::bankFileNotUtf8);
  EXPECT_FALSE(written.error().localizedDescription().isEmpty());
  EXPECT_EQ(readFile(QStringLiteral("bank/题库/テスト社.md")), shiftJis);
  // The encoding is checked before any backup is made, so not even the folder appears.
  EXPECT_FALSE(QFileInfo::exists(bank() + QStringLiteral("/题库/.backups")));
}

TEST_F(InterviewBankSyncTest, ABackupThatCannotBeMadeStopsTheAppend) {
  writeFile(QStringLiteral("bank/题库/テスト社.md"), "old\n");
  // A plain file in the folder's place blocks the folder whatever rights the test runs with.
  writeFile(QStringLiteral("blocked"), "a file where the backup folder should be");
  const auto made = preview({draft("転勤")});
  const auto written = Sync::append(made, path(QStringLiteral("blocked")), kAppendDate);
  ASSERT_FALSE(written.has_value());
  ASSERT_NE(written.error().syncError(), nullptr);
  EXPECT_EQ(written.error().syncError()->kind(), Kind::backupFailed);
  EXPECT_FALSE(written.error().syncError()->detail().isEmpty());
  EXPECT_EQ(readFile(QStringLiteral("bank/题库/テスト社.md")), QByteArray("old\n"));
}

TEST_F(InterviewBankSyncTest, Refusals) {
  struct Case {
    const char* company;
    Kind kind;
  };
  // Names are judged after trimming: " .. " is refused as "..", while one of nothing but white
  // space counts as missing rather than invalid.
  const Case cases[] = {{"a/b", Kind::invalidCompanyName},     {".", Kind::invalidCompanyName},
                        {" .. ", Kind::invalidCompanyName},    {"a\\b", Kind::invalidCompanyName},
                        {".hidden", Kind::invalidCompanyName}, {" \n ", Kind::missingCompany}};
  for (const Case& c : cases) {
    const auto made =
        Sync::preview({draft("転勤")}, QString::fromUtf8(c.company), bank(), kDebriefDate);
    ASSERT_FALSE(made.has_value()) << c.company;
    EXPECT_EQ(made.error().kind(), c.kind) << c.company;
  }
  // Built from QChar because a C string in the table above would end at the NUL.
  const auto withNul = Sync::bankFileUrl(QStringLiteral("a") + QChar(u'\0') + u'b', bank());
  ASSERT_FALSE(withNul.has_value());
  EXPECT_EQ(withNul.error().kind(), Kind::invalidCompanyName);

  const auto none = Sync::preview({}, QStringLiteral("テスト社"), bank(), kDebriefDate);
  ASSERT_FALSE(none.has_value());
  EXPECT_EQ(none.error().kind(), Kind::noDraftsSelected);

  // The block is blanked after a good preview, so the append has to check the block itself and not
  // rely on draftCount, which is still 1.
  Sync::BankAppendPreview empty = preview({draft("転勤")});
  empty.appendBlock = QStringLiteral(" \n");
  const auto written = Sync::append(empty, std::nullopt, kAppendDate);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error().syncError()->kind(), Kind::noDraftsSelected);
  EXPECT_FALSE(QFileInfo::exists(bank())) << "nothing was written";
}

TEST_F(InterviewBankSyncTest, TheBankFileIsTheOneEveryReaderFinds) {
  // A colon is accepted, unlike the slashes refused above, and the file name then carries its
  // full-width form.
  for (const char* company : {"テスト社", "A:B", " 株式会社テスト "}) {
    const auto url = Sync::bankFileUrl(QString::fromUtf8(company), bank());
    ASSERT_TRUE(url.has_value()) << company;
    EXPECT_EQ(*url, CompanyBankFile::fileFor(bank(), QString::fromUtf8(company).trimmed()));
  }
  // Comparing the expected itself with a text also fails when it holds an error.
  EXPECT_EQ(Sync::bankFileUrl(QStringLiteral("A:B"), bank()), target("A：B"));
}

TEST_F(InterviewBankSyncTest, ErrorTexts) {
  // The detail must close the message, so the cause reported by the system stays readable.
  EXPECT_TRUE(Sync::SyncError::backupFailed(QStringLiteral("磁盘已满"))
                  .localizedDescription()
                  .endsWith(QStringLiteral("磁盘已满")));
  for (const auto& error :
       {Sync::SyncError::missingCompany(), Sync::SyncError::invalidCompanyName(),
        Sync::SyncError::noDraftsSelected(), Sync::SyncError::bankFileNotUtf8()}) {
    EXPECT_FALSE(error.localizedDescription().isEmpty());
  }
}

}  // namespace
}  // namespace orvane
