/*
 * Turns the account store's state into the settings' account page and carries the user's clicks
 * back to the store. Signals of the store and its gate lead to render(), which takes a snapshot
 * from AccountPageState::of() and sets the widgets from it; the click handlers start work and
 * leave its outcome to those signals. The constructor fills in missing services first, builds the
 * signed-in widgets once, then connects and renders. The signed-out page is made on demand and
 * dropped after sign-in, while dialogs go through present(), which clears their guarded pointers
 * when they finish. retried_ carries the last retry from one render to the next.
 */
#include "ui/account/account_view.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "cloud/account_store.h"
#include "cloud/cloud_endpoint.h"
#include "cloud/product_site_url.h"
#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/account/account_card_style.h"
#include "ui/account/account_exit_sheets.h"
#include "ui/account/account_identity_card.h"
#include "ui/account/email_bind_sheet.h"
#include "ui/account/signed_out_account_view.h"
#include "ui/design/design_icons.h"

namespace orvane {

// Signed out wins over everything else: the function returns with the defaults, so no card shows.
// Otherwise each part is worked out separately, and the identity card can stand beside the
// credentials card when an account is held although its credentials can't be read.
AccountPageState AccountPageState::of(AccountStore& store, Retry retried) {
  AccountPageState state;
  state.signedOut = store.isSignedOut();
  if (state.signedOut) return state;
  state.status = accountStatusLine(store);
  state.identityCard = store.account().has_value();
  // The connection card is for a missing account whose credentials are readable; unreadable ones
  // get their own card. No account and no error gives connecting, and setting an error turns that
  // into notConnected. With an account the card stays hidden, even if a later refresh fails.
  if (!store.account() && !store.credentialsUnavailable()) {
    state.connection = store.error() ? Connection::notConnected : Connection::connecting;
  }
  const AccountActionGate& gate = store.gate();
  state.reconnectEnabled = !gate.isPending(AccountAction::refresh);
  state.credentialsCard = store.credentialsUnavailable();
  // Either operation disables both credentials buttons, so this card can't start a retry and a new
  // account side by side. The reconnect button depends on the refresh alone.
  const bool credentialsPending =
      gate.isPending(AccountAction::refresh) || gate.isPending(AccountAction::newAccount);
  state.credentialsButtonsEnabled = !credentialsPending;
  switch (retried) {
    case Retry::none:
      break;
    case Retry::reconnect:
      // Pending is tested before the outcome, because the error of the previous try may still be
      // set while the new one runs and would read as a fresh failure. Once an account has arrived
      // neither branch applies and the note stays absent.
      if (!state.reconnectEnabled) {
        state.retryNote = UIText::account::tryingAgain();
      } else if (state.connection == Connection::notConnected) {
        state.retryNote = UIText::account::stillNotConnected();
      }
      break;
    case Retry::credentials:
      if (credentialsPending) {
        state.retryNote = UIText::account::tryingAgain();
      } else if (state.credentialsCard && !store.error()) {
        // Another failure is the status line's to say.
        state.retryNote = UIText::account::keyringStillUnavailable();
      }
      break;
  }
  return state;
}

namespace {

// Blocks in exec() until the user answers. Only a click on the destructive button counts as yes;
// Cancel, Escape and closing the box all give false. NoButton keeps the standard buttons out,
// leaving the two added here.
bool askForNewAccount(QWidget* parent) {
  QMessageBox box(QMessageBox::Warning, UIText::whenAccountCannotBeRead(),
                  UIText::whenAccountCannotBeRead(), QMessageBox::NoButton, parent);
  box.setInformativeText(UIText::restoreOrNewAccountHelp());
  QPushButton* create =
      box.addButton(UIText::newAccountExplanation(), QMessageBox::DestructiveRole);
  box.addButton(UIText::account::cancel(), QMessageBox::RejectRole);
  box.exec();
  return box.clickedButton() == create;
}

}  // namespace

AccountView::AccountView(AccountStore& store, Services services, bool autoRefresh, QWidget* parent)
    : QWidget(parent), store_(store), services_(std::move(services)), autoRefresh_(autoRefresh) {
  // The style sheet selects by this name, so the background doesn't spread to child widgets.
  // WA_StyledBackground is needed as well: a QWidget subclass doesn't paint a style sheet
  // background by itself.
  setObjectName(QStringLiteral("accountPage"));
  setAttribute(Qt::WA_StyledBackground);
  setAccountStyle(
      this, QStringLiteral("#accountPage { background: %1; }").arg(cssColor(DesignColor::canvas)));
  // From here on use services_, as the parameter has been moved from. The openUrl and
  // confirmNewAccount callbacks are called later without a check, so the empty ones must be filled
  // here.
  if (!services_.confirmNewAccount) services_.confirmNewAccount = askForNewAccount;
  if (!services_.openUrl)
    services_.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  // This has to come before the identity card and the More section, which both receive the
  // pointer. ownClipboard_ is set only when the caller passed none; a passed clipboard stays the
  // caller's.
  if (!services_.clipboard) {
    ownClipboard_ = std::make_unique<QtClipboard>();
    services_.clipboard = ownClipboard_.get();
  }
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);

  // Created without a parent, like the widgets below: adding a widget to an installed layout hands
  // its ownership to the widget that the layout belongs to. render() hides or shows the signed-in
  // page as a whole through this one container.
  signedIn_ = new QWidget;
  auto* stack = new QVBoxLayout(signedIn_);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(16);
  stack->setAlignment(Qt::AlignTop);
  layout_->addWidget(signedIn_);

  status_ = textLabel({}, DesignColor::textSecondary, 13);
  stack->addWidget(status_);

  identity_ = new AccountIdentityCard(store_, *services_.clipboard, [this] { showBindSheet(); });
  stack->addWidget(identity_);

  connection_ = new AccountCard(AccountCardStyle{.highlight = false, .padding = 24});
  connection_->setObjectName(QStringLiteral("connectionCard"));
  auto* connectionRow = new QHBoxLayout;
  connectionRow->setSpacing(10);
  auto* spinner = new QProgressBar;
  // A range of 0 to 0 makes the progress bar a busy indicator, since a connection attempt has no
  // measurable progress.
  spinner->setRange(0, 0);
  spinner->setTextVisible(false);
  spinner->setFixedSize(40, 6);
  spinner_ = spinner;
  connectionText_ = textLabel({}, DesignColor::textTertiary, 22, QFont::DemiBold);
  connectionText_->setWordWrap(false);
  reconnect_ = capsuleButton(UIText::account::reconnect(), false);
  reconnect_->setObjectName(QStringLiteral("reconnect"));
  connectionRow->addWidget(spinner_);
  connectionRow->addWidget(connectionText_);
  connectionRow->addWidget(reconnect_);
  connectionRow->addStretch(1);
  connection_->content().addLayout(connectionRow);
  connectionNote_ = textLabel({}, DesignColor::textSecondary, 12);
  connectionNote_->setObjectName(QStringLiteral("connectionNote"));
  connection_->content().addWidget(connectionNote_);
  stack->addWidget(connection_);

  credentials_ = new QFrame;
  credentials_->setObjectName(QStringLiteral("credentialsCard"));
  setAccountStyle(credentials_, QStringLiteral("#credentialsCard { background: %1; border-radius: "
                                               "14px; }")
                                    .arg(cssColor(DesignColor::warningTint)));
  auto* credentials = new QVBoxLayout(credentials_);
  credentials->setContentsMargins(16, 16, 16, 16);
  credentials->setSpacing(8);
  auto* titleRow = new QHBoxLayout;
  titleRow->addWidget(symbolLabel(QStringLiteral("key.slash"), DesignColor::textPrimary, 16));
  titleRow->addWidget(
      textLabel(UIText::cannotReadAccount(), DesignColor::textPrimary, 13, QFont::DemiBold), 1);
  credentials->addLayout(titleRow);
  credentials->addWidget(textLabel(UIText::keyringNotResponding(), DesignColor::textSecondary, 12));
  auto* buttons = new QHBoxLayout;
  retry_ = capsuleButton(UIText::account::tryAgain(), false);
  retry_->setObjectName(QStringLiteral("credentials-retry"));
  recoverOrNew_ = capsuleButton(UIText::restoreOrNewAccount(), false);
  recoverOrNew_->setObjectName(QStringLiteral("credentials-recover-or-new"));
  buttons->addWidget(retry_);
  buttons->addWidget(recoverOrNew_);
  buttons->addStretch(1);
  credentials->addLayout(buttons);
  credentialsNote_ = textLabel({}, DesignColor::textSecondary, 12);
  credentialsNote_->setObjectName(QStringLiteral("credentialsNote"));
  credentials->addWidget(credentialsNote_);
  stack->addWidget(credentials_);

  more_ = new AccountCard(AccountCardStyle{.highlight = false, .padding = 0});
  more_->setObjectName(QStringLiteral("moreCard"));
  moreSection_ = new AccountMoreSection(
      store_, AccountMoreSection::Options{
                  .clipboard = services_.clipboard,
                  .confirm = services_.confirm,
                  .showAdvancedOptions = services_.showAdvancedOptions,
                  .endpoint = services_.endpoint.value_or(CloudEndpoint::configuredBaseUrlString()),
              });
  more_->content().setSpacing(0);
  more_->content().addWidget(moreSection_);
  stack->addWidget(more_);

  legal_ = plainButton(UIText::account::legalLinks(), DesignColor::textTertiary, 11);
  legal_->setObjectName(QStringLiteral("legalLinks"));
  setSymbolIcon(legal_, QStringLiteral("arrow.up.right"), DesignColor::textTertiary, 9);
  legal_->setLayoutDirection(Qt::RightToLeft);  // the arrow after the text
  legal_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // The button's own direction is right-to-left, and Qt would mirror a plain AlignLeft to the
  // right edge for it. AlignAbsolute keeps it on the left.
  stack->addWidget(legal_, 0, Qt::AlignLeft | Qt::AlignAbsolute);

  connect(reconnect_, &QPushButton::clicked, this, [this] {
    // Set before the refresh starts, because the gate's pendingChanged can call render() from
    // inside that call and the note depends on this value. The render() afterwards covers a click
    // that leads to no signal. The credentials retry below keeps the same order.
    retried_ = AccountPageState::Retry::reconnect;
    (void)store_.refreshIfIdle();
    render();
  });
  connect(retry_, &QPushButton::clicked, this, [this] {
    retried_ = AccountPageState::Retry::credentials;
    (void)store_.refreshIfIdle();
    render();
  });
  connect(recoverOrNew_, &QPushButton::clicked, this, &AccountView::recoverOrNew);
  connect(legal_, &QPushButton::clicked, this, [this] { services_.openUrl(productSiteUrl()); });
  // One loop can connect these because the signals share a single pointer-to-member type; a signal
  // with other parameters needs its own connect. Several may fire for one store change, which is
  // fine since render() sets everything afresh each time.
  for (auto signal : {&AccountStore::isSignedOutChanged, &AccountStore::accountChanged,
                      &AccountStore::errorChanged, &AccountStore::messageChanged,
                      &AccountStore::credentialsUnavailableChanged}) {
    connect(&store_, signal, this, &AccountView::render);
  }
  connect(&store_.gate(), &AccountActionGate::pendingChanged, this, &AccountView::render);
  connect(moreSection_, &AccountMoreSection::signOutRequested, this,
          &AccountView::showSignOutSheet);
  connect(moreSection_, &AccountMoreSection::deleteRequested, this, &AccountView::showDeleteSheet);
  // Without an appearance the page is painted light and no later scheme change reaches it.
  if (services_.appearance) {
    connect(services_.appearance, &platform::DesktopAppearance::changed, this,
            &AccountView::applyScheme);
  }
  // Comes last, because render() touches the widgets built above and may already create the
  // signed-out page.
  render();
  applyScheme();
}

void AccountView::applyScheme() {
  applyAccountScheme(
      this, services_.appearance ? colorSchemeOf(*services_.appearance) : ColorScheme::light);
}

// `slot` is captured by reference and used when the dialog finishes, so it must be a member of the
// view, not a local. Using `this` as the context drops the connection if the view goes first.
template <class Sheet>
void AccountView::present(QPointer<Sheet>& slot, Sheet* sheet) {
  slot = sheet;
  connect(sheet, &QDialog::finished, this, [this, &slot] {
    // The dialog emits finished itself, so deleting it at once would destroy it inside its own
    // call; deleteLater waits for the event loop. Clearing the slot now lets the same kind of
    // sheet be opened again without waiting for that.
    if (slot) slot->deleteLater();
    slot = nullptr;
  });
  // The sheet was created after the last scheme pass, so the scheme is applied again before it is
  // shown.
  applyScheme();
  sheet->setWindowModality(Qt::WindowModal);
  // Unlike exec(), open() returns at once, so the page keeps following the store while the sheet
  // is up.
  sheet->open();
}

void AccountView::showSignOutSheet() {
  // A second request while the sheet is open does nothing, and a signed-out store has nothing to
  // sign out of. The delete sheet follows the same rule.
  if (signOutSheet_ || store_.isSignedOut()) return;
  present(signOutSheet_, new SignOutSheet(store_, *services_.clipboard, this));
}

void AccountView::showDeleteSheet() {
  if (deleteSheet_ || store_.isSignedOut()) return;
  present(deleteSheet_, new DeleteAccountSheet(store_, this));
}

// Defined here because destroying the unique_ptr needs the complete Clipboard type, which the
// header itself only declares.
AccountView::~AccountView() = default;

// Not inline in the header: converting AccountCard to QWidget needs the full class, and the header
// has just its declaration.
QWidget& AccountView::connectionCard() const { return *connection_; }

void AccountView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Runs for the signed-out page too.
  if (autoRefresh_) (void)store_.refreshIfIdle();
}

void AccountView::showBindSheet() {
  if (bindSheet_) return;
  // Dereferences the scheduler, which has no default: callers must supply it in Services, as the
  // signed-out page needs it as well.
  present(bindSheet_, new EmailBindSheet(store_, *services_.scheduler, this));
}

void AccountView::recoverOrNew() {
  // The section opens before the question is asked and stays open if the user declines.
  moreSection_->setExpanded(true);
  emit moreExpansionRequested();
  if (!services_.confirmNewAccount(this)) return;
  // Set before run(), so the renders caused by the gate put the "trying again" note under the
  // credentials card. No render() follows here; the connected signals bring it.
  retried_ = AccountPageState::Retry::credentials;
  // The operation captures the store and not the view, so it doesn't rely on this page still
  // existing when it runs.
  AccountStore* store = &store_;
  (void)store->gate().run(AccountAction::newAccount, *store, [store](CloudClient client) {
    return store->createNewAccount(std::move(client));
  });
}

// Can run at any time and any number of times: it keeps no record of what was shown before and
// works from the store's current state plus retried_.
void AccountView::render() {
  const AccountPageState state = AccountPageState::of(store_, retried_);
  if (state.signedOut) {
    signedIn_->hide();
    // The sheets belong to the signed-in content and go with it.
    if (bindSheet_) bindSheet_->close();
    if (signOutSheet_) signOutSheet_->close();
    if (deleteSheet_) deleteSheet_->close();
    // Made once and kept across later renders while signed out, so a failed attempt doesn't wipe
    // what the user has typed.
    if (!signedOut_) {
      signedOut_ = new SignedOutAccountView(store_, *services_.scheduler);
      layout_->addWidget(signedOut_);
      applyScheme();
    }
    signedOut_->show();
    return;
  }
  // deleteLater keeps the page valid for a handler of its own that may still be running. The
  // pointer is cleared straight away, so signedOutPage() gives null before the widget is really
  // gone.
  if (signedOut_) signedOut_->deleteLater();
  signedOut_ = nullptr;
  signedIn_->show();

  status_->setVisible(state.status.has_value());
  if (state.status) {
    // The object name follows the kind of line, so an error and a plain message can be told apart
    // without comparing text or colour.
    status_->setObjectName(state.status->isError ? QStringLiteral("accountError")
                                                 : QStringLiteral("accountMessage"));
    status_->setText(state.status->text);
    setAccountStyle(status_,
                    QStringLiteral("color: %1;")
                        .arg(cssColor(state.status->isError ? DesignColor::danger
                                                            : DesignColor::textSecondary)));
  }
  identity_->setVisible(state.identityCard);
  using Connection = AccountPageState::Connection;
  connection_->setVisible(state.connection != Connection::hidden);
  // False for the hidden state too; the spinner and text are then set as for connecting, but stay
  // out of sight with their card.
  const bool failed = state.connection == Connection::notConnected;
  spinner_->setVisible(!failed);
  connectionText_->setText(failed ? UIText::account::notConnected()
                                  : UIText::account::connecting());
  setAccountStyle(connectionText_, QStringLiteral("color: %1;")
                                       .arg(cssColor(failed ? DesignColor::textSecondary
                                                            : DesignColor::textTertiary)));
  reconnect_->setVisible(failed);
  reconnect_->setEnabled(state.reconnectEnabled);
  credentials_->setVisible(state.credentialsCard);
  retry_->setEnabled(state.credentialsButtonsEnabled);
  recoverOrNew_->setEnabled(state.credentialsButtonsEnabled);
  using Retry = AccountPageState::Retry;
  // Both labels receive the same text, and the retried card decides which one is visible. After a
  // retry from the credentials card, for instance, the connection note stays hidden even though
  // its text is set.
  const auto note = [&state](QLabel* label, bool shown) {
    label->setVisible(shown && state.retryNote.has_value());
    label->setText(state.retryNote.value_or(QString()));
  };
  note(connectionNote_, retried_ == Retry::reconnect);
  note(credentialsNote_, retried_ == Retry::credentials);
}

}  // namespace orvane
