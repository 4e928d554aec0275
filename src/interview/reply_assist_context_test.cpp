/*
 * Pins down how the reply context and the reference material are read from a support folder on
 * disk. The reply context comes from the user's own file, with a built-in template standing in
 * when that file is missing, empty, undecodable or cannot be created. The reference material joins
 * the texts of the knowledge files under one shared character budget. File times are set by hand
 * because they decide the order in which files spend that budget.
 */
#include "interview/reply_assist_context.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include "foundation/user_defaults.h"
#include "support/fake_document_reader.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane::reply_context {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

// Has to equal, character for character, the notice that closes a text when files were left
// unread.
const QString kNotice = QString::fromUtf8("（资料过多，其余文件未读取）");

// Fixture that treats the folder "support" inside the temporary directory as the root handed to
// the functions under test.
class ReplyContextTest : public test::TempDirTest {
 protected:
  // Only names the folder and does not create it, so a test can start with no folder at all.
  QString root() const { return path(u"support"_qs); }

  // A knowledge file whose modification time is `age` minutes before a fixed moment.
  void knowledge(const QString& relative, const QByteArray& bytes, int age = 0) {
    const QString file = u"support/knowledge/"_qs + relative;
    writeFile(file, bytes);
    // The age is set after the write, because writing would move the modification time to the
    // present.
    setAge(file, age);
  }
  // A failed ASSERT leaves only this helper: the test is marked as failed but carries on.
  void setAge(const QString& relative, int age) {
    QFile file(path(relative));
    // ReadWrite opens the file without truncating it, so its content survives the change of time.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A larger age makes an older file: an age of 30 gives 11:30 UTC on the fixed day.
    const QDateTime when =
        QDateTime(QDate(2026, 5, 1), QTime(12, 0), QTimeZone::utc()).addSecs(-60 * age);
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
  }
  QStringList names() const {
    QStringList result;
    for (const QString& file : referenceFilePaths(root())) {
      result.append(QDir(path(u"support/knowledge"_qs)).relativeFilePath(file));
    }
    return result;
  }
};

TEST_F(ReplyContextTest, TemplateIsTheEightLines) {
  const QStringList lines = replyContextTemplate().split(u'\n');
  // Seven newlines make eight parts, so a newline after the last line would show up as a ninth.
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0], u8("# 工作背景"));
  EXPECT_EQ(lines[1], u8("[填写你的职位、职责和项目背景]"));
  EXPECT_EQ(lines[2], QString());
  EXPECT_EQ(lines[3], u8("# 署名"));
  EXPECT_EQ(lines[4], u8("[填写邮件署名]"));
  EXPECT_EQ(lines[5], QString());
  EXPECT_EQ(lines[6], u8("# 沟通约定"));
  EXPECT_EQ(lines[7], u8("未确认的价格、工期和条件请先核实，再书面回复。"));
}

TEST_F(ReplyContextTest, ReplyContextIsWrittenOnceAndThenTheUsers) {
  const QString file = u"support/reply-context.md"_qs;
  EXPECT_EQ(loadReplyContext(root()), replyContextTemplate()) << "missing: folder and file made";
  EXPECT_EQ(readFile(file), replyContextTemplate().toUtf8());

  // The three leading bytes are the UTF-8 byte order mark. It is missing from the result, while
  // the newline and the two spaces at the end stay.
  writeFile(file, "\xef\xbb\xbf# Mine\n  ");
  EXPECT_EQ(loadReplyContext(root()), u"# Mine\n  "_qs) << "unchanged, not trimmed";

  writeFile(file, "");
  EXPECT_EQ(loadReplyContext(root()), replyContextTemplate());
  EXPECT_EQ(readFile(file), replyContextTemplate().toUtf8()) << "empty: replaced";
}

TEST_F(ReplyContextTest, ReplyContextThatIsNotUtf8IsNeverOverwritten) {
  // "会議メモ" in Shift-JIS.
  const QByteArray shiftJis("\x89\xef\x8b\x63\x83\x81\x83\x82", 8);
  // The byte 0x89 cannot start a UTF-8 sequence, so the text is undecodable from its first byte.
  // The caller gets the template, but the user's bytes stay on disk.
  writeFile(u"support/reply-context.md"_qs, shiftJis);
  EXPECT_EQ(loadReplyContext(root()), replyContextTemplate());
  EXPECT_EQ(readFile(u"support/reply-context.md"_qs), shiftJis);
  // Hidden entries are listed too, so a leftover file with a leading dot would also be noticed.
  EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden), QStringList{u"reply-context.md"_qs})
      << "no temporary file left beside it";
}

TEST_F(ReplyContextTest, ReplyContextInAnUnwritableSpotStillGivesTheTemplate) {
  // A plain file takes the folder's place, so the folder cannot be created and nothing can be
  // written in it.
  writeFile(u"support"_qs, "a file where the folder should be");
  EXPECT_EQ(loadReplyContext(root()), replyContextTemplate());
  EXPECT_EQ(readFile(u"support"_qs), QByteArray("a file where the folder should be"));
}

TEST_F(ReplyContextTest, ReferenceFilesNewestFirstWithTheirFilters) {
  knowledge(u"old.md"_qs, "old", 30);
  // The extension is matched without regard to case, and subfolders are searched.
  knowledge(u"notes/NEW.TXT"_qs, "new", 1);
  knowledge(u"mid.pdf"_qs, "pdf", 10);
  knowledge(u"skip.docx"_qs, "no", 0);
  // Only the last suffix counts, so ".md.bak" is not a Markdown file.
  knowledge(u"skip.md.bak"_qs, "no", 0);
  knowledge(u".hidden.md"_qs, "no", 0);
  // This file is not hidden itself; lying in a hidden folder is enough to leave it out.
  knowledge(u".secret/inside.md"_qs, "no", 0);
  // This exact file name is left out at any depth, although its extension would qualify.
  knowledge(u"把文章放在这里.txt"_qs, "no", 0);
  knowledge(u"deep/er/把文章放在这里.txt"_qs, "no", 0);
  knowledge(u"deep/er/kept.md"_qs, "kept", 20);
  EXPECT_EQ(names(),
            (QStringList{u"notes/NEW.TXT"_qs, u"mid.pdf"_qs, u"deep/er/kept.md"_qs, u"old.md"_qs}));
}

TEST_F(ReplyContextTest, FolderLinksAreNotFollowed) {
  knowledge(u"own.md"_qs, "own", 5);
  writeFile(u"elsewhere/outside.md"_qs, "outside");
  ASSERT_TRUE(QFile::link(path(u"elsewhere"_qs), path(u"support/knowledge/linked"_qs)));
  // This link points back at the folder that holds it, so a search that followed it would go round
  // in circles.
  ASSERT_TRUE(QFile::link(path(u"support/knowledge"_qs), path(u"support/knowledge/loop"_qs)));
  EXPECT_EQ(names(), QStringList{u"own.md"_qs});
}

TEST_F(ReplyContextTest, MissingKnowledgeFolderGivesNothing) {
  EXPECT_TRUE(referenceFilePaths(root()).isEmpty());
  EXPECT_EQ(referenceMaterialText(root(), nullptr), QString());
}

TEST_F(ReplyContextTest, BudgetCutsTheSecondFileAndClosesWithTheNotice) {
  knowledge(u"a.md"_qs, QByteArray(30000, 'a'), 3);
  knowledge(u"b.txt"_qs, QByteArray(15000, 'b'), 4);
  knowledge(u"c.md"_qs, QByteArray(5000, 'c'), 5);
  // The budget is 40000 characters: a.md takes 30000, b.txt gets the remaining 10000 of its 15000
  // and c.md gets nothing. Headings and blank lines are not charged.
  const QString expected = u"## a.md\n"_qs + QString(30000, u'a') + u"\n\n## b.txt\n"_qs +
                           QString(10000, u'b') + u"\n\n"_qs + kNotice;
  EXPECT_EQ(referenceMaterialText(root(), nullptr), expected);
}

TEST_F(ReplyContextTest, BudgetUsedExactlyAddsNoNotice) {
  knowledge(u"a.md"_qs, QByteArray(30000, 'a'), 3);
  knowledge(u"b.md"_qs, QByteArray(10000, 'b'), 4);
  const QString text = referenceMaterialText(root(), nullptr);
  EXPECT_TRUE(text.endsWith(QString(10000, u'b'))) << text.right(40).toStdString();
  EXPECT_FALSE(text.contains(kNotice));
}

TEST_F(ReplyContextTest, BudgetCountsCharactersNotUtf16Units) {
  // One family emoji is a single character of eight UTF-16 units.
  const QString family = u8("👨‍👩‍👧");
  QByteArray big;
  // Leaves room for exactly one character. Counted in UTF-16 units, that one place could not hold
  // the family emoji.
  for (int i = 0; i < kReferenceBudget - 1; ++i) big += 'x';
  knowledge(u"a.md"_qs, big, 1);
  knowledge(u"b.md"_qs, (family + family).toUtf8(), 2);
  const QString text = referenceMaterialText(root(), nullptr);
  // The second family is cut, yet no notice follows, because no further file is waiting as c.md
  // was in the first budget test.
  EXPECT_TRUE(text.endsWith(u"## b.md\n"_qs + family)) << "one whole cluster fits";
}

TEST_F(ReplyContextTest, BlankAndUnreadableFilesCostNothing) {
  // The last three bytes before the newline are an ideographic space, which has to count as blank
  // like the ASCII whitespace.
  knowledge(u"blank.md"_qs, " \n\t\xe3\x80\x80\n", 1);
  knowledge(u"broken.md"_qs, QByteArray("\xff\xfe", 2), 2);
  // A folder whose name ends in ".md" must not be taken for a file.
  QDir().mkpath(path(u"support/knowledge/folder.md"_qs));
  knowledge(u"real.txt"_qs, "\n  Keigo notes  \n", 3);
  EXPECT_EQ(referenceMaterialText(root(), nullptr), u"## real.txt\nKeigo notes"_qs);
}

TEST_F(ReplyContextTest, PdfsAreReadByTheDocumentReaderOnly) {
  knowledge(u"slides.pdf"_qs, "%PDF-", 1);
  knowledge(u"scan.pdf"_qs, "%PDF-", 2);
  knowledge(u"notes.md"_qs, "md", 3);
  EXPECT_EQ(referenceMaterialText(root(), nullptr), u"## notes.md\nmd"_qs) << "no reader: skipped";

  test::FakeDocumentReader reader;
  // The answers are used up in reading order, newest file first: slides.pdf gets the text and
  // scan.pdf the failure, which drops it without a heading.
  reader.answerText(u"  page one\npage two "_qs);
  reader.answerFailure();
  EXPECT_EQ(referenceMaterialText(root(), &reader),
            u"## slides.pdf\npage one\npage two\n\n## notes.md\nmd"_qs);
  // Two calls for three files show that notes.md is read without the document reader.
  ASSERT_EQ(reader.calls().size(), 2u);
  EXPECT_EQ(reader.calls()[0].path, path(u"support/knowledge/slides.pdf"_qs));
}

}  // namespace
}  // namespace orvane::reply_context
