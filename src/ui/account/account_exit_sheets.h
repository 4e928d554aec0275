#pragma once

#include <QCoroTask>
#include <QDialog>
#include <QFrame>
#include <QString>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class AccountStore;
class Clipboard;

// The notice the sign-out and delete-account sheets show in place of their body while a live
// session runs: red on the red tint, or primary text on the amber tint.
class AccountExitNotice final : public QFrame {
  Q_OBJECT

 public:
  AccountExitNotice(const QString& text, bool danger, QWidget* parent = nullptr);

  QLabel& textLabel() const { return *text_; }

 private:
  QLabel* text_;
};

// What the sign-out sheet shows and enables.
struct SignOutSheetState {
  bool blocked = false;
  bool codeBox = false;
  bool createRow = false;
  bool createEnabled = true;
  bool signOutEnabled = false;
  std::optional<QString> error;

  static SignOutSheetState of(AccountStore& store, bool saved);
};

// The sheet before signing this computer out: the recovery code to keep (masked until shown,
// copied whole, or created when there is none) and the tick that says it is kept; refused
// while a live session runs. Every presentation starts masked and unticked.
class SignOutSheet final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 460;

  // `store` and `clipboard` must outlive the sheet.
  SignOutSheet(AccountStore& store, Clipboard& clipboard, QWidget* parent = nullptr);

  SignOutSheetState state() const;
  bool isCodeVisible() const { return visible_; }

  QWidget& notice() const { return *notice_; }
  QWidget& recoveryPart() const { return *recovery_; }
  QWidget& codeBox() const { return *codeBox_; }
  QLabel& codeLabel() const { return *code_; }
  QPushButton& showButton() const { return *show_; }
  QPushButton& copyButton() const { return *copy_; }
  QCheckBox& savedCheckBox() const { return *saved_; }
  QWidget& createRow() const { return *createRow_; }
  QPushButton& createButton() const { return *create_; }
  QLabel& errorLabel() const { return *error_; }
  QPushButton& cancelButton() const { return *cancel_; }
  QPushButton& signOutButton() const { return *signOut_; }

 public slots:
  // The session's run state changed: the block may have begun or ended.
  void render();

 private:
  QCoro::Task<void> createCode();
  QCoro::Task<void> signOut();

  AccountStore& store_;
  Clipboard& clipboard_;
  bool visible_ = false;
  QWidget* notice_;
  QWidget* recovery_;
  QWidget* codeBox_;
  QLabel* code_;
  QPushButton* show_;
  QPushButton* copy_;
  QCheckBox* saved_;
  QWidget* createRow_;
  QPushButton* create_;
  QLabel* error_;
  QPushButton* cancel_;
  QPushButton* signOut_;
};

// The word the delete-account sheet asks for in the current UI language.
QString deleteConfirmationWord();
// Whether `typed` is `word`: trimmed, widths and letter case folded, no locale; nothing else
// is forgiven.
bool matchesConfirmationWord(const QString& typed, const QString& word);

// What the delete-account sheet shows and enables.
struct DeleteAccountSheetState {
  bool blocked = false;
  bool warning = true;
  bool confirmation = false;
  bool continueEnabled = true;
  bool deleteEnabled = false;
  QString word;
  std::optional<QString> error;

  static DeleteAccountSheetState of(AccountStore& store, int step, const QString& typed);
};

// The two-step sheet before deleting the account: the warning, then the typed word.
class DeleteAccountSheet final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 460;

  explicit DeleteAccountSheet(AccountStore& store, QWidget* parent = nullptr);

  int step() const { return step_; }
  DeleteAccountSheetState state() const;

  QWidget& notice() const { return *notice_; }
  QWidget& warning() const { return *warning_; }
  QLabel& prompt() const { return *prompt_; }
  QLineEdit& confirmField() const { return *field_; }
  QLabel& errorLabel() const { return *error_; }
  QPushButton& cancelButton() const { return *cancel_; }
  QPushButton& continueButton() const { return *continue_; }
  QPushButton& deleteButton() const { return *delete_; }

 public slots:
  // The session's run state or the UI language changed.
  void render();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  QCoro::Task<void> deleteAccount();

  AccountStore& store_;
  int step_ = 1;
  QWidget* notice_;
  QWidget* warning_;
  QLabel* prompt_;
  QLineEdit* field_;
  QLabel* error_;
  QPushButton* cancel_;
  QPushButton* continue_;
  QPushButton* delete_;
};

}  // namespace orvane
