/*
 * Checks the naming and writing of kept items in a temporary folder. The tests put files of others
 * there first, write items built by pair() and record(), and then compare the returned paths with
 * what the folder holds. Between them they cover numbering, replacing an earlier copy and undoing
 * a failed call.
 */
#include "session/kept_files.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/temp_dir.h"

namespace orvane::kept_files {
namespace {

class KeptFilesTest : public test::TempDirTest {
 protected:
  // Folders are listed too, so that anything left behind shows up; sorting makes the comparison
  // independent of the directory's own order.
  QStringList names() const {
    QStringList found = QDir(path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    found.sort();
    return found;
  }
};

// Has spaces and non-ASCII characters, so the tests also take such a name through the file system
// and back.
const QString kRecordStem = QString::fromUtf8("2026-12-17 2230 会议记录");

// An item of two files, used where both must end up under the same number.
Item pair(const QByteArray& original, const QByteArray& translation) {
  return {.stem = QStringLiteral("2026-12-17_22-30_Hello"),
          .files = {{.suffix = QStringLiteral("_original.txt"), .content = original},
                    {.suffix = QStringLiteral("_translation.txt"), .content = translation}}};
}

Item record(const QByteArray& text) {
  return {.stem = kRecordStem, .files = {{.suffix = QStringLiteral(".md"), .content = text}}};
}

TEST_F(KeptFilesTest, NumbersGoBeforeTheSuffixAsTheMeetingRecordsAreNumbered) {
  EXPECT_EQ(pair("a", "b").names(1), (QStringList{"2026-12-17_22-30_Hello_original.txt",
                                                  "2026-12-17_22-30_Hello_translation.txt"}));
  EXPECT_EQ(pair("a", "b").names(2), (QStringList{"2026-12-17_22-30_Hello 2_original.txt",
                                                  "2026-12-17_22-30_Hello 2_translation.txt"}));
  EXPECT_EQ(record("r").names(3), QStringList{kRecordStem + QStringLiteral(" 3.md")});
  EXPECT_EQ(singleFileItem(QStringLiteral("a.b.json"), "x").stem, QStringLiteral("a.b"));
  EXPECT_EQ(singleFileItem(QStringLiteral("a.b.json"), "x").files[0].suffix,
            QStringLiteral(".json"));
  // Without a dot there is no suffix, so the number ends the name.
  EXPECT_EQ(singleFileItem(QStringLiteral("README"), "x").names(2), QStringList{"README 2"});
}

// Two records of one minute, and a transcript whose translation alone an earlier file has: each
// gets a number of its own, and the transcript's two files share theirs.
TEST_F(KeptFilesTest, AnItemIsNumberedAsAWholeAndNothingIsReplaced) {
  writeFile(QStringLiteral("2026-12-17_22-30_Hello_translation.txt"), "earlier");
  // The pair's original would be free under 1, but its translation is not, so both move to 2. The
  // first record finds its plain name free; the second meets the path just written and becomes 2.
  const auto written = writeInto(path(), {pair("first", "primero"), record("one"), record("two")});
  ASSERT_TRUE(written) << written.error().message().toStdString();
  ASSERT_EQ(written->size(), 3);
  EXPECT_EQ((*written)[0], (QStringList{path("2026-12-17_22-30_Hello 2_original.txt"),
                                        path("2026-12-17_22-30_Hello 2_translation.txt")}));
  EXPECT_EQ((*written)[1], QStringList{path(kRecordStem + ".md")});
  EXPECT_EQ((*written)[2], QStringList{path(kRecordStem + " 2.md")});
  EXPECT_EQ(readFile(QStringLiteral("2026-12-17_22-30_Hello_translation.txt")), "earlier");
  EXPECT_EQ(readFile(QStringLiteral("2026-12-17_22-30_Hello 2_translation.txt")), "primero");
  EXPECT_EQ(readFile(kRecordStem + " 2.md"), "two");
}

// An earlier copy of the same item is replaced in place; the files of others are not.
TEST_F(KeptFilesTest, TheEarlierCopyOfAnItemIsReplacedInPlace) {
  writeFile(kRecordStem + ".md", "someone else's");
  const auto first = writeInto(path(), {record("short")});
  ASSERT_TRUE(first);
  ASSERT_EQ((*first)[0], QStringList{path(kRecordStem + " 2.md")});
  const QStringList ours = (*first)[0];
  // Number 1 is taken by a file outside the replaceable set, so the search goes on; 2 is taken as
  // well, but by our own copy, and is accepted.
  const auto again = writeInto(path(), {record("longer")}, files::kPrivateFileMode,
                               QSet(ours.begin(), ours.end()));
  ASSERT_TRUE(again);
  EXPECT_EQ((*again)[0], ours);
  EXPECT_EQ(readFile(kRecordStem + " 2.md"), "longer");
  EXPECT_EQ(readFile(kRecordStem + ".md"), "someone else's");
}

// A write that fails part way leaves nothing of this call behind, and says which file failed.
TEST_F(KeptFilesTest, AFailedWriteRemovesWhatItWrote) {
  writeFile(QStringLiteral("earlier.txt"), "kept");
  writeFile(QStringLiteral("blocked"), "a file where a folder should be");
  // The slash in the suffix makes the path "blocked/inside.txt", below a regular file. Nothing can
  // exist there, so the name passes as free and the failure comes only from the write itself.
  const Item unwritable{.stem = QStringLiteral("blocked"),
                        .files = {{.suffix = QStringLiteral("/inside.txt"), .content = "x"}}};
  // The failing item comes last on purpose: by then three files have been created, two of the pair
  // and one record, and all three must be gone again.
  const auto written = writeInto(path(), {pair("first", "primero"), record("one"), unwritable});
  ASSERT_FALSE(written);
  EXPECT_TRUE(written.error().message().contains(path(QStringLiteral("blocked/inside.txt"))))
      << written.error().message().toStdString();
  EXPECT_EQ(names(), (QStringList{"blocked", "earlier.txt"}));
}

}  // namespace
}  // namespace orvane::kept_files
