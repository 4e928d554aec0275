/*
 * Creates real folders inside the test's own temporary directory and checks their mode, name,
 * removal and failure. The fixture redirects TMPDIR, so create() works below that directory and
 * not in the system's one.
 */
#include "speech/import/temporary_chunk_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/env.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

class TemporaryChunkFolderTest : public test::TempDirTest {
 protected:
  // Nothing creates "tmp" here: create() has to make it, and the last test puts a file in its
  // place. The base class is built first, so path() can already be used.
  env::ScopedOverride tmpdir{"TMPDIR", path("tmp")};
};

// The mask keeps the setuid, setgid and sticky bits as well, so a stray one would fail the
// comparison. A failed stat gives 0, which cannot pass for 0700.
mode_t modeOf(const QString& path) {
  struct stat status {};
  return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

TEST_F(TemporaryChunkFolderTest, IsTheUsersAloneWhateverTheUmask) {
  // With this mask mkdir turns 0700 into 0500, a folder its owner cannot write to, so the test
  // passes only if the mode is set again afterwards. The mask belongs to the whole process and is
  // therefore put back before any check can leave the test.
  const mode_t previous = ::umask(0277);
  auto folder = TemporaryChunkFolder::create();
  ::umask(previous);
  ASSERT_TRUE(folder) << folder.error().message().toStdString();
  EXPECT_EQ(QFileInfo(folder->path()).absolutePath(), QDir(path("tmp")).absolutePath());
  EXPECT_EQ(modeOf(folder->path()), 0700u);
  EXPECT_EQ(folder->chunkFile(), folder->path() + "/chunk.m4a");
  QFile chunk(folder->chunkFile());
  EXPECT_TRUE(chunk.open(QIODevice::WriteOnly)) << "the folder can take the chunk";
}

TEST_F(TemporaryChunkFolderTest, EachFolderIsNew) {
  auto first = TemporaryChunkFolder::create();
  auto second = TemporaryChunkFolder::create();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->path(), second->path());
  EXPECT_TRUE(QFileInfo(first->path()).fileName().startsWith("orvane-import-"));
  // 14 characters of prefix and 36 of UUID (32 hex digits and 4 dashes) make 50.
  EXPECT_EQ(QFileInfo(first->path()).fileName().size(), 14 + 36);
}

TEST_F(TemporaryChunkFolderTest, GoesWithEverythingInItButNeverFollowsALink) {
  writeFile("outside/keep.txt", "keep");
  QString folderPath;
  {
    auto folder = TemporaryChunkFolder::create();
    ASSERT_TRUE(folder);
    folderPath = folder->path();
    ASSERT_TRUE(QDir(folderPath).mkpath("inner"));
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(folder->chunkFile()).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(path("outside"), folderPath + "/link"));
    // Moving hands the folder on; the moved-from object removes nothing.
    TemporaryChunkFolder moved = std::move(*folder);
    EXPECT_TRUE(QFileInfo::exists(folderPath));
  }
  // At the closing brace `moved` is destroyed first and deletes the folder; `folder` follows with
  // an empty path and does nothing.
  EXPECT_FALSE(QFileInfo::exists(folderPath));
  // The link pointed at "outside", so a removal that followed it would have deleted this file.
  EXPECT_EQ(readFile("outside/keep.txt"), "keep");
}

TEST_F(TemporaryChunkFolderTest, AFileInTheWayOfTheTemporaryFolderIsAnError) {
  writeFile("tmp", "not a folder");
  const auto folder = TemporaryChunkFolder::create();
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error().kind, files::FileError::Kind::notADirectory);
}

}  // namespace
}  // namespace orvane
