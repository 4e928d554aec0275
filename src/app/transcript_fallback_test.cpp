#include "app/transcript_fallback.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/env.h"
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

const QString kRecord = QString::fromUtf8("2026-12-17 2230 会议记录");

kept_files::Item transcript(const QByteArray& original, const QByteArray& translation) {
  return {.stem = QStringLiteral("talk"),
          .files = {{.suffix = QStringLiteral("_original.txt"), .content = original},
                    {.suffix = QStringLiteral("_translation.txt"), .content = translation}}};
}

kept_files::Item record(const QByteArray& text) {
  return {.stem = kRecord, .files = {{.suffix = QStringLiteral(".md"), .content = text}}};
}

// The chain is folders that outlive the log-out: the cache, the state folder, then the home
// folder itself. The runtime folder, which the log-out removes, is none of them, nor is a cache
// or state folder set inside it.
TEST_F(TranscriptFallbackTest, TheFoldersOutliveTheLogOut) {
  const env::ScopedOverride home("HOME", path(QStringLiteral("home")));
  const env::ScopedOverride cache("XDG_CACHE_HOME", std::nullopt);
  const env::ScopedOverride state("XDG_STATE_HOME", std::nullopt);
  const env::ScopedOverride runtime("XDG_RUNTIME_DIR", path(QStringLiteral("run")));
  EXPECT_EQ(standardFolders(),
            (QStringList{path(QStringLiteral("home/.cache/Orvane/Unsaved Transcripts")),
                         path(QStringLiteral("home/.local/state/Orvane/Unsaved Transcripts")),
                         path(QStringLiteral("home/Orvane Unsaved Transcripts"))}));

  const env::ScopedOverride cacheInRuntime("XDG_CACHE_HOME", path(QStringLiteral("run/cache")));
  const env::ScopedOverride stateSet("XDG_STATE_HOME", path(QStringLiteral("state")));
  EXPECT_EQ(standardFolders(),
            (QStringList{path(QStringLiteral("state/Orvane/Unsaved Transcripts")),
                         path(QStringLiteral("home/Orvane Unsaved Transcripts"))}));
}

// A second ending with files of the same names keeps both, numbered as the meeting records are,
// a transcript and its translation under one number.
TEST_F(TranscriptFallbackTest, EachEndingKeepsItsFilesBesideTheEarlierOnes) {
  const QStringList folders{path(QStringLiteral("cache/kept"))};
  const auto first = write({transcript("first", "primero"), record("first record")}, folders);
  ASSERT_TRUE(first) << first.error().toStdString();
  EXPECT_EQ(first->folder, folders.first());
  // Only the translation of an earlier ending is left: the next pair still shares a number.
  ASSERT_TRUE(QFile::remove(path(QStringLiteral("cache/kept/talk_original.txt"))));
  const auto second = write({transcript("second", "segundo"), record("second record")}, folders);
  ASSERT_TRUE(second) << second.error().toStdString();
  EXPECT_EQ(second->paths[0],
            (QStringList{path(QStringLiteral("cache/kept/talk 2_original.txt")),
                         path(QStringLiteral("cache/kept/talk 2_translation.txt"))}));
  EXPECT_EQ(names(QStringLiteral("cache/kept")),
            (QStringList{QStringLiteral(".untold"), kRecord + QStringLiteral(" 2.md"),
                         kRecord + QStringLiteral(".md"), QStringLiteral("talk 2_original.txt"),
                         QStringLiteral("talk 2_translation.txt"),
                         QStringLiteral("talk_translation.txt")}));
  EXPECT_EQ(readFile(QStringLiteral("cache/kept/talk_translation.txt")), "primero");
  EXPECT_EQ(readFile(QStringLiteral("cache/kept/talk 2_original.txt")), "second");

  // The next start is told once.
  EXPECT_EQ(takeUntold(folders), folders);
  EXPECT_TRUE(takeUntold(folders).isEmpty());
}

// A folder that takes nothing, or only part, passes the files to the next with nothing of them
// left behind; with none, every failure is said.
TEST_F(TranscriptFallbackTest, AFolderThatRefusesPassesToTheNextAndKeepsNothingOfThem) {
  writeFile(QStringLiteral("blocked"), "a file where a folder should be");
  // An item whose file goes below "sub": in the first folder a file stands there, so the
  // transcript goes in and the item after it cannot; the second folder has room for both.
  writeFile(QStringLiteral("part/kept/sub"), "in the way");
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("run/kept/sub"))));
  const kept_files::Item below{
      .stem = QStringLiteral("sub"),
      .files = {{.suffix = QStringLiteral("/inside.txt"), .content = "x"}}};
  const QStringList folders{path(QStringLiteral("blocked/kept")), path(QStringLiteral("part/kept")),
                            path(QStringLiteral("run/kept"))};
  const auto kept = write({transcript("words", "palabras"), below}, folders);
  ASSERT_TRUE(kept) << kept.error().toStdString();
  EXPECT_EQ(kept->folder, folders[2]);
  EXPECT_EQ(names(QStringLiteral("part/kept")), QStringList{QStringLiteral("sub")})
      << "no half of the items is left in a folder that did not take them all";
  EXPECT_EQ(names(QStringLiteral("run/kept")),
            (QStringList{QStringLiteral(".untold"), QStringLiteral("talk_original.txt"),
                         QStringLiteral("talk_translation.txt")}));
  EXPECT_EQ(readFile(QStringLiteral("run/kept/sub/inside.txt")), "x");
  EXPECT_EQ(takeUntold(folders), QStringList{folders[2]});

  const auto lost = write({record("r")}, {folders.first()});
  ASSERT_FALSE(lost.has_value());
  EXPECT_TRUE(lost.error().contains(path(QStringLiteral("blocked")))) << lost.error().toStdString();
}

// A folder whose files of this run are all gone again has nothing to tell at the next start.
TEST_F(TranscriptFallbackTest, UnmarkedFoldersAreNotTold) {
  const QStringList folders{path(QStringLiteral("kept"))};
  ASSERT_TRUE(write({record("r")}, folders));
  unmark(folders.first());
  EXPECT_TRUE(takeUntold(folders).isEmpty());
}

}  // namespace
}  // namespace orvane::transcript_fallback
