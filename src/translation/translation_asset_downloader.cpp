/*
 * Turns a window that answers through callbacks into one awaited call. Downloading stores the
 * request and a reply, opens the window and suspends. The window's completion, a cancellation and
 * the destructor all end in the same method, where the first one resolves the reply and later ones
 * no longer match the current request. The callbacks hold a weak pointer, as they may run after
 * the object is gone.
 */
#include "translation/translation_asset_downloader.h"

#include <QPointer>

namespace orvane {

TranslationAssetDownloader::TranslationAssetDownloader(Scheduler& scheduler, Present present)
    : scheduler_(scheduler), present_(std::move(present)) {}

TranslationAssetDownloader::~TranslationAssetDownloader() {
  // A caller still waiting learns that nobody will answer.
  if (request_) complete(*request_, std::unexpected(TranslationServiceError::cancelled()));
}

QCoro::Task<TranslationAssetDownloader::Result> TranslationAssetDownloader::download(
    LanguageOption source, LanguageOption target, TranslationQuality quality,
    CancellationToken cancellation) {
  if (cancellation.isCancelled() || request_) {
    co_return std::unexpected(TranslationServiceError::cancelled());
  }
  const Request request{QUuid::createUuid(), std::move(source), std::move(target), quality};

  QPointer<TranslationAssetDownloader> weak(this);
  Scheduler& scheduler = scheduler_;
  // Cancellation reaches the request through the main thread's queue, never directly.
  CancellationRegistration registration = cancellation.onCancel([weak, request, &scheduler] {
    scheduler.post([weak, request] {
      if (weak) weak->complete(request, std::unexpected(TranslationServiceError::cancelled()));
    });
  });
  // Catches a cancellation that came after the first check, before anything is stored or shown.
  if (cancellation.isCancelled()) co_return std::unexpected(TranslationServiceError::cancelled());

  AsyncReply<Result> reply;
  // Stored before presenting, because the presenter may complete the request within that call.
  request_ = request;
  continuation_ = reply;
  Completion completion = [weak, request](Result result) {
    if (weak) weak->complete(request, std::move(result));
  };
  Dismiss dismiss = present_(request, std::move(completion));
  if (request_ && request_->id == request.id) {
    dismiss_ = std::move(dismiss);
  } else if (dismiss) {
    dismiss();  // completed while presenting
  }

  // Only locals are used from here on: the destructor also resolves the reply, so the object may
  // be gone when this resumes.
  Result result = co_await reply.wait();
  registration.reset();
  co_return result;
}

void TranslationAssetDownloader::complete(const Request& request, Result result) {
  if (!request_ || request_->id != request.id) return;
  // The state is emptied before the calls below, so a dismissal that completes the same request
  // again finds none and returns.
  std::optional<AsyncReply<Result>> continuation = std::exchange(continuation_, {});
  Dismiss dismiss = std::exchange(dismiss_, {});
  request_.reset();
  if (dismiss) dismiss();
  if (continuation) continuation->resolve(std::move(result));
}

}  // namespace orvane
