#pragma once

#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

#include "foundation/cancellation.h"
#include "foundation/scheduler.h"

class QApplication;

namespace orvane {

class ApplicationMenuBar;
class AccountStore;
class AfterFirstFrame;
class AppUpdateChecker;
class AssistModelRouter;
class DataFolderModel;
class HeldWork;
class MenuBarPanelController;
class NotchShellController;
class PlaceholderWindowGuard;
class PrompterModel;
class QuickStartModel;
class QuitCoordinator;
class ReplyAssistStores;
class StoreReplyAssistant;
class SettingsWindowController;
class SingleInstance;
class TerminationSignals;
class TranslationSessionStore;
class UserDefaults;
class WorkbenchModel;
namespace platform {
class InputFocus;
class KeyboardKeeper;
}  // namespace platform

namespace application_views {
class AnswerWindowSet;
class ShellViews;
}  // namespace application_views

// The composition root: runs the start-up migrations, creates the one instance of every store,
// back-end and controller, wires them together and finishes the launch. Every quit goes through
// the quit coordinator; SIGTERM, SIGINT and SIGHUP stop the session and end through the same
// will-terminate work, so a transcript being recorded is saved. Main thread only.
class Application final : public QObject {
  Q_OBJECT

 public:
  // `arguments` are the launch arguments, the settings' argument domain.
  Application(const QStringList& arguments, QObject* parent = nullptr);
  ~Application() override;

  // The launch: icon, guard, key cleanup, account refresh, update check (not while benching),
  // the notch shell, the tray item and the menus; in bench mode the timed run follows.
  void finishLaunching();
  // A second launch asked for the application: the notch shell expands.
  void reopen();
  // The one entry of every quit path.
  void requestQuit();

  TranslationSessionStore& session() const { return *session_; }
  NotchShellController& shell() const { return *shell_; }
  UserDefaults& defaults() const { return *defaults_; }
  // The reply assistant's stores with the one briefing store, workflow and page state.
  ReplyAssistStores& replyStores() const { return *replyStores_; }
  WorkbenchModel& workbench() const { return *workbench_; }
  // The tray item with its popover, and the menus; the tray item exists once the launch
  // finished, the menus from the first turn after it (or when asked for).
  MenuBarPanelController& tray() const { return *tray_; }
  ApplicationMenuBar& menus();
  // The notch answer window and the prompter window.
  application_views::AnswerWindowSet& answers() const { return *answers_; }

 private:
  struct Services;

  void runStartup(const QStringList& arguments);
  void wireStoreProviders();
  void startRetiredKeyCleanup();
  void willTerminate();
  // Says on screen where held work is kept, or that it lives in memory only.
  void tellHeldWork();
  void terminateBySignal();
  // A failed write of a meeting or briefing record is said while listening, as a transcript's is.
  void tellRecordSaveFailures();
  // Once, at launch: settings that could not be read or written, what the last run left outside
  // the data folder, and an instance lock that could not be had.
  void tellStoredFileProblems();
  void runMenuCommand(int command, std::optional<int> form);
  // Every way to start a session goes the prepare page's way: its choices, the live step, and
  // the shell handing the answers their stored form.
  void startSession();
  void startBench(double launchStart);
  void openSettingsWindow();

  std::unique_ptr<QtScheduler> scheduler_;
  std::unique_ptr<UserDefaults> defaults_;
  std::unique_ptr<Services> services_;
  std::unique_ptr<TranslationSessionStore> session_;
  std::unique_ptr<ReplyAssistStores> replyStores_;
  std::unique_ptr<StoreReplyAssistant> assistant_;
  std::unique_ptr<AccountStore> account_;
  std::unique_ptr<AssistModelRouter> router_;
  std::unique_ptr<WorkbenchModel> workbench_;
  std::unique_ptr<QuickStartModel> starter_;
  std::unique_ptr<PrompterModel> prompter_;
  std::unique_ptr<application_views::AnswerWindowSet> answers_;
  // One for the run: every data folder page shows the same move.
  std::unique_ptr<DataFolderModel> dataFolder_;
  std::unique_ptr<SettingsWindowController> settings_;
  std::unique_ptr<application_views::ShellViews> shellViews_;
  std::unique_ptr<NotchShellController> shell_;
  // What the data folder did not take; asked about at a quit, kept elsewhere at a signal.
  std::unique_ptr<HeldWork> held_;
  std::unique_ptr<QuitCoordinator> quit_;
  std::unique_ptr<PlaceholderWindowGuard> guard_;
  std::unique_ptr<AppUpdateChecker> updates_;
  std::unique_ptr<MenuBarPanelController> tray_;
  std::unique_ptr<ApplicationMenuBar> menus_;
  std::unique_ptr<TerminationSignals> signals_;
  std::unique_ptr<platform::InputFocus> inputFocus_;
  std::unique_ptr<platform::KeyboardKeeper> keyboard_;
  TimerHandle launchHook_;
  std::unique_ptr<AfterFirstFrame> afterFirstFrame_;
  // Cancelled before the end takes down what the timed start-up run drives.
  CancellationToken benchStop_;
  bool terminated_ = false;
};

}  // namespace orvane
