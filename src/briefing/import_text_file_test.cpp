/*
 * Checks how raw bytes become transcript text, a character count and company names, and which
 * failure comes back when they can't. Rules about the bytes themselves go through fromBytes
 * without touching the disk, while sizes, missing paths, folders and pipes go through read on
 * files made in a temporary directory. The tests that compare wording set the interface language
 * first, because localizedDescription picks its words when it is called.
 */
#include "briefing/import_text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "support/temp_dir.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using Kind = ImportTextFile::Failure::Kind;

class ImportTextFileTest : public test::TempDirTest {};

TEST_F(ImportTextFileTest, WhatTheBytesOfATranscriptGive) {
  const struct {
    const char* what;
    // Rows with NUL bytes give the length as well, since a QByteArray made from a bare literal
    // would end at the first NUL. Literals are split after a hex escape where the next letter
    // would be taken as another hex digit.
    QByteArray bytes;
    // When set, the row must fail with this kind, and its text and characters are not compared.
    std::optional<Kind> failure;
    QString text;
    // Grapheme clusters after trimming: "e" with its combining accent is one, the space is one and
    // two emoji held by a joiner are one, so that row gives 3 and its line break adds nothing.
    qsizetype characters;
  } cases[] = {
      {"plain UTF-8", QByteArray("株式会社トヨタの説明会"), std::nullopt,
       QString::fromUtf8("株式会社トヨタの説明会"), 11},
      {"a leading mark is dropped",
       QByteArray("\xEF\xBB\xBF"
                  "abc"),
       std::nullopt, "abc", 3},
      {"a second mark is content",
       QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                  "a"),
       std::nullopt, QString(QChar(0xFEFF)) + u'a', 2},
      {"characters as a reader counts them, without the line break at the end",
       QByteArray("e\xCC\x81 \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\r\n"), std::nullopt,
       QString::fromUtf8("e\xCC\x81 \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\r\n"), 3},
      {"empty", QByteArray(), std::nullopt, QString(), 0},
      {"invalid UTF-8", QByteArray("ok \xFF\xFE bytes"), Kind::notText, {}, 0},
      {"a truncated sequence", QByteArray("abc\xE6\xA0"), Kind::notText, {}, 0},
      {"UTF-16 holds NUL bytes", QByteArray("\xFF\xFEh\0i\0", 6), Kind::notText, {}, 0},
      {"NUL in valid UTF-8", QByteArray("a\0b", 3), Kind::notText, {}, 0},
      {"an executable's start",
       QByteArray("\x7F"
                  "ELF\x02\x01\x01\0\0\0",
                  10),
       Kind::notText,
       {},
       0},
  };
  for (const auto& c : cases) {
    const auto file = ImportTextFile::fromBytes(c.bytes);
    if (c.failure) {
      ASSERT_FALSE(file) << c.what;
      EXPECT_EQ(file.error().kind, *c.failure) << c.what;
      continue;
    }
    // An assertion here ends the whole test, so file is not dereferenced when it holds an error.
    ASSERT_TRUE(file) << c.what;
    EXPECT_EQ(file->text, c.text) << c.what;
    EXPECT_EQ(file->characters, c.characters) << c.what;
  }
}

TEST_F(ImportTextFileTest, CompanyCandidatesAreFoundWhereTheFileIsRead) {
  // The words on both sides of the name show that the candidate is cut out of the sentence, not
  // taken as the whole line.
  writeFile(u"note.txt"_qs, QString::fromUtf8("本日は株式会社トヨタの説明会です。").toUtf8());
  const auto file = ImportTextFile::read(path(u"note.txt"_qs));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->companyCandidates, QStringList{QString::fromUtf8("株式会社トヨタ")});
}

TEST_F(ImportTextFileTest, AFileOverTheLimitIsRefusedAndOneAtItIsRead) {
  // The limit is inclusive: 2,000,000 bytes are read and 2,000,001 are refused. Each "a" is one
  // byte and one character, so the count below equals the size.
  writeFile(u"at.txt"_qs, QByteArray(ImportTextFile::kMaxBytes, 'a'));
  writeFile(u"over.txt"_qs, QByteArray(ImportTextFile::kMaxBytes + 1, 'a'));
  const auto at = ImportTextFile::read(path(u"at.txt"_qs));
  ASSERT_TRUE(at);
  EXPECT_EQ(at->characters, ImportTextFile::kMaxBytes);
  const auto over = ImportTextFile::read(path(u"over.txt"_qs));
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().kind, Kind::tooLarge);
  // Bytes read past the limit (a file that grew after it was measured) are refused too.
  EXPECT_EQ(ImportTextFile::fromBytes(QByteArray(11, 'a'), 10).error().kind, Kind::tooLarge);
}

TEST_F(ImportTextFileTest, AMissingFileOrAFolderIsUnreadableWithTheSystemsReason) {
  const auto missing = ImportTextFile::read(path(u"gone.txt"_qs));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, Kind::unreadable);
  // Only a part is matched, so the detail may hold other words around it.
  EXPECT_TRUE(missing.error().detail.contains(u"No such file"_qs))
      << missing.error().detail.toStdString();
  // A file written below folder.txt makes that path a directory, despite its text-like name.
  writeFile(u"folder.txt/inside"_qs, "x");
  const auto folder = ImportTextFile::read(path(u"folder.txt"_qs));
  ASSERT_FALSE(folder);
  // A folder counts as unreadable, unlike the pipe in the next test, which is notRegular.
  EXPECT_EQ(folder.error().kind, Kind::unreadable);
}

TEST_F(ImportTextFileTest, APipeNamedLikeATextFileIsNotARegularFileAndIsNotWaitedOn) {
  ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"pipe.txt"_qs)).constData(), 0600), 0);
  const auto pipe = ImportTextFile::read(path(u"pipe.txt"_qs));  // would block without a writer
  ASSERT_FALSE(pipe);
  EXPECT_EQ(pipe.error().kind, Kind::notRegular);
  // Setting the language after the read is early enough, since a notRegular failure keeps no text
  // and is worded only on request.
  const test::UiLanguage language("en");
  // Worded as the bank import words the same refusal.
  EXPECT_EQ(pipe.error().localizedDescription(),
            u"The file could not be read: not a regular file (a pipe, device or socket)"_qs);
}

TEST_F(ImportTextFileTest, FailuresSayWhatHappenedInTheInterfaceLanguage) {
  const test::UiLanguage language("en");
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((ImportTextFile::Failure{Kind::notText, {}}).localizedDescription(),
            u"Not a text file: only UTF-8 text can be imported."_qs);
  // The failure holds no size; the 2 MB comes from kMaxBytes, which localizedDescription passes
  // on.
  EXPECT_EQ((ImportTextFile::Failure{Kind::tooLarge, {}}).localizedDescription(),
            u"Larger than 2 MB: too long for a briefing transcript."_qs);
  EXPECT_EQ((ImportTextFile::Failure{Kind::unreadable, u"/a: Permission denied"_qs})
                .localizedDescription(),
            u"The file could not be read: /a: Permission denied"_qs);
  // Made while the English setting is still in scope; the later one decides the wording from here.
  const test::UiLanguage chinese("zh-CN");
  EXPECT_EQ((ImportTextFile::Failure{Kind::notText, {}}).localizedDescription(),
            QString::fromUtf8("不是文本文件：只能导入 UTF-8 文本。"));
}

}  // namespace
}  // namespace orvane
