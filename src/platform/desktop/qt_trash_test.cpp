/*
 * Runs real moves into a Trash inside the test folder and looks at the files and info entries on
 * disk. The fixture swaps XDG_DATA_HOME before each test and puts the old state back after it, so
 * later tests see the environment as it was.
 */
#include "platform/desktop/qt_trash.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

// Points the freedesktop Trash into the test folder through the process environment, which Qt
// reads.
class QtTrashTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    // Kept apart from the value, because qgetenv gives an empty array both for an unset variable
    // and for one set to nothing.
    hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    previous_ = qgetenv("XDG_DATA_HOME");
    QDir().mkpath(path(u"data"_qs));
    qputenv("XDG_DATA_HOME", QFile::encodeName(path(u"data"_qs)));
  }
  void TearDown() override {
    if (hadDataHome_) {
      qputenv("XDG_DATA_HOME", previous_);
    } else {
      qunsetenv("XDG_DATA_HOME");
    }
  }

 private:
  bool hadDataHome_ = false;
  QByteArray previous_;
};

TEST_F(QtTrashTest, AFileAndAFolderLandInTheDataHomesTrashWithTheirInfo) {
  writeFile(u"work/ACME.md"_qs, "# ACME\n");
  writeFile(u"work/debriefs/first.md"_qs, "r1");

  QtTrash trash;
  ASSERT_TRUE(trash.moveToTrash(path(u"work/ACME.md"_qs)).has_value());
  // The folder goes as a whole: first.md must turn up under files/debriefs, with an info entry for
  // the folder.
  ASSERT_TRUE(trash.moveToTrash(path(u"work/debriefs"_qs)).has_value());

  EXPECT_FALSE(QFileInfo::exists(path(u"work/ACME.md"_qs)));
  EXPECT_FALSE(QFileInfo::exists(path(u"work/debriefs"_qs)));
  EXPECT_EQ(readFile(u"data/Trash/files/ACME.md"_qs), "# ACME\n");
  EXPECT_EQ(readFile(u"data/Trash/files/debriefs/first.md"_qs), "r1");
  const QByteArray info = readFile(u"data/Trash/info/ACME.md.trashinfo"_qs);
  EXPECT_TRUE(info.startsWith("[Trash Info]")) << info.toStdString();
  EXPECT_TRUE(info.contains("Path=")) << info.toStdString();
  EXPECT_TRUE(QFileInfo::exists(path(u"data/Trash/info/debriefs.trashinfo"_qs)));
}

// The path was never created, so the check ahead of the move answers and no entry may appear in
// the Trash.
TEST_F(QtTrashTest, AMissingPathFailsAndTouchesNothing) {
  QtTrash trash;
  const auto result = trash.moveToTrash(path(u"gone.md"_qs));
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().kind, files::FileError::Kind::missing);
  EXPECT_FALSE(QFileInfo::exists(path(u"data/Trash/files/gone.md"_qs)));
}

}  // namespace
}  // namespace orvane::platform
