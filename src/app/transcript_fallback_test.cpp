#include "app/transcript_fallback.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "support/temp_dir.h"

namespace orvane::transcript_fallback {
namespace {

class TranscriptFallbackTest : public test::TempDirTest {
 protected:
  QStringList names(const QString& folder) const {
    QStringList found = QDir(path(folder)).entryList(QDir::Files | QDir::Hidden);
    found.sort();
    return found;
  }
};

const QString kRecord = QString::fromUtf8("2026-12-17 2230 会议记录.md");

// A second ending with files of the same names keeps both: nothing kept earlier is replaced.
TEST_F(TranscriptFallbackTest, EachEndingKeepsItsFilesBesideTheEarlierOnes) {
  const QStringList folders{path(QStringLiteral("cache/kept"))};
  const QList<KeptFile> first{{.name = QStringLiteral("talk.txt"), .content = "first"},
                              {.name = kRecord, .content = "first record"}};
  ASSERT_EQ(write(first, folders), folders.first());
  const QList<KeptFile> second{{.name = QStringLiteral("talk.txt"), .content = "second"},
                               {.name = kRecord, .content = "second record"}};
  ASSERT_EQ(write(second, folders), folders.first());
  EXPECT_EQ(
      names(QStringLiteral("cache/kept")),
      (QStringList{QStringLiteral(".untold"), QString::fromUtf8("2026-12-17 2230 会议记录-2.md"),
                   kRecord, QStringLiteral("talk-2.txt"), QStringLiteral("talk.txt")}));
  EXPECT_EQ(readFile(QStringLiteral("cache/kept/talk.txt")), "first");
  EXPECT_EQ(readFile(QStringLiteral("cache/kept/talk-2.txt")), "second");

  // The next start is told once.
  EXPECT_EQ(takeUntold(folders), folders);
  EXPECT_TRUE(takeUntold(folders).isEmpty());
}

// A folder that takes nothing passes the files to the next; with none, every failure is said.
TEST_F(TranscriptFallbackTest, AFolderThatRefusesPassesToTheNext) {
  writeFile(QStringLiteral("blocked"), "a file where a folder should be");
  const QList<KeptFile> files{{.name = QStringLiteral("talk.txt"), .content = "words"}};
  const QStringList folders{path(QStringLiteral("blocked/kept")), path(QStringLiteral("run/kept"))};
  ASSERT_EQ(write(files, folders), folders.last());
  EXPECT_EQ(readFile(QStringLiteral("run/kept/talk.txt")), "words");
  EXPECT_EQ(takeUntold(folders), QStringList{folders.last()});

  const auto lost = write(files, {folders.first()});
  ASSERT_FALSE(lost.has_value());
  EXPECT_TRUE(lost.error().contains(path(QStringLiteral("blocked")))) << qPrintable(lost.error());
}

}  // namespace
}  // namespace orvane::transcript_fallback
