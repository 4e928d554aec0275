#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "ui/account/account_card_style.h"

class QLabel;
class QPushButton;

namespace orvane {

class AccountStore;

class Clipboard;

// What the identity card shows of the store.
struct IdentityCardState {
  // Present also when empty: the row shows what the store holds.
  std::optional<QString> accountNumber;
  std::optional<QString> email;
  bool bindEnabled = true;
  bool unbindEnabled = true;

  bool isBound() const { return email.has_value(); }
  static IdentityCardState of(AccountStore& store);
};

// The card that names the account: its number with a copy button, and the sign-in e-mail
// with Add/Change (the page's binding sheet) and Remove (after a confirmation).
class AccountIdentityCard final : public AccountCard {
  Q_OBJECT

 public:
  // Answers the removal question; true removes. Replaceable for tests.
  using Confirm = std::function<bool(QWidget* parent)>;

  // `store` and `clipboard` must outlive the card; `bind` opens the binding sheet.
  AccountIdentityCard(AccountStore& store, Clipboard& clipboard, std::function<void()> bind,
                      QWidget* parent = nullptr);

  void setConfirm(Confirm confirm) { confirm_ = std::move(confirm); }

  QWidget& numberRow() const { return *numberRow_; }
  QLabel& numberLabel() const { return *number_; }
  QPushButton& copyButton() const { return *copy_; }
  // The bound address (one line, cut in the middle) or the not-set text.
  QString emailText() const;
  QLabel& boundEmailLabel() const;
  QPushButton& bindButton() const { return *bind_; }
  QPushButton& changeButton() const { return *change_; }
  QPushButton& unbindButton() const { return *unbind_; }

 private:
  void render();
  void removeEmail();

  AccountStore& store_;
  Clipboard& clipboard_;
  std::function<void()> bindAction_;
  Confirm confirm_;
  QWidget* numberRow_;
  QWidget* divider_;
  QLabel* number_;
  QPushButton* copy_;
  QLabel* notSet_;
  MiddleElidedLabel* email_;
  QPushButton* bind_;
  QPushButton* change_;
  QPushButton* unbind_;
};

}  // namespace orvane
