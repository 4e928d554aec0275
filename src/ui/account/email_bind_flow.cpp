/*
 * Runs the two requests that bind a sign-in e-mail: one sends a code to an address, the other
 * confirms it. Both go through the store's gate under one action, so they share a single pending
 * state, and errors are read from the store, not kept here. A successful send() records address
 * and time, which is what moves the flow to the code step; a successful confirm() calls the close
 * callback.
 */
#include "ui/account/email_bind_flow.h"

#include <QPointer>

#include "cloud/account_store.h"
#include "model/text/ui_text_account.h"
#include "ui/account/account_input_checks.h"

namespace orvane {

EmailBindFlow::EmailBindFlow(AccountStore& store, Scheduler& scheduler, std::function<void()> close,
                             QObject* parent)
    : QObject(parent), store_(store), scheduler_(scheduler), close_(std::move(close)) {
  // Error, account and pending state live in the store and its gate, so their signals are passed
  // on as the one signal a view has to follow.
  connect(&store_, &AccountStore::errorChanged, this, &EmailBindFlow::changed);
  connect(&store_, &AccountStore::accountChanged, this, &EmailBindFlow::changed);
  connect(&store_.gate(), &AccountActionGate::pendingChanged, this, &EmailBindFlow::changed);
}

void EmailBindFlow::setEmail(const QString& email) {
  if (email == email_) return;
  email_ = email;
  emit changed();
}

void EmailBindFlow::setCode(const QString& code) {
  if (code == code_) return;
  code_ = code;
  emit changed();
}

bool EmailBindFlow::hasBoundEmail() const {
  return store_.account() && store_.account()->email.has_value();
}

QString EmailBindFlow::title() const { return UIText::changeOrAddSignInEmail(hasBoundEmail()); }

std::optional<QString> EmailBindFlow::error() const { return store_.error(); }

bool EmailBindFlow::isPending() const { return store_.gate().isPending(AccountAction::emailBind); }

bool EmailBindFlow::canSend() const { return isPlausibleEmail(email_) && !isPending(); }

bool EmailBindFlow::canConfirm() const { return isValidEmailCode(code_) && !isPending(); }

QCoro::Task<void> EmailBindFlow::send() {
  // Return can call this without asking canSend(), so the address is checked again. A request
  // already running is left to the gate to refuse.
  if (!isPlausibleEmail(email_)) co_return;
  const QString address = email_.trimmed();
  // The flow may be destroyed while the request runs. The store outlives it, so the operation
  // captures the store and a copy of the address, not this.
  QPointer<EmailBindFlow> self(this);
  AccountStore* store = &store_;
  // Named, not a temporary of the co_await expression (GCC 12 destroys those twice).
  const AccountActionGate::Operation operation = [store, address](CloudClient client) {
    return store->sendBindingCode(std::move(client), address);
  };
  const bool ran = co_await store->gate().run(AccountAction::emailBind, *store, operation);
  // self is tested first, as no member may be touched once the flow is gone. ran is false when the
  // gate refused the call, and a store error means the request failed; either way the step stays
  // as it was.
  if (!self || !ran || store->error()) co_return;
  sentTo_ = address;
  // Setting the time is what makes inCodeStep() true; a resend replaces it with the newer time.
  sentAt_ = scheduler_.now();
  emit changed();
}

QCoro::Task<void> EmailBindFlow::confirm() {
  if (!isValidEmailCode(code_)) co_return;
  // The code belongs to the address it was sent to, so later edits of the address field must not
  // change the request.
  const QString address = sentTo_;
  const QString code = code_;
  QPointer<EmailBindFlow> self(this);
  AccountStore* store = &store_;
  const AccountActionGate::Operation operation = [store, address, code](CloudClient client) {
    return store->finishEmailBinding(std::move(client), address, code);
  };
  const bool ran = co_await store->gate().run(AccountAction::emailBind, *store, operation);
  if (!self || !ran || store->error()) co_return;
  if (close_) close_();
}

void EmailBindFlow::cancel() {
  if (close_) close_();
}

}  // namespace orvane
