#pragma once

#include <QDialog>
#include <functional>

#include "ui/account/email_bind_flow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class AccountStore;
class ResendButton;

// The sheet that binds a sign-in e-mail to the account: address, then the mailed code. Every
// presentation starts empty; Cancel and Escape close it without ending a running request.
class EmailBindSheet final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 440;

  // `store` and `scheduler` must outlive the sheet.
  EmailBindSheet(AccountStore& store, Scheduler& scheduler, QWidget* parent = nullptr);

  EmailBindFlow& flow() { return flow_; }
  QLabel& title() const { return *title_; }
  QLabel& errorLabel() const { return *error_; }
  QLineEdit& emailField() const { return *emailField_; }
  QPushButton& sendButton() const { return *send_; }
  QLabel& sentToLabel() const { return *sentTo_; }
  QLineEdit& codeField() const { return *codeField_; }
  QPushButton& confirmButton() const { return *confirm_; }
  ResendButton& resendButton() const { return *resend_; }
  QPushButton& cancelButton() const { return *cancel_; }

 private:
  void render();

  EmailBindFlow flow_;
  QLabel* title_;
  QLabel* error_;
  QLineEdit* emailField_;
  QPushButton* send_;
  QLabel* sentTo_;
  QWidget* codeRow_;
  QLineEdit* codeField_;
  QPushButton* confirm_;
  ResendButton* resend_;
  QPushButton* cancel_;
  std::optional<TimePoint> shownSentAt_;
};

}  // namespace orvane
