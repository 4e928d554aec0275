#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "foundation/scheduler.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/qt_trash.h"
#include "ui/briefing/import_page.h"
#include "ui/notch/notch_answer_view.h"
#include "ui/prompter/prompter_status_row.h"
#include "ui/settings/settings_view_model.h"
#include "ui/windows/answer_display.h"
#include "ui/windows/build_version.h"
#include "ui/windows/menu_bar_panel_controller.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/settings_window_controller.h"

class QWidget;

namespace orvane {

namespace platform {
class DesktopAppearance;
class DocumentReader;
class FileChooser;
class GlobalHotKeys;
class PointerEvents;
class ScreenList;
class Workspace;
}  // namespace platform
class SystemPermissions;
class AccountStore;
class AppUpdateChecker;
class AssistModelRouter;
class AssistProfileStore;
class BriefingSessionController;
class BriefingStore;
class BriefingUI;
class BriefingWorkflow;
class CompanyRemovalBriefings;
class MissedQuestionStore;
class Clipboard;
class DataFolderModel;
class ReplyAssistStore;
class ContentView;
class NotchAnswerWindowController;
class NotchContentModel;
class PrompterModel;
class PrompterShortcuts;
class PrompterWindowController;
class ReplyAssistant;
class TranslationSessionStore;
class UserDefaults;
class WorkbenchModel;

// Every view the application hands to a controller, in one place.
namespace application_views {

// The notch shell's panel: the shell view around the panel content, which hosts the work view
// with the caption board on the one session store. The content's model, its announcer and the
// clipboard stay here for the run: build this before the shell controller and destroy it after.
// The panel content's interview trace lines, written to the interview trace.
std::function<void(const std::function<QString()>& message)> interviewTraceSink();

class ShellViews {
 public:
  struct Dependencies {
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    TranslationSessionStore& session;
    ReplyAssistant* assistant = nullptr;
    WorkbenchModel& workbench;
    UserDefaults& standardDefaults;
    // The controller the factory is handed to; asked only while it builds the view.
    std::function<NotchShellController*()> shell;
    // ORVANE_INTERVIEW_TRACE: the content skips the onboarding and starts a session itself.
    bool interviewTraceEnabled = false;
    // The autostart of an interview puts the assistant into interview mode.
    std::function<void()> switchAssistantToInterview = nullptr;
    // The prepare page's start, for the captions page's console and the board's start.
    std::function<void()> startSession = nullptr;
    // What the work window's prepare page and live step work on.
    ReplyAssistStore* assistStore = nullptr;
    AssistProfileStore* profiles = nullptr;
    BriefingSessionController* briefing = nullptr;
    BriefingStore* briefingStore = nullptr;
    PrompterModel* prompter = nullptr;
    const platform::ScreenList* screens = nullptr;
    // The application's one quit path.
    std::function<void()> requestQuit = nullptr;
    // The briefing pages the work view lays over its content; none without the store and both.
    BriefingUI* briefingUI = nullptr;
    BriefingWorkflow* briefingWorkflow = nullptr;
    // The update checker as the work view is made; null while benching.
    std::function<AppUpdateChecker*()> updates = nullptr;
    // Opens and reveals reports and tells which settings pages the desktop has; may be null.
    platform::Workspace* workspace = nullptr;
    // The onboarding guide's permission checks; may be null (no statuses are read).
    SystemPermissions* permissions = nullptr;
    // The onboarding's résumé file, the bank page's folder, the custom bank sheet's file and
    // where a briefing's minutes are exported; may be null (no import button, the export chips
    // do nothing).
    platform::FileChooser* fileChooser = nullptr;
    // How the résumé file is read; may be null.
    std::shared_ptr<platform::DocumentReader> documents = nullptr;
    // What the briefing import page chooses and transcribes files with.
    ImportPageModel::Services briefingImport = {};
    // What the companies page removes a company's missed questions and records through; no
    // companies page without both.
    MissedQuestionStore* missedQuestions = nullptr;
    CompanyRemovalBriefings* removalBriefings = nullptr;
    // What the missed-questions panels draft answers through; none: no panels.
    AssistModelRouter* router = nullptr;
  };

  explicit ShellViews(Dependencies dependencies);
  ~ShellViews();
  ShellViews(const ShellViews&) = delete;
  ShellViews& operator=(const ShellViews&) = delete;

  NotchShellController::ViewFactory factory();

  // Present once the shell was shown.
  ContentView* content() const;
  NotchContentModel* model() const { return model_.get(); }

 private:
  QWidget* makeContent(NotchShellState& state, QWidget* shellView, QWidget* collapseAccessory);

  Dependencies deps_;
  QtClipboard clipboard_;
  // Where removed companies' files go.
  platform::QtTrash trash_;
  // Made with the view: its status label sits in the panel, where screen readers find it.
  std::unique_ptr<QtAnnouncer> announcer_;
  std::unique_ptr<NotchContentModel> model_;
  QPointer<ContentView> content_;
};

// The two forms of the answers: the notch answer window (the answer view with the prompter's
// notch content) and the prompter window (the floating window and the caption bar), with the
// global answer shortcuts they share. Shows the stored form as the router decides.
class AnswerWindowSet final : public AnswerDisplay {
 public:
  struct Dependencies {
    Scheduler& scheduler;
    NotificationCenter& notifications;
    UserDefaults& defaults;
    const platform::ScreenList& screens;
    platform::PointerEvents& pointer;
    platform::DesktopAppearance& appearance;
    PrompterModel& model;
    std::function<void()> openSettings;
    std::function<void()> requestQuit;
    // Each answer window as it is made, for the application-wide shortcuts.
    std::function<void(QWidget*)> windowMade = nullptr;
    // The status row's "Fill it in": the work window's navigation and the notch panel's
    // expansion.
    WorkbenchModel* workbench = nullptr;
    std::function<void()> expandNotch = nullptr;
    // The status row's start, the prepare page's.
    std::function<void()> startSession = nullptr;
  };

  explicit AnswerWindowSet(Dependencies dependencies);
  ~AnswerWindowSet() override;

  void setYieldingToShell(bool yielding) override;
  bool isNotchPanelVisible() const override;
  void showAnswerDisplay(ReplyAssistant* assistant) override;
  // The answers' shortcut: hides the answers that show, in whichever form, else shows them in
  // the stored form.
  void toggleAnswers(ReplyAssistant* assistant);

  void screenParametersChanged();
  // The answer windows on screen, for the bench.
  QList<QWidget*> shownWindows() const;

  NotchAnswerWindowController& notch() { return *notch_; }
  PrompterWindowController& prompter() { return *prompter_; }

 private:
  NotificationCenter& notifications_;
  std::unique_ptr<platform::GlobalHotKeys> hotKeys_;
  std::unique_ptr<PrompterShortcuts> shortcuts_;
  std::unique_ptr<PrompterWindowController> prompter_;
  std::unique_ptr<NotchAnswerWindowController> notch_;
  // Work the status row posted ends silently once the set is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// What the tray popover's buttons reach.
struct TrayPopoverHooks {
  // The desktop appearance; none before the back-ends exist.
  std::function<platform::DesktopAppearance*()> appearance;
  std::function<void()> openPanel;
  // The start of the prepare page.
  std::function<void()> startSession;
  std::function<void()> openSettings;
  std::function<void()> requestQuit;
};

// The tray popover's content: the status view of the session store.
MenuBarPanelController::PopoverContentFactory trayPopoverContent(TrayPopoverHooks hooks);

// What the settings view reaches beyond the stores; absent pieces leave their buttons out.
struct SettingsWindowServices {
  platform::Workspace* workspace = nullptr;
  SystemPermissions* permissions = nullptr;
  std::function<void()> requestQuit = {};
  build_version::VersionInfo version = {};
  // The More section's data folder block with its way into the transcript library; either
  // absent: no such block.
  DataFolderModel* dataFolder = nullptr;
  Clipboard* clipboard = nullptr;
  // The profile page's résumé file and its reading; either absent: the button is left out
  // with the page (the link to the persona editor stays).
  platform::FileChooser* fileChooser = nullptr;
  std::shared_ptr<platform::DocumentReader> documents = nullptr;
  // The display page: the screens say which form is suggested and which is stored;
  // `showAnswerDisplay` moves the answers to the stored form. Either absent: no page.
  const platform::ScreenList* screens = nullptr;
  std::function<void()> showAnswerDisplay = {};
  // The layouts the display page's settings block and the layout section edit, and the saved
  // frame the block's reset forgets. `prompter` absent: the display page shows the forms only
  // and the layout section the settings view.
  PrompterModel* prompter = nullptr;
  std::function<void(AnswerDisplayMode)> resetDisplayFrame = {};
};

// The menu's keys as the settings' shortcut list prints them ("Ctrl+Return"), in menu order.
QList<ShortcutEntry> menuShortcutEntries();

// The settings window with its view over the context's session store; its account page shows
// `accounts`, its persona page edits `profiles`. All must outlive the windows made.
SettingsWindowController::WindowFactory settingsWindow(UserDefaults& defaults,
                                                       AccountStore& accounts, Scheduler& scheduler,
                                                       AssistProfileStore& profiles,
                                                       platform::DesktopAppearance& appearance,
                                                       SettingsWindowServices services = {});

// The transcript library as a window-modal sheet of `window`, at least 820 x 520; it closes
// with its own Close button or Escape.
QWidget* presentLibrarySheet(QWidget* window, TranslationSessionStore& session,
                             Scheduler& scheduler, platform::DesktopAppearance& appearance,
                             Clipboard& clipboard);

// The notch answer view's content: the prompter's notch form, whose fit reports go to the model
// so that the notch window refits to it; its transcript takes its share of the panel's screen.
// Its tabs and rescue phrases share the model's selection; its pager pages through `shortcuts`.
// `statusRow` builds its status module (none: no status module).
NotchAnswerView::ContentFactory notchAnswerContent(Scheduler& scheduler, PrompterModel& model,
                                                   const platform::DesktopAppearance& appearance,
                                                   PrompterShortcuts* shortcuts = nullptr,
                                                   PrompterStatusRowFactory statusRow = {});

}  // namespace application_views

}  // namespace orvane
