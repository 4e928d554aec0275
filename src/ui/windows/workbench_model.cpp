/*
 * Stores the work window's navigation values and announces their changes. The setters share one
 * helper that compares, stores and then signals, and the two confirmations are also written to the
 * user defaults, from which the constructor reads them back. Opening the settings and reopening
 * the onboarding guide go through the same setters, so observers are told just as for a direct
 * assignment.
 */
#include "ui/windows/workbench_model.h"

#include "foundation/user_defaults.h"

namespace orvane {

namespace {

// The field is stored before the signal goes out, so a directly connected slot that calls the
// getter reads the new value. An equal value ends here, which also stops two properties bound to
// each other from signalling in a loop.
template <class T, class Signal>
void assign(WorkbenchModel* model, T& field, const T& value, Signal signal) {
  if (field == value) return;
  field = value;
  (model->*signal)();
}

}  // namespace

// A key that was never written reads as not confirmed. The fields are initialized directly, so
// loading them signals nothing.
WorkbenchModel::WorkbenchModel(UserDefaults& defaults, Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      scheduler_(scheduler),
      isCompanyConfirmed_(
          defaults.boolValue(QString::fromLatin1(kCompanyConfirmedKey)).value_or(false)),
      isPersonaConfirmed_(
          defaults.boolValue(QString::fromLatin1(kPersonaConfirmedKey)).value_or(false)) {}

WorkbenchModel::~WorkbenchModel() = default;

void WorkbenchModel::setStep(WorkbenchStep step) {
  assign(this, step_, step, &WorkbenchModel::stepChanged);
}
void WorkbenchModel::setDebriefPage(DebriefPage page) {
  assign(this, debriefPage_, page, &WorkbenchModel::debriefPageChanged);
}
void WorkbenchModel::setSettingsSection(SettingsSection section) {
  assign(this, settingsSection_, section, &WorkbenchModel::settingsSectionChanged);
}
void WorkbenchModel::setSettingsPresented(bool presented) {
  assign(this, isSettingsPresented_, presented, &WorkbenchModel::isSettingsPresentedChanged);
}
void WorkbenchModel::setBankEditorPresented(bool presented) {
  assign(this, isBankEditorPresented_, presented, &WorkbenchModel::isBankEditorPresentedChanged);
}
void WorkbenchModel::setPersonaEditorPresented(bool presented) {
  assign(this, isPersonaEditorPresented_, presented,
         &WorkbenchModel::isPersonaEditorPresentedChanged);
}
void WorkbenchModel::setCaptionsPresented(bool presented) {
  assign(this, isCaptionsPresented_, presented, &WorkbenchModel::isCaptionsPresentedChanged);
}
void WorkbenchModel::setOnboardingPresented(bool presented) {
  assign(this, isOnboardingPresented_, presented, &WorkbenchModel::isOnboardingPresentedChanged);
}
// No company and an empty name compare as different, so going from one to the other signals.
void WorkbenchModel::setBankCompany(const std::optional<QString>& company) {
  assign(this, bankCompany_, company, &WorkbenchModel::bankCompanyChanged);
}
void WorkbenchModel::setStudioCompany(const std::optional<QString>& company) {
  assign(this, studioCompany_, company, &WorkbenchModel::studioCompanyChanged);
}
void WorkbenchModel::setSessionKind(LiveSessionKind kind) {
  assign(this, sessionKind_, kind, &WorkbenchModel::sessionKindChanged);
}
void WorkbenchModel::setCreatingCompany(bool creating) {
  assign(this, isCreatingCompany_, creating, &WorkbenchModel::isCreatingCompanyChanged);
}

// The confirmations are written even when unchanged, so the stored value always matches.
void WorkbenchModel::setCompanyConfirmed(bool confirmed) {
  // Written before the signal, so a slot that reads the defaults finds the new value there too.
  defaults_.set(QString::fromLatin1(kCompanyConfirmedKey), confirmed);
  assign(this, isCompanyConfirmed_, confirmed, &WorkbenchModel::isCompanyConfirmedChanged);
}
void WorkbenchModel::setPersonaConfirmed(bool confirmed) {
  defaults_.set(QString::fromLatin1(kPersonaConfirmedKey), confirmed);
  assign(this, isPersonaConfirmed_, confirmed, &WorkbenchModel::isPersonaConfirmedChanged);
}

// The section is set before the settings are presented, so whoever reacts to the presentation
// already reads the right one. The opener receives the stored section, not the argument: answer is
// folded into profile, and a later call without a section opens profile again. It is called even
// when the settings are already presented.
void WorkbenchModel::openSettings(std::optional<SettingsSection> section) {
  if (section) setSettingsSection(currentSection(*section));
  setSettingsPresented(true);
  if (settingsOpener_) settingsOpener_(settingsSection_);
}

// Only the settings flag changes now; the guide follows after 400 ms. If the guide is already
// presented by then, the setter finds no change and stays silent.
void WorkbenchModel::reopenOnboarding() {
  setSettingsPresented(false);
  // The timer belongs to the model: a model that goes away takes the pending step with it.
  onboardingTimer_ = scheduler_.after(kOnboardingDelay, [this] { setOnboardingPresented(true); });
}

}  // namespace orvane
