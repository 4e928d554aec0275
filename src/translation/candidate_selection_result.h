#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <expected>

#include "cloud/cloud_failure.h"
#include "foundation/cancellation.h"
#include "foundation/json.h"

namespace orvane {

class CloudClient;

// The service's choice among recognition candidates.
struct CandidateSelectionResult {
  qint64 index = 0;  // 0 is the original
  double probability = 0;
  bool fallback = false;  // the service declines to choose

  bool operator==(const CandidateSelectionResult&) const = default;

  // All three keys are required.
  static std::expected<CandidateSelectionResult, json::JsonError> decode(const QByteArray& bytes);
};

// POST "v1/jev/select" with the saved token (no sign-in, no renewal): signInRequired without a
// saved session, invalidResponse for a status outside 200–299, transport and decoding failures
// as they are. The request gives up after 1.2 s without progress.
QCoro::Task<std::expected<CandidateSelectionResult, CloudFailure>> requestCandidateSelection(
    const CloudClient& client, const QStringList& candidates, const QStringList& context,
    const QString& language, const CancellationToken& cancellation);

}  // namespace orvane
