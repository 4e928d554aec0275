/*
 * Checks the navigation model against in-memory defaults and a scheduler whose clock moves only
 * when told. Signal spies count the changes, a second model on the same defaults shows what
 * survives a launch, and advancing the clock brings the delayed guide. The defaults keys are
 * spelled out here instead of taken from the model's constants, so renaming a stored key, which
 * would lose saved confirmations, makes a test fail.
 */
#include "ui/windows/workbench_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "foundation/user_defaults.h"
#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"

namespace orvane {
namespace {

class WorkbenchModelTest : public test::ManualSchedulerTest {
 protected:
  // Made anew for each test and owned by the fixture, so it outlives the models created in a test
  // body, which keep a reference to it.
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
};

TEST_F(WorkbenchModelTest, ANewModelStartsOnItsInitialValuesAndKeepsTheConfirmations) {
  // Has to come before the model, which reads the defaults only in its constructor. The other key
  // stays unset to show that it falls back to false.
  defaults->set(QStringLiteral("orvane.prepare.companyConfirmed"), true);
  WorkbenchModel model(*defaults, scheduler);
  EXPECT_EQ(model.step(), WorkbenchStep::prepare);
  EXPECT_EQ(model.debriefPage(), DebriefPage::questions);
  EXPECT_EQ(model.settingsSection(), SettingsSection::language);
  EXPECT_FALSE(model.isSettingsPresented());
  EXPECT_FALSE(model.isBankEditorPresented());
  EXPECT_FALSE(model.isPersonaEditorPresented());
  EXPECT_FALSE(model.isCaptionsPresented());
  EXPECT_FALSE(model.isOnboardingPresented());
  EXPECT_FALSE(model.isCreatingCompany());
  EXPECT_EQ(model.bankCompany(), std::nullopt);
  EXPECT_EQ(model.studioCompany(), std::nullopt);
  EXPECT_TRUE(model.isCompanyConfirmed());
  EXPECT_FALSE(model.isPersonaConfirmed());
}

TEST_F(WorkbenchModelTest, PropertiesSignalOnlyOnARealChange) {
  WorkbenchModel model(*defaults, scheduler);
  QSignalSpy step(&model, &WorkbenchModel::stepChanged);
  QSignalSpy company(&model, &WorkbenchModel::studioCompanyChanged);
  QSignalSpy sheet(&model, &WorkbenchModel::isBankEditorPresentedChanged);
  // The initial step is already prepare, so this is silent; the first live signals and the second
  // does not, which gives one.
  model.setStep(WorkbenchStep::prepare);
  model.setStep(WorkbenchStep::live);
  model.setStep(WorkbenchStep::live);
  // Setting the name signals, repeating it does not, and clearing it signals again, which gives
  // two.
  model.setStudioCompany(QStringLiteral("Acme"));
  model.setStudioCompany(QStringLiteral("Acme"));
  model.setStudioCompany(std::nullopt);
  model.setBankEditorPresented(false);
  model.setBankEditorPresented(true);
  EXPECT_EQ(step.count(), 1);
  EXPECT_EQ(company.count(), 2);
  EXPECT_EQ(sheet.count(), 1);
}

TEST_F(WorkbenchModelTest, AConfirmationIsWrittenOnEveryAssignmentButSignalsOnlyOnChange) {
  WorkbenchModel model(*defaults, scheduler);
  QSignalSpy changed(&model, &WorkbenchModel::isPersonaConfirmedChanged);
  // The value is already false, so only the write can be observed: without it the key would read
  // as nullopt, which does not equal false.
  model.setPersonaConfirmed(false);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(defaults->boolValue(QStringLiteral("orvane.prepare.personaConfirmed")), false);
  model.setPersonaConfirmed(true);
  model.setPersonaConfirmed(true);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(defaults->boolValue(QStringLiteral("orvane.prepare.personaConfirmed")), true);

  model.setCompanyConfirmed(true);
  // Plays the next launch: it shares nothing with the first model but the defaults.
  WorkbenchModel relaunched(*defaults, scheduler);
  EXPECT_TRUE(relaunched.isCompanyConfirmed());
  EXPECT_TRUE(relaunched.isPersonaConfirmed());
}

TEST_F(WorkbenchModelTest, OpenSettingsFoldsRetiredSectionsAndKeepsTheLastOne) {
  WorkbenchModel model(*defaults, scheduler);
  std::vector<SettingsSection> opened;
  model.setSettingsOpener([&](SettingsSection section) { opened.push_back(section); });
  // The rows run in order on one model, and a row without a section depends on the row before it:
  // answer is folded into profile, so the next row expects profile. A section that is still shown,
  // such as layout, passes through unchanged.
  const std::vector<std::pair<std::optional<SettingsSection>, SettingsSection>> cases = {
      {SettingsSection::answer, SettingsSection::profile},
      {std::nullopt, SettingsSection::profile},
      {SettingsSection::general, SettingsSection::more},
      {SettingsSection::captionStyle, SettingsSection::notch},
      {SettingsSection::layout, SettingsSection::layout},
      {std::nullopt, SettingsSection::layout},
  };
  for (const auto& [given, shown] : cases) {
    // Reset on each round, so the check below proves that this very call presented the settings.
    model.setSettingsPresented(false);
    model.openSettings(given);
    EXPECT_EQ(model.settingsSection(), shown);
    EXPECT_TRUE(model.isSettingsPresented());
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), shown);
  }
  // One call of the opener for each openSettings, including those that left the section as it was.
  EXPECT_EQ(opened.size(), cases.size());
  // The category rule comes first: "general" gives language, the case general gives more.
  model.openSettings(settingsSectionFromCategoryId(QStringLiteral("general")));
  EXPECT_EQ(model.settingsSection(), SettingsSection::language);
}

TEST_F(WorkbenchModelTest, ReopenOnboardingClosesSettingsAtOnceAndPresentsTheGuideLater) {
  WorkbenchModel model(*defaults, scheduler);
  // Opened first, so that closing the settings is a real change.
  model.openSettings(SettingsSection::voice);
  model.reopenOnboarding();
  EXPECT_FALSE(model.isSettingsPresented());
  EXPECT_FALSE(model.isOnboardingPresented());
  // Checks both sides of the 400 ms delay: at 399 ms nothing has happened, and one millisecond
  // more presents the guide.
  advance(0.399);
  EXPECT_FALSE(model.isOnboardingPresented());
  advance(0.001);
  EXPECT_TRUE(model.isOnboardingPresented());
}

TEST_F(WorkbenchModelTest, AModelReleasedBeforeTheGuideLeavesNothingBehind) {
  // Held by pointer so that it can be destroyed while its timer is still pending.
  auto model = std::make_unique<WorkbenchModel>(*defaults, scheduler);
  model->reopenOnboarding();
  model.reset();
  // Goes well past the delay, so a callback left behind would run here on the destroyed model.
  advance(1);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

}  // namespace
}  // namespace orvane
