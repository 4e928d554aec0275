/*
 * Keeps the observable state of the cloud account (account, session kind, recovery code, message,
 * error) in step with what OrvaneCloudClient reports. Entry points wrap an operation body in an
 * Operation and hand it to gate_. runOperation builds the client, awaits the body and turns its
 * failure into state, while the body itself writes the state of a success. refreshAccount works
 * outside the gate, so it compares revision_, which runOperation raises at its start and end, and
 * drops an answer that an operation has overtaken.
 */
#include "cloud/orvane_account_store.h"

#include <QPointer>
#include <limits>

#include "cloud/account_notices.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/ui_bench.h"
#include "model/text/ui_text_account.h"

namespace orvane {

namespace {

using StringMap = OrvaneCloudClient::StringMap;
using Result = std::expected<void, CloudFailure>;

const QString kAccountPath = QStringLiteral("v1/account/me");

// Takes the client by value so that the coroutine frame owns it across the suspension. A failed
// request, a body that is not a JSON object and an object that does not decode as an account all
// end as one CloudFailure, so callers have a single failure path.
QCoro::Task<std::expected<OrvaneAccount, CloudFailure>> fetchAccountOf(OrvaneCloudClient client) {
  const QString path = kAccountPath;
  const std::optional<StringMap> noBody;
  const StringMap noHeaders;
  auto reply = co_await client.performAuthorized(path, noBody, noHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  auto object = json::parseObject(reply->body);
  if (!object) co_return std::unexpected(CloudFailure(object.error()));
  auto account = OrvaneAccount::fromJson(*object);
  if (!account) co_return std::unexpected(CloudFailure(account.error()));
  co_return *account;
}

// Kind, status and code must all match: a 503 with another code or none is an ordinary failure and
// says nothing about email login. cloudError() may be null, hence the check before it is used.
bool isEmailUnavailable(const CloudFailure& failure) {
  const OrvaneCloudError* error = failure.cloudError();
  return error != nullptr && error->is(OrvaneCloudError::Kind::http) && error->status() == 503 &&
         error->code() == std::optional<QString>(QStringLiteral("email_unavailable"));
}

QCoro::Task<void> refreshWhileThere(QPointer<OrvaneAccountStore> store) {
  if (store) co_await store->refreshIfStale();
}

}  // namespace

// A refresh stays fresh up to and including kWindowMilliseconds after its stamp. A negative
// elapsed time, as after the wall clock was set back, counts as stale; otherwise a stamp in the
// future would hold refreshes off until the clock caught up with it.
bool AccountRefreshThrottle::isFresh(const QDateTime& now) const {
  if (!lastRefreshAt) return false;
  const qint64 elapsed = lastRefreshAt->msecsTo(now);
  return elapsed >= 0 && elapsed <= kWindowMilliseconds;
}

// gate_ is built from services_, because the parameter has been moved from by then, so services_
// must be declared before gate_. The scheduler is dereferenced here and must not be null.
OrvaneAccountStore::OrvaneAccountStore(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), gate_(*services_.scheduler, this) {
  CloudSessionRegistry* sessions = services_.sessions;
  // Captures the raw registry pointer, so the registry must outlive every call of sessionActive.
  // Without a registry no session counts as active.
  sessionActive = [sessions] { return sessions != nullptr && sessions->activeKind().has_value(); };
}

OrvaneAccountStore::~OrvaneAccountStore() = default;

// --- Setters ------------------------------------------------------------------------------------

void OrvaneAccountStore::setAccount(const std::optional<OrvaneAccount>& account) {
  // This setter and those below return early on an equal value, so repeated assignments raise no
  // signal. They store before they emit, so a slot that reads the store back sees the new value.
  if (account_ == account) return;
  account_ = account;
  emit accountChanged();
}

void OrvaneAccountStore::setSessionKind(std::optional<SessionKind> kind) {
  if (sessionKind_ == kind) return;
  sessionKind_ = kind;
  emit sessionKindChanged();
}

void OrvaneAccountStore::setRecoveryCode(const std::optional<QString>& code) {
  if (recoveryCode_ == code) return;
  recoveryCode_ = code;
  emit recoveryCodeChanged();
}

void OrvaneAccountStore::setMessage(const std::optional<QString>& message) {
  if (message_ == message) return;
  message_ = message;
  emit messageChanged();
}

void OrvaneAccountStore::setError(const std::optional<QString>& error) {
  if (error_ == error) return;
  error_ = error;
  emit errorChanged();
}

void OrvaneAccountStore::setCredentialsUnavailable(bool unavailable) {
  if (credentialsUnavailable_ == unavailable) return;
  credentialsUnavailable_ = unavailable;
  emit credentialsUnavailableChanged();
}

void OrvaneAccountStore::setSignedOut(bool signedOut) {
  if (isSignedOut_ == signedOut) return;
  isSignedOut_ = signedOut;
  emit isSignedOutChanged();
}

void OrvaneAccountStore::setEmailLoginAvailable(std::optional<bool> available) {
  if (emailLoginAvailable_ == available) return;
  emailLoginAvailable_ = available;
  emit emailLoginAvailableChanged();
}

// Stops the process at the largest value, since overflow of a signed integer is undefined and
// refreshAccount relies on a changed revision being a different number.
void OrvaneAccountStore::bumpRevision() {
  if (revision_ == std::numeric_limits<qint64>::max()) {
    qFatal("OrvaneAccountStore: the revision counter overflowed");
  }
  ++revision_;
  emit revisionChanged();
}

// A store without a client factory reports invalidEndpoint, so callers handle it like a factory
// that failed.
std::expected<OrvaneCloudClient, OrvaneCloudError> OrvaneAccountStore::makeClient() const {
  if (!services_.makeClient) return std::unexpected(OrvaneCloudError::invalidEndpoint());
  return services_.makeClient();
}

QDateTime OrvaneAccountStore::now() const {
  return services_.now ? services_.now() : services_.scheduler->wallNow();
}

bool OrvaneAccountStore::uiBenchEnabled() const {
  return services_.uiBench ? services_.uiBench() : UIBench::isEnabled();
}

// --- Shared steps -------------------------------------------------------------------------------

void OrvaneAccountStore::applyAccount(const OrvaneAccount& account) {
  setAccount(account);
  // Every applied account renews the stamp, so a sign-in or an email change also holds off the
  // next refreshIfStale().
  throttle_.lastRefreshAt = now();
}

// Reads the kind back from the saved session instead of taking it from the sign-in reply, so call
// it only after the client has signed in. No saved session gives no kind.
void OrvaneAccountStore::takeSessionKind(const OrvaneCloudClient& client) {
  const std::optional<SavedSession> saved = client.loadSavedSession();
  setSessionKind(saved ? std::optional<SessionKind>(saved->kind) : std::nullopt);
}

// Reports through the state, not through a result: a failed read does not undo the sign-in that
// led here. Callers set their message afterwards, so a message and an error from this read can
// stand side by side.
QCoro::Task<void> OrvaneAccountStore::loadRecoveryCode(OrvaneCloudClient client) {
  const QString key = client.recoveryCodeKey();
  auto read = co_await client.credentials().read(key);
  if (read) {
    setRecoveryCode(*read);
    setCredentialsUnavailable(false);
    co_return;
  }
  // A code shown earlier may belong to another account, so it goes before the failure is sorted.
  // Unavailable credentials raise only the flag; other failures lower it and show their text.
  setRecoveryCode(std::nullopt);
  if (read.error().is(OrvaneCloudError::Kind::credentialsUnavailable)) {
    setCredentialsUnavailable(true);
  } else {
    setCredentialsUnavailable(false);
    setError(read.error().localizedDescription());
  }
}

// Shared end of recovery and email login. The signed-out flag falls last, once account, kind and
// recovery code are set, so a slot on isSignedOutChanged finds the complete state.
QCoro::Task<void> OrvaneAccountStore::adoptSignedInSession(OrvaneCloudClient client,
                                                           OrvaneAccount account) {
  applyAccount(account);
  takeSessionKind(client);
  co_await loadRecoveryCode(client);
  setSignedOut(false);
}

// Also wipes message_ and error_, so a confirmation must be set after this call. isSignedOut_ is
// left alone, because only some callers mean a sign-out that should show as one.
void OrvaneAccountStore::clearLocalAccountState() {
  setAccount(std::nullopt);
  setSessionKind(std::nullopt);
  setRecoveryCode(std::nullopt);
  setMessage(std::nullopt);
  setError(std::nullopt);
  setCredentialsUnavailable(false);
}

// Runs one operation and absorbs its failure into the state; the task itself returns nothing.
// Callers that need the outcome must read the state afterwards or let the body record it, as
// logOut does.
QCoro::Task<void> OrvaneAccountStore::runOperation(Operation operation) {
  setError(std::nullopt);
  setMessage(std::nullopt);
  // Marks the start for fetches under way. A refreshAccount that began at revision 4 finds 5 while
  // this runs and 6 once it has ended, so it gives up its answer even if the gate is idle again.
  bumpRevision();
  Result outcome;
  auto client = makeClient();
  if (!client) {
    outcome = std::unexpected(CloudFailure(client.error()));
  } else {
    outcome = co_await operation(*client);
  }
  if (!outcome) {
    const CloudFailure& failure = outcome.error();
    // The session is gone, so everything tied to it is cleared. The signed-out flag stands in for
    // an error text, and error_ stays empty.
    if (failure.is(OrvaneCloudError::Kind::signedOut)) {
      clearLocalAccountState();
      setSignedOut(true);
    } else if (failure.is(OrvaneCloudError::Kind::credentialsUnavailable)) {
      setCredentialsUnavailable(true);
    } else {
      setError(failure.localizedDescription());
    }
  }
  // Comes after the failure has become state, so a slot on revisionChanged sees the outcome.
  bumpRevision();
}

// --- Refreshes ----------------------------------------------------------------------------------

void OrvaneAccountStore::installForegroundObserver() {
  // Makes repeated calls harmless: one registration means one refresh attempt for each activation.
  if (foregroundObserver_.isRegistered()) return;
  NotificationCenter& center =
      services_.notifications ? *services_.notifications : NotificationCenter::defaultCenter();
  // The callback holds a QPointer, which turns null when the store is destroyed, so a notification
  // arriving later does nothing.
  QPointer<OrvaneAccountStore> self(this);
  foregroundObserver_ = center.addObserver(kApplicationDidBecomeActive, [self](const QVariantMap&) {
    if (self) (void)refreshWhileThere(self);
  });
}

// Full refresh through the gate: unlike refreshAccount it may start a device session and reloads
// the recovery code.
QCoro::Task<void> OrvaneAccountStore::refreshIfIdle() {
  if (gate_.running() || uiBenchEnabled()) co_return;
  const Operation operation = [this](OrvaneCloudClient client) {
    return bootstrapSession(std::move(client));
  };
  co_await gate_.run(AccountAction::refresh, *this, operation);
}

// A success from here holds an account. The optional is there to match services_.fetchAccount,
// which may succeed with nothing.
QCoro::Task<std::expected<std::optional<OrvaneAccount>, CloudFailure>>
OrvaneAccountStore::defaultFetchAccount() {
  auto client = makeClient();
  if (!client) co_return std::unexpected(CloudFailure(client.error()));
  auto account = co_await fetchAccountOf(*client);
  if (!account) co_return std::unexpected(account.error());
  co_return std::optional<OrvaneAccount>(*account);
}

// Light refresh of the account alone. It does not consult the throttle, which is the business of
// refreshIfStale, and returns the account only when it was applied.
QCoro::Task<std::optional<OrvaneAccount>> OrvaneAccountStore::refreshAccount() {
  if (gate_.running() || uiBenchEnabled()) co_return std::nullopt;
  // Stamped before the fetch, so a failed attempt also uses up the window and activations during a
  // slow fetch do not start further ones through refreshIfStale.
  throttle_.lastRefreshAt = now();
  const qint64 startRevision = revision_;
  std::expected<std::optional<OrvaneAccount>, CloudFailure> fetched = std::nullopt;
  if (services_.fetchAccount) {
    fetched = co_await services_.fetchAccount();
  } else {
    fetched = co_await defaultFetchAccount();
  }
  // Failures stay silent here: the account and any error already shown remain as they are.
  if (!fetched || !*fetched) co_return std::nullopt;
  // An action that ran or started meanwhile owns the state.
  if (gate_.running() || revision_ != startRevision) co_return std::nullopt;
  applyAccount(**fetched);
  setError(std::nullopt);
  co_return **fetched;
}

// False covers a fresh stamp as well as a refresh that was refused, failed or overtaken; true
// means a new account was applied.
QCoro::Task<bool> OrvaneAccountStore::refreshIfStale() {
  if (throttle_.isFresh(now())) co_return false;
  const std::optional<OrvaneAccount> applied = co_await refreshAccount();
  co_return applied.has_value();
}

// Runs outside the gate and leaves revision_ and error_ alone. An empty value means the
// availability is unknown, which differs from a known false.
QCoro::Task<void> OrvaneAccountStore::refreshEmailLoginAvailability() {
  auto client = makeClient();
  if (!client) {
    setEmailLoginAvailable(std::nullopt);
    co_return;
  }
  const std::optional<bool> available = co_await client->emailLoginAvailability();
  setEmailLoginAvailable(available);
}

// --- Entry points -------------------------------------------------------------------------------

QCoro::Task<bool> OrvaneAccountStore::recover(QString recoveryCode,
                                              std::optional<QString> accountNumber) {
  // The lambda is not a coroutine itself: it copies its captures into the parameters of
  // restoreAccount, whose frame then owns them while it is suspended.
  const Operation operation = [this, recoveryCode, accountNumber](OrvaneCloudClient client) {
    return restoreAccount(std::move(client), recoveryCode, accountNumber);
  };
  const bool ran = co_await gate_.run(AccountAction::recover, *this, operation);
  // restoreAccount sets the message as its last step, so an empty one means it did not get that
  // far. This catches failures that leave error_ empty, such as unavailable credentials.
  co_return ran && !error_.has_value() && message_.has_value();
}

QCoro::Task<bool> OrvaneAccountStore::emailLogin(QString email, QString code) {
  const Operation operation = [this, email, code](OrvaneCloudClient client) {
    return finishEmailLogin(std::move(client), email, code);
  };
  const bool ran = co_await gate_.run(AccountAction::emailLogin, *this, operation);
  co_return ran && !error_.has_value() && !isSignedOut_;
}

QCoro::Task<bool> OrvaneAccountStore::logOut() {
  // Refused before the gate is entered, so the current message and revision_ stay untouched.
  if (sessionActive && sessionActive()) {
    setError(UIText::endRunningSessionFirst());
    co_return false;
  }
  // error_ cannot tell success from failure, as a signed-out failure leaves it empty. The body
  // therefore sets this flag after its last state change, and the shared pointer keeps it alive
  // for both coroutines.
  auto completed = std::make_shared<bool>(false);
  const Operation operation = [this, completed](OrvaneCloudClient client) {
    return finishLogOut(std::move(client), completed);
  };
  const bool ran = co_await gate_.run(AccountAction::logOut, *this, operation);
  co_return ran&&* completed;
}

// Follows logOut: a running session blocks it, and only the flag set by finishDeletion counts as
// success.
QCoro::Task<bool> OrvaneAccountStore::deleteAccount() {
  if (sessionActive && sessionActive()) {
    setError(UIText::endRunningSessionFirst());
    co_return false;
  }
  auto completed = std::make_shared<bool>(false);
  const Operation operation = [this, completed](OrvaneCloudClient client) {
    return finishDeletion(std::move(client), completed);
  };
  const bool ran = co_await gate_.run(AccountAction::deleteAccount, *this, operation);
  co_return ran&&* completed;
}

// --- Operation bodies ---------------------------------------------------------------------------

QCoro::Task<Result> OrvaneAccountStore::bootstrapSession(OrvaneCloudClient client) {
  if (!client.loadSavedSession()) {
    if (client.hasSignedOutMarker()) {
      co_return std::unexpected(CloudFailure(OrvaneCloudError::signedOut()));
    }
    auto signedIn = co_await client.startDeviceSession(false);
    if (!signedIn) co_return std::unexpected(signedIn.error());
  }
  auto account = co_await fetchAccountOf(client);
  if (!account) co_return std::unexpected(account.error());
  applyAccount(*account);
  takeSessionKind(client);
  co_await loadRecoveryCode(client);
  co_return Result();
}

// Asks for a device session without looking at the signed-out marker, since here the user wants a
// new account.
QCoro::Task<Result> OrvaneAccountStore::createNewAccount(OrvaneCloudClient client) {
  auto account = co_await client.startDeviceSession(true);
  if (!account) co_return std::unexpected(account.error());
  applyAccount(*account);
  takeSessionKind(client);
  co_await loadRecoveryCode(client);
  setCredentialsUnavailable(false);
  setSignedOut(false);
  setMessage(UIText::newAccountCreated());
  co_return Result();
}

QCoro::Task<Result> OrvaneAccountStore::restoreAccount(OrvaneCloudClient client,
                                                       QString recoveryCode,
                                                       std::optional<QString> accountNumber) {
  auto signedIn = co_await client.recoverAccount(recoveryCode, accountNumber);
  if (!signedIn) co_return std::unexpected(signedIn.error());
  co_await adoptSignedInSession(client, signedIn->account);
  setMessage(UIText::accountRestored());
  co_return Result();
}

QCoro::Task<Result> OrvaneAccountStore::rotateRecoveryCode(OrvaneCloudClient client) {
  auto rotation = co_await client.rotateRecoveryCode();
  if (!rotation) co_return std::unexpected(rotation.error());
  // Shown even when saving it locally failed. The body still succeeds in that case, so the message
  // and the error below both remain.
  setRecoveryCode(rotation->recoveryCode);
  setMessage(UIText::recoveryCodeRenewed());
  // The new code is valid at the service; that this computer could not keep it must show.
  if (rotation->localFailure) setError(rotation->localFailure->localizedDescription());
  co_return Result();
}

QCoro::Task<Result> OrvaneAccountStore::signOutLocally(OrvaneCloudClient client) {
  // The token goes first: if it cannot be removed, the state stays as it was and still matches the
  // stored session.
  if (auto removed = client.removeSessionToken(); !removed) {
    co_return std::unexpected(CloudFailure(removed.error()));
  }
  clearLocalAccountState();
  co_return Result();
}

QCoro::Task<Result> OrvaneAccountStore::sendLoginCode(OrvaneCloudClient client, QString email) {
  auto sent = co_await client.startEmailLogin(email);
  if (!sent) {
    // Remembers that the service offers no email login at present; the failure is still passed on,
    // so its text shows too.
    if (isEmailUnavailable(sent.error())) setEmailLoginAvailable(false);
    co_return std::unexpected(sent.error());
  }
  setMessage(UIText::emailCodeSentIfLinked());
  co_return Result();
}

QCoro::Task<Result> OrvaneAccountStore::finishEmailLogin(OrvaneCloudClient client, QString email,
                                                         QString code) {
  auto account = co_await client.verifyEmailLogin(email, code);
  if (!account) co_return std::unexpected(account.error());
  co_await adoptSignedInSession(client, *account);
  setMessage(UIText::signedInNotice());
  co_return Result();
}

QCoro::Task<Result> OrvaneAccountStore::sendBindingCode(OrvaneCloudClient client, QString email) {
  auto sent = co_await client.startEmailBinding(email);
  if (!sent) co_return std::unexpected(sent.error());
  co_return Result();
}

// Only the account changes: the session kind and recovery code on display stay valid, so neither
// is reloaded.
QCoro::Task<Result> OrvaneAccountStore::finishEmailBinding(OrvaneCloudClient client, QString email,
                                                           QString code) {
  auto account = co_await client.confirmEmailBinding(email, code);
  if (!account) co_return std::unexpected(account.error());
  applyAccount(*account);
  setMessage(UIText::signInEmailSaved());
  co_return Result();
}

QCoro::Task<Result> OrvaneAccountStore::removeSignInEmail(OrvaneCloudClient client) {
  auto account = co_await client.unbindEmail();
  if (!account) co_return std::unexpected(account.error());
  applyAccount(*account);
  setMessage(UIText::signInEmailRemoved());
  co_return Result();
}

QCoro::Task<Result> OrvaneAccountStore::finishLogOut(OrvaneCloudClient client,
                                                     std::shared_ptr<bool> completed) {
  auto signedOut = co_await client.signOut();
  if (!signedOut) co_return std::unexpected(signedOut.error());
  // Clearing has to precede the confirmation, which it would otherwise wipe.
  clearLocalAccountState();
  setSignedOut(true);
  setMessage(UIText::signedOutConfirmation());
  if (completed) *completed = true;
  co_return Result();
}

QCoro::Task<Result> OrvaneAccountStore::finishDeletion(OrvaneCloudClient client,
                                                       std::shared_ptr<bool> completed) {
  auto deleted = co_await client.deleteAccount();
  if (!deleted) co_return std::unexpected(deleted.error());
  clearLocalAccountState();
  setSignedOut(true);
  setMessage(UIText::accountDeleted());
  if (completed) *completed = true;
  co_return Result();
}

}  // namespace orvane
