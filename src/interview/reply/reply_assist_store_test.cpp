/*
 * Checks which settings the reply store reads when it is built and which it writes back: the mode,
 * the automatic answers, the question hold, the company and the current project. Stored values go
 * into the in-memory settings before open(), because each call builds a fresh store over them.
 * Bank loads wait on the manual scheduler, so a test sees the loading state first and the
 * installed bank after runPending(). The results are read from getters, signal counts, the persona
 * library and the settings keys.
 */
#include "interview/reply/reply_assist_store.h"

#include <QSignalSpy>
#include <cmath>
#include <limits>

#include "interview/reply/reply_assist_store_test_fixture.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

using test::u8;

class ReplyAssistSettingsTest : public test::ReplyAssistStoreTest {};

TEST_F(ReplyAssistSettingsTest, EveryLaunchStartsInInterviewMode) {
  for (const char* stored : {"meeting", "reply", "bogus"}) {
    defaults->set(QString::fromLatin1(ReplyAssistStore::kModeKey), QString::fromLatin1(stored));
    EXPECT_EQ(open().mode(), AssistMode::interview) << stored;
    EXPECT_EQ(defaults->stringValue(QString::fromLatin1(ReplyAssistStore::kModeKey)),
              QString::fromLatin1(stored))
        << "the start does not write the mode back";
  }
  // The loop left "bogus" under the key, so reading "reply" afterwards shows that an explicit
  // setMode() does write, unlike the start.
  open().setMode(AssistMode::reply);
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(ReplyAssistStore::kModeKey)), u8("reply"));
  EXPECT_EQ(assistModeLabel(AssistMode::meeting), u8("会议模式"));
}

TEST_F(ReplyAssistSettingsTest, AutoAnswerDefaults) {
  struct Case {
    std::optional<bool> autoReply;
    std::optional<bool> interviewAutoAnswer;
    bool expectedReply;
    bool expectedInterview;
  };
  // With no value of its own the interview switch follows the stored auto reply, so {false, unset}
  // turns both off. Once it has a value the two are independent, as the last two rows show.
  const Case cases[] = {{std::nullopt, std::nullopt, true, true},
                        {false, std::nullopt, false, false},
                        {false, true, false, true},
                        {true, false, true, false}};
  for (const Case& c : cases) {
    // Each row needs empty settings: a key left by the row before would count as stored and hide
    // the unset case.
    defaults = UserDefaults::inMemory();
    if (c.autoReply)
      defaults->set(QString::fromLatin1(ReplyAssistStore::kAutoReplyKey), *c.autoReply);
    if (c.interviewAutoAnswer) {
      defaults->set(QString::fromLatin1(ReplyAssistStore::kInterviewAutoAnswerKey),
                    *c.interviewAutoAnswer);
    }
    ReplyAssistStore& s = open();
    EXPECT_EQ(s.isAutoReplyEnabled(), c.expectedReply);
    EXPECT_EQ(s.isInterviewAutoAnswerEnabled(), c.expectedInterview);
    // Fails when the key exists although the row did not store it, which would mean that open()
    // saved the derived value.
    EXPECT_FALSE(
        defaults->contains(QString::fromLatin1(ReplyAssistStore::kInterviewAutoAnswerKey)) &&
        !c.interviewAutoAnswer)
        << "the start writes nothing back";
  }
}

TEST_F(ReplyAssistSettingsTest, QuestionHoldTakesOnlyFiniteNonNegativeValues) {
  defaults->set(QString::fromLatin1(ReplyAssistStore::kQuestionHoldKey), u8("abc"));
  EXPECT_EQ(open().questionHold(), 12.0);
  struct Case {
    double stored;
    double effective;
  };
  // Negative, NaN and infinite values fall back to 12 seconds. 1e300 is finite, so it is capped at
  // the maximum instead, and 0 is a valid hold, not a missing one.
  const Case cases[] = {{-5, 12.0},
                        {std::numeric_limits<double>::quiet_NaN(), 12.0},
                        {1e300, ReplyAssistStore::kMaximumQuestionHold},
                        {std::numeric_limits<double>::infinity(), 12.0},
                        {0, 0},
                        {3.5, 3.5}};
  for (const Case& c : cases) {
    EXPECT_EQ(ReplyAssistStore::effectiveQuestionHold(c.stored), c.effective) << c.stored;
  }
  QSignalSpy changed(store.get(), &ReplyAssistStore::questionHoldChanged);
  store->setQuestionHold(std::numeric_limits<double>::quiet_NaN());
  // NaN is unequal to itself, so the second call still differs from the stored value and signals
  // again.
  store->setQuestionHold(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(changed.count(), 2) << "NaN counts as a change";
  store->setQuestionHold(5);
  store->setQuestionHold(5);
  // Only the first 5 is a change: two signals from NaN plus one.
  EXPECT_EQ(changed.count(), 3);
  EXPECT_EQ(defaults->doubleValue(QString::fromLatin1(ReplyAssistStore::kQuestionHoldKey)), 5.0);
}

TEST_F(ReplyAssistSettingsTest, StoredCompanyLoadsItsBankAndSameCompanyDoesNothing) {
  seedCompany(u8("A社"));
  ReplyAssistStore& s = open();
  scheduler.runPending();  // the bank loads on the load pool
  EXPECT_EQ(s.interviewCompany(), u8("A社"));
  EXPECT_TRUE(s.interviewCompanies().contains(u8("A社")));
  ASSERT_FALSE(s.interviewBank().entries().isEmpty());
  // The last entry comes from the company, which also pins that its entries follow the general
  // ones.
  EXPECT_EQ(s.interviewBank().entries().last().source, u8("A社"));
  EXPECT_TRUE(QFile::exists(path(u8("InterviewBank/面试答案/InterviewBank.md"))))
      << "the default folder gets the example bank";

  const int revision = s.interviewBankRevision();
  QSignalSpy bank(&s, &ReplyAssistStore::interviewBankChanged);
  QSignalSpy company(&s, &ReplyAssistStore::interviewCompanyChanged);
  s.setInterviewCompany(u8("A社"));
  EXPECT_EQ(bank.count(), 0);
  EXPECT_EQ(company.count(), 0);
  EXPECT_EQ(s.interviewBankRevision(), revision);

  // Clearing the company removes the key at once, but the new bank is only installed by
  // runPending(); the signal and the revision move then, once each.
  s.setInterviewCompany(std::nullopt);
  EXPECT_FALSE(defaults->contains(QString::fromLatin1(ReplyAssistStore::kInterviewCompanyKey)));
  EXPECT_TRUE(s.isLoadingInterviewBank());
  scheduler.runPending();
  EXPECT_EQ(bank.count(), 1);
  EXPECT_EQ(s.interviewBankRevision(), revision + 1);
  for (const InterviewEntry& entry : s.interviewBank().entries()) {
    EXPECT_NE(entry.source, u8("A社"));
  }
}

// The start of an interview for another company shows its persona: the bound one, else the
// default, even when the prepare page showed the selected one before.
TEST_F(ReplyAssistSettingsTest, ANewInterviewCompanySelectsItsBoundOrTheDefaultPersona) {
  // Three personas are needed so that the selected, the default and the bound one all differ.
  const QList<AssistProfile> builtIn = profiles.library().profiles;
  ASSERT_GE(builtIn.size(), 3);
  profiles.select(builtIn[0].id);
  profiles.setDefaultProfile(builtIn[1].id);
  profiles.bindCompany(u8("C社"), builtIn[2].id);
  ReplyAssistStore& s = open();
  // Selects a persona that neither company below expects, so a pass can only come from
  // setInterviewCompany().
  profiles.select(builtIn[0].id);
  s.setInterviewCompany(u8("B社"));
  EXPECT_EQ(profiles.library().selectedID, builtIn[1].id) << "unbound: the default";
  s.setInterviewCompany(u8("C社"));
  EXPECT_EQ(profiles.library().selectedID, builtIn[2].id) << "the bound one";
  // Moves away from the bound persona by hand; setting the same company again must not undo that
  // choice.
  profiles.select(builtIn[0].id);
  s.setInterviewCompany(u8("C社"));
  EXPECT_EQ(profiles.library().selectedID, builtIn[0].id) << "an unchanged company leaves it";
}

TEST_F(ReplyAssistSettingsTest, CurrentProjectIsStoredByName) {
  ReplyAssistStore& s = open();
  s.setCurrentProject(MeetingProject{.name = u8("P"), .kind = MeetingKind::seminar});
  EXPECT_EQ(defaults->stringValue(QString::fromLatin1(ReplyAssistStore::kCurrentProjectKey)),
            u8("P"));
  // The settings hold just the name; the kind comes from the project passed in and falls back to
  // client once that is cleared.
  EXPECT_EQ(s.activeMeetingKind(), MeetingKind::seminar);
  s.setCurrentProject(std::nullopt);
  EXPECT_FALSE(defaults->contains(QString::fromLatin1(ReplyAssistStore::kCurrentProjectKey)));
  EXPECT_EQ(s.activeMeetingKind(), MeetingKind::client);
}

}  // namespace
}  // namespace orvane
