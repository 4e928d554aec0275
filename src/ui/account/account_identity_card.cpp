/*
 * Shows the account number and the sign-in e-mail on a card and starts the actions on them.
 * IdentityCardState takes a snapshot of the store, and render() maps it onto widgets the
 * constructor has built, again whenever the account or the set of pending actions changes. Adding
 * and changing an address are left to a callback from the owner, while removal asks first and then
 * goes through the store's action gate. The card does not edit its own labels after an action; it
 * waits for the store's signals.
 */
#include "ui/account/account_identity_card.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "cloud/account_store.h"
#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "platform/desktop/clipboard.h"
#include "ui/design/design_icons.h"

namespace orvane {

IdentityCardState IdentityCardState::of(AccountStore& store) {
  IdentityCardState state;
  // Without an account both optionals stay empty, so the number row disappears and the e-mail part
  // reads as not set.
  if (const auto& account = store.account()) {
    state.accountNumber = account->accountNumber;
    state.email = account->email;
  }
  // One flag serves both Add and Change, since both lead to the same binding action; removal has
  // its own, so a pending removal greys out just the Remove button.
  state.bindEnabled = !store.gate().isPending(AccountAction::emailBind);
  state.unbindEnabled = !store.gate().isPending(AccountAction::emailUnbind);
  return state;
}

namespace {

// exec() waits in a nested event loop until the box closes. Comparing the clicked button with the
// remove button means that Cancel, Escape or closing the window all answer false.
bool askToRemove(QWidget* parent) {
  QMessageBox box(QMessageBox::Warning, UIText::removeSignInEmailQuestion(),
                  UIText::removeSignInEmailQuestion(), QMessageBox::NoButton, parent);
  box.setInformativeText(UIText::removeSignInEmailWarning());
  QPushButton* remove = box.addButton(UIText::account::remove(), QMessageBox::DestructiveRole);
  box.addButton(UIText::account::cancel(), QMessageBox::RejectRole);
  box.exec();
  return box.clickedButton() == remove;
}

}  // namespace

// The real question box is the default answer for removals until setConfirm() replaces it.
// render() must stay last, as it uses the widgets created above it.
AccountIdentityCard::AccountIdentityCard(AccountStore& store, Clipboard& clipboard,
                                         std::function<void()> bind, QWidget* parent)
    : AccountCard(AccountCardStyle{.highlight = false, .padding = 24}, parent),
      store_(store),
      clipboard_(clipboard),
      bindAction_(std::move(bind)),
      confirm_(askToRemove) {
  setObjectName(QStringLiteral("identityCard"));

  numberRow_ = new QWidget;
  auto* numberRow = new QHBoxLayout(numberRow_);
  numberRow->setContentsMargins(0, 0, 0, 0);
  numberRow->setSpacing(8);
  numberRow->addWidget(
      textLabel(UIText::account::accountNumber(), DesignColor::textSecondary, 13, QFont::Medium));
  numberRow->addStretch(1);
  number_ = new QLabel;
  number_->setObjectName(QStringLiteral("accountNumber"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSize(14);
  mono.setWeight(QFont::DemiBold);
  number_->setFont(mono);
  number_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  setAccountStyle(number_, QStringLiteral("color: %1;").arg(cssColor(DesignColor::textPrimary)));
  numberRow->addWidget(number_);
  copy_ = plainButton({}, DesignColor::accent, 12);
  copy_->setObjectName(QStringLiteral("copyAccountNumber"));
  setSymbolIcon(copy_, QStringLiteral("doc.on.doc"), DesignColor::accent, 16);
  // The button has a symbol and no text, so the tooltip and the accessible name are what tell
  // users and screen readers its purpose.
  copy_->setToolTip(UIText::account::copy());
  copy_->setAccessibleName(UIText::account::copy());
  numberRow->addWidget(copy_);
  content().addWidget(numberRow_);
  divider_ = new QFrame;
  divider_->setFixedHeight(1);
  setAccountStyle(divider_, QStringLiteral("background: %1;").arg(cssColor(DesignColor::divider)));
  content().addWidget(divider_);

  auto* emailRow = new QHBoxLayout;
  emailRow->setSpacing(8);
  emailRow->addWidget(symbolLabel(QStringLiteral("envelope"), DesignColor::accent, 18));
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(
      textLabel(UIText::account::signInEmail(), DesignColor::textPrimary, 13, QFont::Medium));
  email_ = new MiddleElidedLabel;
  email_->setObjectName(QStringLiteral("boundEmail"));
  QFont small = email_->font();
  small.setPointSize(12);
  email_->setFont(small);
  setAccountStyle(email_, QStringLiteral("color: %1;").arg(cssColor(DesignColor::textSecondary)));
  email_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  texts->addWidget(email_);
  // Shares the column with the address label; render() shows exactly one of the two.
  notSet_ = textLabel(UIText::signInEmailNotSet(), DesignColor::textSecondary, 12);
  texts->addWidget(notSet_);
  emailRow->addLayout(texts, 1);
  emailRow->addSpacing(8);
  bind_ = capsuleButton(UIText::account::addEmail(), true);
  bind_->setObjectName(QStringLiteral("bindEmail"));
  change_ = capsuleButton(UIText::account::change(), false);
  change_->setObjectName(QStringLiteral("changeEmail"));
  unbind_ = plainButton(UIText::account::remove(), DesignColor::textSecondary, 12);
  unbind_->setObjectName(QStringLiteral("unbindEmail"));
  emailRow->addWidget(bind_);
  emailRow->addWidget(change_);
  emailRow->addWidget(unbind_);
  content().addLayout(emailRow);

  connect(copy_, &QPushButton::clicked, this, [this] {
    // Takes the number from the store at the moment of the click, and leaves the clipboard
    // untouched when there is no account.
    if (const auto state = IdentityCardState::of(store_); state.accountNumber) {
      clipboard_.putPlainText(*state.accountNumber);
    }
  });
  auto bindNow = [this] {
    // Calling an empty std::function throws, so a card built without a callback ignores the click
    // instead.
    if (bindAction_) bindAction_();
  };
  connect(bind_, &QPushButton::clicked, this, bindNow);
  connect(change_, &QPushButton::clicked, this, bindNow);
  connect(unbind_, &QPushButton::clicked, this, &AccountIdentityCard::removeEmail);
  connect(&store_, &AccountStore::accountChanged, this, &AccountIdentityCard::render);
  connect(&store_.gate(), &AccountActionGate::pendingChanged, this, &AccountIdentityCard::render);
  render();
}

// For an account with a number but no address, the number row, the not-set text and Add are
// visible, while Change and Remove are hidden. Once an address is bound, those three e-mail
// choices flip. The tooltip carries the full address because the label may cut it in the middle.
void AccountIdentityCard::render() {
  const IdentityCardState state = IdentityCardState::of(store_);
  numberRow_->setVisible(state.accountNumber.has_value());
  divider_->setVisible(state.accountNumber.has_value());
  number_->setText(state.accountNumber.value_or(QString()));
  email_->setVisible(state.isBound());
  notSet_->setVisible(!state.isBound());
  email_->setText(state.email.value_or(QString()));
  email_->setToolTip(state.email.value_or(QString()));
  bind_->setVisible(!state.isBound());
  change_->setVisible(state.isBound());
  unbind_->setVisible(state.isBound());
  bind_->setEnabled(state.bindEnabled);
  change_->setEnabled(state.bindEnabled);
  unbind_->setEnabled(state.unbindEnabled);
}

QString AccountIdentityCard::emailText() const {
  // isVisibleTo() asks whether the label would show if the card did, so the answer is right even
  // before the card is on screen, where isVisible() would be false.
  return email_->isVisibleTo(this) ? email_->text() : notSet_->text();
}

QLabel& AccountIdentityCard::boundEmailLabel() const { return *email_; }

void AccountIdentityCard::removeEmail() {
  // A missing confirmation function counts as a no, so nothing is removed without an explicit yes.
  if (!confirm_ || !confirm_(this)) return;
  // The operation holds the store pointer and not the card, so it does not depend on the card
  // still existing when it runs.
  AccountStore* store = &store_;
  (void)store->gate().run(AccountAction::emailUnbind, *store, [store](CloudClient client) {
    return store->removeSignInEmail(std::move(client));
  });
}

}  // namespace orvane
