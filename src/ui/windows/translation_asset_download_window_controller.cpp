/*
 * Shows the language-pack window while a coroutine prepares the pack, and reports the outcome
 * through a completion callback. The Cancel button, Escape and the close button do not close the
 * window; they report a cancellation, and the window goes once dismiss() is called. If preparation
 * is still running then, dismiss() cancels the session and leaves the closing to
 * finishPreparation(). The controller is a heap object that schedules its own deletion, so
 * callbacks and the coroutine hold it weakly.
 */
#include "ui/windows/translation_asset_download_window_controller.h"

#include <QGuiApplication>
#include <QScreen>

#include "ui/windows/translation_asset_download_window.h"

namespace orvane {

// `texts_` reads `request_`, because the parameter has been moved from by then. Members initialise
// in declaration order, so `request_` must stay declared before `texts_`.
TranslationAssetDownloadWindowController::TranslationAssetDownloadWindowController(
    Request request, Completion completion, platform::TranslationEngine& engine,
    Scheduler& scheduler)
    : request_(std::move(request)),
      completion_(std::move(completion)),
      engine_(engine),
      scheduler_(scheduler),
      texts_(translationAssetDownloadTexts(
          request_, engine.installHint(request_.source.id, request_.target.id))) {}

TranslationAssetDownloadWindowController::~TranslationAssetDownloadWindowController() {
  // closeWindow() clears `window_`, so a window is left here only when the controller is deleted
  // by another route.
  if (window_) {
    window_->closeNow();
    delete window_;
  }
}

void TranslationAssetDownloadWindowController::open() {
  // Once the controller is gone, the window's close request is allowed and its cancel does
  // nothing.
  QPointer<TranslationAssetDownloadWindowController> weak(this);
  window_ = new TranslationAssetDownloadWindow(
      texts_, [weak] { return weak ? weak->windowShouldClose() : true; },
      [weak] {
        if (weak) weak->cancel();
      });
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    window_->move(area.center() - QPoint(TranslationAssetDownloadWindow::kWidth / 2,
                                         TranslationAssetDownloadWindow::kHeight / 2));
  }
  window_->show();
  window_->raise();
  window_->activateWindow();

  auto session = engine_.makeSession(request_.source.id, request_.target.id,
                                     languagePackStrategy(engine_, request_.quality));
  // The task is not awaited; a QCoro task starts at once and runs on without its handle. The
  // request and completion are copied into it because the controller may go while it is suspended.
  // The engine and scheduler are references and must outlive it.
  prepare(weak, request_, completion_, std::move(session), engine_, scheduler_);
}

void TranslationAssetDownloadWindowController::dismiss() {
  // Set before the session is cancelled: if that resumes the coroutine at once,
  // finishPreparation() must already see the flag. The exchange empties the member before the
  // call, so a repeated dismiss() does not cancel twice.
  dismissalRequested_ = true;
  if (auto cancelSession = std::exchange(cancelSession_, {})) cancelSession();
  if (isPreparing_) return;  // finishPreparation() closes the window
  closeWindow();
}

void TranslationAssetDownloadWindowController::finishPreparation() {
  cancelSession_ = {};
  isPreparing_ = false;
  // Carries out a dismissal that came during preparation or from inside the completion.
  if (dismissalRequested_) closeWindow();
}

bool TranslationAssetDownloadWindowController::windowShouldClose() {
  // The completion may run again when prepare() ends, so it has to accept more than one call.
  completion_(std::unexpected(TranslationServiceError::cancelled()));
  return false;
}

void TranslationAssetDownloadWindowController::cancel() {
  completion_(std::unexpected(TranslationServiceError::cancelled()));
}

void TranslationAssetDownloadWindowController::closeWindow() {
  if (window_) {
    // Emptied first, so a second call finds no window. Repeating deleteLater() is harmless, as Qt
    // deletes the object once.
    TranslationAssetDownloadWindow* window = std::exchange(window_, nullptr);
    window->closeNow();
    window->deleteLater();
  }
  deleteLater();
}

QCoro::Task<void> TranslationAssetDownloadWindowController::prepare(
    QPointer<TranslationAssetDownloadWindowController> controller, Request request,
    Completion completion, std::shared_ptr<platform::TranslationSession> session,
    platform::TranslationEngine& engine, Scheduler& scheduler) {
  if (!controller || controller->dismissalRequested_) co_return;
  controller->isPreparing_ = true;
  // The captured shared pointer keeps the session alive for dismiss().
  controller->cancelSession_ = [session] { session->cancel(); };
  // The preparation counts as cancelled once its window is going away.
  // Named first: GCC 12 mishandles a converted lambda inside a co_await expression.
  const std::function<bool()> cancelled = [controller] {
    return !controller || controller->dismissalRequested_;
  };
  auto result = co_await prepareLanguagePack(session, engine, request, scheduler, cancelled);

  // The controller may vanish during the wait or inside the completion, hence a check before each
  // use. `isPreparing_` stays true while the completion runs, so a dismiss() from there returns
  // early and finishPreparation() closes the window.
  if (controller) controller->cancelSession_ = {};
  completion(std::move(result));
  if (controller) controller->finishPreparation();
}

TranslationAssetDownloader::Present makeTranslationAssetDownloadPresenter(
    platform::TranslationEngine& engine, Scheduler& scheduler) {
  return [&engine, &scheduler](const TranslationAssetDownloader::Request& request,
                               TranslationAssetDownloader::Completion completion)
             -> TranslationAssetDownloader::Dismiss {
    if (!engine.capabilities().liveTranslation) {
      // Runs before the caller has its dismiss function, which here is an empty one that can still
      // be called.
      completion(std::unexpected(TranslationServiceError::engineUnavailable()));
      return [] {};
    }
    // Created without a parent: it stays until dismiss() leads to closeWindow(), even after
    // preparation has ended.
    auto* controller =
        new TranslationAssetDownloadWindowController(request, completion, engine, scheduler);
    controller->open();
    QPointer<TranslationAssetDownloadWindowController> weak(controller);
    return [weak] {
      if (weak) weak->dismiss();
    };
  };
}

}  // namespace orvane
