/*
 * Builds the root of the work window as one column of rows and keeps it in step with the model and
 * the session. Signals from the session, the model and the briefing source end in refreshPage,
 * which replaces the page when its kind or relevant mode changes, and in refreshRows, which shows
 * or hides the banner and quit row. The modal host and the overlay pages lie outside the column,
 * so they are stacked by hand, the overlays on top. Separately, tagged views ask for a frame
 * collection, which is posted once per burst and reported only when the merged result differs.
 */
#include "ui/workbench/workbench_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_content.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/notch/notch_page.h"
#include "ui/windows/quit_widgets.h"
#include "ui/windows/reply_assistant.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/interview_captions_page.h"
#include "ui/workbench/work_window_sheets.h"
#include "ui/workbench/workbench_empty_page.h"
#include "ui/workbench/workbench_top_bar.h"

namespace orvane {

namespace {

// Dynamic property that marks a view as tagged: workbenchFrameProbe writes the name and
// collectFrames finds views by it.
constexpr const char* kFrameNameProperty = "orvane.workbenchFrame";

// The search starts at the widget itself and gives null while it is not inside a work window, so
// callers must check.
WorkbenchView* rootOf(QWidget* widget) {
  for (QWidget* at = widget; at; at = at->parentWidget()) {
    if (auto* root = qobject_cast<WorkbenchView*>(at)) return root;
  }
  return nullptr;
}

// Tells the root that a tagged view moved, resized, showed or hid.
class FrameWatcher : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Looks the root up at each event instead of storing it, so a view tagged before it joins the
  // window, or moved to another parent, still reaches the right one. ParentChange is watched for
  // that case.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ParentChange:
        if (WorkbenchView* root = rootOf(qobject_cast<QWidget*>(watched))) root->scheduleFrames();
        break;
      default:
        break;
    }
    // Never consumes the event; the view handles it as usual.
    return false;
  }
};

// Empty room above the page for the notices floating over the root: as tall as they reach below
// the place where the page would begin, which is where the layout puts this room.
class NoticeRoom : public QWidget {
 public:
  explicit NoticeRoom(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orvane.workbench.noticeRoom"));
    setFixedHeight(0);
  }

  // The height is remembered because a later move of this room must work out the overlap again
  // without a new call from the host.
  void setCoveredHeight(int height) {
    covered_ = height;
    apply();
  }

 protected:
  // The top bar or the banner above changed: the page would begin elsewhere.
  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    apply();
  }

 private:
  // y() is where the page would begin, since this room sits directly in the root's column. Its own
  // height pushes only what lies below it, and the comparison avoids a needless relayout.
  void apply() {
    const int room = workbench_rules::noticeRoom(covered_, y());
    if (room != height()) setFixedHeight(room);
  }

  int covered_ = 0;
};

// An overlay page this build has nothing for: it says so, and Done closes it.
QWidget* emptyOverlay(const QString& name, const std::function<void()>& close,
                      platform::DesktopAppearance& appearance) {
  // Made without a parent: the caller takes ownership.
  auto* page = new QWidget();
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(20, 20, 20, 20);
  column->addWidget(new WorkbenchEmptyPage(name + QStringLiteral(".empty"), appearance, page), 1);
  auto* done = new WorkbenchCapsuleButton(UIText::closeLibrary(), true, DesignColor::accent,
                                          appearance, page);
  done->setObjectName(name + QStringLiteral(".done"));
  // The lambda holds its own copy of close, and the page as context ends the connection when the
  // page goes.
  QObject::connect(done, &QAbstractButton::clicked, page, [close] {
    if (close) close();
  });
  column->addWidget(done, 0, Qt::AlignHCenter);
  return page;
}

}  // namespace

// The watcher is a child of the view and dies with it. Outside a work window nothing is scheduled
// yet; the view's next watched event does it. A second call on the same view renames it and adds
// another watcher.
void workbenchFrameProbe(QWidget& view, const QString& name) {
  view.setProperty(kFrameNameProperty, name);
  view.installEventFilter(new FrameWatcher(&view));
  if (WorkbenchView* root = rootOf(&view)) root->scheduleFrames();
}

// isCaptionVisible_ is read from o_, not from the moved-from parameter, so o_ must stay declared
// before it in the class.
WorkbenchView::WorkbenchView(Options options, QWidget* parent)
    : QWidget(parent), o_(std::move(options)), isCaptionVisible_(o_.isCaptionVisible) {
  setObjectName(QStringLiteral("orvane.workbench"));
  // The cast drops the fraction: 900.7 gives 900.
  if (o_.fixedWidth) setFixedWidth(static_cast<int>(*o_.fixedWidth));
  // Taken before the session signals are connected, so the first one is compared with the state at
  // construction.
  wasActive_ = isActive();

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  topBar_ =
      new WorkbenchTopBar(WorkbenchTopBar::Options{.workbench = o_.workbench,
                                                   .session = o_.session,
                                                   .scheduler = o_.scheduler,
                                                   .appearance = o_.appearance,
                                                   .clock = o_.clock,
                                                   .isBriefing = isBriefing(),
                                                   .isEmbedded = o_.isEmbedded,
                                                   .trailingAccessory = o_.trailingAccessory,
                                                   .liveElapsedOverride = o_.liveElapsedOverride,
                                                   .requestQuit = o_.requestQuit},
                          this);
  column->addWidget(topBar_);
  if (o_.makeBanner) {
    // The banner shows and hides itself by its notice; the root only takes its row away on the
    // live step, through a holder, so that neither overrides the other.
    auto* holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    if (QWidget* made = o_.makeBanner(holder)) {
      holderLayout->addWidget(made);
      banner_ = holder;
      column->addWidget(banner_);
    } else {
      // A factory may return null. The holder then goes at once and banner_ stays null, which
      // refreshRows checks for.
      delete holder;
    }
  }
  noticeRoom_ = new NoticeRoom(this);
  column->addWidget(noticeRoom_);
  pageHost_ = new QWidget(this);
  pageHost_->setObjectName(QStringLiteral("orvane.workbench.content"));
  auto* pageLayout = new QVBoxLayout(pageHost_);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the page host the height that the other rows leave.
  column->addWidget(pageHost_, 1);
  workbenchFrameProbe(*pageHost_, QStringLiteral("content"));

  quitRow_ = new QWidget(this);
  auto* quitLine = new QHBoxLayout(quitRow_);
  quitLine->setContentsMargins(18, 6, 0, 12);
  quitLine->setSpacing(0);
  auto* quit = new QuitOrvaneButton(quitRow_);
  quit->setObjectName(QStringLiteral("orvane.workbench.quit"));
  quit->setColorScheme(colorSchemeOf(o_.appearance));
  connect(quit, &QAbstractButton::clicked, this, [this] {
    if (o_.requestQuit) o_.requestQuit();
  });
  quitLine->addWidget(quit);
  quitLine->addStretch(1);
  column->addWidget(quitRow_);
  workbenchFrameProbe(*quit, QStringLiteral("quit"));

  if (o_.makeModalHost) {
    // Not part of the column, so its geometry is set here and again in resizeEvent. It is raised
    // before buildOverlays, whose pages must end up above it.
    modalHost_ = o_.makeModalHost(this);
    if (modalHost_) {
      modalHost_->setGeometry(rect());
      modalHost_->raise();
    }
  }
  buildOverlays();

  // Activity is derived from all three flags, so a change in one of them leads to the same check.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
        &TranslationSessionStore::isPausedChanged}) {
    connect(&o_.session, signal, this, &WorkbenchView::sessionActivityChanged);
  }
  connect(&o_.workbench, &WorkbenchModel::stepChanged, this, [this] {
    refreshPage();
    refreshRows();
  });
  // Same precedence as isBriefing: the controller when there is one, otherwise the assistant.
  // Listening to the other source would refresh on a value that is not read.
  if (o_.briefing) {
    connect(o_.briefing, &BriefingSessionController::isEnabledChanged, this, [this] {
      topBar_->setBriefing(isBriefing());
      refreshPage();
    });
  } else if (o_.assist) {
    connect(o_.assist, &ReplyAssistant::briefingChanged, this, [this] {
      topBar_->setBriefing(isBriefing());
      refreshPage();
    });
  }
  connect(&o_.appearance, &platform::DesktopAppearance::changed, this, [this, quit] {
    quit->setColorScheme(colorSchemeOf(o_.appearance));
    update();
  });
  refreshPage(true);
  refreshRows();
}

WorkbenchView::~WorkbenchView() = default;

bool WorkbenchView::isActive() const {
  return workbench_rules::isSessionActive(o_.session.isRunning(), o_.session.isStarting(),
                                          o_.session.isPaused());
}

bool WorkbenchView::isBriefing() const {
  if (o_.briefing) return o_.briefing->isEnabled();
  return o_.assist && o_.assist->isBriefingEnabled();
}

void WorkbenchView::setCaptionVisible(bool visible) {
  if (isCaptionVisible_ == visible) return;
  isCaptionVisible_ = visible;
  emit isCaptionVisibleChanged();
}

void WorkbenchView::setCoveredHeight(int height) {
  // The cast holds because the constructor only ever stores a NoticeRoom here; the header knows it
  // as a plain QWidget.
  static_cast<NoticeRoom*>(noticeRoom_)->setCoveredHeight(height);
}

// Acts only when the combined activity flips. A change of one flag that leaves the session active,
// such as a pause that still counts as active, stops at the comparison.
void WorkbenchView::sessionActivityChanged() {
  const bool active = isActive();
  if (active == wasActive_) return;
  const bool was = wasActive_;
  // Stored before setStep, whose signal can run other handlers: a nested call then compares with
  // the new state and does not handle the same flip twice.
  wasActive_ = active;
  // A start failure message is passed in so that a failed start does not send the user to review.
  if (workbench_rules::movesToReviewAtEnd(was, active, o_.workbench.step(),
                                          o_.session.captureStartFailureMessage())) {
    o_.workbench.setStep(WorkbenchStep::review);
  }
  // Needed when the step stays, because the page also depends on activity. After a step change
  // that already replaced the page, this call returns early.
  refreshPage();
}

// Rebuilds the page unless the current one still fits. Turning briefing on during prepare keeps
// the page and what was entered there; on the live or companies page the kind can stay equal, yet
// the page is built anew for the other mode.
void WorkbenchView::refreshPage(bool force) {
  const bool briefing = isBriefing();
  const workbench_rules::StepPage kind =
      workbench_rules::stepPage(o_.workbench.step(), isActive(), briefing);
  // The prepare page keeps its own state (the kind) while the mode changes under it.
  const bool modeMatters =
      kind == workbench_rules::StepPage::live || kind == workbench_rules::StepPage::companies;
  if (!force && page_ && kind == pageKind_ && (!modeMatters || briefing == pageBriefing_)) return;
  if (page_) {
    // Hidden at once so the layout gives it no room, but deleted later: the change may come from a
    // signal of a control inside this page, which must survive until its handler returns.
    page_->hide();
    page_->deleteLater();
    page_ = nullptr;
  }
  pageKind_ = kind;
  pageBriefing_ = briefing;
  page_ = buildPage(kind);
  pageHost_->layout()->addWidget(page_);
  // A child added to a parent that is already visible stays hidden until shown.
  page_->show();
  scheduleFrames();
}

QWidget* WorkbenchView::buildPage(workbench_rules::StepPage kind) {
  using workbench_rules::StepPage;
  // Covers both an unset factory and one that returns null, so the caller gets a widget either
  // way.
  const auto orEmpty = [this](const PageFactory& make, const char* name) -> QWidget* {
    QWidget* made = make ? make(pageHost_) : nullptr;
    if (made) return made;
    return new WorkbenchEmptyPage(QString::fromLatin1(name), o_.appearance, pageHost_);
  };
  switch (kind) {
    case StepPage::prepare: {
      // The services below dereference the profile store, so without it there is only the empty
      // page.
      if (!o_.profiles) {
        return new WorkbenchEmptyPage(QStringLiteral("orvane.workbench.preparePage"), o_.appearance,
                                      pageHost_);
      }
      ReplyAssistStore* assist = o_.assistStore;
      BriefingStore* briefings = o_.briefingStore;
      auto* prepare = new QuickStartHomeView(
          QuickStartHomeView::Options{
              .session = o_.session,
              .defaults = o_.defaults,
              .appearance = o_.appearance,
              .services = QuickStartModel::overStores(o_.session, o_.workbench, *o_.profiles,
                                                      o_.briefing, assist, briefings),
              .bankRoot = o_.bankRoot,
              .makeCustomBankSheet = o_.makeCustomBankSheet,
          },
          pageHost_);
      // The page is the receiver, so these connections end with it and a replaced page is no
      // longer refreshed.
      if (assist) {
        connect(assist, &ReplyAssistStore::interviewCompaniesChanged, prepare,
                &QuickStartHomeView::refresh);
      }
      if (briefings) {
        connect(briefings, &BriefingStore::recordsChanged, prepare, &QuickStartHomeView::refresh);
      }
      return prepare;
    }
    case StepPage::live:
      // The mode is passed in once at construction, which is why refreshPage rebuilds this page
      // when it changes.
      return new WorkbenchLiveView(
          WorkbenchLiveView::Options{.session = o_.session,
                                     .workbench = o_.workbench,
                                     .defaults = o_.defaults,
                                     .scheduler = o_.scheduler,
                                     .appearance = o_.appearance,
                                     .clock = o_.clock,
                                     .isBriefing = isBriefing(),
                                     .elapsedOverride = o_.liveElapsedOverride,
                                     .hasNotchedScreen = o_.hasNotchedScreen,
                                     .makeBriefingSummary = o_.makeBriefingLiveSummary},
          pageHost_);
    case StepPage::review:
      return orEmpty(o_.makeReviewView, "orvane.workbench.reviewPage");
    case StepPage::briefingReview:
      return orEmpty(o_.makeBriefingReviewView, "orvane.workbench.briefingReviewPage");
    case StepPage::companies:
      return orEmpty(o_.makeCompaniesView, "orvane.workbench.companiesPage");
  }
  // Reached only by a value outside the enum; refreshPage uses the result without a null check.
  return new QWidget(pageHost_);
}

// One rule drives both rows. Only the banner's holder is touched, so a banner that hid itself
// stays hidden.
void WorkbenchView::refreshRows() {
  const bool shows = workbench_rules::showsQuitRow(o_.workbench.step());
  quitRow_->setVisible(shows);
  if (banner_) banner_->setVisible(shows);
  scheduleFrames();
}

// Creates the overlay pages from a table. The model's flag decides whether a page is open: its
// signal presents or closes the page, and a dismissal is written back through setFlag.
void WorkbenchView::buildOverlays() {
  struct OverlaySlot {
    double maxWidth;
    double maxHeight;
    bool scrimDismisses;
    const char* name;
    OverlayPageFactory make;
    std::function<bool()> flag;
    std::function<void(bool)> setFlag;
    std::function<void()> close;
    void (WorkbenchModel::*changed)();
  };
  // The lambdas below capture the model itself through this reference, so they stay valid after
  // the function returns.
  WorkbenchModel& w = o_.workbench;
  // The order matters: the build step picks its fallback by index (1 bank, 2 persona, 3 captions),
  // overlayPages() exposes the same order, and later pages are raised above earlier ones.
  const QList<OverlaySlot> overlaySlots{
      {560, 580, false, "orvane.workbench.onboardingPage", o_.makeOnboardingPage,
       [&w] { return w.isOnboardingPresented(); }, [&w](bool on) { w.setOnboardingPresented(on); },
       [&w] {
         // Onboarding has no scrim dismissal. Its close moves to prepare before the flag clears,
         // so the right page is already underneath.
         if (w.step() != WorkbenchStep::prepare) w.setStep(WorkbenchStep::prepare);
         w.setOnboardingPresented(false);
       },
       &WorkbenchModel::isOnboardingPresentedChanged},
      {880, 700, true, "orvane.workbench.bankPage", o_.makeBankEditorPage,
       [&w] { return w.isBankEditorPresented(); }, [&w](bool on) { w.setBankEditorPresented(on); },
       [&w] { w.setBankEditorPresented(false); }, &WorkbenchModel::isBankEditorPresentedChanged},
      {800, 720, true, "orvane.workbench.personaPage", o_.makePersonaEditorPage,
       [&w] { return w.isPersonaEditorPresented(); },
       [&w](bool on) { w.setPersonaEditorPresented(on); },
       [&w] {
         // Only the page's own close confirms the persona; a scrim tap closes it unconfirmed.
         w.setPersonaConfirmed(true);
         w.setPersonaEditorPresented(false);
       },
       &WorkbenchModel::isPersonaEditorPresentedChanged},
      {900, 620, true, "orvane.workbench.captionsPage", o_.makeCaptionsPage,
       [&w] { return w.isCaptionsPresented(); }, [&w](bool on) { w.setCaptionsPresented(on); },
       [&w] { w.setCaptionsPresented(false); }, &WorkbenchModel::isCaptionsPresentedChanged},
  };
  for (int index = 0; index < overlaySlots.size(); ++index) {
    const OverlaySlot& overlay = overlaySlots[index];
    const bool isCaptions = index == 3;
    const QString name = QString::fromLatin1(overlay.name);
    // Runs later, when the page needs its content, so it copies what it takes from the local
    // table. A supplied factory comes first, then the built-in sheet, then the empty page, so the
    // result is not null.
    auto build = [this, factory = overlay.make, close = overlay.close, name, index,
                  isCaptions]() -> std::unique_ptr<QWidget> {
      QWidget* made = factory ? factory(close, nullptr) : nullptr;
      if (!made && index == 1) {
        made = new BankEditorSheet(o_.assistStore, o_.workbench, o_.appearance, nullptr, close);
      }
      if (!made && index == 2 && o_.profiles) {
        made = new PersonaEditorSheet(*o_.profiles, o_.appearance, close);
      }
      if (!made && isCaptions && o_.makeCaptionBoard) {
        QWidget* board = o_.makeCaptionBoard(o_.captionViewport, nullptr);
        // board_ is a QPointer and turns null when the board is destroyed. It is set only on this
        // path, not when makeCaptionsPage supplies the content.
        board_ = board;
        made = new InterviewCaptionsSheet(
            InterviewCaptionsPage::Options{.session = o_.session,
                                           .scheduler = o_.scheduler,
                                           .appearance = o_.appearance,
                                           .board = board,
                                           .hasPane = o_.hasPrivacyPane,
                                           .startSession = o_.startSession},
            close);
      }
      if (!made) made = emptyOverlay(name, close, o_.appearance);
      return std::unique_ptr<QWidget>(made);
    };
    auto* page = new NotchPage(*this,
                               NotchPage::Options{.maxWidth = overlay.maxWidth,
                                                  .maxHeight = overlay.maxHeight,
                                                  .dismissOnScrimTap = overlay.scrimDismisses},
                               std::move(build), o_.scheduler, o_.appearance);
    page->setObjectName(name);
    // A scrim tap only clears the flag; the close action runs only from the page itself.
    page->onPresentedChanged = [setFlag = overlay.setFlag](bool presented) { setFlag(presented); };
    connect(&w, overlay.changed, page, [page, flag = overlay.flag] { page->setPresented(flag()); });
    // The flag may have been set before the connection existed, so the page takes the present
    // value once.
    page->setPresented(overlay.flag());
    page->raise();
    overlays_.append(page);
  }
}

// Does nothing without a listener. Ten requests before the posted task runs lead to one
// collection.
void WorkbenchView::scheduleFrames() {
  if (!o_.onFrames || framesPending_) return;
  framesPending_ = true;
  // The weak pointer expires with the root, so a task that runs after its destruction returns
  // before touching any member.
  o_.scheduler.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    // Cleared first, so a change made by the onFrames callback can schedule another round.
    framesPending_ = false;
    collectFrames();
  });
}

void WorkbenchView::collectFrames() {
  QList<workbench_rules::FrameReport> reports;
  for (QWidget* view : findChildren<QWidget*>()) {
    const QVariant name = view->property(kFrameNameProperty);
    // Visibility is judged relative to the root: a view on a hidden page is left out, while a
    // hidden window alone excludes nothing.
    if (!name.isValid() || !view->isVisibleTo(this)) continue;
    reports.append({name.toString(), QRectF(view->mapTo(this, QPoint(0, 0)), view->size())});
  }
  QMap<QString, QRectF> merged = workbench_rules::mergeFrames(reports);
  if (merged == frames_) return;
  // Stored before the callback, so frames() already returns the new map inside it. The callback is
  // checked again because collectFrames can be called directly.
  frames_ = std::move(merged);
  if (o_.onFrames) o_.onFrames(frames_);
}

void WorkbenchView::paintEvent(QPaintEvent*) {
  // Embedded, the background is left to the host.
  if (o_.isEmbedded) return;
  QPainter(this).fillRect(rect(), DesignColor::canvas.resolve(colorSchemeOf(o_.appearance)));
}

void WorkbenchView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The bank is read again at each show, so the page does not keep what it had when last hidden.
  if (o_.assistStore) o_.assistStore->reloadInterviewBank();
  scheduleFrames();
}

void WorkbenchView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (modalHost_) {
    modalHost_->setGeometry(rect());
    modalHost_->raise();
  }
  // Raising the modal host put it above the overlays, so they are raised again in list order.
  for (NotchPage* page : overlays_) page->raise();
  scheduleFrames();
}

}  // namespace orvane
