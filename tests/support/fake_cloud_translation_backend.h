#pragma once

#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/shared_flight.h"
#include "translation/cloud_translation_backend.h"

namespace orvane::test {

// A scripted cloud translation backend. Each call waits until the test answers it (or answers
// at once through `autoReply`); a withdrawn call ends with a cancellation right away unless it
// was told to ignore withdrawal. Main thread only.
class FakeCloudTranslationBackend final : public CloudTranslationBackend {
 public:
  struct Call {
    CloudTranslationRequest request;
    DeltaCallback onDelta;
    CancellationToken cancellation;
    std::shared_ptr<SharedFlight<Outcome>> reply = std::make_shared<SharedFlight<Outcome>>();
    bool ignoresCancellation = false;

    bool answered() const { return reply->isFinished(); }
    void delta(const QString& piece) const { onDelta(piece); }
    void succeed(const QString& text, std::optional<TranslationUsage> usage = std::nullopt) const {
      reply->finish(CloudTranslationResult{text, usage});
    }
    void fail(const CloudTranslationFailure& failure) const {
      reply->finish(std::unexpected(failure));
    }
  };

  // Answers a call at once when it gives a value.
  std::function<std::optional<Outcome>(const CloudTranslationRequest&)> autoReply;
  // Calls from now on go on after being withdrawn, until answered.
  bool ignoreCancellation = false;

  const std::vector<std::shared_ptr<Call>>& calls() const { return calls_; }
  std::shared_ptr<Call> call(size_t index) const { return calls_.at(index); }
  std::shared_ptr<Call> lastCall() const { return calls_.back(); }
  // Calls not answered yet, oldest first.
  std::vector<std::shared_ptr<Call>> pending() const {
    std::vector<std::shared_ptr<Call>> waiting;
    for (const auto& call : calls_) {
      if (!call->answered()) waiting.push_back(call);
    }
    return waiting;
  }
  // The pending call for `text`, if any.
  std::shared_ptr<Call> pendingFor(const QString& text) const {
    for (const auto& call : calls_) {
      if (!call->answered() && call->request.text == text) return call;
    }
    return nullptr;
  }
  // Answers every pending call with "<text>" translated as "T(<text>)".
  void answerAll() const {
    for (const auto& call : pending())
      call->succeed(QStringLiteral("T(%1)").arg(call->request.text));
  }

 protected:
  QCoro::Task<Outcome> start(CloudTranslationRequest request, DeltaCallback onDelta,
                             CancellationToken cancellation) override {
    auto call = std::make_shared<Call>();
    call->request = std::move(request);
    call->onDelta = std::move(onDelta);
    call->cancellation = std::move(cancellation);
    call->ignoresCancellation = ignoreCancellation;
    calls_.push_back(call);
    if (autoReply) {
      if (std::optional<Outcome> answer = autoReply(call->request)) call->reply->finish(*answer);
    }
    return wait(call);
  }

 private:
  static QCoro::Task<Outcome> wait(std::shared_ptr<Call> call) {
    CancellationRegistration registration;
    if (!call->ignoresCancellation) {
      auto reply = call->reply;
      registration = call->cancellation.onCancel(
          [reply] { reply->finish(std::unexpected(CloudTranslationFailure::cancelled())); });
    }
    Outcome outcome = co_await call->reply->wait();
    co_return outcome;
  }

  std::vector<std::shared_ptr<Call>> calls_;
};

}  // namespace orvane::test
