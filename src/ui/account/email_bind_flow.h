#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"

namespace orvane {

class AccountStore;

// What the e-mail binding sheet decides: the address step, then the code step with no way
// back; sends and confirmations run through the store's gate as the e-mail binding action.
// A step moves on only when its request really ran and left no error: a second Return while
// the first request runs is not taken for its success.
class EmailBindFlow final : public QObject {
  Q_OBJECT

 public:
  // `store` and `scheduler` must outlive the flow; `close` ends the sheet.
  EmailBindFlow(AccountStore& store, Scheduler& scheduler, std::function<void()> close,
                QObject* parent = nullptr);

  const QString& email() const { return email_; }
  const QString& code() const { return code_; }
  const std::optional<TimePoint>& sentAt() const { return sentAt_; }
  const QString& sentTo() const { return sentTo_; }
  void setEmail(const QString& email);
  void setCode(const QString& code);

  bool hasBoundEmail() const;
  QString title() const;
  std::optional<QString> error() const;
  bool isPending() const;
  bool inCodeStep() const { return sentAt_.has_value(); }
  bool canSend() const;
  bool canConfirm() const;

  // The send: "Send code", Return in the address field and the resend button.
  QCoro::Task<void> send();
  // The confirmation: "Confirm" and Return in the code field.
  QCoro::Task<void> confirm();
  void cancel();

 signals:
  void changed();

 private:
  AccountStore& store_;
  Scheduler& scheduler_;
  std::function<void()> close_;
  QString email_;
  QString code_;
  std::optional<TimePoint> sentAt_;
  QString sentTo_;
};

}  // namespace orvane
