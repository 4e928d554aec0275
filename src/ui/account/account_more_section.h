#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class AccountStore;
class Clipboard;

// A destructive question: a title, an optional message and the button that goes ahead.
struct AccountConfirmation {
  QString title;
  QString message;
  QString proceed;
};
// Answers such a question; true goes ahead.
using AccountConfirm = std::function<bool(QWidget* parent, const AccountConfirmation& question)>;
// The standard two-button question box.
bool askAccountConfirmation(QWidget* parent, const AccountConfirmation& question);

// Shown in place of a hidden recovery code, whatever its length.
inline constexpr char16_t kRecoveryCodeMask[] = u"VRX-•••••-•••••-•••••-•••••-•••••";

// What the More section shows and enables for the store and the page's state.
struct MoreSectionState {
  bool content = false;
  bool codeRow = false;
  bool createRow = false;
  bool renewEnabled = true;
  bool restoreEnabled = false;
  bool emailSignOut = false;
  bool emailSignOutEnabled = true;
  bool developerOptions = false;
  bool signOutRow = false;
  bool signOutEnabled = true;
  bool deleteRow = false;
  bool deleteEnabled = true;

  static MoreSectionState of(AccountStore& store, bool expanded, const QString& recoveryInput,
                             bool showAdvancedOptions);
};

// The collapsible last card of the signed-in page: this computer's recovery code (show, copy,
// renew, create), a restore with a recovery code, leaving an e-mail session, the developer
// options, and the rows that raise the sign-out and delete-account sheets. Closed when made.
class AccountMoreSection final : public QWidget {
  Q_OBJECT

 public:
  struct Options {
    Clipboard* clipboard = nullptr;
    AccountConfirm confirm;
    bool showAdvancedOptions = false;
    // The cloud base address in use, read once by the page.
    QString endpoint;
  };

  // `store` and the clipboard must outlive the section.
  AccountMoreSection(AccountStore& store, Options options, QWidget* parent = nullptr);

  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  bool isCodeVisible() const { return codeVisible_; }
  MoreSectionState state() const;

  QPushButton& toggleButton() const { return *toggle_; }
  QWidget& divider() const { return *divider_; }
  QWidget& content() const { return *content_; }
  QWidget& codeRow() const { return *codeRow_; }
  QLabel& codeLabel() const { return *code_; }
  QPushButton& showButton() const { return *show_; }
  QPushButton& copyButton() const { return *copy_; }
  QPushButton& renewButton() const { return *renew_; }
  QWidget& createRow() const { return *createRow_; }
  QPushButton& createButton() const { return *create_; }
  QLineEdit& recoveryField() const { return *recoveryField_; }
  QPushButton& restoreButton() const { return *restore_; }
  // Shown when Restore meets a code of another form, instead of the question.
  QLabel& recoveryFormHint() const { return *recoveryHint_; }
  QPushButton& emailSignOutButton() const { return *emailSignOut_; }
  QWidget& developerOptions() const { return *developer_; }
  QLabel& endpointLabel() const { return *endpoint_; }
  QWidget& signOutRow() const { return *signOutRow_; }
  QPushButton& signOutButton() const { return *signOut_; }
  QWidget& deleteRow() const { return *deleteRow_; }
  QPushButton& deleteButton() const { return *delete_; }

 signals:
  void signOutRequested();
  void deleteRequested();

 private:
  void render();
  QCoro::Task<void> renewCode();
  QCoro::Task<void> restore();
  QCoro::Task<void> leaveEmailSession();

  AccountStore& store_;
  Options options_;
  bool expanded_ = false;
  bool codeVisible_ = false;
  QPushButton* toggle_;
  QLabel* chevron_;
  QWidget* divider_;
  QWidget* content_;
  QWidget* codeRow_;
  QLabel* code_;
  QPushButton* show_;
  QPushButton* copy_;
  QPushButton* renew_;
  QWidget* createRow_;
  QPushButton* create_;
  QLineEdit* recoveryField_;
  QPushButton* restore_;
  QLabel* recoveryHint_;
  QPushButton* emailSignOut_;
  QWidget* developer_;
  QLabel* endpoint_;
  QWidget* signOutRow_;
  QPushButton* signOut_;
  QWidget* deleteRow_;
  QPushButton* delete_;
};

}  // namespace orvane
