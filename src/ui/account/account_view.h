#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/scheduler.h"
#include "ui/account/email_bind_sheet.h"
#include "ui/account/signed_out_account_view.h"
#include "ui/account/signed_out_flow.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class AccountCard;
class AccountIdentityCard;
class AccountStore;

class Clipboard;

// What the account page shows for the store's state.
struct AccountPageState {
  enum class Connection { hidden, connecting, notConnected };

  bool signedOut = false;
  std::optional<AccountStatusLine> status;
  bool identityCard = false;
  Connection connection = Connection::hidden;
  bool reconnectEnabled = true;
  bool credentialsCard = false;

  static AccountPageState of(AccountStore& store);
};

// The account page of the settings: the signed-out page, or the status line, the identity
// card, the connection or credentials card, the More section and the legal links. It asks the
// store for a refresh each time it comes on screen.
class AccountView final : public QWidget {
  Q_OBJECT

 public:
  struct Services {
    Scheduler* scheduler = nullptr;
    // Null: the desktop's clipboard.
    Clipboard* clipboard = nullptr;
    // Opens the product site; empty: the desktop's handler.
    std::function<void(const QUrl&)> openUrl;
    // Answers the new-account question of the unreadable credentials; true creates one.
    std::function<bool(QWidget* parent)> confirmNewAccount;
  };

  // `store` and the services must outlive the view.
  AccountView(AccountStore& store, Services services, bool autoRefresh = true,
              QWidget* parent = nullptr);
  ~AccountView() override;

  // The More section goes into its card; until then the card is not shown.
  void setMoreSection(QWidget* section);

  SignedOutAccountView* signedOutPage() const { return signedOut_; }
  AccountIdentityCard* identityCard() const { return identity_; }
  EmailBindSheet* bindSheet() const { return bindSheet_; }
  QWidget& signedInContent() const { return *signedIn_; }
  QLabel& statusLabel() const { return *status_; }
  QWidget& connectionCard() const;
  QLabel& connectionLabel() const { return *connectionText_; }
  QPushButton& reconnectButton() const { return *reconnect_; }
  QWidget& credentialsCard() const { return *credentials_; }
  QPushButton& retryButton() const { return *retry_; }
  QPushButton& recoverOrNewButton() const { return *recoverOrNew_; }
  QPushButton& legalLinksButton() const { return *legal_; }
  // The binding sheet, as the identity card's Add/Change opens it.
  void showBindSheet();

 signals:
  // The More section should open (the credentials card's "Restore / new account").
  void moreExpansionRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void render();
  void recoverOrNew();

  AccountStore& store_;
  Services services_;
  bool autoRefresh_;
  QVBoxLayout* layout_;
  QPointer<SignedOutAccountView> signedOut_;
  QWidget* signedIn_;
  QLabel* status_;
  AccountIdentityCard* identity_;
  AccountCard* connection_;
  QWidget* spinner_;
  QLabel* connectionText_;
  QPushButton* reconnect_;
  QWidget* credentials_;
  QPushButton* retry_;
  QPushButton* recoverOrNew_;
  AccountCard* more_;
  QPushButton* legal_;
  QPointer<EmailBindSheet> bindSheet_;
  std::unique_ptr<Clipboard> ownClipboard_;
};

}  // namespace orvane
