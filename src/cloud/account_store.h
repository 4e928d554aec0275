#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "cloud/account.h"
#include "cloud/account_action_gate.h"
#include "cloud/cloud_client.h"
#include "cloud/cloud_failure.h"
#include "cloud/saved_session.h"
#include "foundation/cancellation.h"
#include "foundation/notification_center.h"
#include "foundation/scheduler.h"

namespace orvane {

class CloudSessionRegistry;

// When the account was last refreshed; refreshes on demand wait 10 seconds after it.
struct AccountRefreshThrottle {
  static constexpr qint64 kWindowMilliseconds = 10'000;

  std::optional<QDateTime> lastRefreshAt;

  // True when a refresh at `now` would come too soon: the last one lies 0–10 s before it.
  bool isFresh(const QDateTime& now) const;
};

// The cloud account of this computer as the interface knows it: the account, the kind of the
// saved session, the recovery code kept here, whether it is signed out, whether the credential
// store could be read, whether e-mail sign-in is offered, and the last notice or error. Every
// account change runs through its gate, one at a time. Main thread only; setters tell
// observers only of real changes. It never talks to the network itself: each operation builds
// a cloud client afresh.
class AccountStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(std::optional<Account> account READ account NOTIFY accountChanged)
  Q_PROPERTY(std::optional<SessionKind> sessionKind READ sessionKind NOTIFY sessionKindChanged)
  Q_PROPERTY(std::optional<QString> recoveryCode READ recoveryCode NOTIFY recoveryCodeChanged)
  Q_PROPERTY(std::optional<QString> message READ message WRITE setMessage NOTIFY messageChanged)
  Q_PROPERTY(std::optional<QString> error READ error WRITE setError NOTIFY errorChanged)
  Q_PROPERTY(
      bool credentialsUnavailable READ credentialsUnavailable NOTIFY credentialsUnavailableChanged)
  Q_PROPERTY(bool isSignedOut READ isSignedOut NOTIFY isSignedOutChanged)
  Q_PROPERTY(std::optional<bool> emailLoginAvailable READ emailLoginAvailable NOTIFY
                 emailLoginAvailableChanged)
  Q_PROPERTY(qint64 revision READ revision NOTIFY revisionChanged)

 public:
  // Posted by the application shell each time the application becomes active.
  static inline const QString kApplicationDidBecomeActive =
      QStringLiteral("applicationDidBecomeActive");

  using Operation = AccountActionGate::Operation;
  using ClientFactory = std::function<std::expected<CloudClient, CloudError>()>;
  using FetchAccount =
      std::function<QCoro::Task<std::expected<std::optional<Account>, CloudFailure>>()>;

  struct Services {
    Scheduler* scheduler = nullptr;
    // The client recipe, run at the start of every operation.
    ClientFactory makeClient;
    // Whose open session refuses log-out and deletion; may be null when sessionActive is set.
    CloudSessionRegistry* sessions = nullptr;
    // The silent refresh's fetch; empty: GET "v1/account/me" through the authorised call.
    FetchAccount fetchAccount;
    // The clock of the throttle; empty: the scheduler's wall clock.
    std::function<QDateTime()> now;
    // The UI timing run; empty: UIBench::isEnabled().
    std::function<bool()> uiBench;
    // Where the foreground notice comes from; null: the default centre.
    NotificationCenter* notifications = nullptr;
  };

  explicit AccountStore(Services services, QObject* parent = nullptr);
  ~AccountStore() override;

  // --- State ----------------------------------------------------------------------------

  const std::optional<Account>& account() const { return account_; }
  std::optional<SessionKind> sessionKind() const { return sessionKind_; }
  const std::optional<QString>& recoveryCode() const { return recoveryCode_; }
  const std::optional<QString>& message() const { return message_; }
  const std::optional<QString>& error() const { return error_; }
  bool credentialsUnavailable() const { return credentialsUnavailable_; }
  bool isSignedOut() const { return isSignedOut_; }
  std::optional<bool> emailLoginAvailable() const { return emailLoginAvailable_; }
  qint64 revision() const { return revision_; }
  const AccountRefreshThrottle& throttle() const { return throttle_; }
  AccountActionGate& gate() { return gate_; }

  // The views may set and clear the notices themselves.
  void setMessage(const std::optional<QString>& message);
  void setError(const std::optional<QString>& error);

  // Whether an interview or briefing has its cloud session open; settable for the views.
  std::function<bool()> sessionActive;
  // Whoever sets sessionActive calls this when its answer may have changed.
  void notifySessionActivityChanged() { emit sessionActivityChanged(); }

  // --- Refreshes ------------------------------------------------------------------------

  // Installs the foreground observer once: each time the application becomes active,
  // refreshIfStale() runs.
  void installForegroundObserver();
  // The refresh action (restore or create the session, fetch the account) unless an action
  // runs or the UI timing run is on.
  QCoro::Task<void> refreshIfIdle();
  // The silent refresh: never shows an error; its result is dropped when an action ran or
  // started meanwhile. Gives the applied account.
  QCoro::Task<std::optional<Account>> refreshAccount();
  // refreshAccount() unless the last refresh lies 0–10 s back; true when an account was
  // applied.
  QCoro::Task<bool> refreshIfStale();
  // Asks whether e-mail sign-in is offered; nothing when that could not be learnt.
  QCoro::Task<void> refreshEmailLoginAvailability();

  // --- Entry points ---------------------------------------------------------------------
  // Each is false when its action did not run (the same action was pending).

  QCoro::Task<bool> recover(QString recoveryCode, std::optional<QString> accountNumber);
  QCoro::Task<bool> emailLogin(QString email, QString code);
  // Refused while a session is open (error: end it first). True when the log-out completed.
  QCoro::Task<bool> logOut();
  QCoro::Task<bool> deleteAccount();

  // --- Operation bodies, for AccountActionGate::run -------------------------------------

  QCoro::Task<std::expected<void, CloudFailure>> bootstrapSession(CloudClient client);
  QCoro::Task<std::expected<void, CloudFailure>> createNewAccount(CloudClient client);
  QCoro::Task<std::expected<void, CloudFailure>> restoreAccount(
      CloudClient client, QString recoveryCode, std::optional<QString> accountNumber);
  QCoro::Task<std::expected<void, CloudFailure>> rotateRecoveryCode(CloudClient client);
  QCoro::Task<std::expected<void, CloudFailure>> signOutLocally(CloudClient client);
  QCoro::Task<std::expected<void, CloudFailure>> sendLoginCode(CloudClient client, QString email);
  QCoro::Task<std::expected<void, CloudFailure>> finishEmailLogin(CloudClient client, QString email,
                                                                  QString code);
  QCoro::Task<std::expected<void, CloudFailure>> sendBindingCode(CloudClient client, QString email);
  QCoro::Task<std::expected<void, CloudFailure>> finishEmailBinding(CloudClient client,
                                                                    QString email, QString code);
  QCoro::Task<std::expected<void, CloudFailure>> removeSignInEmail(CloudClient client);
  // `completed` (may be null) is set once the operation has done everything.
  QCoro::Task<std::expected<void, CloudFailure>> finishLogOut(CloudClient client,
                                                              std::shared_ptr<bool> completed);
  QCoro::Task<std::expected<void, CloudFailure>> finishDeletion(CloudClient client,
                                                                std::shared_ptr<bool> completed);

  // --- Shared steps ---------------------------------------------------------------------

  void applyAccount(const Account& account);
  // Mirrors the recovery code of the credential store; never fails.
  QCoro::Task<void> loadRecoveryCode(CloudClient client);
  // After a sign-in: apply the account, take the session kind, load the code, signed in.
  QCoro::Task<void> adoptSignedInSession(CloudClient client, Account account);
  void clearLocalAccountState();

  // The frame around one operation (used by the gate): notices cleared, revision bumped, a
  // fresh client, the failure turned into state, revision bumped again.
  QCoro::Task<void> runOperation(Operation operation);

 signals:
  void accountChanged();
  void sessionKindChanged();
  void recoveryCodeChanged();
  void messageChanged();
  void errorChanged();
  void credentialsUnavailableChanged();
  void isSignedOutChanged();
  void emailLoginAvailableChanged();
  void revisionChanged();
  void sessionActivityChanged();

 private:
  std::expected<CloudClient, CloudError> makeClient() const;
  QDateTime now() const;
  bool uiBenchEnabled() const;
  void bumpRevision();
  void takeSessionKind(const CloudClient& client);
  QCoro::Task<std::expected<std::optional<Account>, CloudFailure>> defaultFetchAccount();

  void setAccount(const std::optional<Account>& account);
  void setSessionKind(std::optional<SessionKind> kind);
  void setRecoveryCode(const std::optional<QString>& code);
  void setCredentialsUnavailable(bool unavailable);
  void setSignedOut(bool signedOut);
  void setEmailLoginAvailable(std::optional<bool> available);

  Services services_;
  AccountActionGate gate_;
  std::optional<Account> account_;
  std::optional<SessionKind> sessionKind_;
  std::optional<QString> recoveryCode_;
  std::optional<QString> message_;
  std::optional<QString> error_;
  bool credentialsUnavailable_ = false;
  bool isSignedOut_ = false;
  std::optional<bool> emailLoginAvailable_;
  qint64 revision_ = 0;
  AccountRefreshThrottle throttle_;
  ObserverToken foregroundObserver_;
};

}  // namespace orvane
