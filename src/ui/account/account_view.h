#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/scheduler.h"
#include "ui/account/account_exit_sheets.h"
#include "ui/account/account_more_section.h"
#include "ui/account/email_bind_sheet.h"
#include "ui/account/signed_out_account_view.h"
#include "ui/account/signed_out_flow.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace orvane {

namespace platform {
class DesktopAppearance;
}

class AccountCard;
class AccountIdentityCard;
class AccountStore;

class Clipboard;

// What the account page shows for the store's state.
struct AccountPageState {
  enum class Connection { hidden, connecting, notConnected };
  // The last retry the user asked for on this page, so that its outcome shows even when the
  // page would otherwise look the same as before.
  enum class Retry { none, reconnect, credentials };

  bool signedOut = false;
  std::optional<AccountStatusLine> status;
  bool identityCard = false;
  Connection connection = Connection::hidden;
  bool reconnectEnabled = true;
  bool credentialsCard = false;
  bool credentialsButtonsEnabled = true;
  // Under the card retried: that it is trying, or that the retry changed nothing.
  std::optional<QString> retryNote;

  static AccountPageState of(AccountStore& store, Retry retried = Retry::none);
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
    // Answers the renew and restore questions of the More section; empty: a question box.
    AccountConfirm confirm;
    // Whose scheme the page paints in; null: light.
    platform::DesktopAppearance* appearance = nullptr;
    // The More section shows the cloud base address in use.
    bool showAdvancedOptions = false;
    // That address; absent: the configured one, read once.
    std::optional<QString> endpoint;
  };

  // `store` and the services must outlive the view.
  AccountView(AccountStore& store, Services services, bool autoRefresh = true,
              QWidget* parent = nullptr);
  ~AccountView() override;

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
  QLabel& connectionNote() const { return *connectionNote_; }
  QLabel& credentialsNote() const { return *credentialsNote_; }
  QPushButton& legalLinksButton() const { return *legal_; }
  AccountMoreSection& moreSection() const { return *moreSection_; }
  SignOutSheet* signOutSheet() const { return signOutSheet_; }
  DeleteAccountSheet* deleteSheet() const { return deleteSheet_; }
  // The binding sheet, as the identity card's Add/Change opens it.
  void showBindSheet();
  // The sheets the More section's rows raise.
  void showSignOutSheet();
  void showDeleteSheet();

 signals:
  // The More section should open (the credentials card's "Restore / new account").
  void moreExpansionRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void render();
  void recoverOrNew();
  void applyScheme();
  // Opens `sheet` window-modal and forgets it once it closes.
  template <class Sheet>
  void present(QPointer<Sheet>& slot, Sheet* sheet);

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
  QLabel* connectionNote_;
  QLabel* credentialsNote_;
  AccountPageState::Retry retried_ = AccountPageState::Retry::none;
  AccountCard* more_;
  AccountMoreSection* moreSection_;
  QPushButton* legal_;
  QPointer<EmailBindSheet> bindSheet_;
  QPointer<SignOutSheet> signOutSheet_;
  QPointer<DeleteAccountSheet> deleteSheet_;
  std::unique_ptr<Clipboard> ownClipboard_;
};

}  // namespace orvane
