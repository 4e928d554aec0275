#pragma once

#include <QList>
#include <QWidget>

#include "ui/account/signed_out_flow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class AccountStore;
class ResendButton;

// The page shown while this computer is signed out: e-mail sign-in with a mailed code,
// restore with the account number and recovery code, or a new account.
class SignedOutAccountView final : public QWidget {
  Q_OBJECT

 public:
  // `store` and `scheduler` must outlive the view. The view asks whether e-mail sign-in is
  // offered once it is shown in the choice.
  SignedOutAccountView(AccountStore& store, Scheduler& scheduler, QWidget* parent = nullptr);

  SignedOutFlow& flow() { return flow_; }
  QLabel& statusLabel() const { return *status_; }
  QPushButton& emailChoice() const { return *emailChoice_; }
  QLabel& emailUnavailableNote() const { return *unavailable_; }
  QPushButton& recoveryChoice() const { return *recoveryChoice_; }
  QPushButton& newAccountButton() const { return *newAccount_; }
  QLineEdit& emailField() const { return *emailField_; }
  QPushButton& sendCodeButton() const { return *sendCode_; }
  QWidget& codeRow() const { return *codeRow_; }
  QLineEdit& codeField() const { return *codeField_; }
  QPushButton& verifyButton() const { return *verify_; }
  ResendButton& resendButton() const { return *resend_; }
  QLineEdit& numberField() const { return *numberField_; }
  QLineEdit& recoveryField() const { return *recoveryField_; }
  QPushButton& restoreButton() const { return *restore_; }
  QPushButton& backButton() const { return *back_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void render();

  SignedOutFlow flow_;
  QLabel* status_;
  QList<QWidget*> panels_;
  QPushButton* emailChoice_;
  QLabel* unavailable_;
  QPushButton* recoveryChoice_;
  QPushButton* newAccount_;
  QLineEdit* emailField_;
  QPushButton* sendCode_;
  QWidget* codeRow_;
  QLineEdit* codeField_;
  QPushButton* verify_;
  ResendButton* resend_;
  QLineEdit* numberField_;
  QLineEdit* recoveryField_;
  QPushButton* restore_;
  QPushButton* back_;
  QPushButton* numberBack_;
  std::optional<TimePoint> shownSentAt_;
};

}  // namespace orvane
