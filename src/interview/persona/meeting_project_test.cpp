/*
 * Checks projects and the job context against real files in a temporary folder. The fixture writes
 * descriptions under "meetings" and sets folder times by hand, so the expected order does not
 * depend on how fast the test runs. The cases then compare returned values with what lies on disk,
 * including that refused names leave nothing behind.
 */
#include "interview/persona/meeting_project.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/env.h"
#include "model/data_layout.h"
#include "support/qt_printing.h"
#include "support/temp_dir.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

class MeetingProjectTest : public test::TempDirTest {
 protected:
  // Takes the folder and the description separately, so a test can give a project a name that
  // differs from its folder.
  void project(const QString& folder, const QByteArray& json) {
    writeFile(u"meetings/"_qs + folder + u"/project.json"_qs, json);
  }
  // Folder modification times are set after everything is written into them.
  void setFolderTime(const QString& folder, long seconds) {
    const QByteArray file = QFile::encodeName(path(u"meetings/"_qs + folder));
    const timeval times[2] = {{seconds, 0}, {seconds, 0}};
    // A failed assertion leaves only this helper, not the test that called it; the wrong order
    // would then show up there as a second failure.
    ASSERT_EQ(::utimes(file.constData(), times), 0);
  }
  static QStringList names(const QList<MeetingProject>& projects) {
    QStringList result;
    for (const MeetingProject& p : projects) result.append(p.name);
    return result;
  }
};

TEST_F(MeetingProjectTest, KindsAndStrictDescription) {
  EXPECT_EQ(allMeetingKinds().size(), 4);
  EXPECT_EQ(toRaw(MeetingKind::seminar), u8("说明会"));
  EXPECT_EQ(meetingKindFromRaw(u8("面试")), MeetingKind::interview);
  // The traditional form 試 differs from the stored 试: texts must match exactly, with no folding of
  // variants.
  EXPECT_FALSE(meetingKindFromRaw(u8("面試")).has_value());
  // The extra key "x" does not make the description fail.
  EXPECT_EQ(MeetingProject::decode(R"({"name": "A", "kind": "实习会议", "x": 1})").value(),
            (MeetingProject{u"A"_qs, MeetingKind::internship}));
  // In turn: an unknown kind, no kind, no name, an array instead of an object, and broken JSON.
  for (const QByteArray& bad :
       {QByteArray(R"({"name": "A", "kind": "other"})"), QByteArray(R"({"name": "A"})"),
        QByteArray(R"({"kind": "面试"})"), QByteArray("[]"), QByteArray("{")}) {
    EXPECT_FALSE(MeetingProject::decode(bad).has_value()) << bad.constData();
  }
}

// Four descriptions are left out for different reasons: an unknown kind, a missing name, a hidden
// folder and a name that climbs out of the folder. The folder without a description and the loose
// file must not disturb the list either.
TEST_F(MeetingProjectTest, ListsGoodProjectsNewestFolderFirst) {
  project(u"old"_qs, u8(R"({"name": "旧案件", "kind": "客户沟通"})").toUtf8());
  project(u"new"_qs, u8(R"({"name": "新案件", "kind": "面试"})").toUtf8());
  project(u"twin"_qs, u8(R"({"name": "新案件", "kind": "说明会"})").toUtf8());
  project(u"bad-kind"_qs, u8(R"({"name": "X", "kind": "飲み会"})").toUtf8());
  project(u"no-key"_qs, u8(R"({"kind": "面试"})").toUtf8());
  project(u".hidden"_qs, u8(R"({"name": "隠し", "kind": "面试"})").toUtf8());
  project(u"escape"_qs, u8(R"({"name": "../x", "kind": "面试"})").toUtf8());
  writeFile(u"meetings/empty/notes.md"_qs, "x");
  writeFile(u"meetings/loose.json"_qs, "{}");
  // The times differ from the order of writing: new (3000), twin (2000), old (1000) is the
  // expected result.
  setFolderTime(u"old"_qs, 1000);
  setFolderTime(u"new"_qs, 3000);
  setFolderTime(u"twin"_qs, 2000);

  const auto projects = listMeetingProjects(path(u"meetings"_qs));
  ASSERT_TRUE(projects.has_value());
  EXPECT_EQ(names(*projects), (QStringList{u8("新案件"), u8("新案件"), u8("旧案件")}));
  // Two projects share a name and both stay in the list. The kind shows that the second is "twin",
  // the older of the two.
  EXPECT_EQ((*projects)[1].kind, MeetingKind::seminar);

  // A missing folder is an empty list, but a file in its place is an error.
  EXPECT_EQ(listMeetingProjects(path(u"nowhere"_qs)).value(), QList<MeetingProject>());
  EXPECT_FALSE(listMeetingProjects(path(u"meetings/loose.json"_qs)).has_value());
}

TEST_F(MeetingProjectTest, ArchiveGoesToTheProjectsOwnFolderAndNeverOutside) {
  const QString meetings = path(u"meetings"_qs);
  ASSERT_TRUE(writeProjectArchive(u8("# 档案"), u8("案件A"), meetings).has_value());
  EXPECT_EQ(readFile(u8("meetings/案件A/项目档案.md")), u8("# 档案").toUtf8());
  // The second write replaces the whole text instead of adding to it.
  ASSERT_TRUE(writeProjectArchive(u8("新"), u8("案件A"), meetings).has_value());
  EXPECT_EQ(readFile(u8("meetings/案件A/项目档案.md")), u8("新").toUtf8());

  // The slash turns into its full-width form, so "a/b" makes one folder and not two levels.
  ASSERT_TRUE(writeProjectArchive(u"x"_qs, u"a/b"_qs, meetings).has_value());
  EXPECT_TRUE(QFileInfo::exists(path(u8("meetings/a／b/项目档案.md"))));
  for (const QString& name : {u"../x"_qs, u".."_qs, u""_qs, u"."_qs, u"a\nb"_qs}) {
    EXPECT_FALSE(writeProjectArchive(u"x"_qs, name, meetings).has_value()) << name.toStdString();
    EXPECT_FALSE(meetingProjectFolder(meetings, name).has_value());
  }
  // "../x" taken literally from "meetings" would have landed here.
  EXPECT_FALSE(QFileInfo::exists(path(u"x"_qs)));
  // The root still holds a single entry, which also rules out stray files under other names.
  EXPECT_EQ(QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{u"meetings"_qs});
}

TEST_F(MeetingProjectTest, MeetingsFolderFollowsTheEnvironment) {
  DataLayout layout;
  layout.recordsRoot = path(u"records"_qs);
  {
    // Clears the variable for this block, so a value set on the developer's machine cannot change
    // the result.
    const env::ScopedOverride unset("ORVANE_MEETINGS_DIR", std::nullopt);
    EXPECT_EQ(meetingsDirectoryPath(layout), layout.recordsRoot);
  }
  const env::ScopedOverride set("ORVANE_MEETINGS_DIR", path(u"elsewhere"_qs));
  EXPECT_EQ(meetingsDirectoryPath(layout), path(u"elsewhere"_qs));
}

TEST_F(MeetingProjectTest, JobContext) {
  // Two levels that do not exist yet, so the load has to create the folders too.
  const QString root = path(u"support/deeper"_qs);
  const QString file = u"support/deeper/job-context.md"_qs;
  EXPECT_EQ(loadJobContext(root), jobContextTemplate());
  EXPECT_EQ(readFile(file), jobContextTemplate().toUtf8()) << "written once";
  EXPECT_EQ(jobContextTemplate().split(u'\n').size(), 5);
  EXPECT_FALSE(jobContextTemplate().endsWith(u'\n'));

  // A space is content: it is returned and not overwritten, unlike the empty file below.
  writeFile(file, " ");
  EXPECT_EQ(loadJobContext(root), u" "_qs);
  EXPECT_EQ(readFile(file), QByteArray(" "));

  writeFile(file, "");
  EXPECT_EQ(loadJobContext(root), jobContextTemplate());
  EXPECT_EQ(readFile(file), jobContextTemplate().toUtf8());

  // In UTF-8 the byte E9 must be followed by continuation bytes, and FF never occurs, so this text
  // cannot be decoded.
  const QByteArray latin1("caf\xe9 \xff", 6);
  writeFile(file, latin1);
  EXPECT_EQ(loadJobContext(root), jobContextTemplate());
  EXPECT_EQ(readFile(file), latin1) << "not UTF-8: never replaced";
}

}  // namespace
}  // namespace orvane
