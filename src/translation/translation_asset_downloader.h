#pragma once

#include <QCoroTask>
#include <QObject>
#include <QUuid>
#include <expected>
#include <functional>
#include <optional>

#include "foundation/async_reply.h"
#include "foundation/cancellation.h"
#include "foundation/scheduler.h"
#include "model/language_option.h"
#include "translation/on_device_translation_options.h"
#include "translation/translation_service_error.h"

namespace orvane {

// Gets the language pack of a pair before a session starts, one request at a time: it opens
// the language-pack window for the request and turns the window's outcome into the result of
// one awaited call. Main thread only.
class TranslationAssetDownloader : public QObject {
  Q_OBJECT

 public:
  struct Request {
    QUuid id;
    LanguageOption source;
    LanguageOption target;
    TranslationQuality quality = TranslationQuality::realtime;

    bool operator==(const Request&) const = default;
  };

  using Result = std::expected<void, TranslationServiceError>;
  using Completion = std::function<void(Result)>;
  using Dismiss = std::function<void()>;
  // Opens the interface for a request; returns what closes it.
  using Present = std::function<Dismiss(const Request&, Completion)>;

  TranslationAssetDownloader(Scheduler& scheduler, Present present);
  ~TranslationAssetDownloader() override;

  // Returns once the pair's pack is installed. Fails with a cancellation when busy with another
  // request, when `cancellation` fires, or when the window is closed or cancelled.
  QCoro::Task<Result> download(LanguageOption source, LanguageOption target,
                               TranslationQuality quality, CancellationToken cancellation = {});

  // Ends the request in progress with `result`; a request no longer current is ignored.
  void complete(const Request& request, Result result);

  std::optional<Request> currentRequest() const { return request_; }

 private:
  Scheduler& scheduler_;
  Present present_;
  std::optional<Request> request_;
  std::optional<AsyncReply<Result>> continuation_;
  Dismiss dismiss_;
};

}  // namespace orvane
