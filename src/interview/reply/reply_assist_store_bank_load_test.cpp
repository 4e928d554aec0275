#include <QSignalSpy>
#include <chrono>

#include "interview/reply/reply_assist_store.h"
#include "interview/reply/reply_assist_store_test_fixture.h"
#include "support/event_pump.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::u8;

class ReplyAssistBankLoadTest : public test::ReplyAssistStoreTest {
 protected:
  static constexpr const char* kOtherBank =
      "# B社 题库\n\n## 面试常见问题 + 参考回答\n\n"
      "**Q1. 志望動機を教えてください**\n> B社の製品が好きだからです。\n\n";

  ReplyAssistBankLoadTest() { writeFile(u8("InterviewBank/题库/B社.md"), QByteArray(kOtherBank)); }

  QStringList sources() const {
    QStringList list;
    for (const InterviewEntry& entry : store->interviewBank().entries()) {
      if (!list.contains(entry.source)) list.append(entry.source);
    }
    return list;
  }
};

// The bank builds on a thread of its own behind a gate, while the main thread goes on.
TEST_F(ReplyAssistBankLoadTest, BuildRunsOffTheMainThreadAndTheLastReloadWins) {
  BackgroundPool threads(1);
  loadPool = &threads;
  bankReadings.close();
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  ASSERT_TRUE(bankReadings.waitUntilHeld(10s));
  EXPECT_TRUE(s.isLoadingInterviewBank());
  EXPECT_TRUE(s.interviewBank().entries().isEmpty());

  // The main thread is free: timers run and Qt events are handled while the build waits.
  bool timerRan = false;
  const TimerHandle timer =
      scheduler.after(secondsToDuration(0.5), [&timerRan] { timerRan = true; });
  advance(1);
  EXPECT_TRUE(timerRan);
  bool eventHandled = false;
  QMetaObject::invokeMethod(
      &s, [&eventHandled] { eventHandled = true; }, Qt::QueuedConnection);
  ASSERT_TRUE(test::pumpEventsUntil([&] { return eventHandled; }, 10s, &scheduler));

  // Another company meanwhile, and its interviewer's question before any bank is there.
  s.setInterviewCompany(u8("B社"));
  s.followSession(&session);
  session.setRunning(true);
  say(line(u8("志望動機を教えてください。")));
  EXPECT_FALSE(s.interviewHit().has_value()) << "held until the company's bank is installed";
  EXPECT_TRUE(s.isLoadingInterviewBank());

  QSignalSpy installed(&s, &ReplyAssistStore::interviewBankChanged);
  bankReadings.open();
  ASSERT_TRUE(test::pumpEventsUntil([&] { return !s.isLoadingInterviewBank(); }, 10s, &scheduler));
  EXPECT_EQ(installed.count(), 1) << "A社's bank, built first, is dropped";
  EXPECT_EQ(sources(), (QStringList{u8("通用"), u8("B社")}));
  ASSERT_TRUE(s.interviewHit().has_value()) << "the held question is answered from the bank";
  EXPECT_EQ(s.interviewHit()->entry.source, u8("B社"));
  EXPECT_EQ(s.shownAnswerText(), u8("B社の製品が好きだからです。"));
  EXPECT_EQ(s.interviewHeard(), u8("志望動機を教えてください。"));
  ASSERT_EQ(bankCalls.size(), 1);

  // A reload of the same company: matching keeps the installed bank while the new one builds.
  advance(13);  // past the card's hold
  writeFile(u8("InterviewBank/题库/B社.md"),
            QByteArray(kOtherBank) + "**Q2. あなたの強みは何ですか**\n> 粘り強さです。\n");
  bankReadings.close();
  s.reloadInterviewBank();
  ASSERT_TRUE(bankReadings.waitUntilHeld(10s));
  say(line(u8("あなたの強みは何ですか？")));
  ASSERT_TRUE(s.interviewHit().has_value());
  EXPECT_EQ(s.interviewHit()->entry.question, u8("あなたの強みは何ですか"));
  EXPECT_EQ(s.interviewHit()->entry.source, u8("通用")) << "the old bank has no B社 answer to it";
  bankReadings.open();
  ASSERT_TRUE(test::pumpEventsUntil([&] { return !s.isLoadingInterviewBank(); }, 10s, &scheduler));
  EXPECT_EQ(s.interviewBank().entries().last().question, u8("あなたの強みは何ですか"));
  EXPECT_EQ(s.interviewBank().entries().last().source, u8("B社"));
}

TEST_F(ReplyAssistBankLoadTest, ReloadOfUnchangedFilesKeepsTheBuiltBank) {
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  scheduler.runPending();
  const int firstBuild = bankReadings.calls();
  ASSERT_GT(firstBuild, 0);
  ASSERT_EQ(sources(), (QStringList{u8("通用"), u8("A社")}));
  QSignalSpy bank(&s, &ReplyAssistStore::interviewBankChanged);
  QSignalSpy companies(&s, &ReplyAssistStore::interviewCompaniesChanged);

  // The session start, the prepare page and the data reload all ask again.
  s.reloadInterviewBank();
  s.reloadData();
  scheduler.runPending();
  s.reloadInterviewBank();
  scheduler.runPending();
  EXPECT_EQ(bankReadings.calls(), firstBuild) << "nothing changed: nothing built";
  EXPECT_EQ(bank.count(), 0);
  EXPECT_FALSE(s.isLoadingInterviewBank());

  // A company file added: a new name in the list, the bank stays.
  writeFile(u8("InterviewBank/题库/C社.md"), QByteArray("# C社\n"));
  s.reloadInterviewBank();
  scheduler.runPending();
  EXPECT_EQ(bankReadings.calls(), firstBuild);
  EXPECT_EQ(companies.count(), 1);
  EXPECT_TRUE(s.interviewCompanies().contains(u8("C社")));

  struct Edit {
    const char* path;
    QByteArray text;
  };
  const Edit edits[] = {
      // The same length: only the modification time tells.
      {"InterviewBank/题库/A社.md", QByteArray(kCompanyBank).replace("粘り強さ", "粘り強み")},
      {"InterviewBank/面试答案/InterviewBank.md",
       QByteArray("## 1. 基本\n\n### 1-1 自己紹介をお願いします\n> 山田です。\n")},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.path);
    const int before = bankReadings.calls();
    const int changes = bank.count();
    writeFile(u8(edit.path), edit.text);
    // Some file systems keep whole seconds: the time must differ from the earlier write's.
    QFile file(path(u8(edit.path)));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60 * (changes + 1)),
                                 QFileDevice::FileModificationTime));
    file.close();
    s.reloadInterviewBank();
    scheduler.runPending();
    EXPECT_GT(bankReadings.calls(), before);
    EXPECT_EQ(bank.count(), changes + 1);
  }
  EXPECT_EQ(s.interviewBank().entries().first().question, u8("自己紹介をお願いします"));
  EXPECT_EQ(s.interviewBank().entries().last().answer, u8("粘り強みです。"));

  // Another company is another bank, even on unchanged files.
  const int before = bankReadings.calls();
  s.setInterviewCompany(u8("B社"));
  scheduler.runPending();
  EXPECT_GT(bankReadings.calls(), before);
  EXPECT_EQ(sources(), (QStringList{u8("通用"), u8("B社")}));
}

TEST_F(ReplyAssistBankLoadTest, BankSetByHandDropsTheLoadUnderWayAndIsNotKeptForFiles) {
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  InterviewEntry hobby;
  hobby.source = u8("通用");
  hobby.question = u8("趣味は何ですか");
  hobby.answer = u8("読書です。");
  const InterviewBank byHand({hobby}, {}, readings);
  s.setInterviewBank(byHand);
  EXPECT_FALSE(s.isLoadingInterviewBank());
  scheduler.runPending();
  ASSERT_EQ(s.interviewBank().entries().size(), 1) << "the load started earlier is dropped";

  const int before = bankReadings.calls();
  s.reloadInterviewBank();
  scheduler.runPending();
  EXPECT_GT(bankReadings.calls(), before) << "a bank set by hand says nothing of the files";
  EXPECT_EQ(sources(), (QStringList{u8("通用"), u8("A社")}));
}

}  // namespace
}  // namespace orvane
