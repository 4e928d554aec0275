/*
 * Builds the desktop application from its parts, launches it, answers menu, settings and quit
 * requests, and takes it down again. Startup makes the scheduler and settings first, then the
 * back-ends, the stores over them, and last the window controllers, each handed what was made
 * before it. Parts made later are reached through callbacks that look up a member pointer when
 * they run, and many of these test it for null because they can run before the part exists or
 * after it went. Launching then shows the shell and puts slow work off until its first frame.
 * Quitting saves the session and the reply records before copying what could not be saved, and the
 * destructor drops dependents before what they depend on.
 */
#include "app/application.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "app/after_first_frame.h"
#include "app/application_menu_bar.h"
#include "app/application_views.h"
#include "app/dark_panel_appearance.h"
#include "app/held_work.h"
#include "app/process_age.h"
#include "app/reply_assist_stores.h"
#include "app/single_instance.h"
#include "app/startup_migrations.h"
#include "app/store_reply_assistant.h"
#include "app/termination_signals.h"
#include "app/transcript_fallback.h"
#include "app/ui_bench_run.h"
#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "capture/main_thread_queue.h"
#include "cloud/account_store.h"
#include "cloud/api_key_files.h"
#include "cloud/assist_model_router.h"
#include "cloud/cloud_client.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/legacy_storage_migration.h"
#include "cloud/saved_session_files.h"
#include "cloud/ui_bench.h"
#include "foundation/app_info.h"
#include "foundation/app_paths.h"
#include "foundation/background.h"
#include "foundation/env.h"
#include "foundation/log.h"
#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/records/missed_question_store.h"
#include "interview/records/on_device_transcript_polisher.h"
#include "interview/reply/reply_assist_store.h"
#include "model/answer_display_mode.h"
#include "model/data_layout.h"
#include "model/prompter_layout_storage.h"
#include "model/text/ui_text_app.h"
#include "model/text/ui_text_storage.h"
#include "platform/audio/pulse_audio_capture_service.h"
#include "platform/desktop/alert.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/desktop_workspace.h"
#include "platform/desktop/dialog_stacking.h"
#include "platform/desktop/file_chooser.h"
#include "platform/desktop/keyboard_keeper.h"
#include "platform/desktop/portal_desktop_appearance.h"
#include "platform/desktop/qt_desktop_panel.h"
#include "platform/desktop/qt_pointer_events.h"
#include "platform/desktop/qt_screen_list.h"
#include "platform/desktop/qt_status_item.h"
#include "platform/desktop/screen_change_notifier.h"
#include "platform/desktop/xcb_input_focus.h"
#include "platform/documents/on_demand_document_reader.h"
#include "platform/intelligence/system_language_model_service.h"
#include "platform/keychain/secret_service_credential_store.h"
#include "platform/media/ffmpeg_media_service.h"
#include "platform/net/curl_http_transport.h"
#include "platform/reading/mecab_reading_service.h"
#include "platform/speech/pocketsphinx_speech_service.h"
#include "platform/spelling/hunspell_spell_checker.h"
#include "platform/synthesis/espeak_speech_synthesizer.h"
#include "platform/translation/apertium_translation_engine.h"
#include "session/first_launch_languages.h"
#include "session/language_pair.h"
#include "session/live_captures.h"
#include "session/system_feature_support.h"
#include "session/system_permissions.h"
#include "session/translation_session_store.h"
#include "speech/import/audio_chunk_transcriber.h"
#include "speech/import/media_duration.h"
#include "speech/live_speech_transcriber.h"
#include "speech/live_speech_transcriber_factory.h"
#include "speech/speech_model_availability.h"
#include "translation/live_cloud_translation.h"
#include "translation/on_device_translation_service.h"
#include "translation/translated_speech_output.h"
#include "translation/translation_asset_downloader.h"
#include "ui/design/panel_scheme.h"
#include "ui/design/wheel_focus_policy.h"
#include "ui/settings/data_folder_model.h"
#include "ui/windows/app_update_checker.h"
#include "ui/windows/build_version.h"
#include "ui/windows/launch_hooks.h"
#include "ui/windows/menu_bar_panel_controller.h"
#include "ui/windows/notch_shell_controller.h"
#include "ui/windows/placeholder_window_guard.h"
#include "ui/windows/prompter_model.h"
#include "ui/windows/prompter_window_controller.h"
#include "ui/windows/qt_settings_window.h"
#include "ui/windows/quit_coordinator.h"
#include "ui/windows/quit_widgets.h"
#include "ui/windows/reply_assistant.h"
#include "ui/windows/settings_window_controller.h"
#include "ui/windows/shell_animator.h"
#include "ui/windows/translation_asset_download_window_controller.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/quick_start_model.h"

namespace orvane {

namespace {

const QString kLogCategory = QStringLiteral("Application");

// dynamic_cast gives null both for a null panel and for one that is not a QtDesktopPanel, so
// callers need no check before the call but may get null back.
QWidget* widgetOf(platform::DesktopPanel* panel) {
  auto* qtPanel = dynamic_cast<platform::QtDesktopPanel*>(panel);
  return qtPanel != nullptr ? &qtPanel->widget() : nullptr;
}

// The settings window may not have been made yet. Its null pointer passes through here as a null
// widget, which the placeholder guard's callback relies on.
QWidget* widgetOf(SettingsWindow* window) {
  auto* qtWindow = dynamic_cast<QtSettingsWindow*>(window);
  return qtWindow != nullptr ? &qtWindow->widget() : nullptr;
}

}  // namespace

// The operating-system back-ends and the long-lived services the stores are built on.
struct Application::Services {
  // Members are initialised in the order they are declared below, whatever the order of this list.
  // A member that is handed another must therefore be declared after it, as the transcriber
  // factory is after speech and the availability after the factory. Destruction runs the other
  // way, so a dependent goes before what it was given.
  explicit Services(QtScheduler& scheduler, UserDefaults& defaults)
      : translation(scheduler),
        translator(translation),
        transcriberFactory(speech, scheduler),
        availability({.speech = speech,
                      .translation = translation,
                      .coordinator = transcriberFactory.reservationCoordinator()}),
        downloader(scheduler,
                   [this, &scheduler](const TranslationAssetDownloader::Request& request,
                                      TranslationAssetDownloader::Completion completion) {
                     // The controller deletes itself once its window closed.
                     QPointer<TranslationAssetDownloadWindowController> controller =
                         new TranslationAssetDownloadWindowController(
                             request, std::move(completion), translation, scheduler);
                     controller->open();
                     // The returned function is how the downloader closes the window early.
                     // QPointer turns null when the controller deletes itself, so a dismissal that
                     // comes after the user closed the window does nothing instead of reaching a
                     // dead object.
                     return std::function<void()>([controller] {
                       if (controller) controller->dismiss();
                     });
                   }),
        speechOutput(synthesizer),
        registry(defaults),
        cloudTranslation(scheduler),
        screens(platform::makeDesktopScreenList()),
        animator(scheduler),
        permissions(audio, speech) {
    // Speech and media are complete by the time the constructor body runs. The pointer is declared
    // after both, so the transcriber is also destroyed before them.
    chunkTranscriber = std::make_unique<AudioChunkTranscriber>(AudioChunkTranscriber::Dependencies{
        .speech = speech, .media = media, .scheduler = scheduler});
  }

  platform::PulseAudioCaptureService audio;
  platform::PocketsphinxSpeechService speech;
  platform::ApertiumTranslationEngine translation;
  OnDeviceTranslationService translator;
  LiveSpeechTranscriberFactory transcriberFactory;
  // Takes its coordinator from transcriberFactory, so the two work with the same reservations.
  // Moving this field above the factory would read the coordinator from an object not yet built.
  SpeechModelAvailability availability;
  TranslationAssetDownloader downloader;
  platform::EspeakSpeechSynthesizer synthesizer;
  TranslatedSpeechOutput speechOutput;
  platform::DesktopWorkspace workspace;
  platform::QtFileChooser fileChooser;
  // The briefing import's decoding and its transcription of recordings, chunk by chunk.
  platform::FfmpegMediaService media;
  // One for every page that reads a file the user chose; its module opens at the first read.
  std::shared_ptr<platform::OnDemandDocumentReader> documents =
      std::make_shared<platform::OnDemandDocumentReader>();
  std::unique_ptr<AudioChunkTranscriber> chunkTranscriber;
  QtClipboard clipboard;
  platform::SystemLanguageModelService languageModel;
  CloudSessionRegistry registry;
  LiveCloudTranslation cloudTranslation;
  std::unique_ptr<platform::ScreenList> screens;
  platform::PortalDesktopAppearance appearance;
  // The shell, the answer windows and the prompter are dark whatever the desktop's scheme.
  DarkPanelAppearance panelAppearance{appearance};
  platform::QtPointerEvents pointer;
  SpringShellAnimator animator;
  platform::MessageBoxAlert alert;
  platform::ScreenChangeNotifier screenChanges;
  ServiceSystemPermissions permissions;
};

// Only builds and connects the parts. The shell is shown and the tray item installed in
// finishLaunching, which is a separate call.
Application::Application(const QStringList& arguments, QObject* parent) : QObject(parent) {
  runStartup(arguments);
}

namespace {

// Runs the event loop's work until `ready` holds or `limit` passed: at exit, after the main
// loop ended, the recogniser's teardown still finishes on later turns.
template <class Ready>
void drainEvents(Ready ready, std::chrono::milliseconds limit) {
  // The condition is tested before the first turn, so one that already holds costs nothing. One
  // that never holds ends with the deadline, give or take the turn in progress. The 20 ms cap on a
  // turn keeps a steady stream of events from putting off the next look at the condition and the
  // clock.
  QDeadlineTimer deadline(limit);
  while (!ready() && !deadline.hasExpired()) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

}  // namespace

// Works in stages instead of leaving the parts to member destruction, because a recogniser or a
// briefing needs further event loop turns to stop. First go the triggers that could start new
// work, then capture is stopped and waited for, then the controllers go, and last the stores and
// back-ends. A reset pointer is null, so callbacks that run during the later drains and test it
// find nothing to act on.
Application::~Application() {
  // A signal from here on would reach for the session and the stores taken down below; the
  // application is ending anyway.
  if (signals_) signals_->stopListening();
  // The keeper was given a reference to inputFocus_ and a callback that reads shell_ and answers_
  // without a test, so it goes before all three.
  keyboard_.reset();
  inputFocus_.reset();
  // A launch hook or a timed run still waiting would reach for the windows taken down below.
  launchHook_.cancel();
  afterFirstFrame_.reset();
  benchStop_.cancel();
  if (session_) {
    session_->stopIfActive();
    if (const auto transcriber = session_->transcriber()) {
      // A QCoro task starts running when it is called, so the teardown is already under way while
      // the loop below polls for its end. After three seconds the destructor goes on even if the
      // recogniser has not finished.
      QCoro::Task<void> released = transcriber->stopAndWait();
      drainEvents([&] { return released.isReady(); }, std::chrono::seconds(3));
    }
  }
  // The talk of a briefing is stored before anything is taken down: the reply store ends the
  // capture once it has read the stop, and here when it could not read it in time.
  if (replyStores_ && replyStores_->briefing().isCapturing()) {
    BriefingSessionController& briefing = replyStores_->briefing();
    drainEvents([&briefing] { return !briefing.isCapturing(); }, std::chrono::milliseconds(500));
    if (briefing.isCapturing()) briefing.endCapture();
  }
  // The controllers go before the stores they hold weakly, the stores before their back-ends.
  menus_.reset();
  tray_.reset();
  updates_.reset();
  guard_.reset();
  quit_.reset();
  held_.reset();
  shell_.reset();
  shellViews_.reset();
  settings_.reset();
  dataFolder_.reset();
  answers_.reset();
  prompter_.reset();
  starter_.reset();
  workbench_.reset();
  // The assistant stops reading the session before the session goes.
  if (assistant_) assistant_->followSession(nullptr);
  // A sign-in still waiting on the keyring or the cloud may finish in the drain below, so the
  // account store outlives it; it stops asking the session taken down here.
  if (account_) account_->sessionActive = [] { return false; };
  session_.reset();
  // The condition is never true, so this runs events for the full 300 ms instead of waiting for
  // one result. The session is already gone here, while the account, the reply stores and the
  // back-ends are still alive for whatever finishes in that time.
  drainEvents([] { return false; }, std::chrono::milliseconds(300));
  account_.reset();
  assistant_.reset();
  replyStores_.reset();
  // The reply stores were given a plain pointer to the router, so it goes after them.
  router_.reset();
  // The session, quit coordinator, shell and answer windows all held references into this struct,
  // so it must stay until they are gone. The scheduler and the settings are not reset here at all:
  // they live until the members are destroyed after this body, and so outlast everything taken
  // down above.
  services_.reset();
  signals_.reset();
}

// The order of the blocks is the order of dependence: a store or controller gets references to
// objects made above it. Moving a block up would dereference an empty pointer, unless the use sits
// inside a callback that looks the member up later.
void Application::runStartup(const QStringList& arguments) {
  // Both are installed before this function makes any window or controller.
  WheelFocusPolicy::install();
  platform::DialogStacking::install();
  scheduler_ = std::make_unique<QtScheduler>();
  defaults_ = UserDefaults::openFile(app_paths::defaultsFile(), scheduler_->wallNow());
  // The arguments must be in place before the migrations, the back-ends and the stores below, as
  // all of these are handed the same settings object.
  defaults_->setArgumentDomain(arguments);
  // There is no session yet to carry a notice, so load problems are only logged here.
  // tellStoredFileProblems tells the user about them once launching has come far enough.
  if (const auto error = defaults_->loadError()) {
    log::error(kLogCategory, QStringLiteral("Settings not loaded, kept in memory: %1").arg(*error));
  }
  if (const auto aside = defaults_->setAside()) {
    log::error(kLogCategory, QStringLiteral("Settings not loaded, file kept as %1: %2")
                                 .arg(aside->keptAt, aside->reason));
  }

  // The tray controller exists from the start; it shows an item only once launched.
  tray_ = std::make_unique<MenuBarPanelController>(MenuBarPanelController::Dependencies{
      .defaults = *defaults_,
      .makeItem = [] { return platform::QtStatusItem::make(); },
      .screenWidths =
          [] {
            // Read from Qt at each call, so a screen plugged in or removed after startup is
            // counted correctly.
            QList<double> widths;
            for (const QScreen* screen : QGuiApplication::screens()) {
              widths.append(screen->geometry().width());
            }
            return widths;
          },
      .toggleShell =
          [this] {
            if (shell_) shell_->toggle();
          },
      .makePopoverContent = application_views::trayPopoverContent({
          .appearance = [this]() -> platform::DesktopAppearance* {
            // The tray controller is made before services_, so the appearance is looked up at each
            // call and is null until the back-ends exist.
            return services_ ? &services_->appearance : nullptr;
          },
          .openPanel =
              [this] {
                tray_->closePopover();
                if (shell_) shell_->setExpanded(true);
              },
          // The session's own windows take over from the popover, as after its other actions.
          .startSession =
              [this] {
                tray_->closePopover();
                startSession();
              },
          .openSettings =
              [this] {
                tray_->closePopover();
                openSettingsWindow();
              },
          .requestQuit =
              [this] {
                tray_->closePopover();
                requestQuit();
              },
      }),
      .pointer = [] { return QCursor::pos(); },
  });

  // Under the release identifier only, once; its own flag says whether it ran.
  runStartupMigrations(*defaults_, LegacyStorageMigration::Locations::standard());
  // Runs after the migrations and before any store below is made, on the data folder the settings
  // name at this point. The folder of the settings file is passed as well, because a custom data
  // folder can lie elsewhere.
  closeDataFoldersToOthers(DataLayout::current(*defaults_),
                           DataLayout::usesCustomFolder(*defaults_),
                           QFileInfo(app_paths::defaultsFile()).path());

  // Built after the migrations, since the cloud session registry inside works on the same
  // settings.
  services_ = std::make_unique<Services>(*scheduler_, *defaults_);
  // A short name for the struct services_ owns. Callbacks below keep references to it or its
  // members, which is sound only because the destructor resets services_ after the controllers and
  // stores that hold those callbacks.
  Services& s = *services_;
  // Drop-downs, menus and dialogs take the scheme of the window they open from.
  PanelSchemeFollower::install(&s.appearance);
  const LiveCaptures captures = LiveCaptures::make({.audio = s.audio,
                                                    .mainThread = MainThreadQueue::application(),
                                                    .scheduler = *scheduler_,
                                                    .transcriberFactory = s.transcriberFactory,
                                                    .standardDefaults = *defaults_});
  // The session is the centre that the assistant, prompter, quit coordinator and shell are later
  // attached to. It keeps using the scheduler, the settings and many of the back-ends, so those
  // must outlive it.
  session_ = std::make_unique<TranslationSessionStore>(TranslationSessionStore::Dependencies{
      .scheduler = *scheduler_,
      .settingsDefaults = *defaults_,
      .standardDefaults = *defaults_,
      .systemFeatureSupport =
          SystemFeatureSupport::current(s.speech, s.translation, s.languageModel),
      .translator = s.translator,
      .transcriberFactory = s.transcriberFactory,
      .systemAudioCapture = captures.systemAudio,
      .microphoneAudioCapture = captures.microphone,
      .audioCaptureService = s.audio,
      .ownVoice = captures.ownVoice,
      .speechModelAvailability = s.availability,
      .translationAssetDownloader = s.downloader,
      .speechOutput = s.speechOutput,
      .workspace = s.workspace,
      .spellChecker = platform::HunspellSpellChecker::shared(),
      .transcriptCheckpointInterval = 30,
      .cloudSessionRegistry = &s.registry,
      .cloudSessionClient = [this]() -> std::optional<CloudTranslationClient> {
        // The client is made when the session asks for one, not at startup, so the answer follows
        // the state of that moment. No client means no cloud translation client, which the caller
        // gets as an empty optional.
        auto client = CloudClient::make(*scheduler_);
        if (!client) return std::nullopt;
        return CloudTranslationClient(*client);
      },
      .transcriptPolisher = std::make_shared<OnDeviceTranscriptPolisher>(s.languageModel),
  });
  // A first launch starts with languages this machine recognises and translates, and with the
  // tier that translates them here.
  platform::ApertiumTranslationEngine& engine = s.translation;
  // Read once and copied into the callback below, so one answer holds for every pair tried during
  // this first choice of languages.
  const bool engineReady = engine.capabilities().liveTranslation;
  session_->applyFirstLaunchLanguages(
      {.recognised = recognisedLanguages(s.speech.installedLocales()),
       .translates =
           [&engine, engineReady](const LanguageOption& source, const LanguageOption& target) {
             // Without live translation the && stops at the first operand: no pair counts as
             // translatable and the engine is not asked about any. With it, a pair counts only if
             // its status is installed, so one in any other state is refused.
             return engineReady && engine.pairStatus(source.id, target.id) ==
                                       platform::LanguagePairStatus::installed;
           },
       .preferredLanguages = QLocale::system().uiLanguages(),
       .cloudSignedIn =
           [this] {
             // Signed in means two things here: a client can be made, and its saved session loads
             // from file. If either fails the answer is false.
             const auto client = CloudClient::make(*scheduler_);
             return client && client->sessionFiles().load().has_value();
           }});
  // Must follow applyFirstLaunchLanguages, which may just have chosen the target language read
  // here.
  storeGistLanguage(*defaults_, session_->targetLanguage());

  session_->setCloudTranslationBackend(&s.cloudTranslation);

  account_ = std::make_unique<AccountStore>(AccountStore::Services{
      .scheduler = scheduler_.get(),
      .makeClient = [this] { return CloudClient::make(*scheduler_); },
      .sessions = &s.registry,
      .fetchAccount = {},
      .now = {},
      .uiBench = {},
      .notifications = nullptr,
  });
  account_->installForegroundObserver();
  // A running, starting or paused session refuses sign-out and deletion; the sheets follow it.
  TranslationSessionStore* session = session_.get();
  // The lambda holds a bare pointer to the session. It stays valid because the destructor replaces
  // this function with one that returns false before it resets session_.
  account_->sessionActive = [session] {
    return session->isRunning() || session->isStarting() || session->isPaused();
  };
  // The three signals have the same member pointer type, so one loop connects them. The account
  // store is the receiver, so Qt drops the connections when either side is destroyed.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
        &TranslationSessionStore::isPausedChanged}) {
    connect(session, signal, account_.get(), &AccountStore::notifySessionActivityChanged);
  }
  // Turns Qt's activation into the notification that bears the account store's name for it. Going
  // inactive or hidden posts nothing.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
      NotificationCenter::defaultCenter().post(AccountStore::kApplicationDidBecomeActive);
    }
  });
  // The reply stores and the shell's views take this router by plain pointer, so it is made before
  // them and reset after them.
  router_ = std::make_unique<AssistModelRouter>(
      AssistModelRouter::standardServices(*scheduler_, s.registry, *defaults_));

  // The one reply assistant store, over the one persona and missed-question store; the views
  // read it through the seam.
  replyStores_ = std::make_unique<ReplyAssistStores>(
      ReplyAssistStores::Dependencies{.scheduler = *scheduler_,
                                      .defaults = *defaults_,
                                      .readings = platform::MecabReadingService::shared(),
                                      .router = router_.get(),
                                      .profilesFile = std::nullopt,
                                      .missedQuestionsFile = std::nullopt,
                                      .pool = nullptr,
                                      .documents = s.documents.get(),
                                      .briefingsDirectory = std::nullopt});
  assistant_ =
      std::make_unique<StoreReplyAssistant>(replyStores_->store(), &replyStores_->briefing());
  // Undone in the destructor by following null, since the assistant is kept alive longer than the
  // session.
  assistant_->followSession(session_.get());
  wireStoreProviders();

  workbench_ = std::make_unique<WorkbenchModel>(*defaults_, *scheduler_);
  starter_ = std::make_unique<QuickStartModel>(QuickStartModel::overStores(
      *session_, *workbench_, replyStores_->profiles(), &replyStores_->briefing(),
      &replyStores_->store(), &replyStores_->briefings()));
  starter_->showStoredChoices();
  prompter_ = std::make_unique<PrompterModel>(*defaults_, NotificationCenter::defaultCenter());
  prompter_->setSession(session_.get());
  // These callbacks reach the menus and the shell, which are made later than the answer windows.
  // They are looked up at the time of the call, and until they exist the call does nothing.
  answers_ = std::make_unique<application_views::AnswerWindowSet>(
      application_views::AnswerWindowSet::Dependencies{
          .scheduler = *scheduler_,
          .notifications = NotificationCenter::defaultCenter(),
          .defaults = *defaults_,
          .screens = *s.screens,
          .pointer = s.pointer,
          .appearance = s.panelAppearance,
          .model = *prompter_,
          .openSettings = [this] { openSettingsWindow(); },
          .requestQuit = [this] { requestQuit(); },
          .windowMade =
              [this](QWidget* window) {
                // The menu bar is built only after the shell's first frame. A window made earlier
                // is not lost: menus() attaches its shortcuts to the answer windows shown at that
                // moment, and windows made later come through here.
                if (menus_) menus_->attachShortcutsTo(window);
              },
          .workbench = workbench_.get(),
          .expandNotch =
              [this] {
                if (shell_) shell_->setExpanded(true);
              },
          .startSession = [this] { startSession(); },
      });
  held_ = std::make_unique<HeldWork>(
      HeldWork::Dependencies{.session = *session_,
                             .records = replyStores_->store(),
                             .briefings = replyStores_->briefings(),
                             .scheduler = *scheduler_,
                             .folders = transcript_fallback::standardFolders()});
  // Connected before the session is given its spill function below, so a spill that leads to a
  // notice finds the notices already wired.
  tellHeldWork();
  // Beyond what memory holds, the oldest unsaved transcript stays in its fallback folder alone.
  session_->spillUnsavedTranscript = [this](const UnsavedTranscript& transcript) {
    return held_->keepForGood(transcript);
  };
  quit_ = std::make_unique<QuitCoordinator>(QuitCoordinator::Dependencies{
      .scheduler = *scheduler_,
      .defaults = *defaults_,
      .alert = s.alert,
      .screens = *s.screens,
      .quitApplication = [] { QCoreApplication::exit(0); },
      .activateApplication = {},
      .makeHintPanel = [](const QString& text) -> std::unique_ptr<platform::DesktopPanel> {
        return std::make_unique<HintPanel>(text);
      },
      .keepClear = [this]() -> std::optional<platform::Rect> {
        // Tells the coordinator which area its hint must leave free. There is none while the shell
        // is missing, has no panel or has a hidden one, because the frame of a hidden panel would
        // block a place where nothing is seen.
        platform::DesktopPanel* pill = shell_ ? shell_->panel() : nullptr;
        if (pill == nullptr || !pill->isVisible()) return std::nullopt;
        return pill->frame();
      },
      .fileChooser = &s.fileChooser,
      .clipboard = &s.clipboard,
      .documentsFolder = app_paths::documentsFolder(),
      .homeFolder = app_paths::homeFolder(),
      .heldRecords = [this] { return held_->records(); },
      .markHeldRecordsTaken = [this] { held_->markRecordsTaken(); },
      .keepHeldWork =
          [this] {
            // The folders are read after keep(), so the answer includes the ones this very call
            // has just written to.
            held_->keep();
            return held_->keptFolders();
          },
      .heldWorkSavedElsewhere =
          [this](const QList<kept_files::Item>& items) { held_->savedElsewhere(items); },
  });
  quit_->setSession(session_.get());
  tellRecordSaveFailures();
  connect(quit_.get(), &QuitCoordinator::willTerminate, this, &Application::willTerminate);
  // A quit asked for by the session takes the same path through the coordinator as one from the
  // menus or the tray.
  session_->quitApplication = [this] { requestQuit(); };

  dataFolder_ = std::make_unique<DataFolderModel>(DataFolderModel::Dependencies{
      .defaults = *defaults_,
      .chooser = s.fileChooser,
      .workspace = s.workspace,
      .pool = BackgroundPool::general(),
      .relaunch = [this] { session_->relaunch(); },
      .bundleIdentifier = app_info::bundleIdentifier(),
      .clipboard = &s.clipboard,
  });
  // The controller gets a function that makes the window, not the window itself. Until the
  // settings are opened window() can therefore be null, and code here that may run earlier tests
  // it or passes the null on.
  settings_ = std::make_unique<SettingsWindowController>(SettingsWindowController::Dependencies{
      .workbench = *workbench_,
      .defaults = *defaults_,
      .makeWindow = application_views::settingsWindow(
          *defaults_, *account_, *scheduler_, replyStores_->profiles(), s.appearance,
          {.workspace = &s.workspace,
           .permissions = &s.permissions,
           .requestQuit = [this] { requestQuit(); },
           .version = build_version::installedVersion(
               build_version::executablePath(QCoreApplication::applicationFilePath()),
               build_version::compiledVersion()),
           .dataFolder = dataFolder_.get(),
           .clipboard = &s.clipboard,
           .fileChooser = &s.fileChooser,
           .documents = s.documents,
           .screens = s.screens.get(),
           .showAnswerDisplay = [this] { answers_->showAnswerDisplay(assistant_.get()); },
           .prompter = prompter_.get(),
           .resetDisplayFrame =
               [this](AnswerDisplayMode mode) { answers_->prompter().resetSavedFrame(mode); }}),
      .setShellExpanded =
          [this](bool expanded) {
            if (shell_) shell_->setExpanded(expanded);
          },
      .showStillInMenuBarHintOnce = [this] { quit_->showStillInMenuBarHintOnce(); },
  });
  // Must outlive shell_, whose views come from this object's factory; the destructor resets the
  // shell first. The shell and the update checker are passed as functions because neither exists
  // yet, and in a bench run the checker is never made.
  shellViews_ =
      std::make_unique<application_views::ShellViews>(application_views::ShellViews::Dependencies{
          .scheduler = *scheduler_,
          .appearance = s.panelAppearance,
          .session = *session_,
          .assistant = assistant_.get(),
          .workbench = *workbench_,
          .standardDefaults = *defaults_,
          .shell = [this] { return shell_.get(); },
          .interviewTraceEnabled = NotchShellController::interviewTraceSwitch(),
          .switchAssistantToInterview =
              [this] {
                if (assistant_) assistant_->setMode(AssistMode::interview);
              },
          .startSession = [this] { startSession(); },
          .assistStore = &replyStores_->store(),
          .profiles = &replyStores_->profiles(),
          .briefing = &replyStores_->briefing(),
          .briefingStore = &replyStores_->briefings(),
          .prompter = prompter_.get(),
          .screens = s.screens.get(),
          .requestQuit = [this] { requestQuit(); },
          .briefingUI = &replyStores_->briefingUI(),
          .briefingWorkflow = &replyStores_->briefingWorkflow(),
          .updates = [this] { return updates_.get(); },
          .workspace = &s.workspace,
          .permissions = &s.permissions,
          .fileChooser = &s.fileChooser,
          .documents = s.documents,
          .briefingImport =
              {.chooser = &s.fileChooser,
               .duration = [&s](QString path) { return mediaDuration(s.media, std::move(path)); },
               .transcribe =
                   [&s](QString path, QString locale, AudioChunk chunk, bool wholeFile,
                        CancellationToken cancellation) {
                     // Looks the transcriber up when a chunk is read. s is the struct behind
                     // services_, which the destructor resets after these views.
                     return s.chunkTranscriber->transcribeAudioChunk(
                         std::move(path), std::move(locale), chunk, wholeFile,
                         std::move(cancellation));
                   },
               .pool = &BackgroundPool::general(),
               .recognisedLocales = [&s] { return s.speech.installedLocales(); }},
          .missedQuestions = &replyStores_->missedQuestions(),
          .removalBriefings = &replyStores_->companyRemovalBriefings(),
          .router = router_.get(),
      });
  // Comes after the answer windows, settings, prompter and views, as it takes references or
  // pointers to them. The code above that mentions shell_ does so inside callbacks, which is why
  // it could be written before this line.
  shell_ = std::make_unique<NotchShellController>(NotchShellController::Dependencies{
      .scheduler = *scheduler_,
      .notifications = NotificationCenter::defaultCenter(),
      .screens = *s.screens,
      .pointer = s.pointer,
      .appearance = s.panelAppearance,
      .animator = s.animator,
      .workbench = *workbench_,
      .answers = *answers_,
      .makePanel = [] { return std::make_unique<platform::QtDesktopPanel>(); },
      .makeView = shellViews_->factory(),
      .prompter = prompter_.get(),
      .settings = settings_.get(),
      .userLeft =
          [this] {
            // The keyboard keeper exists only between finishLaunching and the first steps of the
            // destructor, a shorter life than the shell's.
            if (keyboard_) keyboard_->userLeft();
          },
  });
  connect(&s.screenChanges, &platform::ScreenChangeNotifier::screenParametersChanged, this, [this] {
    // Also heard while the application is being taken down.
    if (shell_) shell_->screenParametersChanged();
    if (answers_) answers_->screenParametersChanged();
  });
  // Listening starts last, because the handler uses the session, the reply store and the held work
  // without testing for null. The destructor stops it before anything else for the same reason.
  signals_ = std::make_unique<TerminationSignals>([this](int) { terminateBySignal(); });
}

void Application::wireStoreProviders() {
  wireSessionProviders(*session_, assistant_.get(), [this] {
    // This is wired before workbench_ is made, and the destructor resets the workbench while the
    // session still lives, so the pointer is tested on each call. Setting the step only when it
    // differs avoids a needless change.
    if (workbench_ && workbench_->step() != WorkbenchStep::prepare) {
      workbench_->setStep(WorkbenchStep::prepare);
    }
  });
}

void Application::startRetiredKeyCleanup() {
  // A missing flag counts as not done, so the cleanup starts at each launch until the flag has
  // been stored.
  if (defaults_->boolValue(QString::fromLatin1(RetiredKeyCleanup::kDoneKey)).value_or(false)) {
    return;
  }
  // The end does not wait for the keyring: the work holds copies of all it reads, and the
  // settings are written back on the main thread while they are still there.
  const QStringList services = RetiredKeyCleanup::retiredServices();
  const QString keyDirectory = apiKeyDirectory();
  // Carries the result from the pool to the second function. Both own the list through the shared
  // pointer, so it stays alive even if the application is destroyed in between.
  auto left = std::make_shared<QStringList>();
  BackgroundPool::general().dispatch(
      [services, keyDirectory, left] {
        *left = RetiredKeyCleanup::removeServices(
            services,
            [](const QString& service) -> std::expected<void, QString> {
              // Translates the keyring's error into plain text, the form removeServices takes, and
              // any success into an empty result.
              const auto removed = platform::SecretServiceCredentialStore::removeEveryItem(service);
              if (!removed) return std::unexpected(removed.error().detail);
              return {};
            },
            keyDirectory);
      },
      [defaults = QPointer<UserDefaults>(defaults_.get()), left] {
        // The pointer is null if the settings were destroyed while the pool was working. Nothing
        // is written then, and the next launch finds the flag as it was and tries again.
        if (defaults) RetiredKeyCleanup::finish(*defaults, *left);
      });
}

// Needs everything runStartup made. The launch hooks are handed over before the shell is shown,
// the tray and keyboard keeper follow it, and the icon, menus and dictionary wait for the first
// frame, or for one second if no frame comes. A bench run starts last.
void Application::finishLaunching() {
  const bool bench = UIBench::isEnabled();
  // Taken before any other launch work, so that the bench can tell how long the rest of this
  // function took. Outside a bench it is not used and stays zero.
  const double launchStart = bench ? processAgeMilliseconds() : 0;

  // Set ahead of show() below, because Qt hands this name to the desktop together with a window.
  QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));

  // The settings window is looked up on each call, since it may be made, or made again, long after
  // the guard was installed.
  guard_ = std::make_unique<PlaceholderWindowGuard>(
      *scheduler_, [this]() -> const QWidget* { return widgetOf(settings_->window()); });
  guard_->install();
  startRetiredKeyCleanup();
  (void)account_->refreshIfIdle();
  // A bench run makes no update checker, so no release is fetched while it measures. updates_
  // stays null, and the function given to the shell's views hands that null on.
  if (!bench) {
    const QString program = QCoreApplication::applicationFilePath();
    // Copied out so that the fetch function holds the scheduler itself and not this object. The
    // checker is reset in the destructor while the scheduler is still alive.
    Scheduler* scheduler = scheduler_.get();
    updates_ = std::make_unique<AppUpdateChecker>(
        *defaults_, *scheduler_, [program] { return build_version::runningShortVersion(program); },
        [scheduler] {
          return fetchLatestRelease(platform::CurlHttpTransport::shared(),
                                    BackgroundPool::longCalls(), *scheduler);
        });
    updates_->start();
  }

  shell_->setLaunchHooks([this] {
    // Only the exact value 1 turns the trace on; an unset variable or any other text leaves it
    // off.
    const bool interviewTrace = env::value("ORVANE_INTERVIEW_TRACE") == QStringLiteral("1");
    const LaunchHookPlan plan =
        chooseLaunchHook(LaunchHookInputs::read(*defaults_, interviewTrace));
    // The handle is kept because the hook may still be waiting on the scheduler when the
    // application ends; the destructor cancels it before the windows it would use are gone.
    launchHook_ = runLaunchHook(
        plan, *scheduler_,
        {.setExpanded =
             [this](bool expanded) {
               if (shell_) shell_->setExpanded(expanded);
             },
         .presentEditor = {},
         .openSettings =
             [this](std::optional<SettingsSection> section) { settings_->open(section); },
         .runDisplayDemo = {},
         .runLiveDemo =
             [this] {
               if (!session_->isRunning() && !session_->isStarting()) {
                 session_->startSession();
               }
             }});
  });
  shell_->show(session_.get(), assistant_.get());
  tray_->install(session_.get());
  // The shell first: open, it takes the keys; folded, the answers' window form does.
  inputFocus_ = std::make_unique<platform::XcbInputFocus>();
  keyboard_ = std::make_unique<platform::KeyboardKeeper>(*scheduler_, *inputFocus_, [this] {
    // The list is put together anew on each call, so answer windows opened or closed since the
    // last one are taken into account.
    QList<QWidget*> homes{widgetOf(shell_->panel())};
    homes.append(answers_->shownWindows());
    return homes;
  });

  // Also heard while the application is being taken down, after the menus went.
  const auto refreshMenus = [this] {
    if (menus_) menus_->refresh();
  };
  connect(session_.get(), &TranslationSessionStore::isRunningChanged, this, refreshMenus);
  connect(session_.get(), &TranslationSessionStore::isStartingChanged, this, refreshMenus);
  connect(session_.get(), &TranslationSessionStore::isPausedChanged, this, refreshMenus);
  connect(defaults_.get(), &UserDefaults::valueChanged, this, [refreshMenus](const QString& key) {
    // Of all the settings only the display form shows in the menus, through currentForm, so
    // changes to other keys cause no refresh.
    if (key == QLatin1String(kAnswerDisplayModeKey)) refreshMenus();
  });
  // What the pill's first frame does not need waits for it, since work queued before its map
  // holds the map back: the icon, the menus, whose standard icons load Qt's image plugins, and
  // the Japanese dictionary.
  afterFirstFrame_ = std::make_unique<AfterFirstFrame>(
      *scheduler_, widgetOf(shell_->panel()), std::chrono::seconds(1), [this] {
        // Read as PNG, so that no image plugin is loaded to guess the format.
        const QIcon icon(
            QPixmap::fromImage(QImageReader(QStringLiteral(":/AppIcon"), "png").read()));
        // A picture that could not be read gives a null icon. It is skipped, so the icon Qt would
        // use otherwise stays in place.
        if (!icon.isNull()) QApplication::setWindowIcon(icon);
        (void)menus();
        // The Japanese dictionary opens on the pool, before the first reading waits for it.
        BackgroundPool::general().dispatch(
            [] { (void)platform::MecabReadingService::shared().isAvailable(); }, [] {});
      });
  // Comes after the shell was given the session, as it is the session that carries the notice.
  tellStoredFileProblems();

  if (bench) startBench(launchStart);
}

// Builds the menu bar on the first call and returns that same one afterwards. The reference holds
// until the destructor resets menus_. Other code tests menus_ directly instead of calling this, so
// that a refresh or a new window does not build the menus before the first frame.
ApplicationMenuBar& Application::menus() {
  if (menus_) return *menus_;
  menus_ = std::make_unique<ApplicationMenuBar>(ApplicationMenuBar::Hooks{
      .flags =
          [this] {
            return CaptureFlags{.isRunning = session_->isRunning(),
                                .isStarting = session_->isStarting(),
                                .isPaused = session_->isPaused()};
          },
      .currentForm = [this] { return storedAnswerDisplayMode(*defaults_, *services_->screens); },
      .run =
          [this](MenuCommand command, std::optional<AnswerDisplayMode> form) {
            // The command and the form travel as plain numbers and are cast back in
            // runMenuCommand. An absent form stays absent instead of becoming zero, which would be
            // a valid number.
            runMenuCommand(static_cast<int>(command),
                           form ? std::optional<int>(static_cast<int>(*form)) : std::nullopt);
          },
  });
  // Catches up on windows that exist already: the shell's panel, the settings window if it was
  // made, and the answer windows on show. Later ones are attached by windowMade and
  // openSettingsWindow.
  menus_->attachShortcutsTo(widgetOf(shell_->panel()));
  if (SettingsWindow* window = settings_->window()) menus_->attachShortcutsTo(widgetOf(window));
  for (QWidget* window : answers_->shownWindows()) menus_->attachShortcutsTo(window);
  return *menus_;
}

// Carries out a command from the menu bar. formValue matters to chooseDisplayForm alone, which
// does nothing without it. The cases use the session, shell and answer windows untested, so this
// may run only while they are alive; the destructor drops the menus before them.
void Application::runMenuCommand(int commandValue, std::optional<int> formValue) {
  const auto command = static_cast<MenuCommand>(commandValue);
  switch (command) {
    case MenuCommand::openSettings:
    case MenuCommand::openSettingsFromCaptions:
      openSettingsWindow();
      return;
    case MenuCommand::toggleNotchPanel:
      shell_->toggle();
      return;
    case MenuCommand::quit:
      requestQuit();
      return;
    case MenuCommand::startOrStop: {
      const CaptureFlags flags{.isRunning = session_->isRunning(),
                               .isStarting = session_->isStarting(),
                               .isPaused = session_->isPaused()};
      // Decided from the same three flags the menus are given, read afresh at the moment of the
      // click. Whatever is not a start is treated as a stop, and stopIfActive covers the case
      // where there is nothing to stop.
      if (startStopCommand(flags) == CaptureCommand::start) {
        startSession();
      } else {
        session_->stopIfActive();
      }
      return;
    }
    case MenuCommand::pauseOrResume: {
      const CaptureFlags flags{.isRunning = session_->isRunning(),
                               .isStarting = session_->isStarting(),
                               .isPaused = session_->isPaused()};
      // The answer may be neither pause nor resume, as when no session is active; then both tests
      // fail and the command has no effect.
      const CaptureCommand next = pauseResumeCommand(flags);
      if (next == CaptureCommand::pause) session_->pauseSession();
      if (next == CaptureCommand::resume) session_->resumeSession();
      return;
    }
    case MenuCommand::openMainWindow:
      shell_->setExpanded(true);
      return;
    case MenuCommand::openInterviewPage:
      if (workbench_->step() != WorkbenchStep::live) workbench_->setStep(WorkbenchStep::live);
      shell_->setExpanded(true);
      return;
    case MenuCommand::toggleAnswers:
      answers_->toggleAnswers(assistant_.get());
      return;
    case MenuCommand::chooseDisplayForm:
      if (!formValue) return;
      // Stored first, so that whatever reads the settings while the windows are shown, or on the
      // notification after it, sees the new form and not the previous one.
      persistAnswerDisplayMode(static_cast<AnswerDisplayMode>(*formValue), *defaults_);
      answers_->showAnswerDisplay(assistant_.get());
      NotificationCenter::defaultCenter().post(
          QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
      return;
  }
}

// Goes through the quick start instead of calling the session directly, so the menu, tray, shell
// and answer windows start a session in the same way. After the destructor has dropped the starter
// a late call does nothing.
void Application::startSession() {
  if (starter_) starter_->quickStart();
}

void Application::startBench(double launchStart) {
  // Both values are ages of the process, so their difference is the time finishLaunching took.
  // With 120 ms at the start and 310 ms at the end, launching took 190 ms. Work put off until the
  // first frame is not waited for and need not be in that figure.
  benchPrint(QStringLiteral("launch_didFinish_start"), launchStart);
  benchPrint(QStringLiteral("launch_install_done"), processAgeMilliseconds());
  // The script gets functions instead of objects, so each step acts on the windows as they are at
  // that moment. Its exit ends the process through std::_Exit, which runs no destructors: neither
  // ~Application nor the saving in willTerminate takes place after a bench run. benchStop_ lets
  // the destructor cancel a run that is still going.
  UIBenchScript script{
      .setShellExpanded = [this](bool expanded) { shell_->setExpanded(expanded); },
      .openSettings = [this] { settings_->open(SettingsSection::notch); },
      .closeSettings =
          [this] {
            // There is nothing to close if the settings window was never made.
            if (SettingsWindow* window = settings_->window()) window->close();
          },
      .showAnswersIn =
          [this](AnswerDisplayMode place) {
            // The same three steps in the same order as the menu's choice of a form, so the bench
            // measures what a user would set off.
            persistAnswerDisplayMode(place, *defaults_);
            answers_->showAnswerDisplay(assistant_.get());
            NotificationCenter::defaultCenter().post(
                QString::fromLatin1(NotchShellController::kAnswerDisplayVisibilityDidChange));
          },
      .shellWindows = [this] { return QList<QWidget*>{widgetOf(shell_->panel())}; },
      .settingsWindows = [this] { return QList<QWidget*>{widgetOf(settings_->window())}; },
      .modeWindows = [this] { return answers_->shownWindows(); },
      .processAge = [] { return processAgeMilliseconds(); },
      .print = [](const QString& name, double ms) { benchPrint(name, ms); },
      .printDone = [] { benchPrintDone(); },
      .exit = [] { std::_Exit(0); },
  };
  (void)runUIBench(*scheduler_, std::move(script), benchStop_);
}

void Application::openSettingsWindow() {
  // The workbench is told before the window opens, so a window made by open() starts from the
  // state already set.
  workbench_->openSettings();
  settings_->open();
  // Only after open() is there sure to be a window to attach to. If the menus are not built yet
  // nothing is attached here, and menus() picks the window up when it builds them.
  if (menus_) menus_->attachShortcutsTo(widgetOf(settings_->window()));
}

void Application::reopen() {
  if (shell_) shell_->setExpanded(true);
}

// Only passes the request on. The coordinator decides how to go about it, and its willTerminate
// signal leads to the saving below.
void Application::requestQuit() { quit_->requestQuit(); }

void Application::willTerminate() {
  // The coordinator's signal and a termination signal can both lead here. The flag lets the first
  // caller save and makes later calls return at once, so records are not written twice.
  if (terminated_) return;
  terminated_ = true;
  // The session and the reply store write first. keep() follows because it copies to the fallback
  // folders what those writes could not store; run earlier, it would miss anything that fails
  // here.
  session_->flushForTermination();
  replyStores_->store().saveForTermination();
  // What the data folder did not take stays in the fallback folders, and the next start says
  // where.
  held_->keep();
  // The end is too near for a notice on screen, so the outcome goes to the log. Work that reached
  // a fallback folder is named with its place, and work that exists only in memory is named as
  // lost with the last failure.
  if (const QStringList kept = held_->keptNames(); !kept.isEmpty()) {
    log::error(kLogCategory, QStringLiteral("Not saved in the data folder, kept in %1: %2")
                                 .arg(held_->keptFolders().join(QStringLiteral(", ")),
                                      kept.join(QStringLiteral(", "))));
  }
  if (const QStringList lost = held_->inMemoryOnlyNames(); !lost.isEmpty()) {
    log::error(kLogCategory, QStringLiteral("Lost, not saved anywhere (%1): %2")
                                 .arg(lost.join(QStringLiteral(", ")), held_->lastKeepFailure()));
  }
}

void Application::tellHeldWork() {
  // Each connection below copies this small function, because the local itself is gone once
  // tellHeldWork returns. It logs before it shows, so the text is on record even if nobody sees
  // the notice.
  const auto tell = [this](const QString& notice) {
    log::error(kLogCategory, QStringLiteral("Notice: ") + notice);
    session_->showNotice(notice);
  };
  connect(held_.get(), &HeldWork::keptIn, this,
          [tell](const QString& folder, const QString& reason) {
            tell(UIText::unsavedWorkKeptIn(reason, folder));
          });
  connect(held_.get(), &HeldWork::heldInMemoryOnly, this,
          [tell](const QString& reason, const QString& failure) {
            tell(UIText::unsavedWorkInMemoryOnly(reason, failure));
          });
  connect(held_.get(), &HeldWork::copiesRemoved, this,
          [tell](const QString& folder) { tell(UIText::unsavedWorkSavedAfterAll(folder)); });
}

// Failures of the reply store arrive with their message. The briefing store only says that its
// error changed, so its text has to be read back from it.
void Application::tellRecordSaveFailures() {
  connect(&replyStores_->store(), &ReplyAssistStore::meetingRecordSaveFailed, this,
          [this](const QString& message) {
            log::error(kLogCategory, QStringLiteral("Notice: ") + message);
            session_->showNotice(message);
          });
  BriefingStore& briefings = replyStores_->briefings();
  // The lambda refers to the very object that sends the signal. Qt removes the connection when
  // that object is destroyed, so the reference cannot be used afterwards.
  connect(&briefings, &BriefingStore::saveErrorChanged, this, [this, &briefings] {
    // The signal also comes when an error is cleared. The text is empty then, and there is nothing
    // to tell.
    if (briefings.saveError().isEmpty()) return;
    log::error(kLogCategory, QStringLiteral("Notice: ") + briefings.saveError());
    session_->showNotice(briefings.saveError());
  });
}

// Gathers the problems found while loading and joins them into a single notice, one to a line. A
// settings file set aside and one folder with a kept transcript, for example, give one notice of
// two lines.
void Application::tellStoredFileProblems() {
  QStringList notices;
  // The two causes are tried in turn, so a file that was set aside is told as that alone, even if
  // a load problem is recorded as well.
  if (const auto aside = defaults_->setAside()) {
    notices.append(UIText::settingsSetAside(UIText::fileErrorText(aside->problem), aside->keptAt));
  } else if (const auto problem = defaults_->loadProblem()) {
    notices.append(UIText::settingsNotLoaded(UIText::fileErrorText(*problem)));
  }
  if (const auto failure = defaults_->lastWriteError()) {
    notices.append(UIText::settingsNotSaved(UIText::fileErrorText(*failure)));
  }
  // Both stores report a file set aside as an optional, empty when their file loaded normally, so
  // one loop serves them both.
  for (const auto& aside : {replyStores_->profiles().setAsideAtLoad(),
                            replyStores_->missedQuestions().setAsideAtLoad()}) {
    if (aside) notices.append(UIText::storedFileSetAside(aside->reason, aside->keptAt));
  }
  // These folders hold transcripts that an earlier run could not save in the data folder and kept
  // there as it ended.
  for (const QString& folder :
       transcript_fallback::takeUntold(transcript_fallback::standardFolders())) {
    notices.append(UIText::transcriptKeptAtEnd(folder));
  }
  if (const auto unguarded = SingleInstance::unguardedReason()) {
    notices.append(UIText::instanceUnguarded(*unguarded));
  }
  // With nothing to report, neither the log nor the session is touched.
  if (!notices.isEmpty()) {
    const QString notice = notices.join(QLatin1Char('\n'));
    log::info(kLogCategory, QStringLiteral("Notice: ") + notice);
    session_->showNotice(notice);
  }
  // Said once per run of failures; the signal may come from any thread.
  connect(
      defaults_.get(), &UserDefaults::writeFailed, this,
      [this] {
        // The call is queued to this object's thread and runs some time after the signal. A later
        // write may have succeeded by then, so the error is read again and nothing is shown if it
        // is gone.
        if (const auto failure = defaults_->lastWriteError()) {
          session_->showNotice(UIText::settingsNotSaved(UIText::fileErrorText(*failure)));
        }
      },
      Qt::QueuedConnection);
}

// Ends without going through the quit coordinator, so no question can hold it up. The session is
// stopped first so that what it still has is part of the flush in willTerminate, and exit comes
// last because it only makes the event loop return; the destructor then waits for the recogniser.
void Application::terminateBySignal() {
  session_->stopIfActive();
  willTerminate();
  QCoreApplication::exit(0);
}

}  // namespace orvane
