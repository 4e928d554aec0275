#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "model/workbench_navigation.h"

namespace orvane {

class UserDefaults;

// The navigation state of the work window: its step, the debrief page, the settings section,
// which sheets and editors are open, the companies they work on, the kind of session the next
// start begins, and the two confirmations of the prepare page (the only state it keeps itself
// across launches). Every property signals only on a real
// change; the confirmations are written to the defaults on every assignment. The composition
// root creates the one instance of the process. Main thread only.
class WorkbenchModel final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kCompanyConfirmedKey = "orvane.prepare.companyConfirmed";
  static constexpr const char* kPersonaConfirmedKey = "orvane.prepare.personaConfirmed";
  static constexpr Duration kOnboardingDelay = std::chrono::milliseconds(400);

  // `defaults` and `scheduler` must outlive the model.
  WorkbenchModel(UserDefaults& defaults, Scheduler& scheduler, QObject* parent = nullptr);
  ~WorkbenchModel() override;

  WorkbenchStep step() const { return step_; }
  void setStep(WorkbenchStep step);
  DebriefPage debriefPage() const { return debriefPage_; }
  void setDebriefPage(DebriefPage page);
  SettingsSection settingsSection() const { return settingsSection_; }
  void setSettingsSection(SettingsSection section);
  bool isSettingsPresented() const { return isSettingsPresented_; }
  void setSettingsPresented(bool presented);
  bool isBankEditorPresented() const { return isBankEditorPresented_; }
  void setBankEditorPresented(bool presented);
  bool isPersonaEditorPresented() const { return isPersonaEditorPresented_; }
  void setPersonaEditorPresented(bool presented);
  bool isCaptionsPresented() const { return isCaptionsPresented_; }
  void setCaptionsPresented(bool presented);
  bool isOnboardingPresented() const { return isOnboardingPresented_; }
  void setOnboardingPresented(bool presented);
  const std::optional<QString>& bankCompany() const { return bankCompany_; }
  void setBankCompany(const std::optional<QString>& company);
  const std::optional<QString>& studioCompany() const { return studioCompany_; }
  void setStudioCompany(const std::optional<QString>& company);
  // The kind the prepare page shows and every start begins.
  LiveSessionKind sessionKind() const { return sessionKind_; }
  void setSessionKind(LiveSessionKind kind);
  bool isCreatingCompany() const { return isCreatingCompany_; }
  void setCreatingCompany(bool creating);
  bool isCompanyConfirmed() const { return isCompanyConfirmed_; }
  void setCompanyConfirmed(bool confirmed);
  bool isPersonaConfirmed() const { return isPersonaConfirmed_; }
  void setPersonaConfirmed(bool confirmed);

  // Opens the settings window, at `section` folded into the section that shows it, or at the
  // section shown last.
  void openSettings(std::optional<SettingsSection> section = std::nullopt);
  // Closes the settings state now and presents the onboarding guide shortly after.
  void reopenOnboarding();

  // Opens the settings window at a section; the settings window controller connects it.
  using SettingsOpener = std::function<void(SettingsSection)>;
  void setSettingsOpener(SettingsOpener opener) { settingsOpener_ = std::move(opener); }

 signals:
  void stepChanged();
  void debriefPageChanged();
  void settingsSectionChanged();
  void isSettingsPresentedChanged();
  void isBankEditorPresentedChanged();
  void isPersonaEditorPresentedChanged();
  void isCaptionsPresentedChanged();
  void isOnboardingPresentedChanged();
  void bankCompanyChanged();
  void studioCompanyChanged();
  void sessionKindChanged();
  void isCreatingCompanyChanged();
  void isCompanyConfirmedChanged();
  void isPersonaConfirmedChanged();

 private:
  UserDefaults& defaults_;
  Scheduler& scheduler_;
  SettingsOpener settingsOpener_;
  TimerHandle onboardingTimer_;

  WorkbenchStep step_ = WorkbenchStep::prepare;
  DebriefPage debriefPage_ = DebriefPage::questions;
  SettingsSection settingsSection_ = SettingsSection::language;
  bool isSettingsPresented_ = false;
  bool isBankEditorPresented_ = false;
  bool isPersonaEditorPresented_ = false;
  bool isCaptionsPresented_ = false;
  bool isOnboardingPresented_ = false;
  std::optional<QString> bankCompany_;
  std::optional<QString> studioCompany_;
  LiveSessionKind sessionKind_ = LiveSessionKind::interview;
  bool isCreatingCompany_ = false;
  bool isCompanyConfirmed_ = false;
  bool isPersonaConfirmed_ = false;
};

}  // namespace orvane
