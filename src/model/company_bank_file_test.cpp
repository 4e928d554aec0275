/*
 * Checks the company bank file from its seeded text and its path up to creation on a real
 * temporary folder. The plain tests call the pure text and path functions, while the fixture tests
 * run create() and then read the folder to see what was written. Much of the care goes into what
 * must not happen: overwriting a bank, writing for a bad name, or losing a file stored under an
 * older cut of a long name. The helpers spell the expected paths out by hand, so they do not
 * depend on fileFor().
 */
#include "model/company_bank_file.h"
#include "model/safe_file_name.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "model/text/ui_text_company.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

TEST(CompanyBankMarkdownTest, SectionsForFilledTextsOnly) {
  EXPECT_EQ(
      CompanyBankFile::initialMarkdown("  Python, 3 years \n", "Remote OK", "Ask about visas"),
      QString::fromUtf16(u"## 招聘要求\n\nPython, 3 years\n\n## 说明会记录\n\nRemote OK\n\n"
                         u"## 备注\n\nAsk about visas\n"));
  // The texts are trimmed at both ends before the blank check, so line breaks around the Japanese
  // note do not reach the file.
  EXPECT_EQ(CompanyBankFile::initialMarkdown(" ", "", "\n 面接は二回 \n"),
            QString::fromUtf16(u"## 备注\n\n面接は二回\n"));
  // A section skipped in the middle leaves no extra empty line, because the separator is put only
  // between sections that exist.
  EXPECT_EQ(CompanyBankFile::initialMarkdown("需要日语N2", "\t", "备注内容"),
            QString::fromUtf16(u"## 招聘要求\n\n需要日语N2\n\n## 备注\n\n备注内容\n"));
  // No sections at all still gives the closing line break.
  EXPECT_EQ(CompanyBankFile::initialMarkdown("", " \n", ""), "\n");
}

TEST(CompanyBankFilePathTest, OnlyForUsableNames) {
  // Outer blanks are dropped and "/" becomes the full-width "／", so the name stays a single path
  // component.
  EXPECT_EQ(CompanyBankFile::fileFor("/bank", " A/B "), QString::fromUtf16(u"/bank/题库/A／B.md"));
  // The dots inside the name are kept, but without real slashes between them they do not climb out
  // of the folder.
  EXPECT_EQ(CompanyBankFile::fileFor("/bank", "x/../../etc/passwd"),
            QString::fromUtf16(u"/bank/题库/x／..／..／etc／passwd.md"));
  // This name starts with a dot and is refused, unlike the one above, where the dots come after
  // "x／".
  EXPECT_EQ(CompanyBankFile::fileFor("/bank", "../etc/passwd"), std::nullopt);
  EXPECT_EQ(CompanyBankFile::fileFor("/bank", ".."), std::nullopt);
  EXPECT_EQ(CompanyBankFile::fileFor("/bank", ""), std::nullopt);
}

class CompanyBankFileTest : public test::TempDirTest {
 protected:
  QString bankFolder() const { return path("InterviewBank"); }
  // Takes the name already in its file form; nothing is converted here.
  QString bankFile(const QString& component) const {
    return bankFolder() + QString::fromUtf16(u"/题库/") + component + ".md";
  }
};

TEST_F(CompanyBankFileTest, NewCompanyGetsSeededMarkdown) {
  const auto created =
      CompanyBankFile::create("  Acme KK ", "Python", "", "Bring a portfolio", bankFolder());
  ASSERT_TRUE(created) << created.error().localizedDescription().toStdString();
  // The returned name is the trimmed one, and the file below carries the same name.
  EXPECT_EQ(*created, "Acme KK");
  EXPECT_EQ(
      readFile(QString::fromUtf16(u"InterviewBank/题库/Acme KK.md")),
      QString::fromUtf16(u"## 招聘要求\n\nPython\n\n## 备注\n\nBring a portfolio\n").toUtf8());
}

TEST_F(CompanyBankFileTest, ExistingFileIsNeverOverwritten) {
  // The content differs from anything initialMarkdown() would give, so a rewrite could not go
  // unnoticed.
  const QByteArray own = QString::fromUtf16(u"# 自分のメモ\n\n大事な内容\n").toUtf8();
  writeFile(QString::fromUtf16(u"InterviewBank/题库/Acme.md"), own);
  const auto created = CompanyBankFile::create("Acme", "new requirements", "x", "y", bankFolder());
  // An existing file is a success, not an error: the caller gets the stored name as if the company
  // had just been added.
  ASSERT_TRUE(created);
  EXPECT_EQ(*created, "Acme");
  EXPECT_EQ(readFile(QString::fromUtf16(u"InterviewBank/题库/Acme.md")), own);
}

TEST_F(CompanyBankFileTest, NamesThatSanitiseAlikeShareOneFile) {
  // Both "/" and ":" turn into their full-width forms.
  ASSERT_TRUE(CompanyBankFile::create("A/B:C", "first", "", "", bankFolder()));
  const QString component = QString::fromUtf16(u"A／B：C");
  EXPECT_TRUE(QFileInfo(bankFile(component)).isFile());
  // Had the slash been taken as a path separator, a folder "A" would be here.
  EXPECT_FALSE(QFileInfo::exists(bankFolder() + QString::fromUtf16(u"/题库/A")));

  // The stored form goes in as a name of its own and must map to itself; the file keeping "first"
  // shows that the second call wrote nothing.
  const auto second = CompanyBankFile::create(component, "second", "", "", bankFolder());
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, component);
  EXPECT_TRUE(readFile(QString::fromUtf16(u"InterviewBank/题库/A／B：C.md")).contains("first"));
}

TEST_F(CompanyBankFileTest, UnusableNameWritesNothingAndSaysWhy) {
  // Each row ties a bad name to its reason and to the text the form shows. "   " is empty after
  // trimming, and the name with a line break inside is refused rather than cleaned up.
  const struct {
    QString name;
    CompanyNameProblem problem;
    QString description;
  } cases[] = {
      {"   ", CompanyNameProblem::empty, UIText::enterCompanyNameFirst()},
      {"..", CompanyNameProblem::leadingDot, UIText::companyNameLeadingDot()},
      {".hidden", CompanyNameProblem::leadingDot, UIText::companyNameLeadingDot()},
      {"../../evil/../Co/Ltd ..", CompanyNameProblem::leadingDot, UIText::companyNameLeadingDot()},
      {"Acme\nCorp", CompanyNameProblem::forbiddenCharacter,
       UIText::companyNameForbiddenCharacter()},
  };
  for (const auto& c : cases) {
    const auto created = CompanyBankFile::create(c.name, "x", "y", "z", bankFolder());
    ASSERT_FALSE(created) << c.name.toStdString();
    EXPECT_EQ(created.error().kind, CompanyBankFileError::Kind::invalidName);
    EXPECT_EQ(created.error().problem, c.problem) << c.name.toStdString();
    EXPECT_EQ(created.error().localizedDescription(), c.description) << c.name.toStdString();
  }
  // Even the bank folder is missing after all the rows, so the name check comes before any work on
  // the disk.
  EXPECT_FALSE(QFileInfo::exists(bankFolder()));
}

TEST_F(CompanyBankFileTest, FolderFailureReportsTheFileSystemError) {
  // A plain file takes the place of the bank folder, so the subfolder cannot be made and creation
  // stops before the write.
  writeFile("InterviewBank", "a file where the bank folder should be");
  const auto created = CompanyBankFile::create("Acme", "x", "", "", bankFolder());
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().kind, CompanyBankFileError::Kind::fileSystem);
  EXPECT_EQ(created.error().fileError.kind, files::FileError::Kind::notADirectory);
  EXPECT_EQ(created.error().localizedDescription(),
            UIText::companyBankFileNotCreated(created.error().fileError.message()));
  // The failed attempt must leave the blocking file as it was.
  EXPECT_EQ(readFile("InterviewBank"), "a file where the bank folder should be");
}

TEST_F(CompanyBankFileTest, WriteFailureReportsTheFileSystemErrorAndReplacesNothing) {
  // A dangling link at the file's place: nothing "exists" there, yet creating the file must
  // not follow or replace it.
  ASSERT_TRUE(QDir().mkpath(bankFolder() + QString::fromUtf16(u"/题库")));
  // QFileInfo::exists() follows links and reports false for a dangling one, so create() goes on to
  // the write, which must then fail.
  ASSERT_TRUE(QFile::link(path("nowhere"), bankFile("Acme")));
  const auto created = CompanyBankFile::create("Acme", "x", "", "", bankFolder());
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().kind, CompanyBankFileError::Kind::fileSystem);
  // EEXIST shows that the exclusive creation saw the link itself, not its missing target.
  EXPECT_EQ(created.error().fileError.sysErrno, EEXIST);
  EXPECT_EQ(created.error().localizedDescription(),
            UIText::companyBankFileNotCreated(created.error().fileError.message()));
  EXPECT_TRUE(QFileInfo(bankFile("Acme")).isSymLink());
  // If the write had followed the link, the file "nowhere" would now exist.
  EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
}

TEST_F(CompanyBankFileTest, LongNameUsesItsFirst80Characters) {
  // 100 letters go in and 80 come out, both in the returned name and in the file name.
  const QString name = QString("N").repeated(100);
  const auto created = CompanyBankFile::create(name, "", "", "", bankFolder());
  ASSERT_TRUE(created);
  EXPECT_EQ(*created, QString(80, 'N'));
  // All three texts were empty, so the file holds only the line break.
  EXPECT_EQ(readFile(QString::fromUtf16(u"InterviewBank/题库/") + QString(80, 'N') + ".md"), "\n");
}

TEST_F(CompanyBankFileTest, ACutEndingInASpaceIsTrimmedAndTheFileWrittenBeforeStillFound) {
  // The 80th character is a space: the stored name is its own form without it.
  const QString name = QString(79, 'N') + " Holdings";
  // The cut after 80 characters leaves 79 letters and a space; trimming the space gives 79.
  const auto created = CompanyBankFile::create(name, "", "", "", bankFolder());
  ASSERT_TRUE(created);
  EXPECT_EQ(*created, QString(79, 'N'));
  EXPECT_TRUE(isCompanyFileComponent(*created)) << "listed as a company of the bank";
  EXPECT_EQ(CompanyBankFile::fileFor(bankFolder(), name), bankFile(QString(79, 'N')));

  // A file that an earlier version wrote with the space kept is still the company's file, and
  // stays where it is.
  const QString other = QString(79, 'K') + " Holdings";
  // The older form is the same cut with its space kept, 80 characters in all.
  writeFile(QString::fromUtf16(u"InterviewBank/题库/") + QString(79, 'K') + " .md", "old");
  EXPECT_EQ(CompanyBankFile::fileFor(bankFolder(), other), bankFile(QString(79, 'K') + " "));
  // Once a file of the new form exists it wins.
  writeFile(QString::fromUtf16(u"InterviewBank/题库/") + QString(79, 'K') + ".md", "new");
  EXPECT_EQ(CompanyBankFile::fileFor(bankFolder(), other), bankFile(QString(79, 'K')));
}

TEST_F(CompanyBankFileTest, ABankWrittenUnderTheOld200ByteCutIsStillFound) {
  const QString kanji(1, QChar(0x682A));
  // 80 kanji of three UTF-8 bytes each take 240 bytes, so the byte length and not the 80
  // characters limits this name.
  const QString name = kanji.repeated(80);
  // Earlier versions cut this name to 66 kanji (198 bytes).
  writeFile(QString::fromUtf16(u"InterviewBank/题库/") + kanji.repeated(66) + ".md", "old");
  // 66 kanji take 198 bytes and a 67th would make 201, over the old limit of 200.
  EXPECT_EQ(CompanyBankFile::fileFor(bankFolder(), name), bankFile(kanji.repeated(66)));
  // Adding the company again finds it and writes nothing new.
  const auto created = CompanyBankFile::create(name, "jobs", "", "", bankFolder());
  ASSERT_TRUE(created);
  // The returned name uses the present cut of 75 kanji (225 bytes) although the file on disk keeps
  // its 66.
  EXPECT_EQ(*created, kanji.repeated(75));
  EXPECT_FALSE(QFileInfo::exists(bankFile(kanji.repeated(75))));
  // The stored name leads to the old file just as the full name does, so later lookups need only
  // the stored one.
  EXPECT_EQ(CompanyBankFile::fileFor(bankFolder(), *created), bankFile(kanji.repeated(66)));
  EXPECT_EQ(readFile(QString::fromUtf16(u"InterviewBank/题库/") + kanji.repeated(66) + ".md"),
            "old");

  // A new company keeps 75 of its kanji.
  const QString other = QString(1, QChar(0x5BFF)).repeated(80);
  const auto made = CompanyBankFile::create(other, "", "", "", bankFolder());
  ASSERT_TRUE(made);
  EXPECT_EQ(*made, QString(75, QChar(0x5BFF)));
  EXPECT_TRUE(QFileInfo::exists(bankFile(QString(75, QChar(0x5BFF)))));
}

}  // namespace
}  // namespace orvane
