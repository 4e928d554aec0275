#pragma once

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <expected>
#include <functional>
#include <set>

#include "cloud/cloud_client.h"
#include "cloud/cloud_failure.h"
#include "foundation/cancellation.h"
#include "foundation/scheduler.h"

namespace orvane {

class AccountStore;

// Everything that changes this computer's account or its sign-in.
enum class AccountAction {
  refresh,
  recover,
  rotateCode,
  signOut,
  newAccount,
  logOut,
  deleteAccount,
  emailLogin,
  emailBind,
  emailUnbind,
};

// Runs account actions one at a time in the store's frame, ignoring a request for an action
// that is already waiting or running. Main thread only; observers are told only of changes.
class AccountActionGate : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)

 public:
  // Waiting actions look again this often; there is no queue of waiters.
  static constexpr Duration kPollInterval = std::chrono::milliseconds(30);

  using Operation =
      std::function<QCoro::Task<std::expected<void, CloudFailure>>(CloudClient client)>;

  explicit AccountActionGate(Scheduler& scheduler, QObject* parent = nullptr);

  bool running() const { return running_; }
  // Actions requested and not yet finished, waiting or running.
  const std::set<AccountAction>& pending() const { return pending_; }
  bool isPending(AccountAction action) const { return pending_.contains(action); }

  // Runs `operation` for `action` in the store's frame once no other action runs, and gives
  // true. Gives false without running it when the same action is already pending, or when
  // `cancellation` fires while it waits. Never fails: every effect shows in the store.
  QCoro::Task<bool> run(AccountAction action, AccountStore& store, Operation operation,
                        CancellationToken cancellation = CancellationToken());

  void removePending(AccountAction action);

 signals:
  void runningChanged();
  void pendingChanged();

 private:
  void setRunning(bool running);
  void insertPending(AccountAction action);

  Scheduler& scheduler_;
  bool running_ = false;
  std::set<AccountAction> pending_;
};

}  // namespace orvane
