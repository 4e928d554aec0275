/*
 * Checks the question bank's handling of files against real ones in a temporary folder: which
 * general file is picked, which companies are listed, what a load makes of both files and how the
 * sample bank is installed. A test on files writes them, calls the static functions of
 * InterviewBank and compares the entries, the notes and the names of unreadable files. Several
 * tests share the two bank texts below, so a change to either text shifts the counts, ids and
 * notes those tests expect.
 */
#include "interview/bank/interview_bank.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <thread>

#include "foundation/env.h"
#include "foundation/user_defaults.h"
#include "model/data_layout.h"
#include "support/fake_reading_service.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"
#include "support/waited_pipe.h"

namespace orvane {
namespace {

// The parenthesis makes u8("…") a call of this function rather than a literal with the u8 prefix.
QString u8(const char* s) { return QString::fromUtf8(s); }
// Keeps the bytes undecoded, for file contents that are not valid UTF-8 and for comparing with
// what is on disk.
QByteArray b8(const char* s) { return QByteArray(s); }

const platform::ReadingService& readings() {
  // Static because a bank keeps a pointer to its service and the intent readings are kept per
  // service, so it has to outlive each bank built here.
  static const test::FakeReadingService service;
  return service;
}

// Uses the temporary folder itself as the bank folder. Within this unnamed namespace the name
// hides the struct of the same name that the bank header brings in.
class InterviewBankFiles : public test::TempDirTest {
 protected:
  QString folder() const { return path(); }
};

struct MasterCase {
  const char* name;
  QList<const char*> files;
  const char* expected;  // relative path, or "" for none
};

class MasterFileUrl : public InterviewBankFiles, public testing::WithParamInterface<MasterCase> {};

TEST_P(MasterFileUrl, PrefersTheSubFolderAndTheGreatestTableName) {
  for (const char* file : GetParam().files) writeFile(u8(file), "# x\n");
  const auto found = InterviewBank::masterFileUrl(folder());
  // A first character of 0 is the end of the string, the mark of a case that expects no file.
  if (*GetParam().expected == 0) {
    EXPECT_EQ(found, std::nullopt);
  } else {
    EXPECT_EQ(found, path(u8(GetParam().expected)));
  }
}

// The folder is decided before the kind of name: in subFolderWins a plain InterviewBank.md in 面试答案
// beats two tables outside it. Within one folder a table beats the plain name, and among tables
// the greatest name wins, so 2025-03 comes before 2024-01.
INSTANTIATE_TEST_SUITE_P(
    Folders, MasterFileUrl,
    testing::Values(
        MasterCase{"none", {}, ""},
        MasterCase{"greatestTable",
                   {"2024-01 面试题库总表.md", "2025-03 面试题库总表.md", "InterviewBank.md"},
                   "2025-03 面试题库总表.md"},
        MasterCase{
            "subFolderWins",
            {"2024-01 面试题库总表.md", "2025-03 面试题库总表.md", "面试答案/InterviewBank.md"},
            "面试答案/InterviewBank.md"},
        MasterCase{"tableBeatsPlainName",
                   {"面试答案/InterviewBank.md", "面试答案/x面试题库总表.md"},
                   "面试答案/x面试题库总表.md"},
        MasterCase{"plainNameInFolder", {"InterviewBank.md", "other.md"}, "InterviewBank.md"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(InterviewBankFolder, EnvironmentThenSettingThenDataFolder) {
  auto defaults = UserDefaults::inMemory();
  defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), QStringLiteral("/data/root"));
  {
    // Removes the variable for this block, since a value set where the tests run would win over
    // both settings.
    const env::ScopedOverride unset("ORVANE_INTERVIEW_DIR", std::nullopt);
    EXPECT_EQ(InterviewBank::folderUrl(*defaults), QStringLiteral("/data/root/InterviewBank"));
    // An empty setting counts as no choice and falls back to the data folder, unlike an empty
    // environment variable, which wins further down.
    defaults->set(QString::fromLatin1(InterviewBank::kFolderKey), QString());
    EXPECT_EQ(InterviewBank::folderUrl(*defaults), QStringLiteral("/data/root/InterviewBank"));
    defaults->set(QString::fromLatin1(InterviewBank::kFolderKey), QStringLiteral("/chosen"));
    EXPECT_EQ(InterviewBank::folderUrl(*defaults), QStringLiteral("/chosen"));
  }
  const env::ScopedOverride set("ORVANE_INTERVIEW_DIR", QStringLiteral("/from/env"));
  EXPECT_EQ(InterviewBank::folderUrl(*defaults), QStringLiteral("/from/env"));
  // Set but empty still wins, as the working folder rather than the file system's root.
  const env::ScopedOverride empty("ORVANE_INTERVIEW_DIR", QString());
  EXPECT_EQ(InterviewBank::folderUrl(*defaults), QDir::currentPath());
}

// Two entries, then a notes section with three blocks: A社, whose name ends before the bracket; one
// with nothing before its bracket, so an empty name; and 0社, which has no bank file in these
// tests.
constexpr const char* kGeneral =
    "# 总表\n"
    "## 1. 基本\n"
    "### 1-1 自己紹介をお願いします\n"
    "> 通用の自己紹介です。\n"
    "### 1-2 志望動機を教えてください\n"
    "> 通用の志望動機です。\n"
    "## 各社メモ\n"
    "### A社（メモ）\n"
    "- 本社：東京\n"
    "### （共通）面接メモ\n"
    "- 空の名前のメモ\n"
    "### 0社\n"
    "- 各社だけの会社\n";

// The card section 公司速查卡 becomes company notes and not an entry, so this text yields two entries.
constexpr const char* kCompanyA =
    "# A社 题库\n"
    "## 公司速查卡\n"
    "- 事業：半導体\n"
    "## 面试问题\n"
    "**Q1. 強みは何ですか**\n"
    "> A社の強みです。\n"
    "**Q2. 短所は何ですか**\n"
    "> A社の短所です。\n";

// B社 is written first and empty, yet is listed, after A社. A社 is in both sources and appears once.
// The file named only .md, the text file, the copy in the subfolder and the notes block without a
// name add nothing.
TEST_F(InterviewBankFiles, CompanyNamesListFilesFirstThenNotesOnlyCompaniesAndNoEmptyName) {
  writeFile(u8("面试答案/InterviewBank.md"), kGeneral);
  writeFile(u8("题库/B社.md"), "");
  writeFile(u8("题库/A社.md"), kCompanyA);
  writeFile(u8("题库/.md"), "# 名前のないファイル\n");
  writeFile(u8("题库/notes.txt"), "");
  writeFile(u8("题库/备份/A社 2025-01-01.md"), "");
  // 0社 sorts before A社 but is known only from the general file's notes.
  EXPECT_EQ(InterviewBank::companyNames(folder()), (QStringList{u8("A社"), u8("B社"), u8("0社")}));
}

TEST_F(InterviewBankFiles, LoadNumbersEntriesPerSourceAndJoinsTheNotes) {
  writeFile(u8("面试答案/InterviewBank.md"), kGeneral);
  writeFile(u8("题库/A社.md"), kCompanyA);
  const InterviewBank bank = InterviewBank::load(u8("A社"), folder(), readings());

  // Holds just the fields under test, so one comparison covers the numbering and order of the
  // whole list and prints it on failure.
  struct Numbered {
    qint64 id;
    QString source;
    qint64 ordinal;
    QString question;
    bool operator==(const Numbered&) const = default;
  };
  QList<Numbered> numbered;
  for (const InterviewEntry& entry : bank.entries()) {
    numbered.append({entry.id, entry.source, entry.ordinal, entry.question});
  }
  // Ids run through the whole bank from 0, while ordinals restart at 1 for each source: the
  // company's second question has id 3 and ordinal 2.
  EXPECT_EQ(numbered, (QList<Numbered>{{0, u8("通用"), 1, u8("自己紹介をお願いします")},
                                       {1, u8("通用"), 2, u8("志望動機を教えてください")},
                                       {2, u8("A社"), 1, u8("強みは何ですか")},
                                       {3, u8("A社"), 2, u8("短所は何ですか")}}));
  // The general file's block for the company comes first, then a blank line, then the company
  // file's own card.
  EXPECT_EQ(bank.companyNotes(),
            u8("### A社（メモ）\n- 本社：東京\n\n## 公司速查卡\n- 事業：半導体"));
  EXPECT_EQ(bank.questionIndex().tokenSets().size(), 4);
  EXPECT_EQ(bank.answerIndex().tokenSets().size(), 4);
  EXPECT_EQ(bank.readingIndex().tokenSets().size(), 4);

  const InterviewBank general = InterviewBank::load(std::nullopt, folder(), readings());
  EXPECT_EQ(general.entries().size(), 2);
  EXPECT_EQ(general.companyNotes(), QString());
}

TEST_F(InterviewBankFiles, UnreadableFilesAreLeftOutNamedAndKept) {
  writeFile(u8("面试答案/InterviewBank.md"), kGeneral);
  // The bytes FF and FE occur nowhere in valid UTF-8, so the file exists but cannot be decoded as
  // text.
  writeFile(u8("题库/A社.md"), "# A社\n**Q1. \xff\xfe**\n");
  const InterviewBank bank = InterviewBank::load(u8("A社"), folder(), readings());
  EXPECT_EQ(bank.entries().size(), 2) << "the general entries still load";
  EXPECT_EQ(bank.unreadableFiles(), QStringList{folder() + u8("/题库/A社.md")});
  // The bytes must be the same after the load, since a file that cannot be read is the user's to
  // repair.
  EXPECT_EQ(readFile(u8("题库/A社.md")), QByteArray("# A社\n**Q1. \xff\xfe**\n"));
  EXPECT_TRUE(InterviewBank::load(u8("B社"), folder(), readings()).unreadableFiles().isEmpty())
      << "a company without a file has nothing unreadable";
}

// An empty name is a prefix of every name, so prefix matching alone would give the block without a
// name to Z社. A blank company must not pick it up as an equal name either.
TEST_F(InterviewBankFiles, NotesBlockWithAnEmptyNameBelongsToNoCompany) {
  writeFile(u8("面试答案/InterviewBank.md"), kGeneral);
  EXPECT_EQ(InterviewBank::load(u8("Z社"), folder(), readings()).companyNotes(), QString());
  EXPECT_EQ(InterviewBank::load(u8(""), folder(), readings()).companyNotes(), QString());
}

// A is a prefix of A社 and stands earlier in the file, yet the equal name wins. For AB社東京 no name
// is equal and both A and AB社 are prefixes; A is taken because it sorts first, although AB社 is the
// longer match.
TEST_F(InterviewBankFiles, ExactNotesNameWinsOverAPrefix) {
  writeFile(u8("面试答案/InterviewBank.md"),
            "## 各社\n### A\n- 短い名前\n### AB社\n- 長い名前\n### A社\n- 同じ名前\n");
  EXPECT_EQ(InterviewBank::load(u8("A社"), folder(), readings()).companyNotes(),
            u8("### A社\n- 同じ名前"));
  // Without an exact block: the first matching name in code-point order.
  EXPECT_EQ(InterviewBank::load(u8("AB社東京"), folder(), readings()).companyNotes(),
            u8("### A\n- 短い名前"));
}

TEST_F(InterviewBankFiles, CompanyNameThatLeavesTheFolderReadsNoFile) {
  writeFile(u8("secret.md"), "**Q1. 秘密**\n> 外のファイル\n");
  // This file exists, so the empty result for ../题库/x shows that the name is not followed as a
  // path, even one that leads back inside.
  writeFile(u8("题库/x.md"), "**Q1. 内側**\n> 内側\n");
  for (const char* name : {"../secret", "../题库/x", "/etc/passwd", "."}) {
    const InterviewBank bank = InterviewBank::load(u8(name), folder(), readings());
    EXPECT_TRUE(bank.entries().isEmpty()) << name;
  }
  // A name with a slash reads its safe form inside the folder, nothing else.
  writeFile(u8("题库/a／b.md"), "**Q1. 斜線**\n> 内側\n");
  const InterviewBank slashed = InterviewBank::load(u8("a/b"), folder(), readings());
  ASSERT_EQ(slashed.entries().size(), 1);
  EXPECT_EQ(slashed.entries().first().question, u8("斜線"));
}

// The bank is read as the application starts: a named pipe at a bank file's name (nothing writes
// to it) is not waited on; it is left out and named like any file that cannot be read.
TEST_F(InterviewBankFiles, APipeAtABankFileIsNotWaitedOnAndIsLeftOutNamed) {
  writeFile(u8("面试答案/InterviewBank.md"), kGeneral);
  // A pipe can only be made in a folder that exists, and no regular file has been written to this
  // one.
  ASSERT_TRUE(QDir().mkpath(path(u8("题库"))));
  test::WaitedPipe pipe(path(u8("题库/A社.md")));
  ASSERT_TRUE(pipe.made());
  const InterviewBank bank = InterviewBank::load(u8("A社"), folder(), readings());
  EXPECT_FALSE(pipe.wasWaitedOn()) << "the load waited for a writer";
  EXPECT_EQ(bank.entries().size(), 2) << "the general entries still load";
  EXPECT_EQ(bank.unreadableFiles(), QStringList{folder() + u8("/题库/A社.md")});

  // Frees the name for the second pipe. The first is still in place, so A社 remains listed by its
  // file name, while 0社 drops out because only the general file's notes name it.
  ASSERT_TRUE(QFile::remove(path(u8("面试答案/InterviewBank.md"))));
  test::WaitedPipe master(path(u8("面试答案/InterviewBank.md")));
  ASSERT_TRUE(master.made());
  EXPECT_EQ(InterviewBank::companyNames(folder()), QStringList{u8("A社")});
  EXPECT_FALSE(master.wasWaitedOn()) << "listing the companies waited for a writer";
}

TEST_F(InterviewBankFiles, UnreadableFilesContributeNothing) {
  writeFile(u8("面试答案/InterviewBank.md"), b8("### 1-1 \xff\xfe\n> x\n"));
  writeFile(u8("题库/A社.md"), kCompanyA);
  const InterviewBank bank = InterviewBank::load(u8("A社"), folder(), readings());
  // Numbering counts only what was read: with the general file left out, the company's first entry
  // gets id 0.
  ASSERT_EQ(bank.entries().size(), 2);
  EXPECT_EQ(bank.entries().first().id, 0);
  EXPECT_EQ(bank.entries().first().ordinal, 1);
}

TEST_F(InterviewBankFiles, SampleBankIsInstalledOnceAndParsesIntoEighteenEntries) {
  const QString bankFolder = path(u8("missing/bank"));
  ASSERT_TRUE(InterviewBank::installSampleMasterBank(bankFolder).has_value());
  const QString file = bankFolder + u8("/面试答案/InterviewBank.md");
  EXPECT_EQ(readFile(u8("missing/bank/面试答案/InterviewBank.md")),
            InterviewBank::sampleMasterBankText().toUtf8());
  // With no line break at the end, 78 breaks make 79 lines.
  EXPECT_EQ(InterviewBank::sampleMasterBankText().count(u'\n'), 78);
  EXPECT_FALSE(InterviewBank::sampleMasterBankText().endsWith(u'\n'));

  const InterviewBank bank = InterviewBank::load(std::nullopt, bankFolder, readings());
  ASSERT_EQ(bank.entries().size(), 18);
  EXPECT_EQ(bank.entries()[1].question, u8("志望動機を教えてください"));
  EXPECT_EQ(bank.entries()[1].section, u8("1. 面接の基本"));
  EXPECT_EQ(bank.entries()[7].section, u8("2. 経験と働き方"));
  EXPECT_EQ(bank.entries()[17].question, u8("何か質問はありますか（逆質問）"));
  // Two line breaks mean the last answer keeps its three lines.
  EXPECT_EQ(bank.entries()[17].answer.count(u'\n'), 2);

  // Stands for a user's own edit: the second install must report success and still leave this text
  // alone.
  QFile edited(file);
  ASSERT_TRUE(edited.open(QIODevice::WriteOnly | QIODevice::Truncate));
  edited.write("# 自分の題庫\n");
  edited.close();
  EXPECT_TRUE(InterviewBank::installSampleMasterBank(bankFolder).has_value());
  EXPECT_EQ(readFile(u8("missing/bank/面试答案/InterviewBank.md")), b8("# 自分の題庫\n"));
}

// A regular file sits where the bank folder should go, so the folder for the sample cannot be made
// and the error has to say why.
TEST_F(InterviewBankFiles, SampleBankReportsAFolderItCannotCreate) {
  writeFile(u8("blocked"), "a file where the folder should be");
  const auto installed = InterviewBank::installSampleMasterBank(path(u8("blocked")));
  ASSERT_FALSE(installed.has_value());
  EXPECT_EQ(installed.error().kind, files::FileError::Kind::notADirectory);
}

TEST(InterviewBankEmpty, IsOneSharedBankWithoutEntriesAcrossThreads) {
  const InterviewBank* seen[2] = {};
  std::thread a([&] { seen[0] = &InterviewBank::empty(); });
  std::thread b([&] { seen[1] = &InterviewBank::empty(); });
  // Both joins come before the first read of the pointers; each thread writes its own slot, so the
  // array needs no lock.
  a.join();
  b.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_TRUE(seen[0]->entries().isEmpty());
  EXPECT_EQ(seen[0]->companyNotes(), QString());
  // The average is 1 rather than 0 without entries, because BM25 divides by it.
  EXPECT_EQ(seen[0]->questionIndex().averageLength(), 1.0);
  EXPECT_EQ(seen[0]->match(u8("志望動機を教えてください")), std::nullopt);
}

}  // namespace
}  // namespace orvane
