#pragma once

#include <QCoroTask>
#include <QString>
#include <chrono>
#include <expected>

#include "cloud/cloud_client.h"
#include "cloud/cloud_session_kind.h"
#include "translation/cloud_translation_backend.h"

namespace orvane {

// The cloud translation protocol spoken by one cloud client: the streamed "v1/translate" call
// and the announcement and closing of a cloud session. Each call checks the saved session
// itself (signing this computer in when there is none) and renews a rejected token once, as
// the authorised JSON calls do. Main thread; the HTTP exchange runs on the client's pool.
class CloudTranslationClient final : public CloudTranslationBackend {
 public:
  // How long the service may stay silent (idle time-outs of the transfers).
  static constexpr Duration kTranslateTimeout = std::chrono::milliseconds(3500);
  static constexpr Duration kStartSessionTimeout = std::chrono::seconds(5);
  static constexpr Duration kEndSessionTimeout = std::chrono::seconds(8);
  // The event stream of one translated sentence / the reply of a session call.
  static constexpr qsizetype kTranslateReplyLimit = 1024 * 1024;
  static constexpr qsizetype kSessionReplyLimit = 64 * 1024;

  explicit CloudTranslationClient(CloudClient client) : client_(std::move(client)) {}

  const CloudClient& client() const { return client_; }

  // "v1/session/start" with {"session", "kind", "ultra"} and "fulltext": true only when asked
  // for; the UI language goes in "Accept-Language". A network that is down gives offline;
  // other failures but the client's own errors and cancellation give skipped.
  QCoro::Task<std::expected<void, CloudTranslationFailure>> startCloudSession(
      const QString& id, CloudSessionKind kind, bool ultra, bool fulltext,
      const CancellationToken& cancellation = CancellationToken()) const;
  // "v1/session/end" with {"session"}; failures as for the start.
  QCoro::Task<std::expected<void, CloudTranslationFailure>> endCloudSession(
      const QString& id, const CancellationToken& cancellation = CancellationToken()) const;

  // The "Accept-Language" of the session calls for the current interface language.
  static QByteArray acceptLanguage();

 protected:
  QCoro::Task<Outcome> start(CloudTranslationRequest request, DeltaCallback onDelta,
                             CancellationToken cancellation) override;

 private:
  CloudClient client_;
};

}  // namespace orvane
