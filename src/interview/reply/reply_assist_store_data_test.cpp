/*
 * Checks how the store loads its projects and interview bank from disk. Opening a store only
 * starts the load, and running the scheduler finishes it, so a test can ask for another load in
 * between. Spies count how often a bank is installed, and the defaults show what became of the
 * saved project name.
 */
#include <QDir>
#include <QJsonDocument>
#include <QSignalSpy>

#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "model/text/ui_text_reply.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using test::u8;

class ReplyAssistDataTest : public test::ReplyAssistStoreTest {
 protected:
  // The folder name and the project's own name are separate, so two folders can hold projects of
  // the same name.
  void writeProject(const QString& folder, const MeetingProject& project) {
    writeFile(u8("meetings/") + folder + u8("/project.json"),
              QJsonDocument(project.toJson()).toJson());
  }
  QString projectKey() const { return QString::fromLatin1(ReplyAssistStore::kCurrentProjectKey); }
};

TEST_F(ReplyAssistDataTest, OnlyTheNewestOfTwoQuickReloadsIsApplied) {
  ReplyAssistStore& s = open();
  EXPECT_EQ(s.dataLoadState(), DataLoadState::loading());
  // The load begun by opening is still waiting, so two are now under way.
  s.reloadData();
  QSignalSpy bank(&s, &ReplyAssistStore::interviewBankChanged);
  scheduler.runPending();
  EXPECT_EQ(bank.count(), 1) << "the first load's result is dropped";
  EXPECT_EQ(s.dataLoadState(), DataLoadState::ready());
  EXPECT_FALSE(s.interviewBank().entries().isEmpty());
  EXPECT_TRUE(s.interviewCompanies().contains(u8("A社")));
}

TEST_F(ReplyAssistDataTest, CompanySwitchOrReloadDuringTheLoadInstallsOneBank) {
  for (bool switchCompany : {false, true}) {
    ReplyAssistStore& s = open();
    if (switchCompany) {
      s.setInterviewCompany(u8("A社"));
    } else {
      s.reloadInterviewBank();
    }
    // Read after the switch or reload was asked for, so the single step up below comes from the
    // load alone.
    const int revision = s.interviewBankRevision();
    QSignalSpy bank(&s, &ReplyAssistStore::interviewBankChanged);
    scheduler.runPending();
    EXPECT_EQ(bank.count(), 1) << "only the newest load is installed: " << switchCompany;
    EXPECT_EQ(s.interviewBankRevision(), revision + 1);
    // The last entry tells which load won: with a company chosen, its entries come after the
    // general ones.
    EXPECT_EQ(s.interviewBank().entries().last().source, switchCompany ? u8("A社") : u8("通用"));
    EXPECT_EQ(s.dataLoadState(), DataLoadState::ready());
  }
}

TEST_F(ReplyAssistDataTest, SavedProjectPicksTheFirstOfTheSameName) {
  writeProject(u8("b"), {.name = u8("B"), .kind = MeetingKind::client});
  writeProject(u8("a1"), {.name = u8("A"), .kind = MeetingKind::seminar});
  writeProject(u8("a2"), {.name = u8("A"), .kind = MeetingKind::interview});
  defaults->set(projectKey(), u8("A"));
  ReplyAssistStore& s = open();
  scheduler.runPending();
  ASSERT_EQ(s.projects().size(), 3);
  // The expected project is taken from the store's own list, so the test doesn't depend on the
  // order in which the folders are read.
  QList<MeetingProject> named;
  for (const MeetingProject& project : s.projects()) {
    if (project.name == u8("A")) named.append(project);
  }
  ASSERT_TRUE(s.currentProject().has_value());
  EXPECT_EQ(*s.currentProject(), named.first());
}

TEST_F(ReplyAssistDataTest, GoodListingWithoutTheProjectClearsButAFailingOneKeepsIt) {
  defaults->set(projectKey(), u8("Gone"));
  writeProject(u8("b"), {.name = u8("B"), .kind = MeetingKind::client});
  open();
  scheduler.runPending();
  EXPECT_FALSE(store->currentProject().has_value());
  // The listing worked and the name wasn't in it, so the saved choice is removed and not tried
  // again.
  EXPECT_FALSE(defaults->contains(projectKey()));

  defaults->set(projectKey(), u8("Kept"));
  // A plain file stands where the meetings folder should be, so it can't be listed. That says
  // nothing about whether the project exists, so the saved name must stay.
  writeFile(u8("not-a-folder"), "x");
  // Set before opening, since the store takes the path when it is created.
  meetingsFolder = path(u8("not-a-folder"));
  ReplyAssistStore& s = open();
  scheduler.runPending();
  EXPECT_EQ(s.dataLoadState(), DataLoadState::failed(UIText::dataFolderUnreadable()));
  EXPECT_FALSE(s.currentProject().has_value());
  EXPECT_EQ(defaults->stringValue(projectKey()), u8("Kept")) << "the saved name survives";
  EXPECT_FALSE(s.interviewBank().entries().isEmpty()) << "the rest is applied all the same";
}

TEST_F(ReplyAssistDataTest, SampleBankOnlyInTheDefaultFolder) {
  const QString custom = path(u8("custom-bank"));
  // The chosen folder exists but is empty, which would be the moment to write a sample.
  QDir().mkpath(custom);
  defaults->set(QString::fromLatin1(InterviewBank::kFolderKey), custom);
  open();
  scheduler.runPending();
  // No sample may appear in the chosen folder, nor in the default one that isn't in use.
  EXPECT_FALSE(InterviewBank::masterFileUrl(custom).has_value());
  EXPECT_FALSE(QFile::exists(path(u8("InterviewBank/面试答案/InterviewBank.md"))));
}

}  // namespace
}  // namespace orvane
