#pragma once

#include <QString>
#include <optional>

#include "cloud/assist_model_router.h"

namespace orvane {

// Every failure of a briefing AI request: a reply that could not be read, a briefing without
// transcript, or the failure of the call itself (cancellation and time-out included), passed
// through as the router gave it.
class BriefingError {
 public:
  enum class Kind { badOutput, emptyTranscript, call };

  // `kind` names the reply: "纪要", "实时要点" or "改稿建议".
  static BriefingError badOutput(const QString& kind);
  static BriefingError emptyTranscript();
  BriefingError(AssistFailure failure);  // NOLINT(google-explicit-constructor)

  Kind kind() const { return kind_; }
  const QString& replyKind() const { return replyKind_; }
  const AssistFailure* callFailure() const { return failure_ ? &*failure_ : nullptr; }
  bool isCancelled() const { return failure_ && failure_->isCancelled(); }
  bool isTimeout() const { return failure_ && failure_->isTimeout(); }
  QString localizedDescription() const;

  bool operator==(const BriefingError&) const = default;

 private:
  explicit BriefingError(Kind kind, QString replyKind = {})
      : kind_(kind), replyKind_(std::move(replyKind)) {}

  Kind kind_ = Kind::call;
  QString replyKind_;
  std::optional<AssistFailure> failure_;
};

}  // namespace orvane
