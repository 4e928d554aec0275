#include "ui/account/account_view.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "cloud/account_store.h"
#include "cloud/product_site_url.h"
#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "platform/desktop/clipboard.h"
#include "ui/account/account_card_style.h"
#include "ui/account/account_identity_card.h"
#include "ui/account/email_bind_sheet.h"
#include "ui/account/signed_out_account_view.h"
#include "ui/design/design_icons.h"

namespace orvane {

AccountPageState AccountPageState::of(AccountStore& store) {
  AccountPageState state;
  state.signedOut = store.isSignedOut();
  if (state.signedOut) return state;
  state.status = accountStatusLine(store);
  state.identityCard = store.account().has_value();
  if (!store.account() && !store.credentialsUnavailable()) {
    state.connection = store.error() ? Connection::notConnected : Connection::connecting;
  }
  state.reconnectEnabled = !store.gate().isPending(AccountAction::refresh);
  state.credentialsCard = store.credentialsUnavailable();
  return state;
}

namespace {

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
  setObjectName(QStringLiteral("accountPage"));
  if (!services_.confirmNewAccount) services_.confirmNewAccount = askForNewAccount;
  if (!services_.openUrl)
    services_.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
  if (!services_.clipboard) {
    ownClipboard_ = std::make_unique<QtClipboard>();
    services_.clipboard = ownClipboard_.get();
  }
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);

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
  stack->addWidget(connection_);

  credentials_ = new QFrame;
  credentials_->setObjectName(QStringLiteral("credentialsCard"));
  credentials_->setStyleSheet(QStringLiteral("#credentialsCard { background: %1; border-radius: "
                                             "14px; }")
                                  .arg(cssColor(DesignColor::warningTint)));
  auto* credentials = new QVBoxLayout(credentials_);
  credentials->setContentsMargins(16, 16, 16, 16);
  credentials->setSpacing(8);
  auto* titleRow = new QHBoxLayout;
  auto* key = new QLabel;
  key->setPixmap(QPixmap::fromImage(DesignIcons::render(
      QStringLiteral("key.slash"), QSize(16, 16), DesignColor::textPrimary.resolve(std::nullopt))));
  titleRow->addWidget(key);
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
  stack->addWidget(credentials_);

  more_ = new AccountCard(AccountCardStyle{.highlight = false, .padding = 0});
  more_->setObjectName(QStringLiteral("moreCard"));
  more_->hide();
  stack->addWidget(more_);

  legal_ = plainButton(UIText::account::legalLinks(), DesignColor::textTertiary, 11);
  legal_->setObjectName(QStringLiteral("legalLinks"));
  legal_->setIcon(QIcon(
      QPixmap::fromImage(DesignIcons::render(QStringLiteral("arrow.up.right"), QSize(18, 18),
                                             DesignColor::textTertiary.resolve(std::nullopt)))));
  legal_->setLayoutDirection(Qt::RightToLeft);  // the arrow after the text
  legal_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  stack->addWidget(legal_, 0, Qt::AlignLeft | Qt::AlignAbsolute);

  auto refresh = [this] { (void)store_.refreshIfIdle(); };
  connect(reconnect_, &QPushButton::clicked, this, refresh);
  connect(retry_, &QPushButton::clicked, this, refresh);
  connect(recoverOrNew_, &QPushButton::clicked, this, &AccountView::recoverOrNew);
  connect(legal_, &QPushButton::clicked, this, [this] { services_.openUrl(productSiteUrl()); });
  for (auto signal : {&AccountStore::isSignedOutChanged, &AccountStore::accountChanged,
                      &AccountStore::errorChanged, &AccountStore::messageChanged,
                      &AccountStore::credentialsUnavailableChanged}) {
    connect(&store_, signal, this, &AccountView::render);
  }
  connect(&store_.gate(), &AccountActionGate::pendingChanged, this, &AccountView::render);
  render();
}

AccountView::~AccountView() = default;

QWidget& AccountView::connectionCard() const { return *connection_; }

void AccountView::setMoreSection(QWidget* section) {
  more_->content().addWidget(section);
  more_->show();
}

void AccountView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (autoRefresh_) (void)store_.refreshIfIdle();
}

void AccountView::showBindSheet() {
  if (bindSheet_) return;
  bindSheet_ = new EmailBindSheet(store_, *services_.scheduler, this);
  connect(bindSheet_, &QDialog::finished, this, [this] {
    if (bindSheet_) bindSheet_->deleteLater();
    bindSheet_ = nullptr;
  });
  bindSheet_->setWindowModality(Qt::WindowModal);
  bindSheet_->open();
}

void AccountView::recoverOrNew() {
  emit moreExpansionRequested();
  if (!services_.confirmNewAccount(this)) return;
  AccountStore* store = &store_;
  (void)store->gate().run(AccountAction::newAccount, *store, [store](CloudClient client) {
    return store->createNewAccount(std::move(client));
  });
}

void AccountView::render() {
  const AccountPageState state = AccountPageState::of(store_);
  if (state.signedOut) {
    signedIn_->hide();
    if (bindSheet_) bindSheet_->close();
    if (!signedOut_) {
      signedOut_ = new SignedOutAccountView(store_, *services_.scheduler);
      layout_->addWidget(signedOut_);
    }
    signedOut_->show();
    return;
  }
  if (signedOut_) signedOut_->deleteLater();
  signedOut_ = nullptr;
  signedIn_->show();

  status_->setVisible(state.status.has_value());
  if (state.status) {
    status_->setObjectName(state.status->isError ? QStringLiteral("accountError")
                                                 : QStringLiteral("accountMessage"));
    status_->setText(state.status->text);
    status_->setStyleSheet(QStringLiteral("color: %1;")
                               .arg(cssColor(state.status->isError ? DesignColor::danger
                                                                   : DesignColor::textSecondary)));
  }
  identity_->setVisible(state.identityCard);
  using Connection = AccountPageState::Connection;
  connection_->setVisible(state.connection != Connection::hidden);
  const bool failed = state.connection == Connection::notConnected;
  spinner_->setVisible(!failed);
  connectionText_->setText(failed ? UIText::account::notConnected()
                                  : UIText::account::connecting());
  connectionText_->setStyleSheet(
      QStringLiteral("color: %1;")
          .arg(cssColor(failed ? DesignColor::textSecondary : DesignColor::textTertiary)));
  reconnect_->setVisible(failed);
  reconnect_->setEnabled(state.reconnectEnabled);
  credentials_->setVisible(state.credentialsCard);
}

}  // namespace orvane
