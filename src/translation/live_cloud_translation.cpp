#include "translation/live_cloud_translation.h"

#include "translation/cloud_translation_client.h"

namespace orvane {
namespace {

QCoro::Task<CloudTranslationBackend::Outcome> failed(CloudTranslationFailure failure) {
  co_return std::unexpected(std::move(failure));
}

}  // namespace

LiveCloudTranslation::LiveCloudTranslation(Scheduler& scheduler)
    : makeClient_([&scheduler] { return CloudClient::make(scheduler); }) {}

QCoro::Task<CloudTranslationBackend::Outcome> LiveCloudTranslation::start(
    CloudTranslationRequest request, DeltaCallback onDelta, CancellationToken cancellation) {
  auto client = makeClient_();
  if (!client) return failed(CloudTranslationFailure(client.error()));
  // The call keeps its own copy of the client, which lives for this one call.
  CloudTranslationClient call(std::move(*client));
  return call.translate(request, onDelta, cancellation);
}

}  // namespace orvane
