#pragma once

#include <expected>
#include <functional>

#include "cloud/cloud_client.h"
#include "translation/cloud_translation_backend.h"

namespace orvane {

class Scheduler;

// The live session's cloud translation backend: every call builds a fresh cloud client by the
// standard recipe and translates through it. Holds no state of its own.
class LiveCloudTranslation final : public CloudTranslationBackend {
 public:
  using ClientFactory = std::function<std::expected<CloudClient, CloudError>()>;

  // The standard recipe (CloudClient::make); `scheduler` must outlive the backend.
  explicit LiveCloudTranslation(Scheduler& scheduler);
  explicit LiveCloudTranslation(ClientFactory makeClient) : makeClient_(std::move(makeClient)) {}

 protected:
  // A base address that is not acceptable fails with invalidEndpoint; nothing is sent.
  QCoro::Task<Outcome> start(CloudTranslationRequest request, DeltaCallback onDelta,
                             CancellationToken cancellation) override;

 private:
  ClientFactory makeClient_;
};

}  // namespace orvane
