/*
 * Puts together the widgets of the notch shell, the answer windows, the tray popover and the
 * settings window from services passed in. Much of it is factories that controllers and views call
 * later, so their lambdas hold references and raw pointers to services, which must outlive the
 * views. Optional services come as pointers, and a page that can't do without one is left out or
 * its factory returns null. ShellViews builds the notch content once and keeps the model behind
 * it. AnswerWindowSet owns the prompter and the notch answer form and carries requests between
 * them, reading the other form through its members at call time.
 */
#include "app/application_views.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "app/menu_commands.h"
#include "cloud/product_site_url.h"
#include "foundation/background.h"
#include "foundation/user_defaults.h"
#include "interview/bank/interview_bank.h"
#include "interview/persona/meeting_project.h"
#include "interview/records/resume_text_extractor.h"
#include "interview/reply/interview_trace.h"
#include "interview/reply/reply_assist_store.h"
#include "model/answer_display_mode.h"
#include "model/data_layout.h"
#include "model/display_preferences.h"
#include "model/text/settings_text.h"
#include "model/text/ui_text_capture.h"
#include "platform/desktop/file_chooser.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "platform/desktop/workspace.h"
#include "platform/desktop/xcb_global_hot_keys.h"
#include "platform/reading/mecab_reading_service.h"
#include "session/translation_session_store.h"
#include "ui/account/account_view.h"
#include "ui/account/app_update_banner.h"
#include "ui/briefing/briefing_modal_host.h"
#include "ui/briefing/briefing_session_views.h"
#include "ui/briefing/companies_view.h"
#include "ui/design/design_color.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/interview/assist_profile_editor_view.h"
#include "ui/interview/custom_bank_sheet.h"
#include "ui/interview/interview_bank_page.h"
#include "ui/interview/interview_debrief_sheet.h"
#include "ui/interview/missed_questions_panel.h"
#include "ui/notch/caption_board_view.h"
#include "ui/notch/content_view.h"
#include "ui/notch/menu_bar_status_view.h"
#include "ui/notch/notch_answer_view.h"
#include "ui/notch/notch_content_model.h"
#include "ui/notch/notch_shell_view.h"
#include "ui/prompter/display_mode_settings.h"
#include "ui/prompter/layout_editor_view.h"
#include "ui/prompter/prompter_content_view.h"
#include "ui/prompter/prompter_panel_root.h"
#include "ui/prompter/prompter_sample.h"
#include "ui/settings/data_folder_model.h"
#include "ui/settings/data_folder_settings_view.h"
#include "ui/settings/display_placement_page.h"
#include "ui/settings/onboarding_view.h"
#include "ui/settings/settings_sections.h"
#include "ui/settings/settings_view.h"
#include "ui/settings/settings_window_view.h"
#include "ui/settings/transcript_library_view.h"
#include "ui/windows/main_caption_window_observer.h"
#include "ui/windows/notch_answer_scroll_filter.h"
#include "ui/windows/notch_answer_window_controller.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_shortcuts.h"
#include "ui/windows/prompter_window_controller.h"
#include "ui/windows/qt_settings_window.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/review_view.h"
#include "ui/workbench/work_window_sheets.h"
#include "ui/workbench/workbench_view.h"

namespace orvane::application_views {

namespace {

// Web addresses go to the desktop's browser.
// Only web addresses: a release notice names its download page, never a local file.
void openUrlOnDesktop(const QUrl& url) {
  // An address that fails the check is dropped without a word to the caller, so a click on it does
  // nothing.
  if (platform::isOpenableWebAddress(url)) QDesktopServices::openUrl(url);
}

// Takes the hosted view out of a panel: hidden now, deleted once the event that asked for it
// (often a click inside it) is over.
void releaseHostedViews(platform::DesktopPanel& panel) {
  // A panel of another kind has no Qt window to search, so it is left as it is.
  auto* qtPanel = dynamic_cast<platform::QtDesktopPanel*>(&panel);
  if (qtPanel == nullptr) return;
  QWidget& window = qtPanel->widget();
  // Only direct children are taken, since what lies deeper goes with its parent. The list is made
  // before the loop starts, so detaching children inside it does not disturb the walk.
  for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->hide();
    // Out of the layout and without a parent, the old view no longer counts as the panel's content
    // while it waits for deletion, so a new one can be hosted at once. Nothing else owns it from
    // then on; the deferred delete is what frees it.
    if (window.layout() != nullptr) window.layout()->removeWidget(child);
    child->setParent(nullptr);
    child->deleteLater();
  }
}

// The More section's data folder block, with the way into the transcript library under it.
QWidget* dataFolderBlock(TranslationSessionStore& session, DataFolderModel& model,
                         Clipboard& clipboard, Scheduler& scheduler,
                         platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* block = new QWidget(parent);
  block->setObjectName(QStringLiteral("settings.dataFolder"));
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  // A session that is still starting locks the folder as well, not only one that runs. The flags
  // are read from the store at the moment of the call, never remembered here.
  const auto locked = [&session] { return session.isRunning() || session.isStarting(); };
  auto* dataFolder =
      new DataFolderSettingsView(model, appearance, locked(), QDir::homePath(), block);
  // Going from starting to running changes two flags, and they may flip one after the other.
  // Either signal works the lock out from both flags again, so the order does not matter. With the
  // view as context object, the connections end when the view does.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged}) {
    QObject::connect(&session, signal, dataFolder,
                     [dataFolder, locked] { dataFolder->setLocked(locked()); });
  }
  column->addWidget(dataFolder);
  auto* library = new WorkbenchCapsuleButton(UIText::manageSavedTranscripts(), false,
                                             DesignColor::accent, appearance, block);
  library->setObjectName(QStringLiteral("orvane.settings.library"));
  // The window is looked up at the click, not now: while the block is being built it may not sit
  // in its final window yet, and the sheet must be modal to the one the user sees.
  QObject::connect(library, &QAbstractButton::clicked, library,
                   [&session, &scheduler, &appearance, &clipboard, library] {
                     presentLibrarySheet(library->window(), session, scheduler, appearance,
                                         clipboard);
                   });
  column->addWidget(library, 0, Qt::AlignLeft);
  return block;
}

// Passes the view on to the panel. If the panel is not a Qt one, the view is still owned here and
// is destroyed on return, so a caller must not keep a raw pointer to it.
void host(platform::DesktopPanel& panel, std::unique_ptr<QWidget> view) {
  if (auto* qtPanel = dynamic_cast<platform::QtDesktopPanel*>(&panel)) {
    qtPanel->setHostedWidget(std::move(view));
  }
}

}  // namespace

// --- the notch shell ---

ShellViews::ShellViews(Dependencies dependencies) : deps_(std::move(dependencies)) {}

ShellViews::~ShellViews() = default;

ContentView* ShellViews::content() const { return content_; }

// The returned factory holds `this`, so this object must outlive the controller that calls it.
// When the factory runs, it builds the shell view, and that view asks for its content through
// makeContent.
NotchShellController::ViewFactory ShellViews::factory() {
  return [this](platform::DesktopPanel& panel, NotchShellState& state) {
    // The controller is asked for when a panel is being built, not when the factory is handed out,
    // because at that earlier time it may not exist yet. A null result is tolerated: the toggle
    // and collapse actions then do nothing, as they also do once the controller is gone.
    NotchShellController* shell = deps_.shell ? deps_.shell() : nullptr;
    QPointer<NotchShellController> controller(shell);
    auto view = std::make_unique<NotchShellView>(NotchShellView::Dependencies{
        .state = state,
        .session = &deps_.session,
        .scheduler = deps_.scheduler,
        .appearance = deps_.appearance,
        .toggle =
            [controller] {
              if (controller) controller->toggle();
            },
        .collapse =
            [controller] {
              if (controller) controller->setExpanded(false);
            },
        .makeContent =
            [this, &state](QWidget* parent, QWidget* collapseAccessory) {
              return makeContent(state, parent, collapseAccessory);
            },
    });
    host(panel, std::move(view));
  };
}

namespace {

// The custom bank sheet inside the prepare page's own dialog, which 关闭 and 完成 close.
QWidget* makeCustomBankSheet(const ShellViews::Dependencies& deps,
                             const std::optional<QString>& company, const QString& root,
                             std::function<void(const QString&)> saved, Clipboard& clipboard,
                             QWidget* parent) {
  // The sheet is no window itself, so closing means closing whatever window surrounds its parent,
  // looked up at that moment. The guarded pointer covers a parent that has gone before the
  // callback runs.
  QPointer<QWidget> host(parent);
  return new CustomBankSheet(
      std::make_unique<CustomBankImportModel>(company, root, deps.scheduler), std::move(saved),
      [host] {
        if (host) host->window()->close();
      },
      CustomBankSheet::Dependencies{
          .appearance = deps.appearance, .clipboard = &clipboard, .fileChooser = deps.fileChooser},
      parent);
}

// The bank editor page: its company menu above the interview bank page of the chosen company.
QWidget* makeBankEditor(const ShellViews::Dependencies& deps, WorkbenchModel& workbench,
                        std::function<void()> close, Clipboard& clipboard, QWidget* parent) {
  // The page factory below runs after this function has returned, so it takes the services
  // themselves as pointers and references and does not refer to `deps`. A null assist store is
  // passed on as it is; unlike several pages below, this one is not skipped for it.
  ReplyAssistStore* assist = deps.assistStore;
  UserDefaults& defaults = deps.standardDefaults;
  Scheduler& scheduler = deps.scheduler;
  platform::DesktopAppearance& appearance = deps.appearance;
  platform::Workspace* workspace = deps.workspace;
  platform::FileChooser* chooser = deps.fileChooser;
  return new BankEditorSheet(
      assist, workbench, appearance,
      [assist, &defaults, &scheduler, &appearance, workspace, chooser, &clipboard](
          const std::optional<QString>& company, QWidget* pageParent) -> QWidget* {
        return new InterviewBankPage(
            InterviewBankPage::Dependencies{.assist = assist,
                                            .defaults = defaults,
                                            .readings = platform::MecabReadingService::shared(),
                                            .clock = scheduler,
                                            .pool = BackgroundPool::general(),
                                            .appearance = appearance,
                                            .workspace = workspace,
                                            .fileChooser = chooser,
                                            .clipboard = &clipboard},
            company, pageParent);
      },
      std::move(close), parent);
}

// Whether the desktop has the settings page a permission status points to.
std::function<bool(PrivacySettingsPane)> privacyPaneProbe(platform::Workspace* workspace) {
  // Without a workspace the result is an empty function rather than one that answers false, so
  // whoever receives it has to test it before calling.
  if (workspace == nullptr) return nullptr;
  return [workspace](PrivacySettingsPane pane) {
    return workspace->hasSettingsPane(pane == PrivacySettingsPane::microphone
                                          ? platform::Workspace::SettingsPane::microphone
                                          : platform::Workspace::SettingsPane::captureAccess);
  };
}

// The open missed questions of a company or of the interview that just ended; none without
// the store or the router the drafts are asked through.
QWidget* makeMissedQuestionsPanel(const ShellViews::Dependencies& deps, Clipboard& clipboard,
                                  MissedQuestionsPanel::Scope scope, QWidget* parent) {
  if (!deps.assistStore || !deps.router) return nullptr;
  UserDefaults& defaults = deps.standardDefaults;
  // The drafts use the pool for long calls, where the bank editor takes the general one. The
  // support folder for the draft call is read once, here; a panel already open keeps that folder
  // even if the data folder changes, while a panel built later gets the new one.
  return new MissedQuestionsPanel(
      std::move(scope),
      MissedQuestionsModel::Services{
          .assist = *deps.assistStore,
          .defaults = defaults,
          .clipboard = clipboard,
          .clock = deps.scheduler,
          .pool = BackgroundPool::longCalls(),
          .readings = platform::MecabReadingService::shared(),
          .draftCall = MissedQuestionDrafts::draftCall(*deps.router, defaults,
                                                       DataLayout::current(defaults).supportRoot)},
      deps.appearance, parent);
}

// The review step: the debrief and the reports saved under the meetings folder.
QWidget* makeReviewPage(const ShellViews::Dependencies& deps, WorkbenchModel& workbench,
                        Clipboard& clipboard, std::function<void()> showLibrary, QWidget* parent) {
  platform::Workspace* workspace = deps.workspace;
  UserDefaults& defaults = deps.standardDefaults;
  std::function<QWidget*(QWidget*)> makeDebriefSheet = nullptr;
  // Without the assist store the factory stays empty and the review page is still built, just with
  // no way to make a debrief sheet.
  if (deps.assistStore) {
    // `deps` is held by reference and used again when the sheet, and later its missed questions
    // panel, is made. That works because the caller passes the member of ShellViews; a temporary
    // passed here would be gone by then. The two folders are functions, so they are looked up at
    // each use and follow a change of data folder.
    makeDebriefSheet = [&deps, &workbench, &clipboard, workspace, &defaults](QWidget* sheetParent) {
      auto* sheet = new InterviewDebriefSheet(
          InterviewDebriefSheet::Options{
              .services = {
                  .assist = *deps.assistStore,
                  .clipboard = clipboard,
                  .workspace = workspace,
                  .meetingsFolder =
                      [&defaults] { return meetingsDirectoryPath(DataLayout::current(defaults)); },
                  .bankFolder = [&defaults] { return InterviewBank::folderUrl(defaults); },
                  .missedQuestions = deps.missedQuestions},
              .appearance = deps.appearance,
              .embeddedPage = workbench.debriefPage(),
              .makeMissedQuestionsPanel =
                  [&deps, &clipboard](QWidget* panelParent) {
                    return makeMissedQuestionsPanel(
                        deps, clipboard, MissedQuestionsPanel::Scope::session(), panelParent);
                  },
          },
          sheetParent);
      // The sheet got the current page when it was made; this keeps it in step with the workbench
      // afterwards. The sheet is the context object, so closing it ends the connection and the
      // lambda never sees a deleted sheet.
      QObject::connect(&workbench, &WorkbenchModel::debriefPageChanged, sheet,
                       [sheet, &workbench] { sheet->setEmbeddedPage(workbench.debriefPage()); });
      return sheet;
    };
  }
  // The history root is a plain path worked out now, unlike the folder functions given to the
  // debrief sheet, so only a newly built page picks up another data folder. The open and reveal
  // actions stay callable without a workspace and then do nothing.
  return new ReviewView(
      ReviewView::Options{
          .assist = deps.assistStore,
          .workbench = workbench,
          .appearance = deps.appearance,
          .showLibrary = std::move(showLibrary),
          .historyRoot = meetingsDirectoryPath(DataLayout::current(deps.standardDefaults)),
          .files = {.open =
                        [workspace](const QString& path) {
                          if (workspace) workspace->openFile(path);
                        },
                    .reveal =
                        [workspace](const QString& path) {
                          if (workspace) workspace->revealFile(path);
                        }},
          .makeDebriefSheet = std::move(makeDebriefSheet),
      },
      parent);
}

// The guide over the work window; none without the personas (the stand-in page shows then).
QWidget* makeOnboardingPage(const ShellViews::Dependencies& deps, TranslationSessionStore& session,
                            std::function<void()> close, QWidget* parent) {
  if (deps.profiles == nullptr) return nullptr;
  platform::Workspace* workspace = deps.workspace;
  std::function<bool(PrivacySettingsPane)> hasPane = nullptr;
  if (workspace) {
    hasPane = [workspace](PrivacySettingsPane pane) {
      using Pane = platform::Workspace::SettingsPane;
      // The microphone and speech recognition have a settings page each, while screen recording
      // and system audio share the capture access page. Those two leave the switch and reach the
      // return below it. With no default case, a compiler can warn when a new pane is added but
      // not placed here.
      switch (pane) {
        case PrivacySettingsPane::microphone:
          return workspace->hasSettingsPane(Pane::microphone);
        case PrivacySettingsPane::speechRecognition:
          return workspace->hasSettingsPane(Pane::speechRecognition);
        case PrivacySettingsPane::screenRecording:
        case PrivacySettingsPane::systemAudioRecording:
          break;
      }
      return workspace->hasSettingsPane(Pane::captureAccess);
    };
  }
  // Left empty without a document reader. Otherwise the lambda keeps its own share of the reader,
  // so the reader lives at least as long as the extract function does, whatever happens to the
  // dependencies it came from.
  ResumeImportButton::Extract extract = nullptr;
  if (std::shared_ptr<platform::DocumentReader> documents = deps.documents) {
    extract = [documents](QString path) {
      return ResumeTextExtractor::extractText(std::move(path), documents);
    };
  }
  return new OnboardingView(OnboardingView::Options{.model = {.session = session,
                                                              .profiles = *deps.profiles,
                                                              .defaults = deps.standardDefaults,
                                                              .permissions = deps.permissions,
                                                              .hasPane = std::move(hasPane),
                                                              .finish = std::move(close)},
                                                    .scheduler = deps.scheduler,
                                                    .appearance = deps.appearance,
                                                    .chooser = deps.fileChooser,
                                                    .extract = std::move(extract)},
                            parent);
}

// The review step in briefing mode; none without the briefing objects.
QWidget* makeBriefingReviewPage(const ShellViews::Dependencies& deps, WorkbenchModel& workbench,
                                QWidget* parent) {
  // These four are dereferenced into references below, so they must be tested first. The file
  // chooser is handed on as a pointer and may be null, and the workspace is tested when a link is
  // clicked.
  if (!deps.briefing || !deps.briefingStore || !deps.briefingWorkflow || !deps.briefingUI) {
    return nullptr;
  }
  platform::Workspace* workspace = deps.workspace;
  return new BriefingReviewView(BriefingReviewView::Dependencies{.briefing = *deps.briefing,
                                                                 .workbench = workbench,
                                                                 .store = *deps.briefingStore,
                                                                 .workflow = *deps.briefingWorkflow,
                                                                 .ui = *deps.briefingUI,
                                                                 .chooser = deps.fileChooser,
                                                                 .appearance = deps.appearance,
                                                                 .openUrl =
                                                                     [workspace](const QUrl& url) {
                                                                       if (workspace)
                                                                         workspace->openUrl(url);
                                                                     }},
                                parent);
}

// The live step's summary in briefing mode; it reads the counters again after each caption
// update, once the controller has taken it in.
QWidget* makeBriefingLiveSummary(const ShellViews::Dependencies& deps,
                                 TranslationSessionStore& session, QWidget* parent) {
  if (!deps.briefing) return nullptr;
  auto* summary = new BriefingLiveSummary(*deps.briefing, deps.appearance, parent);
  // A direct connection would run the slots in the order they were connected, so the summary could
  // read the counters before the controller had counted the new lines. Queued, the refresh waits
  // until control is back in the event loop.
  QObject::connect(&session, &TranslationSessionStore::linesChanged, summary,
                   &BriefingLiveSummary::refresh, Qt::QueuedConnection);
  return summary;
}

// The companies step; none without the briefing objects and the stores removal works on.
QWidget* makeCompaniesPage(const ShellViews::Dependencies& deps, WorkbenchModel& workbench,
                           platform::Trash& trash, Clipboard& clipboard, QWidget* parent) {
  // The page takes most of these by reference, and the assist store is used unguarded in the
  // lambdas below, so one missing object means no page at all. The file chooser and the workspace
  // are not in the test because the page can be built without them.
  if (!deps.assistStore || !deps.profiles || !deps.briefingStore || !deps.briefingWorkflow ||
      !deps.briefingUI || !deps.missedQuestions || !deps.removalBriefings) {
    return nullptr;
  }
  ReplyAssistStore* assist = deps.assistStore;
  UserDefaults* defaults = &deps.standardDefaults;
  platform::Workspace* workspace = deps.workspace;
  // The bank companies, the interview company and both folders are given as functions, so the page
  // reads the present value each time it asks instead of keeping a copy from when it was built.
  // The missed questions factory refers to `deps`, which therefore has to outlive the page.
  auto* page = new CompaniesView(
      CompaniesDependencies{
          .assist = {.bankCompanies = [assist] { return assist->interviewCompanies(); },
                     .interviewCompany = [assist] { return assist->interviewCompany(); },
                     .setInterviewCompany =
                         [assist](const std::optional<QString>& company) {
                           assist->setInterviewCompany(company);
                         },
                     .reloadInterviewBank = [assist] { assist->reloadInterviewBank(); }},
          .workbench = workbench,
          .store = *deps.briefingStore,
          .workflow = *deps.briefingWorkflow,
          .ui = *deps.briefingUI,
          .profiles = *deps.profiles,
          .missed = *deps.missedQuestions,
          .removalBriefings = *deps.removalBriefings,
          .bankFolder = [defaults] { return InterviewBank::folderUrl(*defaults); },
          .debriefRoot =
              [defaults] { return meetingsDirectoryPath(DataLayout::current(*defaults)); },
          .removalServices = {.moveToTrash =
                                  [&trash](const QString& path) { return trash.moveToTrash(path); },
                              .temporaryFolder = {}},
          .scheduler = deps.scheduler,
          .appearance = deps.appearance,
          .chooser = deps.fileChooser,
          .openUrl =
              [workspace](const QUrl& url) {
                if (workspace) workspace->openUrl(url);
              },
          .makeMissedQuestions =
              [&deps, &clipboard](const QString& company, QWidget* panelParent) {
                return makeMissedQuestionsPanel(
                    deps, clipboard, MissedQuestionsPanel::Scope::forCompany(company), panelParent);
              }},
      parent);
  // Functions alone give no notice when the company list changes, for example after a bank reload,
  // so the store's signal makes the page read again.
  QObject::connect(assist, &ReplyAssistStore::interviewCompaniesChanged, page,
                   &CompaniesView::refresh);
  return page;
}

}  // namespace

// The message is handed on as a function and not called here, so the sink itself never builds the
// text.
std::function<void(const std::function<QString()>& message)> interviewTraceSink() {
  return [](const std::function<QString()>& message) { interviewTrace(message); };
}

// Builds the announcer, then the model, then the content view, in that order because each later
// one takes a reference to an earlier one. The content becomes a child of `shellView`, while the
// announcer and the model stay owned here, so this object must not go before the view. A second
// call leaves the first content untouched and returns null.
QWidget* ShellViews::makeContent(NotchShellState& state, QWidget* shellView,
                                 QWidget* collapseAccessory) {
  // The panel is built once per run; a second build would find the model taken.
  if (model_) return nullptr;
  announcer_ = std::make_unique<QtAnnouncer>(shellView);
  model_ = std::make_unique<NotchContentModel>(NotchContentModel::Dependencies{
      .session = deps_.session,
      .workbench = deps_.workbench,
      .standardDefaults = deps_.standardDefaults,
      .scheduler = deps_.scheduler,
      .announcer = *announcer_,
      .interviewTraceEnabled = deps_.interviewTraceEnabled,
      .trace = interviewTraceSink(),
      .switchAssistantToInterview = deps_.switchAssistantToInterview,
  });

  // The board services are a local, so the lambdas below take them by copy: once into the work
  // view factory and again into the caption board factory, either of which may run after this
  // function has returned.
  CaptionBoardServices board{.scheduler = deps_.scheduler,
                             .appearance = deps_.appearance,
                             .clipboard = clipboard_,
                             .startSession = deps_.startSession};
  ReplyAssistant* assistant = deps_.assistant;
  std::function<QWidget*(QWidget*)> makeModalHost = nullptr;
  // The modal host dereferences all three, so without one of them the factory stays empty. The
  // lambda carries its own copy of the dependencies; the defaults in it are a reference, so the
  // folder is still read from the one settings object.
  if (deps_.briefingUI && deps_.briefingStore && deps_.briefingWorkflow) {
    makeModalHost = [deps = deps_](QWidget* parent) -> QWidget* {
      return new BriefingModalHost(
          BriefingModalHost::Dependencies{.ui = *deps.briefingUI,
                                          .store = *deps.briefingStore,
                                          .workflow = *deps.briefingWorkflow,
                                          .scheduler = deps.scheduler,
                                          .appearance = deps.appearance,
                                          .importServices = deps.briefingImport,
                                          .bankFolder =
                                              [&defaults = deps.standardDefaults] {
                                                return InterviewBank::folderUrl(defaults);
                                              }},
          parent);
    };
  }
  // The checker is asked for once, while the content is built. If it does not exist by then, the
  // banner factory below returns null for the whole run, even if a checker is created later.
  AppUpdateChecker* updates = deps_.updates ? deps_.updates() : nullptr;
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* content = new ContentView(
      ContentView::Dependencies{
          .model = *model_,
          .session = deps_.session,
          .workbench = deps_.workbench,
          .scheduler = deps_.scheduler,
          .appearance = deps_.appearance,
          .isPanelOpen = state.isExpanded(),
          .collapseButton = collapseAccessory,
          .makeWorkView =
              [this, board, assistant, makeModalHost, updates, &appearance](
                  const ContentWorkViewRequest& request, QWidget* parent) {
                // Both pointers may be null and are tested at each use. Without a prompter the
                // clock yields a default CaptureClock, and without a screen list the notch
                // question is answered with no. That question is asked afresh each time, so a
                // display plugged in later counts.
                const platform::ScreenList* screens = deps_.screens;
                PrompterModel* prompter = deps_.prompter;
                // The request is only needed during this call. The inner factories take from it
                // the session and the workbench it refers to, never the request itself, because
                // they may run long after it is gone. They also use `deps_`, `trash_` and
                // `clipboard_` through `this`. The bank root, in contrast, is worked out once,
                // now.
                auto* work = new WorkbenchView(
                    WorkbenchView::Options{
                        .session = request.session,
                        .assist = assistant,
                        .workbench = request.workbench,
                        .scheduler = deps_.scheduler,
                        .appearance = deps_.appearance,
                        .defaults = deps_.standardDefaults,
                        .isCaptionVisible = request.isCaptionVisible,
                        .captionViewport = request.captionViewport,
                        .windowActions = {.showLibrary = request.showLibrary},
                        .isEmbedded = true,
                        .trailingAccessory = request.trailingAccessory,
                        .makeCaptionBoard = [board, &session = request.session](
                                                CaptionFeedViewportState& viewport,
                                                QWidget* boardParent) -> QWidget* {
                          return new CaptionBoardView(session, viewport, board, boardParent);
                        },
                        .startSession = deps_.startSession,
                        .assistStore = deps_.assistStore,
                        .profiles = deps_.profiles,
                        .briefing = deps_.briefing,
                        .briefingStore = deps_.briefingStore,
                        .clock =
                            [prompter] {
                              return prompter ? prompter->captureClock() : CaptureClock{};
                            },
                        .requestQuit = deps_.requestQuit,
                        .hasNotchedScreen =
                            [screens] { return screens && hasNotchedScreen(*screens); },
                        .bankRoot = InterviewBank::folderUrl(deps_.standardDefaults),
                        .makeModalHost = makeModalHost,
                        .makeBanner = [updates, &appearance, &workbench = request.workbench](
                                          QWidget* bannerParent) -> QWidget* {
                          if (updates == nullptr) return nullptr;
                          return new AppUpdateBanner(
                              AppUpdateBanner::Dependencies{.checker = updates,
                                                            .workbench = &workbench,
                                                            .appearance = appearance,
                                                            .openUrl = openUrlOnDesktop},
                              bannerParent);
                        },
                        .makeCompaniesView =
                            [this, &workbench = request.workbench](QWidget* companiesParent) {
                              return makeCompaniesPage(deps_, workbench, trash_, clipboard_,
                                                       companiesParent);
                            },
                        .makeBriefingReviewView =
                            [this, &workbench = request.workbench](QWidget* reviewParent) {
                              return makeBriefingReviewPage(deps_, workbench, reviewParent);
                            },
                        .makeReviewView =
                            [this, showLibrary = request.showLibrary,
                             &workbench = request.workbench](QWidget* reviewParent) {
                              return makeReviewPage(deps_, workbench, clipboard_, showLibrary,
                                                    reviewParent);
                            },
                        .makeBriefingLiveSummary =
                            [this, &session = request.session](QWidget* summaryParent) {
                              return makeBriefingLiveSummary(deps_, session, summaryParent);
                            },
                        .makeCustomBankSheet = [this](const std::optional<QString>& company,
                                                      const QString& root,
                                                      std::function<void(const QString&)> saved,
                                                      QWidget* sheetParent) -> QWidget* {
                          return makeCustomBankSheet(deps_, company, root, std::move(saved),
                                                     clipboard_, sheetParent);
                        },
                        .makeOnboardingPage =
                            [this, &session = request.session](std::function<void()> close,
                                                               QWidget* pageParent) {
                              return makeOnboardingPage(deps_, session, std::move(close),
                                                        pageParent);
                            },
                        .makeBankEditorPage =
                            [this, &workbench = request.workbench](std::function<void()> close,
                                                                   QWidget* pageParent) {
                              return makeBankEditor(deps_, workbench, std::move(close), clipboard_,
                                                    pageParent);
                            },
                        .hasPrivacyPane = privacyPaneProbe(deps_.workspace),
                    },
                    parent);
                // The two setters hold the bare widget pointer. They are good for as long as the
                // widget lives, and the widget belongs to its parent, so the receiver must drop
                // them together with it.
                return ContentWorkView{
                    .widget = work,
                    .setCaptionVisible = [work](bool visible) { work->setCaptionVisible(visible); },
                    .setCoveredHeight = [work](int height) { work->setCoveredHeight(height); },
                };
              },
          .makeLibraryView = [this](TranslationSessionStore& session, std::function<void()> dismiss,
                                    QWidget* parent) -> QWidget* {
            // The library is closed through the `dismiss` function it is given, since here it is a
            // view inside the panel and not a dialog of its own.
            return new TranscriptLibraryView(
                TranscriptLibraryView::Dependencies{.session = session,
                                                    .scheduler = deps_.scheduler,
                                                    .appearance = deps_.appearance,
                                                    .clipboard = clipboard_,
                                                    .dismiss = std::move(dismiss)},
                parent);
          },
      },
      shellView);
  content_ = content;

  QPointer<ContentView> target(content);
  // A child of the content, so it needs no owner here and goes when the content goes. It reports
  // through a guarded pointer, so a late report finds null rather than a deleted view.
  auto* observer = new MainCaptionWindowObserver(deps_.scheduler, content);
  observer->setOnVisibilityChange([target](bool visible) {
    if (target) target->setMainCaptionVisible(visible);
  });
  // The content was given the expanded state once at construction; from here on it follows the
  // signal. The handler reads the state again instead of relying on a signal argument, so it
  // passes on what holds at that moment.
  QObject::connect(&state, &NotchShellState::isExpandedChanged, content, [target, &state] {
    if (target) target->setPanelOpen(state.isExpanded());
  });
  return content;
}

// --- the answer windows ---

AnswerWindowSet::AnswerWindowSet(Dependencies d) : notifications_(d.notifications) {
  hotKeys_ = std::make_unique<platform::XcbGlobalHotKeys>();
  shortcuts_ = std::make_unique<PrompterShortcuts>(*hotKeys_, d.scheduler, d.model);
  // One set of services serves both forms: it is used for the prompter's root and again for the
  // status row in the notch answer view, so a choice made in either row goes the same way.
  PrompterStatusServices status{
      .model = &d.model,
      // The notch form's own switch: on the next turn, the form stored, the answers moved to it
      // for the row's assistant, and the change announced.
      .setMode =
          [this, &scheduler = d.scheduler, &defaults = d.defaults,
           &notifications = d.notifications](AnswerDisplayMode mode, ReplyAssistant* assistant) {
            // The choice comes from a row inside a window that the change may replace. Posting
            // lets the click finish first. The assistant is held by a guarded pointer, since it
            // too could go in the meantime.
            scheduler.post([this, &defaults, &notifications, mode,
                            alive = std::weak_ptr<bool>(alive_),
                            assist = QPointer<ReplyAssistant>(assistant)] {
              // The posted work may run after this set is gone. The weak pointer expires together
              // with `alive_`, and the work then ends before it touches a member.
              if (!alive.lock()) return;
              // The form is stored first because showing the answers goes by the stored form; the
              // other way round the old form would come up again. The notice goes out last, so
              // listeners find the change already made.
              persistAnswerDisplayMode(mode, defaults);
              showAnswerDisplay(assist);
              notifications.post(
                  QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
            });
          },
      .openSettings = d.openSettings,
      .quit = d.requestQuit,
      .workbench = d.workbench,
      .expandNotch = d.expandNotch,
      .startSession = d.startSession,
  };
  prompter_ = std::make_unique<PrompterWindowController>(PrompterWindowController::Dependencies{
      .scheduler = d.scheduler,
      .notifications = d.notifications,
      .defaults = d.defaults,
      .screens = d.screens,
      .pointer = d.pointer,
      .model = d.model,
      .shortcuts = *shortcuts_,
      .makePanel =
          [windowMade = d.windowMade](AnswerDisplayMode mode) {
            // The prompter's panel is itself a widget, so the cast gives the window directly; the
            // notch answer panel below has to be asked for its widget instead. `windowMade` may be
            // empty.
            auto panel = makeQtPrompterPanel(mode);
            // Each form may be all of the application on screen after a start.
            if (auto* window = dynamic_cast<QWidget*>(panel.get()); window && windowMade) {
              windowMade(window);
            }
            return panel;
          },
      .makeRoot = makePrompterRootFactory(d.scheduler, d.appearance, status),
      .isLeftButtonDown = [] { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); },
      .showAnswerDisplay =
          [this](ReplyAssistant* assistant) {
            // The notch form is made after the prompter, so it can't be passed in here and is read
            // through the member at call time. The test covers the time before it exists and the
            // end, when it is released first.
            if (notch_) notch_->showAnswerDisplay(assistant);
          },
      .openSettings = d.openSettings,
      .requestQuit = d.requestQuit,
  });

  // `d` is a parameter and ends with this constructor, while the lambdas below live on in the
  // controller. These references name the services themselves, so capturing them by reference
  // stays valid after `d` is gone.
  Scheduler& scheduler = d.scheduler;
  NotificationCenter& notifications = d.notifications;
  PrompterModel& model = d.model;
  platform::DesktopAppearance& appearance = d.appearance;
  PrompterStatusRowFactory statusRow = makePrompterStatusRow(status, scheduler, appearance);
  notch_ = std::make_unique<NotchAnswerWindowController>(NotchAnswerWindowController::Dependencies{
      .scheduler = d.scheduler,
      .notifications = d.notifications,
      .defaults = d.defaults,
      .screens = d.screens,
      .model = d.model,
      .shortcuts = *shortcuts_,
      .makePanel = [this, windowMade = d.windowMade]() -> std::unique_ptr<platform::DesktopPanel> {
        // `notch_` is dereferenced for the filter, and it is set only once the controller's
        // constructor has returned. The controller must therefore not ask for its panel while it
        // is being constructed. The filter is a child of the window and goes with it.
        auto panel = std::make_unique<platform::QtDesktopPanel>();
        QWidget& window = panel->widget();
        window.installEventFilter(new NotchAnswerScrollFilter(*notch_, &window));
        // The pill hides while the notch answers take its place: the shortcuts, which follow a
        // window on screen, go with them.
        if (windowMade) windowMade(&window);
        return panel;
      },
      .makeView =
          [this, &scheduler, &notifications, &model, &appearance, statusRow](
              platform::DesktopPanel& panel, NotchAnswerWindowController& controller) {
            // The panel can be used again with a view still in it, so the old one is taken out
            // before a new one is hosted. Its deletion is deferred, which matters when the request
            // came from a click inside that old view.
            releaseHostedViews(panel);
            // The controller is guarded because a view waiting for deletion may outlast it. The
            // prompter can be a plain pointer: this set owns it and releases it only after the
            // notch form.
            QPointer<NotchAnswerWindowController> owner(&controller);
            PrompterWindowController* prompter = prompter_.get();
            auto view = std::make_unique<NotchAnswerView>(NotchAnswerView::Dependencies{
                .state = controller.state(),
                .assist = controller.assistant(),
                .model = model,
                .scheduler = scheduler,
                .appearance = appearance,
                .toggle =
                    [owner] {
                      if (owner) owner->toggleExpanded();
                    },
                .close =
                    [owner, prompter, &notifications] {
                      // The close button speaks for the answers as a whole, not just for this
                      // window, so the routine also gets the means to ask about the prompter, hide
                      // it and announce the change. Which steps are taken is decided there.
                      runNotchAnswerClose({
                          .prompterHasPanel = [prompter] { return prompter->isShown(); },
                          .hidePrompter = [prompter] { prompter->hide(); },
                          .postVisibilityChange =
                              [&notifications] {
                                notifications.post(QString::fromLatin1(
                                    NotchShellController::kAnswerDisplayVisibilityDidChange));
                              },
                          .hideAnswerWindow =
                              [owner] {
                                if (owner) owner->hide();
                              },
                      });
                    },
                .makeContent =
                    notchAnswerContent(scheduler, model, appearance, shortcuts_.get(), statusRow),
            });
            host(panel, std::move(view));
          },
      .releaseView = [](platform::DesktopPanel& panel) { releaseHostedViews(panel); },
      .prompter = prompter_.get(),
  });
}

AnswerWindowSet::~AnswerWindowSet() {
  *alive_ = false;
  // The notch form refers to the prompter; both release the shortcuts they hold.
  notch_.reset();
  prompter_.reset();
  // The shortcuts were built on the hot keys object and refer to it, so that object has to be the
  // last to go.
  shortcuts_.reset();
  hotKeys_.reset();
}

void AnswerWindowSet::setYieldingToShell(bool yielding) { notch_->setYieldingToShell(yielding); }

bool AnswerWindowSet::isNotchPanelVisible() const { return notch_->isNotchPanelVisible(); }

void AnswerWindowSet::showAnswerDisplay(ReplyAssistant* assistant) {
  notch_->showAnswerDisplay(assistant);
}

void AnswerWindowSet::toggleAnswers(ReplyAssistant* assistant) {
  // The state of both forms is read before anything is hidden. Hiding the prompter first and
  // asking afterwards could change the answer about the notch window and so the steps taken.
  const AnswerToggleSteps steps = answerToggleSteps(
      prompter_->isShown(), prompter_->mode().has_value(), notch_->isNotchPanelVisible());
  // Hiding is done before showing, so the stored form comes up only when the other windows have
  // been dealt with. The prompter's hiding is announced from here, so listeners learn that the
  // answers went off the screen.
  if (steps.hidePrompter) {
    prompter_->hide();
    notifications_.post(
        QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
  }
  if (steps.hideNotchAnswer) notch_->hide();
  if (steps.showStoredForm) showAnswerDisplay(assistant);
}

void AnswerWindowSet::screenParametersChanged() {
  notch_->screenParametersChanged();
  prompter_->screenParametersChanged();
}

QList<QWidget*> AnswerWindowSet::shownWindows() const {
  QList<QWidget*> windows;
  // The notch panel may exist while hidden, so its visibility is tested too. With no panel, the
  // cast of a null pointer gives null and the window is skipped. The panel wraps its window, which
  // is why the widget is asked for.
  if (auto* panel = dynamic_cast<platform::QtDesktopPanel*>(notch_->panel());
      panel != nullptr && panel->isVisible()) {
    windows.append(&panel->widget());
  }
  if (auto* panel = dynamic_cast<QWidget*>(prompter_->panel()); panel != nullptr) {
    windows.append(panel);
  }
  return windows;
}

// --- the tray popover ---

MenuBarPanelController::PopoverContentFactory trayPopoverContent(TrayPopoverHooks hooks) {
  // The hooks move into the factory, and the lambda stores them for later calls. The appearance is
  // asked for on each call, so the factory can be handed out before the appearance exists.
  return [hooks = std::move(hooks)](TranslationSessionStore* session) -> std::unique_ptr<QWidget> {
    platform::DesktopAppearance* appearance = hooks.appearance ? hooks.appearance() : nullptr;
    if (session == nullptr || appearance == nullptr) {
      // Only before the launch finished: the tray item is installed with the store.
      auto label = std::make_unique<QLabel>(trayTitle(TrayState::idle));
      label->setAlignment(Qt::AlignCenter);
      return label;
    }
    // The hooks are copied rather than moved out, because the same factory may be called again for
    // another popover and would then find them empty.
    return std::make_unique<MenuBarStatusView>(MenuBarStatusView::Dependencies{
        .session = *session,
        .appearance = *appearance,
        .openPanel = hooks.openPanel,
        .startSession = hooks.startSession,
        .openSettings = hooks.openSettings,
        .requestQuit = hooks.requestQuit,
    });
  };
}

// --- the settings window ---

QList<ShortcutEntry> menuShortcutEntries() {
  // The rows come from the menu model itself, so the settings page shows the very shortcuts the
  // menus register and no second list has to be kept in step.
  QList<ShortcutEntry> entries;
  const auto titleOf = [](MenuCommand command) -> QString {
    switch (command) {
      case MenuCommand::startOrStop:
        return SettingsText::startStopShortcutTitle();
      case MenuCommand::pauseOrResume:
        return SettingsText::pauseResumeShortcutTitle();
      case MenuCommand::toggleAnswers:
        return SettingsText::toggleAnswersShortcutTitle();
      case MenuCommand::openSettings:
        return SettingsText::openSettingsShortcutTitle();
      // Reached only by a command that is in the order below without a title above, and its row
      // would have no text. A command added to one list needs an entry in the other.
      default:
        return {};
    }
  };
  const QList<MenuCommand> order{MenuCommand::startOrStop, MenuCommand::pauseOrResume,
                                 MenuCommand::toggleAnswers, MenuCommand::openSettings};
  // Only commands and shortcuts are read from this model. The default flags and the notch form
  // affect enabled states and the check mark, which are not looked at here.
  const QList<Menu> menus = buildMenus({}, AnswerDisplayMode::notch);
  // The outer loop runs over the wanted order, so the rows follow it and not the menus: if
  // openSettings stood in the first menu and startOrStop in the second, startOrStop would still
  // come first. A command without a shortcut gives no row; one found in two entries with shortcuts
  // gives two.
  for (MenuCommand command : order) {
    for (const Menu& menu : menus) {
      for (const MenuEntry& entry : menu.entries) {
        if (entry.command != command || entry.shortcut.isEmpty()) continue;
        // The portable form spells the keys the same way on each platform and in each language, so
        // the page gets a stable text to work with.
        entries.append({titleOf(command), entry.shortcut.toString(QKeySequence::PortableText)});
      }
    }
  }
  return entries;
}

// The returned factory keeps the services as a copy but the defaults, accounts, scheduler,
// profiles and appearance by reference, so those five must outlive it and the windows it makes.
SettingsWindowController::WindowFactory settingsWindow(UserDefaults& defaults,
                                                       AccountStore& accounts, Scheduler& scheduler,
                                                       AssistProfileStore& profiles,
                                                       platform::DesktopAppearance& appearance,
                                                       SettingsWindowServices services) {
  return [&defaults, &accounts, &scheduler, &profiles, &appearance,
          services](const SettingsViewContext& context) -> std::unique_ptr<SettingsWindow> {
    // A section gets a factory only if the services its page needs are there, so the window must
    // cope with sections missing from this map. The factories run later, each with the parent it
    // is given.
    SettingsWindowView::PageFactories pages;
    pages[SettingsSection::persona] = [&profiles, &appearance](QWidget* parent) -> QWidget* {
      return new AssistProfileEditorView(profiles, appearance, parent);
    };
    if (PrompterModel* prompterModel = services.prompter) {
      pages[SettingsSection::layout] = [prompterModel, &scheduler, &appearance,
                                        screens = services.screens](QWidget* parent) -> QWidget* {
        return new LayoutEditorView(LayoutEditorView::Dependencies{.model = *prompterModel,
                                                                   .scheduler = scheduler,
                                                                   .appearance = appearance,
                                                                   .screens = screens},
                                    parent);
      };
    }
    // Links open through the workspace's checked handler where there is one.
    std::function<void(const QUrl&)> openUrl;
    // With no workspace this stays an empty function, and the account page receives it that way.
    if (platform::Workspace* workspace = services.workspace) {
      openUrl = [workspace](const QUrl& url) { workspace->openUrl(url); };
    }
    // The context is only at hand during this call, while the page may be built later, so the
    // developer flag and the link handler are copied into the lambda.
    pages[SettingsSection::account] = [&accounts, &scheduler, &appearance, openUrl,
                                       developer =
                                           context.developerOptions](QWidget* parent) -> QWidget* {
      auto* page = new QWidget(parent);
      page->setObjectName(QStringLiteral("settings.account"));
      auto* column = new QVBoxLayout(page);
      column->setContentsMargins(0, 0, 0, 0);
      AccountView::Services accountServices{.scheduler = &scheduler,
                                            .clipboard = nullptr,
                                            .openUrl = openUrl,
                                            .confirmNewAccount = {},
                                            .confirm = {},
                                            .appearance = &appearance,
                                            .showAdvancedOptions = developer,
                                            .endpoint = std::nullopt};
      column->addWidget(
          accountSection(new AccountView(accounts, std::move(accountServices)), appearance, page));
      return page;
    };
    SettingsWindowView::Options options;
    options.appearance = &appearance;
    options.shortVersion = services.version.shortVersion;
    options.build = services.version.build;
    options.requestQuit = services.requestQuit;
    // Without a session the window still has the persona and account pages, and the layout page if
    // there is a prompter model. The data, profile and notch pages, the library and the settings
    // view need the session and are added only here.
    if (TranslationSessionStore* session = context.session) {
      if (Clipboard* clipboard = services.clipboard) {
        options.showLibrary = [session, clipboard, &scheduler, &appearance](QWidget* window) {
          presentLibrarySheet(window, *session, scheduler, appearance, *clipboard);
        };
      }
      // The clipboard is needed as well because the block leads to the library sheet, which takes
      // it by reference. With either missing, the data section has no factory.
      if (DataFolderModel* dataFolder = services.dataFolder) {
        if (Clipboard* clipboard = services.clipboard) {
          pages[SettingsSection::data] = [session, dataFolder, clipboard, &scheduler,
                                          &appearance](QWidget* parent) -> QWidget* {
            return dataFolderBlock(*session, *dataFolder, *clipboard, scheduler, appearance,
                                   parent);
          };
        }
      }
      WorkbenchModel* workbench = context.workbench;
      if (services.fileChooser && services.documents) {
        // Taken from the context now, since the context itself is not kept. It may be null, and
        // the profile section receives it as a pointer for that reason.
        ReplyAssistStore* assist = context.assist ? context.assist->store() : nullptr;
        pages[SettingsSection::profile] = [&profiles, &defaults, &appearance, services, workbench,
                                           assist](QWidget* parent) -> QWidget* {
          // The extract function holds its own share of the reader, so the reader stays alive for
          // as long as that function does, even if the services are released.
          std::shared_ptr<platform::DocumentReader> documents = services.documents;
          return new ProfileSection(
              ProfileSettingsPage::Dependencies{
                  .profiles = profiles,
                  .defaults = defaults,
                  .chooser = *services.fileChooser,
                  .extract =
                      [documents](QString path) {
                        return ResumeTextExtractor::extractText(std::move(path), documents);
                      },
                  .appearance = appearance,
                  .openDetails =
                      [workbench] { workbench->setSettingsSection(SettingsSection::persona); }},
              assist, parent);
        };
      }
      if (services.screens && services.showAnswerDisplay) {
        pages[SettingsSection::notch] = [&defaults, &appearance, &scheduler, services,
                                         workbench](QWidget* parent) -> QWidget* {
          // Stays empty without a prompter model, and the placement page is then built without the
          // display form block. The services are dereferenced inside because the page exists only
          // if the screens were given.
          std::function<QWidget*(QWidget*)> block;
          if (services.prompter) {
            block = [&appearance, &scheduler, services, workbench](QWidget* page) -> QWidget* {
              return new DisplayModeSettings(
                  DisplayModeSettings::Dependencies{
                      .model = *services.prompter,
                      .screens = *services.screens,
                      .notifications = NotificationCenter::defaultCenter(),
                      .scheduler = scheduler,
                      .appearance = appearance,
                      .resetFrame = services.resetDisplayFrame,
                      .openLayout =
                          [workbench] { workbench->setSettingsSection(SettingsSection::layout); }},
                  page);
            };
          }
          return new DisplayPlacementPage(
              DisplayPlacementModel::Dependencies{
                  .defaults = defaults,
                  .screens = *services.screens,
                  .showAnswerDisplay = services.showAnswerDisplay,
                  .notifications = NotificationCenter::defaultCenter()},
              appearance, std::move(block), parent);
        };
      }
      const std::function<void()> review = context.reviewOnboarding;
      // `pages` is copied at this point, before it is moved into the window below. A factory added
      // to the map after this line would reach the window but not the settings view, so new
      // sections belong above it.
      options.settingsView = [session, workbench, review, pages, services, &appearance, &scheduler,
                              &defaults](QWidget* parent) -> QWidget* {
        // Read when the view is built, not when the window is, so the availability and the notices
        // reflect what the session reports at that time.
        const SystemFeatureSupport& features = session->systemFeatureSupport();
        return new SettingsView(
            SettingsView::Dependencies{
                .session = *session,
                .workbench = *workbench,
                .appearance = appearance,
                .scheduler = scheduler,
                .defaults = defaults,
                .permissions = services.permissions,
                .workspace = services.workspace,
                .reviewOnboarding = review,
                .menuShortcuts = menuShortcutEntries(),
                .shortVersion = services.version.shortVersion,
                .build = services.version.build,
                .siteUrl = productSiteUrl(),
                .liveTranslationAvailable = features.liveTranslationAvailable,
                .systemSummary = features.summaryNotice(),
                .limitationNotices = features.limitationNotices(),
                .pages = pages},
            parent);
      };
    }
    // The workbench is dereferenced here whether or not there is a session, so a context must
    // always carry one. `pages` and `options` are used up by this call; the lambdas made above
    // hold their own copies.
    auto view = std::make_unique<SettingsWindowView>(*context.workbench, context.reviewOnboarding,
                                                     std::move(pages), std::move(options));
    return std::make_unique<QtSettingsWindow>(defaults, std::move(view));
  };
}

// Opens the transcript library as a dialog modal to `window` and returns at once, without waiting
// for it to close. The dialog deletes itself when closed, so the returned pointer is good only
// until then and must not be kept unguarded.
QWidget* presentLibrarySheet(QWidget* window, TranslationSessionStore& session,
                             Scheduler& scheduler, platform::DesktopAppearance& appearance,
                             Clipboard& clipboard) {
  auto* sheet = new QDialog(window);
  sheet->setObjectName(QStringLiteral("orvane.library.sheet"));
  sheet->setAttribute(Qt::WA_DeleteOnClose);
  sheet->setWindowModality(Qt::WindowModal);
  sheet->setWindowTitle(UIText::savedTranscripts());
  auto* layout = new QVBoxLayout(sheet);
  layout->setContentsMargins(0, 0, 0, 0);
  // The library asks to be dismissed through this guarded pointer, so a second request, or one
  // that arrives after the dialog was deleted, does nothing.
  QPointer<QDialog> owner(sheet);
  auto* library =
      new TranscriptLibraryView(TranscriptLibraryView::Dependencies{.session = session,
                                                                    .scheduler = scheduler,
                                                                    .appearance = appearance,
                                                                    .clipboard = clipboard,
                                                                    .dismiss =
                                                                        [owner] {
                                                                          if (owner) owner->close();
                                                                        }},
                                sheet);
  layout->addWidget(library);
  // The sizes come from the library's own hints and are set before the dialog opens, so it first
  // appears at the right size and can't be made smaller than its content allows.
  sheet->setMinimumSize(library->minimumSizeHint());
  sheet->resize(library->sizeHint());
  sheet->open();
  return sheet;
}

// --- the notch answer content ---

NotchAnswerView::ContentFactory notchAnswerContent(Scheduler& scheduler, PrompterModel& model,
                                                   const platform::DesktopAppearance& appearance,
                                                   PrompterShortcuts* shortcuts,
                                                   PrompterStatusRowFactory statusRow) {
  // The factory keeps the scheduler, model and appearance by reference and the shortcuts as a
  // plain pointer, so it must not be called after they are gone. AnswerWindowSet ensures this for
  // the shortcuts by releasing the notch form first.
  return [&scheduler, &model, &appearance, shortcuts, statusRow](
             QWidget* parent, const PrompterSource& source) -> QWidget* {
    const AnswerDisplayMode mode = AnswerDisplayMode::notch;
    PrompterEnvironment environment;
    environment.sampleAnswer = PrompterSample::answer(model.defaults());
    // The notch transcript takes its share of the screen the panel is on.
    if (const QScreen* screen = parent ? parent->screen() : nullptr) {
      // The available height leaves out what the desktop reserves, such as a task bar: on a screen
      // 1080 high with a bar of 40 it is 1040. Without a parent or a screen the environment keeps
      // its default height. The value is taken once, when the content is built.
      environment.visibleHeight = screen->availableGeometry().height();
    }
    // The answer's fit scroll reports to the model under an owner of its own.
    environment.model = &model;
    environment.defaults = &model.defaults();
    environment.selectionModel = &model;
    environment.shortcuts = shortcuts;
    environment.statusRow = statusRow;
    // The layout is read from the model at this moment, for the notch form. The environment is
    // moved in last, so every field has to be filled in before this line.
    return new PrompterContentView(mode, model.layout(mode), source, std::move(environment),
                                   scheduler, &appearance, parent);
  };
}

}  // namespace orvane::application_views
