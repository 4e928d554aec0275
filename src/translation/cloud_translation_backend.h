#pragma once

#include <QCoroTask>
#include <QString>
#include <expected>
#include <functional>

#include "foundation/cancellation.h"
#include "translation/cloud_translation_error.h"
#include "translation/cloud_translation_request.h"
#include "translation/cloud_translation_result.h"

namespace orvane {

// Where cloud translations of single chunks come from. Calls start on the main thread and may
// run at the same time.
class CloudTranslationBackend {
 public:
  // Receives each streamed piece of the translation alone, in order, on any thread; never
  // after the call has ended.
  using DeltaCallback = std::function<void(const QString& delta)>;
  using Outcome = std::expected<CloudTranslationResult, CloudTranslationFailure>;

  virtual ~CloudTranslationBackend() = default;

  // The complete translation of `request.text`. Cancelling `cancellation` withdraws the call,
  // which then ends with a cancellation. The arguments are copied before the call suspends.
  QCoro::Task<Outcome> translate(const CloudTranslationRequest& request,
                                 const DeltaCallback& onDelta,
                                 const CancellationToken& cancellation) {
    return start(request, onDelta, cancellation);
  }

 protected:
  // By value: an implementation that is a coroutine keeps its own copies.
  virtual QCoro::Task<Outcome> start(CloudTranslationRequest request, DeltaCallback onDelta,
                                     CancellationToken cancellation) = 0;
};

}  // namespace orvane
