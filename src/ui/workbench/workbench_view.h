#pragma once

#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/scheduler.h"
#include "model/start_failure_recovery.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/workbench_window_actions.h"
#include "ui/notch/caption_feed_viewport.h"
#include "ui/workbench/quick_start_home_view.h"
#include "ui/workbench/workbench_live_view.h"
#include "ui/workbench/workbench_rules.h"

namespace orvane {

class AssistProfileStore;
class BriefingSessionController;
class BriefingStore;
class NotchPage;
class ReplyAssistStore;
class ReplyAssistant;
class TranslationSessionStore;
class UserDefaults;
class WorkbenchModel;
class WorkbenchTopBar;

// Reports `view`'s frame, named `name`, to the work window around it: relative to the root's
// top-left corner, re-reported whenever it moves, resizes, shows or hides. A name reported by two
// views keeps the one later in the widget tree.
void workbenchFrameProbe(QWidget& view, const QString& name);

// The root of the work window: the top bar, the update banner, the room kept for floating
// notices, the page of the current step and the quit row, under the briefing modal host and the
// four pages that open over it (onboarding, question bank, persona, captions). It follows the
// stores and the model; it moves the step by itself only from live to review when a session ends
// without a start failure, and to prepare when the onboarding closes.
class WorkbenchView : public QWidget {
  Q_OBJECT

 public:
  // Builds the caption board over `viewport`, whose owner outlives the board.
  using CaptionBoardFactory =
      std::function<QWidget*(CaptionFeedViewportState& viewport, QWidget* parent)>;
  // A page of another view; none gives a page that says it has nothing yet.
  using PageFactory = std::function<QWidget*(QWidget* parent)>;
  // A page over the root; `close` is its own close action (its done control).
  using OverlayPageFactory = std::function<QWidget*(std::function<void()> close, QWidget* parent)>;

  struct Options {
    TranslationSessionStore& session;
    ReplyAssistant* assist = nullptr;
    WorkbenchModel& workbench;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    // The standard defaults: the answer display form, the answer style, full translation.
    UserDefaults& defaults;
    bool isCaptionVisible = false;
    CaptionFeedViewportState& captionViewport;
    WorkbenchWindowActions windowActions = {};
    std::optional<double> fixedWidth = std::nullopt;
    bool isEmbedded = false;
    // The panel's collapse button, placed at the end of the top bar; may be null.
    QWidget* trailingAccessory = nullptr;
    // The merged frame reports, on every change.
    std::function<void(const QMap<QString, QRectF>& frames)> onFrames = nullptr;
    std::optional<double> liveElapsedOverride = std::nullopt;
    CaptionBoardFactory makeCaptionBoard = nullptr;
    // The captions page's start: the application's one start, as the prepare page's; empty
    // starts the store alone.
    std::function<void()> startSession = nullptr;

    // The stores the prepare page and the live step work on; without them the prepare page
    // cannot start and the work window stays in interview mode.
    ReplyAssistStore* assistStore = nullptr;
    AssistProfileStore* profiles = nullptr;
    BriefingSessionController* briefing = nullptr;
    BriefingStore* briefingStore = nullptr;
    // The capture clock the live clocks read.
    LiveClockText::ClockSource clock = nullptr;
    // The application's quit, which asks first while a session runs.
    std::function<void()> requestQuit = nullptr;
    std::function<bool()> hasNotchedScreen = nullptr;
    // The interview bank folder the custom bank sheet saves into.
    QString bankRoot = {};

    // A modal host laid over the whole content, raised (the briefing's modal pages).
    std::function<QWidget*(QWidget* parent)> makeModalHost = nullptr;
    // The update banner row, absent on the live step.
    std::function<QWidget*(QWidget* parent)> makeBanner = nullptr;
    PageFactory makeCompaniesView = nullptr;
    PageFactory makeBriefingReviewView = nullptr;
    PageFactory makeReviewView = nullptr;
    PageFactory makeBriefingLiveSummary = nullptr;
    QuickStartHomeView::CustomBankSheetFactory makeCustomBankSheet = nullptr;
    OverlayPageFactory makeOnboardingPage = nullptr;
    OverlayPageFactory makeBankEditorPage = nullptr;
    OverlayPageFactory makePersonaEditorPage = nullptr;
    // Replaces the bare caption board of the captions page.
    OverlayPageFactory makeCaptionsPage = nullptr;
    // Whether the desktop has the settings page of a permission; none: it has every page.
    std::function<bool(PrivacySettingsPane pane)> hasPrivacyPane = nullptr;
  };

  explicit WorkbenchView(Options options, QWidget* parent = nullptr);
  ~WorkbenchView() override;

  bool isCaptionVisible() const { return isCaptionVisible_; }
  void setCaptionVisible(bool visible);
  bool isEmbedded() const { return o_.isEmbedded; }
  // How far down from its top notices floating over it reach (its host's failure card and
  // toast): the page starts below them.
  void setCoveredHeight(int height);
  // The caption board of the open captions page; null while the page is closed.
  QWidget* captionBoard() const { return board_; }
  QWidget* trailingAccessory() const { return o_.trailingAccessory; }
  CaptionFeedViewportState& captionViewport() { return o_.captionViewport; }
  const WorkbenchWindowActions& windowActions() const { return o_.windowActions; }

  WorkbenchTopBar& topBar() const { return *topBar_; }
  workbench_rules::StepPage stepPage() const { return pageKind_; }
  QWidget* stepPageWidget() const { return page_; }
  bool isBriefing() const;
  // The four pages over the root, in order: onboarding, bank, persona, captions.
  QList<NotchPage*> overlayPages() const { return overlays_; }
  const QMap<QString, QRectF>& frames() const { return frames_; }
  // Collects the frame reports now (they are otherwise collected shortly after a change).
  void collectFrames();
  void scheduleFrames();

 signals:
  void isCaptionVisibleChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void sessionActivityChanged();
  void refreshPage(bool force = false);
  QWidget* buildPage(workbench_rules::StepPage kind);
  void refreshRows();
  void buildOverlays();
  bool isActive() const;

  Options o_;
  bool isCaptionVisible_;
  bool wasActive_ = false;
  WorkbenchTopBar* topBar_ = nullptr;
  QWidget* banner_ = nullptr;
  QWidget* noticeRoom_ = nullptr;
  QWidget* pageHost_ = nullptr;
  QWidget* page_ = nullptr;
  workbench_rules::StepPage pageKind_ = workbench_rules::StepPage::prepare;
  bool pageBriefing_ = false;
  QWidget* quitRow_ = nullptr;
  QWidget* modalHost_ = nullptr;
  QList<NotchPage*> overlays_;
  QPointer<QWidget> board_;
  QMap<QString, QRectF> frames_;
  bool framesPending_ = false;
  // The frame collection posted for later runs only while the view lives.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
