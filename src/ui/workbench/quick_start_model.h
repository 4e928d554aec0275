#pragma once

#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

#include "interview/persona/assist_profile.h"
#include "model/workbench_navigation.h"

namespace orvane {

class AssistProfileStore;
class BriefingSessionController;
class BriefingStore;
class ReplyAssistStore;
class TranslationSessionStore;
class WorkbenchModel;

// The prepare page's decisions and actions over the stores: the company menu's names, the
// persona shown, the start. Main thread only; it writes synchronously, in the order the page's
// users rely on (the briefing flag, company and hot words before the start).
class QuickStartModel {
 public:
  struct Services {
    WorkbenchModel& workbench;
    AssistProfileStore& profiles;
    // None: briefings cannot be started from this page.
    BriefingSessionController* briefing = nullptr;
    // The interview bank's companies, as the reply assistant lists them.
    std::function<QStringList()> bankCompanies = nullptr;
    // The briefing store's company names, most recent first.
    std::function<QStringList()> briefingCompanies = nullptr;
    // The reply assistant's interview company, as stored.
    std::function<std::optional<QString>()> interviewCompany = nullptr;
    std::function<void(const std::optional<QString>&)> setInterviewCompany = nullptr;
    std::function<void()> reloadInterviewBank = nullptr;
    std::function<void(const QStringList&)> setRecognitionHotwords = nullptr;
    std::function<void()> startSession = nullptr;
    // Whether a session runs or is being started: a start meanwhile changes nothing.
    std::function<bool()> isSessionActive = nullptr;
  };

  explicit QuickStartModel(Services services);

  // The services over the application's stores, the same for the prepare page and for every
  // other way a session is started. `assist` and `briefings` may be null.
  static Services overStores(TranslationSessionStore& session, WorkbenchModel& workbench,
                             AssistProfileStore& profiles, BriefingSessionController* briefing,
                             ReplyAssistStore* assist, BriefingStore* briefings);

  // What the prepare page shows after a launch: the kind and company of the last start.
  struct Choices {
    LiveSessionKind kind = LiveSessionKind::interview;
    std::optional<QString> company;
    bool operator==(const Choices&) const = default;
  };
  // A briefing shows the briefing's company, an interview the interview company; a blank name
  // or `placeholder` (the company of a briefing started without one) shows no company.
  static Choices storedChoices(bool briefingEnabled, const QString& briefingCompany,
                               const std::optional<QString>& interviewCompany,
                               const QString& placeholder);
  // Puts the stored choices into the work window's model.
  void showStoredChoices();

  const Services& services() const { return services_; }

  // Bank companies then briefing companies, each lower-cased spelling once (the first wins),
  // without `placeholder` (which still counts as seen).
  static QStringList companyOptions(const QStringList& bank, const QStringList& briefing,
                                    const QString& placeholder);
  // With the current language's placeholder.
  QStringList companyOptions() const;
  // The persona bound to the chosen company, else the selected one.
  AssistProfile currentProfile() const;
  // The start button works only while no session runs or starts.
  static bool isStartEnabled(bool isRunning, bool isStarting) { return !isRunning && !isStarting; }

  // The page's choices are stored as they are made: a relaunch shows them.
  void chooseCompany(const std::optional<QString>& company);
  void chooseKind(LiveSessionKind kind);
  // Binds the persona to the chosen company first, when there is one, then selects it.
  void choosePersona(const QUuid& id);
  // Opens the companies page on its new-company form.
  void newCompany();
  // A custom bank was saved for `company`: it becomes the interview company, reloaded even
  // when unchanged, and the chosen, confirmed company.
  void customBankSaved(const QString& company);

  // The start: a chosen company is cleaned first and a name that cleans to nothing starts
  // nothing, silently. A second press while a session runs or starts (a double click, a
  // shortcut repeated) is ignored whole: the page, its choices and the session stay as they are.
  void quickStart(LiveSessionKind kind);
  // The presses that reached a start in this process, the ignored ones too (main thread).
  static int pressesHeard();
  // The start of the kind the prepare page shows; every way to start a session comes here.
  void quickStart();

 private:
  void launch(LiveSessionKind kind, const std::optional<QString>& company);

  Services services_;
};

}  // namespace orvane
