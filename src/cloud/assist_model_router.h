#pragma once

#include <QString>
#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "cloud/ai_request.h"
#include "cloud/blocking_clock.h"
#include "cloud/chat_completions_client.h"
#include "cloud/cloud_client.h"
#include "cloud/cloud_failure.h"
#include "cloud/cloud_session_kind.h"
#include "cloud/main_thread_bridge.h"
#include "foundation/cancellation.h"

class QThreadPool;

namespace orvane {

class CloudSessionRegistry;
class UserDefaults;

// The provider that produced an AI text; records keep it by its raw value.
enum class AssistProvider { orvaneCloud, deepSeek };

QString toRaw(AssistProvider provider);  // "orvaneCloud", "deepSeek"
std::optional<AssistProvider> assistProviderFromRaw(const QString& raw);

// Which providers are tried, in order.
enum class AssistRoute : std::uint8_t {
  cloudOnly = 0,                 // the own cloud
  cloudThenChatCompletions = 1,  // the own cloud, then the outside service
  deepSeekOnly = 2,              // the outside service
};

// A failure of an AI completion, as its provider reported it. The caller's cancellation and
// the deadline are transport errors of the kinds cancelled and timedOut.
class AssistFailure {
 public:
  AssistFailure(CloudFailure failure) : value_(std::move(failure)) {}
  AssistFailure(ChatCompletionsFailure failure) : value_(std::move(failure)) {}

  const CloudFailure* cloudFailure() const { return std::get_if<CloudFailure>(&value_); }
  const ChatCompletionsFailure* chatFailure() const {
    return std::get_if<ChatCompletionsFailure>(&value_);
  }
  // The transport error, when the failure is one.
  const platform::TransportError* transportError() const;
  bool isCancelled() const;
  bool isTimeout() const;

  QString localizedDescription() const;
  QString logDescription() const;

  bool operator==(const AssistFailure&) const = default;

 private:
  std::variant<CloudFailure, ChatCompletionsFailure> value_;
};

struct AssistCompletion {
  QString text;
  AssistProvider provider = AssistProvider::orvaneCloud;
  bool operator==(const AssistCompletion&) const = default;
};

// The one way the application's features obtain an AI completion. complete() blocks its
// (background) thread while a cloud job streams the answer on a thread of the router's own,
// passing the growing answer to the caller. A provider that fails before any text reached the
// caller gives way to the next provider of the route; once text was streamed, its failure
// ends the call. Thread-safe; never call complete() on the main thread.
class AssistModelRouter {
 public:
  // The granularity of the caller's deadline and cancellation checks.
  static constexpr Duration kWaitSlice = std::chrono::milliseconds(50);
  // Back-off before the n-th retry after a 502–504: n × 0.7 s; at most two retries.
  static constexpr Duration kRetryStep = std::chrono::milliseconds(700);
  static constexpr int kMaxRetries = 2;

  // Receives the whole answer so far (never a fragment, never empty) and its provider, on a
  // thread other than the caller's, never after complete() has returned.
  using TextCallback = std::function<void(const QString& text, AssistProvider provider)>;
  using ChatCall = std::function<std::expected<QString, ChatCompletionsFailure>(
      const QString& system, const QString& user, const ChatCompletionsClient::TextUpdate& onText,
      double timeoutSeconds)>;

  struct Services {
    // Builds the cloud client afresh for each attempt (the configured base address).
    std::function<std::expected<CloudClient, CloudError>()> makeClient;
    // Runs the client's sign-ins, which belong to the main thread.
    std::shared_ptr<MainThreadBridge> mainThread;
    CloudSessionRegistry* sessions = nullptr;
    // Read for the full-translation setting; thread-safe.
    const UserDefaults* defaults = nullptr;
    std::shared_ptr<BlockingClock> clock;
    // The outside chat-completions service.
    ChatCall chat;
  };

  explicit AssistModelRouter(Services services);
  // Waits for cloud jobs still running; each was cancelled or is about to end.
  ~AssistModelRouter();
  AssistModelRouter(const AssistModelRouter&) = delete;
  AssistModelRouter& operator=(const AssistModelRouter&) = delete;

  // The production services: the client recipe on `scheduler`, the application's main thread,
  // the steady clock and the standard DeepSeek client. Everything passed must outlive the
  // router.
  static Services standardServices(Scheduler& scheduler, CloudSessionRegistry& sessions,
                                   const UserDefaults& defaults);

  // `request` serves the own cloud, `system` and `user` the outside service; `timeoutSeconds`
  // applies to each. Blocks until the answer is complete, the deadline passes (timedOut) or
  // `cancellation` fires (cancelled), noticed within kWaitSlice.
  std::expected<AssistCompletion, AssistFailure> complete(
      AssistRoute route, const TextCallback& onText, std::optional<AIRequest> request,
      const QString& system, const QString& user, double timeoutSeconds,
      const CancellationToken& cancellation = CancellationToken());

  // The cloud session kind whose identifier a request of `task` carries; nothing for tasks
  // sent without one.
  static std::optional<CloudSessionKind> sessionKind(AIRequest::Task task);

 private:
  struct Progress;

  std::expected<QString, AssistFailure> attempt(
      AssistProvider provider, const std::shared_ptr<Progress>& progress,
      const TextCallback& onText, std::optional<AIRequest> request, const QString& system,
      const QString& user, double timeoutSeconds, const CancellationToken& cancellation);
  std::expected<QString, CloudFailure> cloudAttempt(std::function<void(const QString&)> forward,
                                                    std::optional<AIRequest> request,
                                                    double timeoutSeconds,
                                                    const CancellationToken& cancellation);

  Services services_;
  std::unique_ptr<QThreadPool> jobs_;
};

}  // namespace orvane
