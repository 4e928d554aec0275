/*
 * Keeps the typed texts, the mode and the last send time of the signed-out page, and derives from
 * them and the store what may be shown or pressed. Setters and forwarded store signals end in one
 * changed signal, so a listener needs a single connection. The requests are coroutines: they check
 * their input, copy what they need, wait for the store, and touch the flow again after the wait
 * only if it still exists and the request succeeded.
 */
#include "ui/account/signed_out_flow.h"

#include <QPointer>

#include "cloud/account_store.h"
#include "ui/account/account_input_checks.h"

namespace orvane {

std::optional<AccountStatusLine> accountStatusLine(const AccountStore& store) {
  // An error wins when the store holds both, so a message cannot cover it.
  if (store.error()) return AccountStatusLine{*store.error(), true};
  if (store.message()) return AccountStatusLine{*store.message(), false};
  return std::nullopt;
}

SignedOutFlow::SignedOutFlow(AccountStore& store, Scheduler& scheduler, QObject* parent)
    : QObject(parent), store_(store), scheduler_(scheduler) {
  for (auto signal : {&AccountStore::errorChanged, &AccountStore::messageChanged,
                      &AccountStore::emailLoginAvailableChanged}) {
    connect(&store_, signal, this, &SignedOutFlow::changed);
  }
  connect(&store_.gate(), &AccountActionGate::pendingChanged, this, &SignedOutFlow::changed);
}

void SignedOutFlow::setEmail(const QString& text) {
  // An unchanged text emits nothing, which spares listeners a needless redraw.
  if (text == email_) return;
  email_ = text;
  emit changed();
}

void SignedOutFlow::setCode(const QString& text) {
  if (text == code_) return;
  code_ = text;
  emit changed();
}

void SignedOutFlow::setNumber(const QString& text) {
  if (text == number_) return;
  number_ = text;
  emit changed();
}

void SignedOutFlow::setRecoveryCode(const QString& text) {
  if (text == recoveryCode_) return;
  recoveryCode_ = text;
  emit changed();
}

std::optional<AccountStatusLine> SignedOutFlow::status() const { return accountStatusLine(store_); }

// The exact opposite of showsEmailUnavailable(): one value equal to false both disables the choice
// and brings up the note.
bool SignedOutFlow::emailChoiceEnabled() const { return store_.emailLoginAvailable() != false; }

bool SignedOutFlow::showsEmailUnavailable() const { return store_.emailLoginAvailable() == false; }

bool SignedOutFlow::newAccountEnabled() const {
  return !store_.gate().isPending(AccountAction::newAccount);
}

// sendCode() runs under this same action, so a running send blocks both another send and the
// verify button.
bool SignedOutFlow::emailLoginPending() const {
  return store_.gate().isPending(AccountAction::emailLogin);
}

bool SignedOutFlow::sendCodeEnabled() const {
  return isPlausibleEmail(email_) && !emailLoginPending() && store_.emailLoginAvailable() != false;
}

bool SignedOutFlow::verifyEnabled() const {
  return isValidEmailCode(code_) && !emailLoginPending();
}

bool SignedOutFlow::restoreEnabled() const {
  return canRestore(number_, recoveryCode_) && !store_.gate().isPending(AccountAction::recover);
}

void SignedOutFlow::setMode(SignedOutMode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  emit changed();
}

QCoro::Task<void> SignedOutFlow::showChoice() {
  // The mode changes before the wait, so the panel switches at once. Nothing after the wait uses
  // this object, so no QPointer is needed.
  setMode(SignedOutMode::choose);
  co_await store_.refreshEmailLoginAvailability();
}

void SignedOutFlow::showEmail() { setMode(SignedOutMode::email); }

void SignedOutFlow::showNumber() { setMode(SignedOutMode::number); }

QCoro::Task<void> SignedOutFlow::goBack() {
  // Cleared before showChoice(), whose mode change emits changed; listeners then see the new mode
  // and the empty code together. The address and the recovery texts are kept.
  sentAt_.reset();
  code_.clear();
  co_await showChoice();
}

QCoro::Task<void> SignedOutFlow::sendCode() {
  if (!isPlausibleEmail(email_)) co_return;
  if (store_.emailLoginAvailable() == false) co_return;
  const QString address = email_.trimmed();
  // The flow may be destroyed during the wait; the pointer then becomes null. The store is reached
  // through a local pointer, so the operation does not depend on this.
  QPointer<SignedOutFlow> self(this);
  AccountStore* store = &store_;
  // Named, not temporaries of the co_await expression (GCC 12 destroys those twice).
  const AccountActionGate::Operation operation = [store, address](CloudClient client) {
    return store->sendLoginCode(std::move(client), address);
  };
  const bool ran = co_await store->gate().run(AccountAction::emailLogin, *store, operation);
  // self comes first, as the members are gone if it is null. A run that took place can still have
  // failed, hence the look at the store's error.
  if (!self || !ran || store->error()) co_return;
  // The wait counts from the end of the request: pressed at 10 s and answered at 12 s, resending
  // opens at 72 s. A failed resend leaves the earlier time in place.
  sentAt_ = scheduler_.now();
  emit changed();
}

QCoro::Task<void> SignedOutFlow::verifyCode() {
  if (!isValidEmailCode(code_)) co_return;
  QPointer<SignedOutFlow> self(this);
  const QString address = email_.trimmed();
  const QString code = code_;
  const bool signedIn = co_await store_.emailLogin(address, code);
  // After a failed sign-in the code stays in the field to be corrected; success clears it through
  // the setter, which also updates the view.
  if (!self || !signedIn) co_return;
  setCode(QString());
}

QCoro::Task<void> SignedOutFlow::restore() {
  if (!canRestore(number_, recoveryCode_)) co_return;
  QPointer<SignedOutFlow> self(this);
  const QString code = recoveryCode_;
  const std::optional<QString> number = number_;
  const bool restored = co_await store_.recover(code, number);
  if (!self || !restored) co_return;
  // The recovery code is dropped once it has been used, while the account number stays.
  setRecoveryCode(QString());
}

QCoro::Task<void> SignedOutFlow::createNewAccount() {
  AccountStore* store = &store_;
  const AccountActionGate::Operation operation = [store](CloudClient client) {
    return store->createNewAccount(std::move(client));
  };
  // The last step, with nothing of the flow used afterwards; errors and messages reach listeners
  // through the forwarded store signals.
  co_await store->gate().run(AccountAction::newAccount, *store, operation);
}

}  // namespace orvane
