/*
 * Runs the account actions and keeps the state they leave behind, such as the account, session
 * kind, recovery code, message and error. An entry point hands an operation body to the gate;
 * runOperation makes the client, awaits the body and turns a failure into state, while the body
 * writes its own success. refreshAccount works without the gate and uses revision_ to notice that
 * an action has taken over the state meanwhile. Session kind and recovery code are read back from
 * this computer, so a session must be saved before they are loaded.
 */
#include "cloud/account_store.h"

#include <QPointer>
#include <limits>

#include "cloud/account_endpoints.h"
#include "cloud/account_notices.h"
#include "cloud/cloud_authorization.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/ui_bench.h"
#include "model/text/ui_text_account.h"

namespace orvane {

namespace {

using StringMap = CloudConnection::StringMap;
using Result = std::expected<void, CloudFailure>;

const QString kAccountPath = QStringLiteral("v1/account/me");

// Takes the client by value, so the copy lives in the coroutine frame across the await. A failed
// request, a body that does not parse and an account that does not decode come back alike as a
// CloudFailure.
QCoro::Task<std::expected<Account, CloudFailure>> fetchAccountOf(CloudClient client) {
  const QString path = kAccountPath;
  const std::optional<StringMap> noBody;
  const StringMap noHeaders;
  auto reply = co_await client.authorization().performAuthorized(path, noBody, noHeaders);
  if (!reply) co_return std::unexpected(reply.error());
  auto object = json::parseObject(reply->body);
  if (!object) co_return std::unexpected(CloudFailure(object.error()));
  auto account = Account::fromJson(*object);
  if (!account) co_return std::unexpected(CloudFailure(account.error()));
  co_return *account;
}

// True only for status 503 together with the code email_unavailable; a 503 without that code, or a
// failure that holds no CloudError, says nothing about e-mail sign-in.
bool isEmailUnavailable(const CloudFailure& failure) {
  const CloudError* error = failure.cloudError();
  return error != nullptr && error->is(CloudError::Kind::http) && error->status() == 503 &&
         error->code() == std::optional<QString>(QStringLiteral("email_unavailable"));
}

QCoro::Task<void> refreshWhileThere(QPointer<AccountStore> store) {
  if (store) co_await store->refreshIfStale();
}

}  // namespace

bool AccountRefreshThrottle::isFresh(const QDateTime& now) const {
  // The window includes its end. A negative span means the clock was set back: with the last
  // refresh at 10:00:00 and now 09:59:00, elapsed is -60000 and the account counts as stale, so
  // refreshes are not held up until the clock catches up.
  if (!lastRefreshAt) return false;
  const qint64 elapsed = lastRefreshAt->msecsTo(now);
  return elapsed >= 0 && elapsed <= kWindowMilliseconds;
}

// gate_ is built from services_, which must therefore be initialised first, and the scheduler must
// not be null.
AccountStore::AccountStore(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)), gate_(*services_.scheduler, this) {
  CloudSessionRegistry* sessions = services_.sessions;
  // Captures the registry pointer, so the registry must outlive the calls of this function.
  // Without a registry no session counts as active.
  sessionActive = [sessions] { return sessions != nullptr && sessions->activeKind().has_value(); };
}

AccountStore::~AccountStore() = default;

// --- Setters ------------------------------------------------------------------------------------

void AccountStore::setAccount(const std::optional<Account>& account) {
  // The setters return early on an equal value, so a signal means a real change, and assign before
  // they emit, so a slot reads the new value.
  if (account_ == account) return;
  account_ = account;
  emit accountChanged();
}

void AccountStore::setSessionKind(std::optional<SessionKind> kind) {
  if (sessionKind_ == kind) return;
  sessionKind_ = kind;
  emit sessionKindChanged();
}

void AccountStore::setRecoveryCode(const std::optional<QString>& code) {
  if (recoveryCode_ == code) return;
  recoveryCode_ = code;
  emit recoveryCodeChanged();
}

void AccountStore::setMessage(const std::optional<QString>& message) {
  if (message_ == message) return;
  message_ = message;
  emit messageChanged();
}

void AccountStore::setError(const std::optional<QString>& error) {
  if (error_ == error) return;
  error_ = error;
  emit errorChanged();
}

void AccountStore::setCredentialsUnavailable(bool unavailable) {
  if (credentialsUnavailable_ == unavailable) return;
  credentialsUnavailable_ = unavailable;
  emit credentialsUnavailableChanged();
}

void AccountStore::setSignedOut(bool signedOut) {
  if (isSignedOut_ == signedOut) return;
  isSignedOut_ = signedOut;
  emit isSignedOutChanged();
}

void AccountStore::setEmailLoginAvailable(std::optional<bool> available) {
  if (emailLoginAvailable_ == available) return;
  emailLoginAvailable_ = available;
  emit emailLoginAvailableChanged();
}

void AccountStore::bumpRevision() {
  // refreshAccount compares revisions for equality, so the counter must not repeat a value; signed
  // overflow would also be undefined behaviour.
  if (revision_ == std::numeric_limits<qint64>::max()) {
    qFatal("AccountStore: the revision counter overflowed");
  }
  ++revision_;
  emit revisionChanged();
}

std::expected<CloudClient, CloudError> AccountStore::makeClient() const {
  if (!services_.makeClient) return std::unexpected(CloudError::invalidEndpoint());
  return services_.makeClient();
}

QDateTime AccountStore::now() const {
  return services_.now ? services_.now() : services_.scheduler->wallNow();
}

bool AccountStore::uiBenchEnabled() const {
  return services_.uiBench ? services_.uiBench() : UIBench::isEnabled();
}

// --- Shared steps -------------------------------------------------------------------------------

void AccountStore::applyAccount(const Account& account) {
  setAccount(account);
  // Stamped even when the account is unchanged, so that refreshIfStale does not ask again right
  // after an action.
  throttle_.lastRefreshAt = now();
}

void AccountStore::takeSessionKind(const CloudClient& client) {
  const std::optional<SavedSession> saved = client.sessionFiles().load();
  setSessionKind(saved ? std::optional<SessionKind>(saved->kind) : std::nullopt);
}

QCoro::Task<void> AccountStore::loadRecoveryCode(CloudClient client) {
  const QString key = client.identity().recoveryCodeKey();
  auto read = co_await client.identity().credentials().read(key);
  if (read) {
    setRecoveryCode(*read);
    setCredentialsUnavailable(false);
    co_return;
  }
  // A code that cannot be read is not shown as if still known. Unavailable credentials only raise
  // the flag; other failures put a text in error_. The calling operation goes on either way, but
  // with error_ set recover() reports false.
  setRecoveryCode(std::nullopt);
  if (read.error().is(CloudError::Kind::credentialsUnavailable)) {
    setCredentialsUnavailable(true);
  } else {
    setCredentialsUnavailable(false);
    setError(read.error().localizedDescription());
  }
}

QCoro::Task<void> AccountStore::adoptSignedInSession(CloudClient client, Account account) {
  applyAccount(account);
  takeSessionKind(client);
  co_await loadRecoveryCode(client);
  // Cleared last, so that a slot on isSignedOutChanged finds the account, the kind and the code
  // already updated.
  setSignedOut(false);
}

void AccountStore::clearLocalAccountState() {
  // Message and error go too, so callers set their notice after this. isSignedOut_ and
  // emailLoginAvailable_ are left alone.
  setAccount(std::nullopt);
  setSessionKind(std::nullopt);
  setRecoveryCode(std::nullopt);
  setMessage(std::nullopt);
  setError(std::nullopt);
  setCredentialsUnavailable(false);
}

QCoro::Task<void> AccountStore::runOperation(Operation operation) {
  // Cleared up front, so that an entry point can judge this run by what message_ and error_ hold
  // afterwards.
  setError(std::nullopt);
  setMessage(std::nullopt);
  // Raised before and after the body. A refreshAccount that began at revision 4 finds 6 once an
  // action has ended and drops its older answer.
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
    // Being signed out is a state, so no error text is set. Unavailable credentials likewise only
    // raise their flag and leave the account showing.
    if (failure.is(CloudError::Kind::signedOut)) {
      clearLocalAccountState();
      setSignedOut(true);
    } else if (failure.is(CloudError::Kind::credentialsUnavailable)) {
      setCredentialsUnavailable(true);
    } else {
      setError(failure.localizedDescription());
    }
  }
  bumpRevision();
}

// --- Refreshes ----------------------------------------------------------------------------------

void AccountStore::installForegroundObserver() {
  // A second registration would make one activation start two refreshes.
  if (foregroundObserver_.isRegistered()) return;
  NotificationCenter& center =
      services_.notifications ? *services_.notifications : NotificationCenter::defaultCenter();
  QPointer<AccountStore> self(this);
  foregroundObserver_ = center.addObserver(kApplicationDidBecomeActive, [self](const QVariantMap&) {
    // Dropping the task does not stop it: a QCoro task starts at once and runs on without being
    // awaited.
    if (self) (void)refreshWhileThere(self);
  });
}

QCoro::Task<void> AccountStore::refreshIfIdle() {
  if (gate_.running() || uiBenchEnabled()) co_return;
  const Operation operation = [this](CloudClient client) {
    return bootstrapSession(std::move(client));
  };
  co_await gate_.run(AccountAction::refresh, *this, operation);
}

QCoro::Task<std::expected<std::optional<Account>, CloudFailure>>
AccountStore::defaultFetchAccount() {
  auto client = makeClient();
  if (!client) co_return std::unexpected(CloudFailure(client.error()));
  auto account = co_await fetchAccountOf(*client);
  if (!account) co_return std::unexpected(account.error());
  co_return std::optional<Account>(*account);
}

QCoro::Task<std::optional<Account>> AccountStore::refreshAccount() {
  if (gate_.running() || uiBenchEnabled()) co_return std::nullopt;
  // Stamped before the request, so a failed or dropped one also uses up the window and
  // refreshIfStale does not retry within it.
  throttle_.lastRefreshAt = now();
  const qint64 startRevision = revision_;
  std::expected<std::optional<Account>, CloudFailure> fetched = std::nullopt;
  if (services_.fetchAccount) {
    fetched = co_await services_.fetchAccount();
  } else {
    fetched = co_await defaultFetchAccount();
  }
  // Failures stay silent here: the shown account and error_ are not touched.
  if (!fetched || !*fetched) co_return std::nullopt;
  // An action that ran or started meanwhile owns the state.
  if (gate_.running() || revision_ != startRevision) co_return std::nullopt;
  applyAccount(**fetched);
  setError(std::nullopt);
  co_return **fetched;
}

QCoro::Task<bool> AccountStore::refreshIfStale() {
  if (throttle_.isFresh(now())) co_return false;
  const std::optional<Account> applied = co_await refreshAccount();
  co_return applied.has_value();
}

QCoro::Task<void> AccountStore::refreshEmailLoginAvailability() {
  // Runs without the gate and touches neither error_ nor revision_. An empty value means unknown,
  // so a failed request also erases an earlier answer.
  auto client = makeClient();
  if (!client) {
    setEmailLoginAvailable(std::nullopt);
    co_return;
  }
  const std::optional<bool> available = co_await client->account().emailLoginAvailability();
  setEmailLoginAvailable(available);
}

// --- Entry points -------------------------------------------------------------------------------

QCoro::Task<bool> AccountStore::recover(QString recoveryCode,
                                        std::optional<QString> accountNumber) {
  // A plain function, not a coroutine: it copies its captures into the parameters of
  // restoreAccount, whose frame keeps them across the awaits.
  const Operation operation = [this, recoveryCode, accountNumber](CloudClient client) {
    return restoreAccount(std::move(client), recoveryCode, accountNumber);
  };
  const bool ran = co_await gate_.run(AccountAction::recover, *this, operation);
  // A missing error is not enough, since a signed-out or credentials-unavailable failure leaves
  // error_ empty. restoreAccount sets the message as its last step, so the message proves that the
  // body got through.
  co_return ran && !error_.has_value() && message_.has_value();
}

QCoro::Task<bool> AccountStore::emailLogin(QString email, QString code) {
  const Operation operation = [this, email, code](CloudClient client) {
    return finishEmailLogin(std::move(client), email, code);
  };
  const bool ran = co_await gate_.run(AccountAction::emailLogin, *this, operation);
  co_return ran && !error_.has_value() && !isSignedOut_;
}

QCoro::Task<bool> AccountStore::logOut() {
  // Checked before the gate, so the text set here is not cleared by the start of an operation.
  if (sessionActive && sessionActive()) {
    setError(UIText::endRunningSessionFirst());
    co_return false;
  }
  // error_ alone cannot tell success, as some failures only change a flag. The body sets this once
  // its work is done; it is shared so that copies of the lambda and this function see the same
  // value.
  auto completed = std::make_shared<bool>(false);
  const Operation operation = [this, completed](CloudClient client) {
    return finishLogOut(std::move(client), completed);
  };
  const bool ran = co_await gate_.run(AccountAction::logOut, *this, operation);
  co_return ran&&* completed;
}

QCoro::Task<bool> AccountStore::deleteAccount() {
  if (sessionActive && sessionActive()) {
    setError(UIText::endRunningSessionFirst());
    co_return false;
  }
  auto completed = std::make_shared<bool>(false);
  const Operation operation = [this, completed](CloudClient client) {
    return finishDeletion(std::move(client), completed);
  };
  const bool ran = co_await gate_.run(AccountAction::deleteAccount, *this, operation);
  co_return ran&&* completed;
}

// --- Operation bodies ---------------------------------------------------------------------------

QCoro::Task<Result> AccountStore::bootstrapSession(CloudClient client) {
  if (!client.sessionFiles().load()) {
    // A saved session wins; the marker counts only without one. It keeps a refresh from starting a
    // new device session after a sign-out, and runOperation turns this failure into the signed-out
    // state.
    if (client.sessionFiles().hasSignedOutMarker()) {
      co_return std::unexpected(CloudFailure(CloudError::signedOut()));
    }
    auto signedIn = co_await client.authorization().startDeviceSession(false);
    if (!signedIn) co_return std::unexpected(signedIn.error());
  }
  auto account = co_await fetchAccountOf(client);
  if (!account) co_return std::unexpected(account.error());
  applyAccount(*account);
  takeSessionKind(client);
  co_await loadRecoveryCode(client);
  co_return Result();
}

QCoro::Task<Result> AccountStore::createNewAccount(CloudClient client) {
  auto account = co_await client.authorization().startDeviceSession(true);
  if (!account) co_return std::unexpected(account.error());
  // The account comes back with the new session, so the separate fetch of bootstrapSession is not
  // needed.
  applyAccount(*account);
  takeSessionKind(client);
  co_await loadRecoveryCode(client);
  setCredentialsUnavailable(false);
  setSignedOut(false);
  setMessage(UIText::newAccountCreated());
  co_return Result();
}

QCoro::Task<Result> AccountStore::restoreAccount(CloudClient client, QString recoveryCode,
                                                 std::optional<QString> accountNumber) {
  auto signedIn = co_await client.account().recoverAccount(recoveryCode, accountNumber);
  if (!signedIn) co_return std::unexpected(signedIn.error());
  co_await adoptSignedInSession(client, signedIn->account);
  setMessage(UIText::accountRestored());
  co_return Result();
}

QCoro::Task<Result> AccountStore::rotateRecoveryCode(CloudClient client) {
  auto rotation = co_await client.account().rotateRecoveryCode();
  if (!rotation) co_return std::unexpected(rotation.error());
  // Taken from the reply, not read back from the store, which may have failed to keep it. Message
  // and error can both be set after this.
  setRecoveryCode(rotation->recoveryCode);
  setMessage(UIText::recoveryCodeRenewed());
  // The new code is valid at the service; that this computer could not keep it must show.
  if (rotation->localFailure) setError(rotation->localFailure->localizedDescription());
  co_return Result();
}

QCoro::Task<Result> AccountStore::signOutLocally(CloudClient client) {
  // The state is cleared only once the token is removed, so a failure leaves the account showing.
  // isSignedOut_ is not raised, unlike in finishLogOut.
  if (auto removed = client.sessionFiles().removeToken(); !removed) {
    co_return std::unexpected(CloudFailure(removed.error()));
  }
  clearLocalAccountState();
  co_return Result();
}

QCoro::Task<Result> AccountStore::sendLoginCode(CloudClient client, QString email) {
  auto sent = co_await client.account().startEmailLogin(email);
  if (!sent) {
    // Beyond the error text, this refusal also settles the availability without another status
    // request.
    if (isEmailUnavailable(sent.error())) setEmailLoginAvailable(false);
    co_return std::unexpected(sent.error());
  }
  setMessage(UIText::emailCodeSentIfLinked());
  co_return Result();
}

QCoro::Task<Result> AccountStore::finishEmailLogin(CloudClient client, QString email,
                                                   QString code) {
  auto account = co_await client.account().verifyEmailLogin(email, code);
  if (!account) co_return std::unexpected(account.error());
  co_await adoptSignedInSession(client, *account);
  setMessage(UIText::signedInNotice());
  co_return Result();
}

QCoro::Task<Result> AccountStore::sendBindingCode(CloudClient client, QString email) {
  auto sent = co_await client.account().startEmailBinding(email);
  if (!sent) co_return std::unexpected(sent.error());
  // Success sets no message, and runOperation has cleared the old one, so message_ stays empty.
  co_return Result();
}

QCoro::Task<Result> AccountStore::finishEmailBinding(CloudClient client, QString email,
                                                     QString code) {
  auto account = co_await client.account().confirmEmailBinding(email, code);
  if (!account) co_return std::unexpected(account.error());
  // The reply carries the updated account, so no fetch follows.
  applyAccount(*account);
  setMessage(UIText::signInEmailSaved());
  co_return Result();
}

QCoro::Task<Result> AccountStore::removeSignInEmail(CloudClient client) {
  auto account = co_await client.account().unbindEmail();
  if (!account) co_return std::unexpected(account.error());
  applyAccount(*account);
  setMessage(UIText::signInEmailRemoved());
  co_return Result();
}

QCoro::Task<Result> AccountStore::finishLogOut(CloudClient client,
                                               std::shared_ptr<bool> completed) {
  auto signedOut = co_await client.authorization().signOut();
  if (!signedOut) co_return std::unexpected(signedOut.error());
  // Must come before setMessage, because it wipes the message. A failed sign-out has returned
  // above with the account still in place.
  clearLocalAccountState();
  setSignedOut(true);
  setMessage(UIText::signedOutConfirmation());
  if (completed) *completed = true;
  co_return Result();
}

QCoro::Task<Result> AccountStore::finishDeletion(CloudClient client,
                                                 std::shared_ptr<bool> completed) {
  // A reply that does not confirm the deletion comes back as a failure, so the local state is
  // cleared only after a confirmed one.
  auto deleted = co_await client.account().deleteAccount();
  if (!deleted) co_return std::unexpected(deleted.error());
  clearLocalAccountState();
  setSignedOut(true);
  setMessage(UIText::accountDeleted());
  if (completed) *completed = true;
  co_return Result();
}

}  // namespace orvane
