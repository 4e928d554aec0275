/*
 * Turns the choices on the prepare page into writes to the stores and starts sessions from them.
 * The work window's model holds the kind and company being shown; the choose methods change it and
 * pass the choice on to the briefing controller or the interview setter, and showStoredChoices()
 * brings the stored values back the other way. A start goes through quickStart(), which refuses or
 * cleans the input, and then launch(), which writes the stores first and calls startSession last.
 * Services that are unset or null are skipped or read as empty.
 */
#include "ui/workbench/quick_start_model.h"

#include <QSet>

#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/safe_file_name.h"
#include "model/text/ui_text_workbench.h"
#include "session/translation_session_store.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

// The services hold references, pointers and callbacks to objects owned elsewhere, which must
// outlive the model.
QuickStartModel::QuickStartModel(Services services) : services_(std::move(services)) {}

// The callbacks are set even when `assist` or `briefings` is null: they then return nothing or do
// nothing, so callers need no case for it. They keep the raw pointers, so the stores must outlive
// the returned services.
QuickStartModel::Services QuickStartModel::overStores(
    TranslationSessionStore& session, WorkbenchModel& workbench, AssistProfileStore& profiles,
    BriefingSessionController* briefing, ReplyAssistStore* assist, BriefingStore* briefings) {
  // Captured by value below, a pointer copies the address and not the store.
  TranslationSessionStore* store = &session;
  return Services{
      .workbench = workbench,
      .profiles = profiles,
      .briefing = briefing,
      .bankCompanies = [assist] { return assist ? assist->interviewCompanies() : QStringList(); },
      .briefingCompanies =
          [briefings] {
            QStringList names;
            if (!briefings) return names;
            for (const BriefingStore::Company& company : briefings->companies()) {
              names.append(company.name);
            }
            return names;
          },
      .interviewCompany =
          [assist] { return assist ? assist->interviewCompany() : std::optional<QString>(); },
      .setInterviewCompany =
          [assist](const std::optional<QString>& company) {
            if (assist) assist->setInterviewCompany(company);
          },
      .reloadInterviewBank =
          [assist] {
            if (assist) assist->reloadInterviewBank();
          },
      .setRecognitionHotwords =
          [store](const QStringList& words) { store->recognitionHotwords = words; },
      .startSession = [store] { store->startSession(); },
      .isSessionActive = [store] { return store->isRunning() || store->isStarting(); },
  };
}

QuickStartModel::Choices QuickStartModel::storedChoices(
    bool briefingEnabled, const QString& briefingCompany,
    const std::optional<QString>& interviewCompany, const QString& placeholder) {
  Choices choices;
  choices.kind = briefingEnabled ? LiveSessionKind::briefing : LiveSessionKind::interview;
  const QString name = briefingEnabled ? briefingCompany : interviewCompany.value_or(QString());
  // Trimming serves the blank test alone: "  " counts as no company, while " Z " is kept with its
  // spaces. The placeholder has to match exactly.
  if (!name.trimmed().isEmpty() && name != placeholder) choices.company = name;
  return choices;
}

// Writes the work window's model directly and not through chooseKind(), which would store the
// values again and carry the company over to the kind's store. A null briefing controller reads as
// an interview.
void QuickStartModel::showStoredChoices() {
  BriefingSessionController* briefing = services_.briefing;
  const Choices choices =
      storedChoices(briefing && briefing->isEnabled(), briefing ? briefing->company() : QString(),
                    services_.interviewCompany ? services_.interviewCompany() : std::nullopt,
                    UIText::noCompanyPlaceholder());
  services_.workbench.setSessionKind(choices.kind);
  services_.workbench.setStudioCompany(choices.company);
}

QStringList QuickStartModel::companyOptions(const QStringList& bank, const QStringList& briefing,
                                            const QString& placeholder) {
  QStringList options;
  QSet<QString> seen;
  // The bank comes first, so its "ACME" wins over a briefing's "acme".
  for (const QStringList* list : {&bank, &briefing}) {
    for (const QString& name : *list) {
      const QString folded = name.toLower();
      if (seen.contains(folded)) continue;
      // Done before the placeholder test, so with the placeholder "No company" a later "no
      // company" is dropped too and the two together give an empty list.
      seen.insert(folded);
      if (name == placeholder) continue;
      options.append(name);
    }
  }
  return options;
}

QStringList QuickStartModel::companyOptions() const {
  return companyOptions(services_.bankCompanies ? services_.bankCompanies() : QStringList(),
                        services_.briefingCompanies ? services_.briefingCompanies() : QStringList(),
                        UIText::noCompanyPlaceholder());
}

AssistProfile QuickStartModel::currentProfile() const {
  const AssistProfileLibrary& library = services_.profiles.library();
  if (const std::optional<QString>& company = services_.workbench.studioCompany()) {
    // A company without a bound persona falls through to the selected one.
    if (std::optional<AssistProfile> bound = library.boundProfile(*company)) return *bound;
  }
  return library.selectedProfile();
}

void QuickStartModel::chooseCompany(const std::optional<QString>& company) {
  services_.workbench.setStudioCompany(company);
  // Stored at once, so that the next launch shows the choice even without a start between.
  if (services_.workbench.sessionKind() == LiveSessionKind::briefing) {
    if (services_.briefing) {
      // The controller takes a plain string, so the absence of a company is stored as the
      // placeholder, which storedChoices() turns back into none.
      services_.briefing->setCompany(company.value_or(UIText::noCompanyPlaceholder()));
    }
  } else if (services_.setInterviewCompany) {
    services_.setInterviewCompany(company);
  }
}

void QuickStartModel::chooseKind(LiveSessionKind kind) {
  // Set before chooseCompany() below, which reads the kind to decide where the company is stored.
  services_.workbench.setSessionKind(kind);
  if (services_.briefing) services_.briefing->setEnabled(kind == LiveSessionKind::briefing);
  // Carries the company shown over to the new kind's store: with "Globex" chosen for an interview,
  // switching to a briefing makes it the briefing's company as well.
  chooseCompany(services_.workbench.studioCompany());
}

void QuickStartModel::choosePersona(const QUuid& id) {
  if (const std::optional<QString>& company = services_.workbench.studioCompany()) {
    services_.profiles.bindCompany(*company, id);
  }
  // Selected even when bound, so the persona also becomes the one shown for companies that have no
  // binding.
  services_.profiles.select(id);
}

void QuickStartModel::newCompany() {
  // The flag is set before the step changes, so whoever reacts to the step finds it already true.
  services_.workbench.setCreatingCompany(true);
  services_.workbench.setStep(WorkbenchStep::companies);
}

void QuickStartModel::customBankSaved(const QString& company) {
  // Goes to the interview setter whatever kind is shown, since the bank belongs to interviews;
  // chooseCompany() would have written to the briefing instead while that kind is shown.
  if (services_.setInterviewCompany) services_.setInterviewCompany(company);
  if (services_.reloadInterviewBank) services_.reloadInterviewBank();
  services_.workbench.setStudioCompany(company);
  services_.workbench.setCompanyConfirmed(true);
}

namespace {

// Shared by the models of the whole process and not synchronised.
int presses = 0;

}  // namespace

int QuickStartModel::pressesHeard() { return presses; }

void QuickStartModel::quickStart(LiveSessionKind kind) {
  ++presses;
  // Comes before any write, so an ignored press leaves the stores alone. Without the callback no
  // session is taken to be active.
  if (services_.isSessionActive && services_.isSessionActive()) return;
  const QUuid profileId = currentProfile().id;
  if (const std::optional<QString> chosen = services_.workbench.studioCompany()) {
    // "A/B:C" becomes "A／B：C" and a hundred letters are cut to eighty. The cleaned name goes to
    // launch() only; the model keeps the name as chosen.
    const std::optional<QString> cleaned = companyFileComponent(*chosen);
    // Nothing has been stored yet, so the page stays as it was.
    if (!cleaned) return;
    launch(kind, cleaned);
    return;
  }
  if (kind == LiveSessionKind::interview && services_.setInterviewCompany) {
    services_.setInterviewCompany(std::nullopt);
  }
  services_.profiles.select(profileId);
  launch(kind, kind == LiveSessionKind::briefing
                   ? std::optional<QString>(UIText::noCompanyPlaceholder())
                   : std::nullopt);
}

void QuickStartModel::quickStart() { quickStart(services_.workbench.sessionKind()); }

void QuickStartModel::launch(LiveSessionKind kind, const std::optional<QString>& company) {
  if (kind == LiveSessionKind::briefing) {
    BriefingSessionController* briefing = services_.briefing;
    // Leaves before the step changes, so without a controller the page does not move to the live
    // step.
    if (!briefing) return;
    briefing->setEnabled(true);
    briefing->setCompany(company.value_or(UIText::noCompanyPlaceholder()));
    // The flag and the company are already stored by now; what is held back is the step and the
    // start.
    if (!briefing->hasCompany()) return;
    if (services_.setRecognitionHotwords) {
      services_.setRecognitionHotwords(briefing->recognitionHotwords());
    }
  } else {
    // Switched off before the start, so that the session does not begin with the briefing flag of
    // an earlier choice.
    if (services_.briefing) services_.briefing->setEnabled(false);
    if (services_.setInterviewCompany) services_.setInterviewCompany(company);
    // Done for interviews alone; a briefing leaves the confirmation as it finds it.
    services_.workbench.setCompanyConfirmed(true);
  }
  if (services_.workbench.step() != WorkbenchStep::live) {
    services_.workbench.setStep(WorkbenchStep::live);
  }
  // Comes last, so the session starts with the flag, the company and the step in place.
  if (services_.startSession) services_.startSession();
}

}  // namespace orvane
