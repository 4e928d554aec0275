/*
 * Checks the prepare page's decisions without any page: the merged company list, the stored
 * choices and the effects of choosing and starting. The two static functions are tested with
 * tables of cases; the rest runs on a fixture with a work window model, profiles and a briefing
 * controller, while the interview company and the session are plain members behind callbacks.
 * Those callbacks log their calls and note the step and briefing flag at the moment of the start,
 * so the tests can prove the order of the writes and not just their outcome.
 */
#include "ui/workbench/quick_start_model.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

// The names below hold Chinese and Japanese characters, so they are read as UTF-8.
QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(QuickStartCompanyOptionsTest, BankFirstEachSpellingOnceWithoutThePlaceholder) {
  struct Case {
    const char* name;
    QStringList bank;
    QStringList briefing;
    QString placeholder;
    QStringList expected;
  };
  // In the fourth case the placeholder is another language's, so "No company" is an ordinary name
  // and stays. In the fifth it is the placeholder itself, and its lower-case twin goes with it
  // because both fold to the same spelling.
  const QList<Case> cases{
      {"capitals win over a briefing's lower case",
       {u8("ACME"), u8("A社")},
       {u8("acme"), u8("B")},
       u8("No company"),
       {u8("ACME"), u8("A社"), u8("B")}},
      {"nothing at all", {}, {}, u8("No company"), {}},
      {"the placeholder is left out", {}, {u8("No company"), u8("C")}, u8("No company"), {u8("C")}},
      {"other languages' placeholders stay",
       {},
       {u8("No company")},
       u8("企業未指定"),
       {u8("No company")}},
      {"a left-out name still counts as seen",
       {},
       {u8("No company"), u8("no company")},
       u8("No company"),
       {}},
      {"no trimming or sorting", {u8(" Z "), u8("a")}, {}, u8("No company"), {u8(" Z "), u8("a")}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuickStartModel::companyOptions(c.bank, c.briefing, c.placeholder), c.expected)
        << c.name;
  }
}

class QuickStartModelTest : public test::ManualSchedulerTest {
 protected:
  QuickStartModelTest() {
    // Profile B is a copy of A with a new id and name, so the two differ in nothing else. A is
    // selected outright, which gives the tests a known fallback.
    profileA = profiles.library().profiles.value(0);
    profileB = profileA;
    profileB.id = QUuid::createUuid();
    profileB.name = QStringLiteral("Second");
    profiles.commit([this](AssistProfileLibrary& library) { library.profiles.append(profileB); });
    profiles.select(profileA.id);
  }

  // Builds a new model over the same fixture state at each call, so a test may use a temporary one
  // and still find its effects in the members. The callbacks capture the fixture, which must
  // outlive the model.
  QuickStartModel make() {
    return QuickStartModel(QuickStartModel::Services{
        .workbench = workbench,
        .profiles = profiles,
        .briefing = &briefing,
        .bankCompanies = [this] { return bank; },
        .briefingCompanies = [] { return QStringList(); },
        .interviewCompany = [this] { return interviewCompany; },
        .setInterviewCompany =
            [this](const std::optional<QString>& company) {
              interviewCompany = company;
              // Logged besides the value, as storing the same company again would otherwise leave
              // no trace.
              calls << QStringLiteral("company");
            },
        .reloadInterviewBank = [this] { calls << QStringLiteral("reload"); },
        .setRecognitionHotwords = [this](const QStringList& words) { hotwords = words; },
        .startSession =
            [this] {
              calls << QStringLiteral("start");
              // Taken during the call: read after the start, the step and flag could not show
              // whether they were set before it.
              stepAtStart = workbench.step();
              briefingAtStart = briefing.isEnabled();
            },
        .isSessionActive = [this] { return active; },
    });
  }

  // The placeholder depends on the language, so it is fixed here and not left to the machine.
  test::UiLanguage english{"en-US"};
  QTemporaryDir folder;
  // Members are built in the order they are declared, so the defaults come before the models that
  // use them and `briefings` before its controller.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*defaults, scheduler};
  AssistProfileStore profiles{folder.path() + QStringLiteral("/profiles.json"), scheduler};
  BriefingStore briefings{folder.path() + QStringLiteral("/Briefings"), scheduler};
  BriefingSessionController briefing{
      briefings, BriefingService({}, *defaults, [this] { return scheduler.wallNow(); }), *defaults,
      scheduler, [](const QString&) { return BriefingPersona{}; }};
  AssistProfile profileA;
  AssistProfile profileB;
  QStringList bank;
  // A starting value that no test chooses, so that "left alone" can be told from "cleared". The
  // hot words start the same way.
  std::optional<QString> interviewCompany = QStringLiteral("earlier");
  QStringList hotwords{QStringLiteral("earlier")};
  QStringList calls;
  // Empty until a start happens, as is the flag below.
  std::optional<WorkbenchStep> stepAtStart;
  std::optional<bool> briefingAtStart;
  bool active = false;
};

TEST_F(QuickStartModelTest, AnInterviewWithoutCompanyClearsItReselectsAndStarts) {
  QuickStartModel model = make();
  // Turned on first, so the interview has something to switch off.
  briefing.setEnabled(true);
  model.quickStart(LiveSessionKind::interview);
  EXPECT_EQ(interviewCompany, std::nullopt);
  EXPECT_EQ(profiles.library().selectedID, profileA.id);
  EXPECT_FALSE(briefing.isEnabled());
  // An empty optional does not equal false, so this fails as well if no start was made.
  EXPECT_EQ(briefingAtStart, false) << "the flag is off before the start";
  EXPECT_TRUE(workbench.isCompanyConfirmed());
  EXPECT_EQ(stepAtStart, WorkbenchStep::live) << "live before the start";
  // The company is logged twice before it, once by quickStart() and once by launch(), so the test
  // looks at the last call and not at the whole list.
  EXPECT_EQ(calls.last(), QStringLiteral("start"));
  EXPECT_EQ(hotwords, QStringList{QStringLiteral("earlier")}) << "an interview keeps hot words";
}

// A double click, a repeated shortcut: the second press finds the first start under way and
// leaves everything as the first left it, whatever was chosen meanwhile.
TEST_F(QuickStartModelTest, ASecondStartWhileOneRunsOrStartsChangesNothing) {
  QuickStartModel model = make();
  workbench.setStudioCompany(QStringLiteral("Acme"));
  model.quickStart(LiveSessionKind::interview);
  ASSERT_EQ(calls.count(QStringLiteral("start")), 1);
  ASSERT_EQ(interviewCompany, QStringLiteral("Acme"));
  // Set by hand, because the fixture's start callback only logs the call and begins no session.
  active = true;  // starting, then running
  workbench.setStep(WorkbenchStep::review);
  // Differs from the company of the first start, so a second start that got through would leave a
  // trace. The step is moved for the same reason.
  workbench.setStudioCompany(QStringLiteral("Other"));
  const QStringList before = calls;
  // Tries both forms, the one with a kind and the one that takes the kind shown.
  model.quickStart(LiveSessionKind::briefing);
  model.quickStart();
  EXPECT_EQ(calls, before) << "nothing stored, nothing started";
  EXPECT_EQ(interviewCompany, QStringLiteral("Acme"));
  EXPECT_FALSE(briefing.isEnabled());
  EXPECT_EQ(workbench.step(), WorkbenchStep::review) << "the page stays where the user is";

  // Once the session has ended, the next press starts again.
  active = false;
  // The same model works again once the callback returns false: the refusal keeps no state of its
  // own.
  model.quickStart(LiveSessionKind::interview);
  EXPECT_EQ(calls.count(QStringLiteral("start")), 2);
  EXPECT_EQ(workbench.step(), WorkbenchStep::live);
}

TEST_F(QuickStartModelTest, CompanyNamesAreCleanedAndANameOfSpacesStartsNothing) {
  struct Case {
    QString chosen;
    std::optional<QString> expected;
  };
  // The slash and the colon are replaced by their full-width forms, and 100 letters are cut to 80.
  // Spaces alone and ".." leave no usable name, so no start is expected.
  const QList<Case> cases{
      {u8("A/B:C"), u8("A／B：C")},
      {QString(100, QLatin1Char('x')), QString(80, QLatin1Char('x'))},
      {u8("   "), std::nullopt},
      {u8(".."), std::nullopt},
  };
  for (const Case& c : cases) {
    // A case that starts leaves the live step and a log behind, so the state is put back before
    // the next one.
    calls.clear();
    interviewCompany = QStringLiteral("earlier");
    workbench.setStep(WorkbenchStep::prepare);
    // Set on the work window's model and not through chooseCompany(), which would store the
    // company itself and hide whether the start did.
    workbench.setStudioCompany(c.chosen);
    make().quickStart(LiveSessionKind::interview);
    if (c.expected) {
      EXPECT_EQ(interviewCompany, c.expected) << c.chosen.toStdString();
      EXPECT_EQ(calls.last(), QStringLiteral("start"));
    } else {
      // An empty log means that the company was not stored either, not just that no session began.
      EXPECT_TRUE(calls.isEmpty()) << "silent for " << c.chosen.toStdString();
      EXPECT_EQ(workbench.step(), WorkbenchStep::prepare);
      EXPECT_EQ(interviewCompany, QStringLiteral("earlier"));
    }
  }
}

TEST_F(QuickStartModelTest, ABriefingWithoutCompanyIsStoredUnderThePlaceholderWithItsHotWords) {
  // Replaces the fixture's English for this test. The placeholder is looked up at the start, so
  // the Chinese text is expected in the store.
  test::UiLanguage chinese{"zh-Hans"};
  // Made false first, so that the check at the end shows that a briefing does not confirm the
  // company.
  workbench.setCompanyConfirmed(false);
  make().quickStart(LiveSessionKind::briefing);
  EXPECT_TRUE(briefing.isEnabled());
  EXPECT_EQ(briefing.company(), u8("未指定公司"));
  EXPECT_EQ(hotwords, briefing.recognitionHotwords());
  // Without this, two empty lists would satisfy the comparison above.
  EXPECT_FALSE(hotwords.isEmpty());
  EXPECT_EQ(interviewCompany, QStringLiteral("earlier")) << "a briefing leaves it";
  EXPECT_FALSE(workbench.isCompanyConfirmed());
  EXPECT_EQ(stepAtStart, WorkbenchStep::live);
}

TEST_F(QuickStartModelTest, TheBoundPersonaIsShownAndChoosingBindsThenSelects) {
  QuickStartModel model = make();
  EXPECT_EQ(model.currentProfile().id, profileA.id);
  workbench.setStudioCompany(QStringLiteral("ACME"));
  profiles.bindCompany(QStringLiteral("ACME"), profileB.id);
  EXPECT_EQ(model.currentProfile().id, profileB.id) << "bound, though A is selected";
  // Showing a bound persona is a read: it must not change the selection.
  EXPECT_EQ(profiles.library().selectedID, profileA.id);

  // This company has no binding yet, so the one found below was made by the choice.
  workbench.setStudioCompany(QStringLiteral("Other"));
  model.choosePersona(profileB.id);
  EXPECT_EQ(profiles.library().boundProfile(QStringLiteral("Other"))->id, profileB.id);
  EXPECT_EQ(profiles.library().selectedID, profileB.id);

  // Without a company there is nothing to bind, and the choice only moves the selection from B
  // back to A.
  workbench.setStudioCompany(std::nullopt);
  model.choosePersona(profileA.id);
  EXPECT_EQ(profiles.library().selectedID, profileA.id);
}

TEST_F(QuickStartModelTest, ASavedCustomBankReloadsEvenForTheSameCompany) {
  // Already the company that is saved, so the reload cannot depend on a change of name.
  interviewCompany = QStringLiteral("ACME");
  make().customBankSaved(QStringLiteral("ACME"));
  // The whole log is compared: the company is set before the reload, and no session starts.
  EXPECT_EQ(calls, (QStringList{QStringLiteral("company"), QStringLiteral("reload")}));
  EXPECT_EQ(workbench.studioCompany(), QStringLiteral("ACME"));
  EXPECT_TRUE(workbench.isCompanyConfirmed());

  make().newCompany();
  EXPECT_TRUE(workbench.isCreatingCompany());
  EXPECT_EQ(workbench.step(), WorkbenchStep::companies);
}

// Every start begins the kind the page shows, which is the work window model's.
TEST_F(QuickStartModelTest, AStartWithoutKindBeginsTheKindShown) {
  workbench.setSessionKind(LiveSessionKind::briefing);
  workbench.setStudioCompany(QStringLiteral("ACME"));
  make().quickStart();
  EXPECT_TRUE(briefing.isEnabled());
  EXPECT_EQ(briefing.company(), QStringLiteral("ACME"));
  EXPECT_EQ(interviewCompany, QStringLiteral("earlier")) << "a briefing leaves it";
  EXPECT_EQ(stepAtStart, WorkbenchStep::live);
  EXPECT_EQ(calls.last(), QStringLiteral("start"));

  calls.clear();
  // Moves away from the live step that the first start left, so the second has to set it again.
  workbench.setStep(WorkbenchStep::review);
  workbench.setSessionKind(LiveSessionKind::interview);
  make().quickStart();
  EXPECT_FALSE(briefing.isEnabled());
  // The company chosen before the briefing is still the one shown, so the interview start now
  // writes it to the interview's side.
  EXPECT_EQ(interviewCompany, QStringLiteral("ACME"));
  EXPECT_EQ(stepAtStart, WorkbenchStep::live) << "from any step";
  EXPECT_EQ(calls.last(), QStringLiteral("start"));
}

TEST(QuickStartStoredChoicesTest, TheLastStartsKindAndCompany) {
  using Choices = QuickStartModel::Choices;
  const QString placeholder = u8("No company");
  struct Case {
    const char* name;
    bool briefingEnabled;
    QString briefingCompany;
    std::optional<QString> interviewCompany;
    Choices expected;
  };
  // The cases mostly give both kinds a company, so reading the wrong kind's name fails: with the
  // flag off "ACME" is expected and not "B". The placeholder and blank cases for a briefing also
  // show that it does not fall back to the interview's company.
  const QList<Case> cases{
      {"an interview with its company",
       false,
       u8("B"),
       u8("ACME"),
       {LiveSessionKind::interview, u8("ACME")}},
      {"an interview without company",
       false,
       u8("B"),
       std::nullopt,
       {LiveSessionKind::interview, std::nullopt}},
      {"a briefing with its company",
       true,
       u8("B社"),
       u8("ACME"),
       {LiveSessionKind::briefing, u8("B社")}},
      {"a briefing started without company",
       true,
       placeholder,
       u8("ACME"),
       {LiveSessionKind::briefing, std::nullopt}},
      {"a blank briefing company",
       true,
       u8("  "),
       u8("ACME"),
       {LiveSessionKind::briefing, std::nullopt}},
      {"a blank interview company",
       false,
       QString(),
       u8(""),
       {LiveSessionKind::interview, std::nullopt}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuickStartModel::storedChoices(c.briefingEnabled, c.briefingCompany,
                                             c.interviewCompany, placeholder),
              c.expected)
        << c.name;
  }
}

// The stored briefing switch and company, read back as a new launch reads them.
TEST_F(QuickStartModelTest, AfterALaunchThePageShowsTheStoredChoices) {
  workbench.setSessionKind(LiveSessionKind::briefing);
  workbench.setStudioCompany(QStringLiteral("ACME"));
  make().quickStart();
  ASSERT_TRUE(briefing.isEnabled());

  // A second controller over the same defaults and briefing store stands for the next launch; it
  // gets nothing from the first but what was stored.
  BriefingSessionController relaunched{
      briefings, BriefingService({}, *defaults, [this] { return scheduler.wallNow(); }), *defaults,
      scheduler, [](const QString&) { return BriefingPersona{}; }};
  WorkbenchModel fresh{*defaults, scheduler};
  // The new model starts out as an interview although a briefing was started last, so the kind
  // seen further down must come from showStoredChoices().
  ASSERT_EQ(fresh.sessionKind(), LiveSessionKind::interview);
  // The setters and the start are left out, as showing the stored choices only reads.
  QuickStartModel model(QuickStartModel::Services{
      .workbench = fresh,
      .profiles = profiles,
      .briefing = &relaunched,
      .interviewCompany = [this] { return interviewCompany; },
  });
  model.showStoredChoices();
  EXPECT_EQ(fresh.sessionKind(), LiveSessionKind::briefing);
  EXPECT_EQ(fresh.studioCompany(), QStringLiteral("ACME"));

  // Now the flag is off while the briefing's company is still stored, so the interview company has
  // to win.
  relaunched.setEnabled(false);
  interviewCompany = QStringLiteral("Initech");
  model.showStoredChoices();
  EXPECT_EQ(fresh.sessionKind(), LiveSessionKind::interview);
  EXPECT_EQ(fresh.studioCompany(), QStringLiteral("Initech"));
}

// A choice made on the page is stored as it is made: quitting before any start keeps it.
TEST_F(QuickStartModelTest, ChoicesAreStoredWithoutAStart) {
  QuickStartModel model = make();
  model.chooseCompany(QStringLiteral("Globex"));
  EXPECT_EQ(interviewCompany, QStringLiteral("Globex"));
  EXPECT_FALSE(briefing.isEnabled());

  // No company is chosen again here: the switch itself has to carry the one shown over to the
  // briefing.
  model.chooseKind(LiveSessionKind::briefing);
  EXPECT_TRUE(briefing.isEnabled());
  EXPECT_EQ(briefing.company(), QStringLiteral("Globex"));
  // Made while a briefing is shown, so it must reach the briefing and leave the interview's
  // company as it was.
  model.chooseCompany(QStringLiteral("Initech"));
  EXPECT_EQ(briefing.company(), QStringLiteral("Initech"));
  EXPECT_EQ(interviewCompany, QStringLiteral("Globex")) << "the interview keeps its own";
  EXPECT_TRUE(calls.filter(QStringLiteral("start")).isEmpty());

  // Going back carries the company shown as well, so the interview's "Globex" gives way to
  // "Initech".
  model.chooseKind(LiveSessionKind::interview);
  EXPECT_FALSE(briefing.isEnabled());
  EXPECT_EQ(interviewCompany, QStringLiteral("Initech"));
}

}  // namespace
}  // namespace orvane
