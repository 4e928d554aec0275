/*
 * Runs the migration on real files below a temporary directory and compares what stands there
 * before and after. A typical test writes an old tree, relocates one layout to another and checks
 * the report or the failure kind together with the resulting files. Snapshots of whole trees show
 * that the old data is untouched and that a failed copy leaves an existing target as it was. The
 * last tests call mergeCopy() directly to see in which order created paths are recorded.
 */
#include "model/data_migration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "foundation/env.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

// The mask drops the file type bits, so the result compares directly with values such as 0600. A
// failed stat is reported without stopping the test, since a fatal assertion cannot be used in a
// function that returns a value.
mode_t modeOf(const QString& path) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << qPrintable(path);
  return st.st_mode & 07777;
}

const QString kRecords = QString::fromUtf16(u"面试记录");

class DataMigrationTest : public test::TempDirTest {
 protected:
  // Everything below `relative`: folders as "<dir>", files with their bytes.
  QMap<QString, QByteArray> snapshot(const QString& relative) const {
    QMap<QString, QByteArray> tree;
    const QString root = path(relative);
    // Hidden and System bring in dot files and dangling links, which a default listing would leave
    // out. Links to folders are listed but not entered, so a loop cannot trap the iterator.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString entry = it.next();
      const QFileInfo info(entry);
      QFile file(entry);
      // Only names, kinds and bytes enter the map; a change of mode or time alone does not show in
      // a comparison.
      tree.insert(QDir(root).relativeFilePath(entry),
                  info.isDir()
                      ? QByteArray("<dir>")
                      : (file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>"));
    }
    return tree;
  }

  DataLayout defaultLayout(const QString& root) const {
    return {path(root), path(root) + "/" + kRecords};
  }
  // Has the same shape as the default layout; the second name only marks the role a folder plays
  // in a test.
  DataLayout customLayout(const QString& root) const { return defaultLayout(root); }
};

TEST_F(DataMigrationTest, RefusesTheSameLocation) {
  writeFile("old/Transcripts/a.txt", "a");
  const auto same = DataMigration::relocate(defaultLayout("old"), defaultLayout("old"));
  ASSERT_FALSE(same);
  EXPECT_EQ(same.error(), (DataLocationFailure{DataLocationFailure::Kind::sameLocation, {}}));

  // Spelled differently or reached through a link, it is still the same folder.
  ASSERT_TRUE(QFile::link(path("old"), path("alias")));
  // The support root is reached through the link and with a trailing slash, the records root
  // through a redundant "."; both normalize to the old paths.
  const auto viaLink = DataMigration::relocate(defaultLayout("old"),
                                               {path("alias") + "/", path("old/./") + kRecords});
  ASSERT_FALSE(viaLink);
  EXPECT_EQ(viaLink.error().kind, DataLocationFailure::Kind::sameLocation);
  // The text is built when it is asked for, so the override also applies to a failure returned
  // earlier.
  env::ScopedOverride language("LANGUAGE", QStringLiteral("zh_CN"));
  EXPECT_EQ(same.error().localizedDescription(), QString::fromUtf16(u"新位置和现在的位置相同。"));
}

TEST_F(DataMigrationTest, RefusesNestedLocationsBeforeTouchingAnything) {
  writeFile("Data/Transcripts/a.txt", "a");
  // The three targets lie inside the current support root, around it (the empty name is the
  // temporary directory itself) and below the current records root.
  for (const QString& target :
       {QString("Data/inner"), QString(""), QString("Data/") + kRecords + "/x"}) {
    const auto nested = DataMigration::relocate(defaultLayout("Data"), customLayout(target));
    ASSERT_FALSE(nested) << target.toStdString();
    EXPECT_EQ(nested.error().kind, DataLocationFailure::Kind::nested) << target.toStdString();
  }
  // The refusal has to come before the target folder is made.
  EXPECT_FALSE(QFileInfo::exists(path("Data/inner")));
  // The current records root inside the target counts too.
  const auto recordsInside =
      DataMigration::relocate({path("Data"), path("Elsewhere/records")}, customLayout("Elsewhere"));
  // The two support roots are unrelated here; only Elsewhere/records lies within the target.
  ASSERT_FALSE(recordsInside);
  EXPECT_EQ(recordsInside.error().kind, DataLocationFailure::Kind::nested);
}

// "Data2" begins with the text "Data", so a prefix comparison without a separator would refuse
// this move.
TEST_F(DataMigrationTest, SiblingWithCommonPrefixIsNotNested) {
  writeFile("Data/Transcripts/a.txt", "a");
  const auto moved = DataMigration::relocate(defaultLayout("Data"), customLayout("Data2"));
  ASSERT_TRUE(moved) << moved.error().localizedDescription().toStdString();
  EXPECT_EQ(readFile("Data2/Transcripts/a.txt"), "a");
}

TEST_F(DataMigrationTest, MergesWithoutOverwritingAndLeavesTheOldDataAlone) {
  writeFile("old/assist-profiles.json", "{\"profiles\":[]}");
  writeFile("old/InterviewBank/general.md", "general");
  writeFile(QString::fromUtf16(u"old/InterviewBank/题库/Acme.md"), "acme");
  writeFile("old/Transcripts/a.txt", "old a");
  writeFile("old/Transcripts/b.txt", "old b");
  writeFile("old/Transcripts/.hidden", "hidden");
  writeFile("old/knowledge/notes/deep.md", "deep");
  // Not among the relocation items, so it must not appear in the target.
  writeFile("old/unrelated.txt", "not a data folder item");
  writeFile(QString("old/") + kRecords + "/2024/interview.md", "record");
  // b.txt exists on both sides and must be kept and counted; own.txt exists only in the target and
  // counts nowhere.
  writeFile("new/Transcripts/b.txt", "mine");
  writeFile("new/Transcripts/own.txt", "own");
  // Written before files were kept private: the copy is private all the same.
  ASSERT_EQ(::chmod(path("old/assist-profiles.json").toUtf8().constData(), 0644), 0);
  ASSERT_EQ(::chmod(path("old/knowledge").toUtf8().constData(), 0755), 0);
  // A fixed time in the past cannot be mistaken for the time of the copy.
  const QDateTime modified = QDateTime::fromSecsSinceEpoch(1700000000);
  {
    // Setting the time needs an open file; the block closes it again before the snapshot reads the
    // tree.
    QFile file(path("old/Transcripts/a.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  const auto oldBefore = snapshot("old");

  const auto report = DataMigration::relocate(defaultLayout("old"), customLayout("new"));
  ASSERT_TRUE(report) << report.error().localizedDescription().toStdString();
  // Seven copies: the profiles file, general.md, Acme.md, a.txt, .hidden, deep.md and
  // interview.md. The one kept file is b.txt. Folders are not counted.
  EXPECT_EQ(*report, (DataMigration::Report{.copiedFiles = 7, .keptExisting = 1}));

  EXPECT_EQ(readFile("new/Transcripts/b.txt"), "mine");
  EXPECT_EQ(readFile("new/Transcripts/own.txt"), "own");
  EXPECT_EQ(readFile("new/Transcripts/a.txt"), "old a");
  EXPECT_EQ(readFile("new/Transcripts/.hidden"), "hidden");
  EXPECT_EQ(readFile(QString::fromUtf16(u"new/InterviewBank/题库/Acme.md")), "acme");
  EXPECT_EQ(readFile("new/knowledge/notes/deep.md"), "deep");
  EXPECT_EQ(readFile(QString("new/") + kRecords + "/2024/interview.md"), "record");
  EXPECT_FALSE(QFileInfo::exists(path("new/unrelated.txt")));
  // The source mode 0644 must not carry over to the copied files, nor 0755 to the copied folders
  // below.
  for (const char* file :
       {"new/assist-profiles.json", "new/Transcripts/a.txt", "new/knowledge/notes/deep.md"}) {
    EXPECT_EQ(modeOf(path(file)), 0600u) << file;
  }
  for (const char* folder : {"new/knowledge", "new/knowledge/notes"}) {
    EXPECT_EQ(modeOf(path(folder)), 0700u) << folder;
  }
  EXPECT_EQ(QFileInfo(path("new/Transcripts/a.txt")).lastModified(), modified);
  EXPECT_EQ(snapshot("old"), oldBefore);
}

// The old records root lies outside the old support root, and both end up below one folder.
TEST_F(DataMigrationTest, RecordsInDocumentsMoveIntoTheCustomFolder) {
  writeFile("support/Briefings/A/record.md", "briefing");
  writeFile("docs/Orvane/2023/review.md", "review");
  const auto report =
      DataMigration::relocate({path("support"), path("docs/Orvane")}, customLayout("custom"));
  ASSERT_TRUE(report);
  // One file comes from each of the two roots.
  EXPECT_EQ(report->copiedFiles, 2);
  EXPECT_EQ(readFile(QString("custom/") + kRecords + "/2023/review.md"), "review");
  EXPECT_EQ(readFile("custom/Briefings/A/record.md"), "briefing");
}

TEST_F(DataMigrationTest, NothingToCopyStillCreatesTheTarget) {
  // None of the sources exists, so every pair is skipped; the target is there because it is made
  // before the first pair.
  const auto report = DataMigration::relocate(defaultLayout("empty"), customLayout("target"));
  ASSERT_TRUE(report);
  EXPECT_EQ(*report, DataMigration::Report{});
  EXPECT_TRUE(QFileInfo(path("target")).isDir());
}

TEST_F(DataMigrationTest, TargetThatCannotBeCreatedIsACopyFailure) {
  writeFile("old/Transcripts/a.txt", "a");
  writeFile("blocked", "a file where a folder is needed");
  // Making the target root fails because its parent is a file. That counts as a failed copy, not
  // as an unwritable target, since no folder exists whose permissions could be asked.
  const auto failed = DataMigration::relocate(defaultLayout("old"), customLayout("blocked/new"));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, DataLocationFailure::Kind::copyFailed);
  env::ScopedOverride language("LANGUAGE", QStringLiteral("zh_CN"));
  EXPECT_TRUE(failed.error().localizedDescription().startsWith(
      QString::fromUtf16(u"复制失败，已恢复原样：")));
}

TEST_F(DataMigrationTest, UnwritableTargetIsRefused) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  writeFile("old/Transcripts/a.txt", "a");
  ASSERT_TRUE(QDir().mkpath(path("locked")));
  // The folder exists, so making it succeeds and the write check is what refuses it.
  ASSERT_EQ(::chmod(path("locked").toUtf8().constData(), 0555), 0);
  const auto failed = DataMigration::relocate(defaultLayout("old"), customLayout("locked"));
  ::chmod(path("locked").toUtf8().constData(), 0755);
  // Checked only after the mode is restored, so a failed assertion cannot leave a locked folder in
  // the way of the clean-up.
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(),
            (DataLocationFailure{DataLocationFailure::Kind::notWritable, path("locked")}));
}

// The files of the old folder in copy order; each sits in a folder of its own, so that a file
// standing at that folder's place in the target makes exactly that copy fail.
const char* const kOrderedFiles[] = {"Briefings/A/1.md", "Briefings/B/2.md", "Briefings/C/3.md",
                                     "Transcripts/D/4.txt", "Transcripts/E/5.txt"};

// The parameter is the position, counted from 1, of the file in kOrderedFiles whose copy is to
// fail.
class DataMigrationRollbackTest : public DataMigrationTest,
                                  public ::testing::WithParamInterface<int> {};

TEST_P(DataMigrationRollbackTest, FailureOnNthCopyRestoresTheTargetExactly) {
  const int failing = GetParam();
  for (const char* file : kOrderedFiles) writeFile(QString("old/") + file, file);
  writeFile(QString("old/") + kRecords + "/r.md", "record");
  // Neither of these has a counterpart in the old tree; they stand for earlier content that a
  // rollback must not touch.
  writeFile("new/Transcripts/keep.txt", "earlier content");
  writeFile("new/job-context.md", "my context");
  // For 2 the blocker is a file at new/Briefings/B. By then Briefings/A/1.md has been copied, so
  // the rollback has to remove both that file and the folder A.
  const QString blocker = QFileInfo(QString("new/") + kOrderedFiles[failing - 1]).path();
  writeFile(blocker, "blocker");
  const auto before = snapshot("new");
  const auto oldBefore = snapshot("old");

  const auto failed = DataMigration::relocate(defaultLayout("old"), customLayout("new"));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, DataLocationFailure::Kind::copyFailed);
  // The error names the path that could not be created, which lies below the blocker and therefore
  // contains its path.
  EXPECT_TRUE(failed.error().payload.contains(path(blocker)))
      << failed.error().payload.toStdString();
  EXPECT_EQ(snapshot("new"), before);
  EXPECT_EQ(snapshot("old"), oldBefore);
}

// One value for each entry of kOrderedFiles; an added entry needs a further value here.
INSTANTIATE_TEST_SUITE_P(EachPosition, DataMigrationRollbackTest, ::testing::Values(1, 2, 3, 4, 5));

TEST_F(DataMigrationTest, RollbackRemovesFoldersCreatedAboveTheRecordsRoot) {
  // Returning to a default layout whose records live in a Documents folder that does not exist
  // yet; a link loop in the old records makes the copy fail after several files and folders.
  writeFile("custom/Transcripts/a.txt", "a");
  writeFile(QString("custom/") + kRecords + "/a.md", "record");
  // The link points back to the folder it sits in, so the walk descends through loop/loop/...
  // until an error ends it.
  ASSERT_TRUE(QFile::link(path("custom/") + kRecords, path("custom/") + kRecords + "/loop"));
  ASSERT_TRUE(QDir().mkpath(path("data")));
  const auto failed = DataMigration::relocate(customLayout("custom"),
                                              {path("data/Orvane"), path("docs/deep/Orvane")});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, DataLocationFailure::Kind::copyFailed);
  // docs and docs/deep were both made on the way to the records root, and each was recorded, so
  // both are gone again.
  EXPECT_FALSE(QFileInfo::exists(path("docs")));
  // The target support root itself stays, empty.
  EXPECT_TRUE(QFileInfo(path("data/Orvane")).isDir());
  EXPECT_TRUE(snapshot("data/Orvane").isEmpty());
}

TEST_F(DataMigrationTest, MergeCopyRecordsWhatItCreatesParentsFirst) {
  writeFile("src/x/y/f.txt", "f");
  writeFile("src/g.txt", "g");
  writeFile("dst/g.txt", "kept");
  QStringList created;
  DataMigration::Report report;
  ASSERT_TRUE(DataMigration::mergeCopy(path("src"), path("dst"), created, report));
  // dst and dst/g.txt existed before and are therefore absent from the list; each new folder comes
  // before what it holds.
  EXPECT_EQ(created, (QStringList{path("dst/x"), path("dst/x/y"), path("dst/x/y/f.txt")}));
  EXPECT_EQ(report, (DataMigration::Report{.copiedFiles = 1, .keptExisting = 1}));

  // A missing source is nothing to do.
  ASSERT_TRUE(DataMigration::mergeCopy(path("missing"), path("dst2"), created, report));
  // The destination must not be made before the source is known to exist.
  EXPECT_FALSE(QFileInfo::exists(path("dst2")));
}

TEST_F(DataMigrationTest, FileCopyCreatesMissingParents) {
  writeFile("src.md", "single");
  QStringList created;
  DataMigration::Report report;
  // With a file as the source no folder walk prepares the parents, so both a and a/b have to be
  // made and recorded one by one.
  ASSERT_TRUE(DataMigration::mergeCopy(path("src.md"), path("a/b/c.md"), created, report));
  EXPECT_EQ(created, (QStringList{path("a"), path("a/b"), path("a/b/c.md")}));
  EXPECT_EQ(readFile("a/b/c.md"), "single");
}

}  // namespace
}  // namespace orvane
