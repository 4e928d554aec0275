#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

class AccountStore;

enum class SignedOutMode { choose, email, number };

// The status line of the account pages: the store's error over its message.
struct AccountStatusLine {
  QString text;
  bool isError = false;

  friend bool operator==(const AccountStatusLine&, const AccountStatusLine&) = default;
};
std::optional<AccountStatusLine> accountStatusLine(const AccountStore& store);

// What the signed-out page decides: the three ways back to an account, what each mode shows
// and enables, and the actions. It keeps only what the user types; Back keeps the address, the
// number and the recovery code. The code step is entered only when the code request really
// ran and left no error.
class SignedOutFlow final : public QObject {
  Q_OBJECT

 public:
  // `store` and `scheduler` must outlive the flow.
  SignedOutFlow(AccountStore& store, Scheduler& scheduler, QObject* parent = nullptr);

  SignedOutMode mode() const { return mode_; }
  const QString& email() const { return email_; }
  const QString& code() const { return code_; }
  const std::optional<TimePoint>& sentAt() const { return sentAt_; }
  const QString& number() const { return number_; }
  const QString& recoveryCode() const { return recoveryCode_; }
  void setEmail(const QString& text);
  void setCode(const QString& text);
  void setNumber(const QString& text);
  void setRecoveryCode(const QString& text);

  std::optional<AccountStatusLine> status() const;
  // Choice mode.
  bool emailChoiceEnabled() const;
  bool showsEmailUnavailable() const;
  bool newAccountEnabled() const;
  // E-mail mode.
  bool addressEditable() const { return !sentAt_; }
  bool sendCodeShown() const { return !sentAt_; }
  bool sendCodeEnabled() const;
  bool codeRowShown() const { return sentAt_.has_value(); }
  bool verifyEnabled() const;
  bool emailLoginPending() const;
  // Number mode.
  bool restoreEnabled() const;

  // The mode changes; entering the choice asks whether e-mail sign-in is offered.
  QCoro::Task<void> showChoice();
  void showEmail();
  void showNumber();
  QCoro::Task<void> goBack();

  QCoro::Task<void> sendCode();
  QCoro::Task<void> verifyCode();
  QCoro::Task<void> restore();
  QCoro::Task<void> createNewAccount();

 signals:
  void changed();

 private:
  void setMode(SignedOutMode mode);

  AccountStore& store_;
  Scheduler& scheduler_;
  SignedOutMode mode_ = SignedOutMode::choose;
  QString email_;
  QString code_;
  std::optional<TimePoint> sentAt_;
  QString number_;
  QString recoveryCode_;
};

}  // namespace orvane
