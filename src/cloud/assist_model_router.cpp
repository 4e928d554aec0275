/*
 * Gets one answer from the providers of a route, tried in order, and passes the growing text to
 * the caller. complete() gives each attempt its own Progress, and moves on to another provider
 * only while the caller has received no text. A cloud attempt runs as a CloudJob on a pool thread,
 * which signs in, retries and renews the token as needed and leaves its outcome in a CloudResult.
 * The calling thread watches that result, the caller's token and a deadline, so it can return
 * before the job ends; Progress then drops late text.
 */
#include "cloud/assist_model_router.h"

#include <QThreadPool>
#include <condition_variable>
#include <mutex>

#include "cloud/ai_stream.h"
#include "cloud/cloud_authorization.h"
#include "cloud/cloud_error_messages.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/full_translation_toggle.h"
#include "foundation/log.h"
#include "foundation/raw_values.h"

namespace orvane {

namespace {

using Forward = std::function<void(const QString&)>;
using CloudOutcome = std::expected<QString, CloudFailure>;

const QString kLogCategory = QStringLiteral("ai-router");
// Cloud jobs mostly wait on the network; abandoned ones end as soon as their transfer aborts.
constexpr int kMaxJobThreads = 32;

// The order of the list is the order of the attempts. It is never empty, which complete() relies
// on when it returns the first failure.
QList<AssistProvider> providersOf(AssistRoute route) {
  switch (route) {
    case AssistRoute::cloudOnly:
      return {AssistProvider::orvaneCloud};
    case AssistRoute::cloudThenChatCompletions:
      return {AssistProvider::orvaneCloud, AssistProvider::deepSeek};
    case AssistRoute::deepSeekOnly:
      return {AssistProvider::deepSeek};
  }
  return {AssistProvider::orvaneCloud};
}

CloudFailure cancelled(const QString& detail) {
  return CloudFailure(platform::TransportError{platform::TransportError::Kind::cancelled, detail});
}

// The outcome of one cloud job, handed from its thread to the blocked caller.
struct CloudResult {
  std::mutex mutex;
  std::condition_variable ready;
  std::optional<CloudOutcome> value;

  // The value is set under the mutex, so a waiter either sees it in its check or is already
  // waiting when the notification comes.
  void store(CloudOutcome outcome) {
    std::lock_guard lock(mutex);
    value.emplace(std::move(outcome));
    ready.notify_all();
  }

  // Nothing means that the slice ran out, not that the job failed. The predicate covers both a
  // value stored before the wait began and a spurious wake-up.
  std::optional<CloudOutcome> waitFor(Duration slice) {
    std::unique_lock lock(mutex);
    if (!ready.wait_for(lock, slice, [this] { return value.has_value(); })) return std::nullopt;
    return value;
  }
};

// Only failures with an HTTP status qualify; a transport error such as a time-out is not repeated.
// A refused status delivers no text, so a retry does not show the caller an answer twice.
bool isRetryable(const CloudFailure& failure) {
  return failure.is(CloudError::Kind::http) && isTransientCloudError(failure);
}

bool isUnauthorized(const CloudFailure& failure) {
  return failure.is(CloudError::Kind::http) && failure.cloudError()->status() == 401;
}

// Holds values and shared pointers only, because it may go on running after the call that started
// it has returned. `cancellation` is the job's own token, not the caller's.
struct CloudJob {
  AIStream ai;
  CloudAuthorization authorization;
  AIRequest request;
  Duration timeout;
  Forward forward;
  std::shared_ptr<MainThreadBridge> mainThread;
  std::shared_ptr<BlockingClock> clock;
  CancellationToken cancellation;

  // Up to three calls with one token: retries after 502–504, with growing waits.
  CloudOutcome series(const QString& token) const {
    const std::optional<QString> bearer = token;
    for (int retries = 0;; ++retries) {
      CloudOutcome outcome = ai.stream(request, bearer, timeout, forward, cancellation);
      if (outcome || cancellation.isCancelled() || retries >= AssistModelRouter::kMaxRetries ||
          !isRetryable(outcome.error())) {
        return outcome;
      }
      // Waits one kRetryStep before the first retry and two before the second. A false result
      // means that the wait was cancelled.
      if (!clock->sleep((retries + 1) * AssistModelRouter::kRetryStep, cancellation)) {
        return std::unexpected(cancelled(QStringLiteral("retry wait cancelled")));
      }
    }
  }

  // Makes sure there is a session, runs a series of calls and, after a 401, renews the token once
  // for a second series.
  CloudOutcome run() const {
    std::optional<SavedSession> saved = authorization.files().load();
    if (!saved) {
      // After a sign-out that left its marker, no device session is started on the job's own
      // initiative.
      if (authorization.files().hasSignedOutMarker()) {
        return std::unexpected(CloudFailure(CloudError::signedOut()));
      }
      // The closure gets its own copy, so it does not depend on this job still existing when the
      // main thread runs it.
      const CloudAuthorization signer = authorization;
      auto signedIn = callOnMainThread<std::expected<Account, CloudFailure>>(
          *mainThread, [signer] { return signer.startDeviceSession(false); }, cancellation);
      // Two layers: an empty optional means that the wait for the main thread was given up, the
      // inner value is the result of the sign-in itself.
      if (!signedIn) return std::unexpected(cancelled(QStringLiteral("sign-in abandoned")));
      if (!*signedIn) return std::unexpected(signedIn->error());
      // The sign-in returns an account, not a token, so the token is read back from the saved
      // session.
      saved = authorization.files().load();
      if (!saved) return std::unexpected(CloudFailure(CloudError::signInRequired()));
    }

    CloudOutcome first = series(saved->token);
    if (first || !isUnauthorized(first.error()) || cancellation.isCancelled()) return first;

    // One renewal, never for an e-mail session.
    const std::optional<SavedSession> current = authorization.files().load();
    if (current && current->kind == SessionKind::email) return first;
    const CloudAuthorization renewer = authorization;
    auto renewed = callOnMainThread<std::expected<QString, CloudFailure>>(
        *mainThread, [renewer] { return renewer.renewedSessionToken(); }, cancellation);
    if (!renewed) return std::unexpected(cancelled(QStringLiteral("renewal abandoned")));
    if (!*renewed) return std::unexpected(renewed->error());
    // Has its full number of retries again, but a further 401 is final, so a rejected token cannot
    // cause a loop.
    return series(**renewed);
  }
};

// One table serves both directions, so writing and reading a provider name cannot drift apart.
constexpr auto kRawValues = std::to_array<RawValue<AssistProvider>>({
    {AssistProvider::orvaneCloud, u"orvaneCloud"},
    {AssistProvider::deepSeek, u"deepSeek"},
});

}  // namespace

// --- Provider -------------------------------------------------------------------------------

QString toRaw(AssistProvider provider) { return rawValueOf(kRawValues, provider); }

std::optional<AssistProvider> assistProviderFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

// --- Failure --------------------------------------------------------------------------------

const platform::TransportError* AssistFailure::transportError() const {
  // A failure that is not a cloud failure is taken to be a chat failure, without a null check; the
  // descriptions below rely on the same rule.
  if (const CloudFailure* failure = cloudFailure()) return failure->transportError();
  return chatFailure()->transportError();
}

bool AssistFailure::isCancelled() const {
  const platform::TransportError* error = transportError();
  return error != nullptr && error->kind == platform::TransportError::Kind::cancelled;
}

bool AssistFailure::isTimeout() const {
  const platform::TransportError* error = transportError();
  return error != nullptr && error->kind == platform::TransportError::Kind::timedOut;
}

QString AssistFailure::localizedDescription() const {
  if (const CloudFailure* failure = cloudFailure()) return failure->localizedDescription();
  return chatFailure()->localizedDescription();
}

QString AssistFailure::logDescription() const {
  if (const CloudFailure* failure = cloudFailure()) return failure->logDescription();
  return chatFailure()->logDescription();
}

// --- Router ---------------------------------------------------------------------------------

// One provider attempt as the caller's callback sees it. Text is dropped once the attempt is
// closed, and closing waits for a callback still running, so none outlives complete().
struct AssistModelRouter::Progress {
  std::mutex mutex;
  std::condition_variable idle;
  bool started = false;
  bool closed = false;
  int delivering = 0;

  // The callback runs outside the lock, and `delivering` tells close() that it is still running.
  // An `onText` that does not return therefore keeps complete() waiting.
  void forward(const QString& text, AssistProvider provider, const TextCallback& onText) {
    {
      std::lock_guard lock(mutex);
      if (closed || text.isEmpty()) return;
      // Set before the callback runs, so close() reports text even if it arrives during the
      // delivery.
      started = true;
      ++delivering;
    }
    if (onText) onText(text, provider);
    std::lock_guard lock(mutex);
    --delivering;
    idle.notify_all();
  }

  // Closes the attempt; true when the caller had received text from it.
  bool close() {
    std::unique_lock lock(mutex);
    // Set before the wait, so no new delivery can begin and the count can only fall. The wait
    // releases the mutex, which forward() needs to lower the count.
    closed = true;
    idle.wait(lock, [this] { return delivering == 0; });
    return started;
  }
};

AssistModelRouter::AssistModelRouter(Services services)
    : services_(std::move(services)), jobs_(std::make_unique<QThreadPool>()) {
  jobs_->setMaxThreadCount(kMaxJobThreads);
  // Only the clock gets a default; the other services may be empty and are checked where they are
  // used.
  if (!services_.clock) services_.clock = BlockingClock::steady();
}

// Jobs abandoned by a cancel or the deadline may still be running; the router does not go away
// before they have ended.
AssistModelRouter::~AssistModelRouter() { jobs_->waitForDone(); }

AssistModelRouter::Services AssistModelRouter::standardServices(Scheduler& scheduler,
                                                                CloudSessionRegistry& sessions,
                                                                const UserDefaults& defaults) {
  // Keeps a reference to `scheduler` and pointers to `sessions` and `defaults`, so all three must
  // outlive the router that uses these services.
  return Services{
      .makeClient = [&scheduler] { return CloudClient::make(scheduler); },
      .mainThread = MainThreadBridge::application(),
      .sessions = &sessions,
      .defaults = &defaults,
      .clock = BlockingClock::steady(),
      .chat =
          [](const QString& system, const QString& user,
             const ChatCompletionsClient::TextUpdate& onText, double timeoutSeconds) {
            return ChatCompletionsClient::standard().streamChat(system, user, onText,
                                                                timeoutSeconds);
          },
  };
}

std::optional<CloudSessionKind> AssistModelRouter::sessionKind(AIRequest::Task task) {
  using Task = AIRequest::Task;
  // Without a default label, a compiler can point out a new task that is not handled here. Nothing
  // means that no session is looked up for the task.
  switch (task) {
    case Task::rewrite:
    case Task::deepen:
    case Task::directions:
    case Task::debrief:
      return CloudSessionKind::interview;
    case Task::briefingMinutes:
      return CloudSessionKind::briefing;
    case Task::notes:
    case Task::briefingLive:
    case Task::briefingDeep:
    case Task::briefingRewrite:
      break;
  }
  return std::nullopt;
}

std::expected<AssistCompletion, AssistFailure> AssistModelRouter::complete(
    AssistRoute route, const TextCallback& onText, std::optional<AIRequest> request,
    const QString& system, const QString& user, double timeoutSeconds,
    const CancellationToken& cancellation) {
  std::optional<AssistFailure> firstFailure;
  for (const AssistProvider provider : providersOf(route)) {
    auto progress = std::make_shared<Progress>();
    auto outcome =
        attempt(provider, progress, onText, request, system, user, timeoutSeconds, cancellation);
    // Closed before the outcome is judged: an abandoned job could otherwise still deliver text
    // after `started` was read.
    const bool started = progress->close();
    if (outcome) return AssistCompletion{*outcome, provider};
    log::info(kLogCategory,
              toRaw(provider) + QStringLiteral(" failed: ") + outcome.error().logDescription());
    // Once text has been shown, another provider would begin a different answer on top of it.
    // After a cancel no answer is wanted at all.
    if (started || outcome.error().isCancelled()) return std::unexpected(outcome.error());
    // If the cloud and then DeepSeek fail without any text, the caller gets the cloud's failure;
    // the other one is only logged.
    if (!firstFailure) firstFailure = outcome.error();
  }
  return std::unexpected(*firstFailure);
}

std::expected<QString, AssistFailure> AssistModelRouter::attempt(
    AssistProvider provider, const std::shared_ptr<Progress>& progress, const TextCallback& onText,
    std::optional<AIRequest> request, const QString& system, const QString& user,
    double timeoutSeconds, const CancellationToken& cancellation) {
  // Owns its share of `progress` and a copy of `onText`, because a cloud job may call it after
  // complete() has returned.
  Forward forward = [progress, provider, onText](const QString& text) {
    progress->forward(text, provider, onText);
  };
  if (provider == AssistProvider::deepSeek) {
    // A missing chat service is reported in the same way as a missing key.
    if (!services_.chat) {
      return std::unexpected(ChatCompletionsFailure(ChatCompletionsFailure::ClientError{
          ChatCompletionsFailure::ClientError::Kind::noKey, 0, {}}));
    }
    auto answer = services_.chat(system, user, forward, timeoutSeconds);
    if (!answer) return std::unexpected(answer.error());
    return *answer;
  }
  auto answer = cloudAttempt(std::move(forward), std::move(request), timeoutSeconds, cancellation);
  if (!answer) return std::unexpected(answer.error());
  return *answer;
}

std::expected<QString, CloudFailure> AssistModelRouter::cloudAttempt(
    Forward forward, std::optional<AIRequest> request, double timeoutSeconds,
    const CancellationToken& cancellation) {
  // Fails without using the network, so a route with a second provider goes straight on to it.
  if (!request) return std::unexpected(CloudFailure(CloudError::cloudUnsupported()));
  // A session that the caller has set is kept. `request` is a copy, so the changes here do not
  // reach the caller's object.
  if (!request->session && services_.sessions != nullptr) {
    if (auto kind = sessionKind(request->task))
      request->session = services_.sessions->sessionId(*kind);
  }
  if (!services_.makeClient) return std::unexpected(CloudFailure(CloudError::invalidEndpoint()));
  auto client = services_.makeClient();
  if (!client) return std::unexpected(CloudFailure(client.error()));

  // The profile is dereferenced without a check, so requestsFullTranslation() must be true only
  // for a request that has one.
  if (services_.defaults != nullptr &&
      FullTranslationToggle::requestsFullTranslation(*request, *services_.defaults)) {
    request->profile->fullTranslation = true;
  }

  const Duration timeout = secondsToDuration(timeoutSeconds);
  // Shared by the job and this call, since either of them may finish first.
  auto result = std::make_shared<CloudResult>();
  // A token of its own lets the deadline stop the job without cancelling the caller's token, which
  // may be in use elsewhere.
  const CancellationToken jobCancellation;
  auto job = std::make_shared<const CloudJob>(
      CloudJob{client->ai(), client->authorization(), std::move(*request), timeout,
               std::move(forward), services_.mainThread, services_.clock, jobCancellation});
  jobs_->start([job, result] { result->store(job->run()); });

  // One deadline covers the sign-in, all retries and the renewal. The same duration is also the
  // idle time-out of each transfer: with 30 seconds, a stream that keeps sending is still cut off
  // 30 seconds after the start.
  const TimePoint deadline = services_.clock->now() + timeout;
  for (;;) {
    // Looked at first in each round, so an outcome that is ready wins over a cancel or deadline
    // noticed in the same round. The slice bounds how long a cancel can go unnoticed.
    if (auto outcome = result->waitFor(kWaitSlice)) return *outcome;
    if (cancellation.isCancelled()) {
      jobCancellation.cancel();
      return std::unexpected(cancelled(QStringLiteral("cancelled by the caller")));
    }
    if (services_.clock->now() >= deadline) {
      // The job is told to stop but not waited for; its late outcome goes into `result`, which
      // nobody reads any more.
      jobCancellation.cancel();
      return std::unexpected(CloudFailure(platform::TransportError{
          platform::TransportError::Kind::timedOut, QStringLiteral("deadline")}));
    }
  }
}

}  // namespace orvane
