/*
 * Builds the collapsible More section and keeps it in step with the account store. The constructor
 * makes the widgets once; after that render() shows, hides and enables them from a fresh
 * MoreSectionState, and it runs again on store signals, gate changes, typing and clicks on the
 * toggle or Show. Renewing a code, restoring and leaving an e-mail session are coroutines that
 * wait on the store, and the first two come back to the widgets only if the section still exists.
 * Signing out and deleting are merely signalled to the owner.
 */
#include "ui/account/account_more_section.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "cloud/account_store.h"
#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "platform/desktop/clipboard.h"
#include "ui/account/account_card_style.h"
#include "ui/account/account_input_checks.h"

namespace orvane {

// Blocks in a nested event loop until the box is closed. Cancel has the reject role, so Escape
// counts as Cancel, and any way out other than the proceed button gives false.
bool askAccountConfirmation(QWidget* parent, const AccountConfirmation& question) {
  QMessageBox box(QMessageBox::Warning, question.title, question.title, QMessageBox::NoButton,
                  parent);
  if (!question.message.isEmpty()) box.setInformativeText(question.message);
  QPushButton* proceed = box.addButton(question.proceed, QMessageBox::DestructiveRole);
  box.addButton(UIText::account::cancel(), QMessageBox::RejectRole);
  box.exec();
  return box.clickedButton() == proceed;
}

// Takes a snapshot and keeps no link to the store, so it has to be asked for again after a change.
// The enabled flags say nothing about visibility: signOutEnabled may be true while signOutRow is
// false.
MoreSectionState MoreSectionState::of(AccountStore& store, bool expanded,
                                      const QString& recoveryInput, bool showAdvancedOptions) {
  MoreSectionState state;
  state.content = expanded;
  const auto kind = store.sessionKind();
  const AccountActionGate& gate = store.gate();
  state.codeRow = store.recoveryCode().has_value();
  // The code row and the create row exclude each other, and with neither a code nor a session both
  // are hidden, since there is no account to make a code for.
  state.createRow = !state.codeRow && kind.has_value();
  state.renewEnabled = !gate.isPending(AccountAction::rotateCode);
  // Only the length is judged here, so "1234 67890" with its ten characters enables the button;
  // the form is checked when Restore is clicked.
  state.restoreEnabled =
      perceivedLength(recoveryInput.trimmed()) >= 10 && !gate.isPending(AccountAction::recover);
  // An empty optional equals no session kind, so without a session this and the device sign-out
  // row below are both false. With one, at most one of the two ways out is offered.
  state.emailSignOut = kind == SessionKind::email;
  state.emailSignOutEnabled = !gate.isPending(AccountAction::signOut);
  state.developerOptions = showAdvancedOptions;
  state.signOutRow = kind == SessionKind::device;
  state.signOutEnabled = !gate.isPending(AccountAction::logOut);
  state.deleteRow = kind.has_value();
  state.deleteEnabled = !gate.isPending(AccountAction::deleteAccount);
  return state;
}

namespace {

// The row is made without a parent and takes over `button`; the caller puts the row into a layout,
// which gives it its owner. The top alignment keeps the button beside the title however tall the
// detail text grows.
QWidget* titledRow(const QString& title, const ColorToken& titleColor, const QString& detail,
                   QPushButton* button) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(textLabel(title, titleColor, 13, QFont::DemiBold));
  texts->addWidget(textLabel(detail, DesignColor::textSecondary, 12));
  layout->addLayout(texts, 1);
  layout->addSpacing(8);
  layout->addWidget(button, 0, Qt::AlignTop);
  return row;
}

QFont monospaced(int pointSize) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(pointSize);
  return font;
}

}  // namespace

AccountMoreSection::AccountMoreSection(AccountStore& store, Options options, QWidget* parent)
    : QWidget(parent), store_(store), options_(std::move(options)) {
  setObjectName(QStringLiteral("moreSection"));
  // An empty std::function would throw when called, so a caller that gives no answerer gets the
  // real message box. Tests pass their own and avoid the blocking dialog.
  if (!options_.confirm) options_.confirm = askAccountConfirmation;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  toggle_ = new QPushButton;
  toggle_->setObjectName(QStringLiteral("moreToggle"));
  toggle_->setFlat(true);
  toggle_->setCursor(Qt::PointingHandCursor);
  // The visible word is a label laid inside the button. The button itself has no text, so a screen
  // reader needs the name from here.
  toggle_->setAccessibleName(UIText::account::more());
  setAccountStyle(toggle_,
                  QStringLiteral("QPushButton { border: none; background: transparent; }"));
  auto* toggleRow = new QHBoxLayout(toggle_);
  toggleRow->setContentsMargins(16, 12, 16, 12);
  toggleRow->addWidget(
      textLabel(UIText::account::more(), DesignColor::textSecondary, 13, QFont::Medium));
  toggleRow->addStretch(1);
  chevron_ = new QLabel;
  chevron_->setFixedSize(12, 12);
  toggleRow->addWidget(chevron_);
  // QPushButton works out its size from its own text and icon and ignores a layout placed in it.
  // Without this minimum the labels and their margins would be squeezed into the height of an
  // empty button.
  toggle_->setMinimumHeight(toggleRow->sizeHint().height());
  column->addWidget(toggle_);

  divider_ = new QFrame;
  divider_->setObjectName(QStringLiteral("moreDivider"));
  divider_->setFixedHeight(1);
  setAccountStyle(divider_, QStringLiteral("background: %1;").arg(cssColor(DesignColor::border)));
  column->addWidget(divider_);

  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("moreContent"));
  auto* stack = new QVBoxLayout(content_);
  stack->setContentsMargins(16, 16, 16, 16);
  stack->setSpacing(16);
  column->addWidget(content_);

  // The recovery block.
  auto* recovery = new QVBoxLayout;
  recovery->setSpacing(8);
  auto* heading = new QHBoxLayout;
  heading->setSpacing(6);
  heading->addWidget(symbolLabel(QStringLiteral("key"), DesignColor::textPrimary, 15));
  heading->addWidget(
      textLabel(UIText::account::recoveryCode(), DesignColor::textPrimary, 13, QFont::DemiBold), 1);
  recovery->addLayout(heading);
  recovery->addWidget(textLabel(UIText::recoveryCodePurpose(), DesignColor::textSecondary, 12));

  codeRow_ = new QWidget;
  auto* codeRow = new QHBoxLayout(codeRow_);
  codeRow->setContentsMargins(0, 0, 0, 0);
  code_ = new QLabel;
  code_->setObjectName(QStringLiteral("recoveryCode"));
  code_->setFont(monospaced(12));
  // The text can be selected with the mouse, and while the code is hidden the label holds just the
  // mask, so a selection cannot bring out the real code.
  code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  setAccountStyle(code_, QStringLiteral("color: %1;").arg(cssColor(DesignColor::textPrimary)));
  codeRow->addWidget(code_);
  codeRow->addStretch(1);
  show_ = new QPushButton;
  show_->setObjectName(QStringLiteral("showRecoveryCode"));
  copy_ = new QPushButton(UIText::account::copy());
  copy_->setObjectName(QStringLiteral("copyRecoveryCode"));
  renew_ = new QPushButton(UIText::account::renew());
  renew_->setObjectName(QStringLiteral("renewRecoveryCode"));
  codeRow->addWidget(show_);
  codeRow->addWidget(copy_);
  codeRow->addWidget(renew_);
  recovery->addWidget(codeRow_);

  createRow_ = new QWidget;
  auto* createRow = new QHBoxLayout(createRow_);
  createRow->setContentsMargins(0, 0, 0, 0);
  createRow->addWidget(textLabel(UIText::noRecoveryCodeYet(), DesignColor::textSecondary, 12), 1);
  create_ = new QPushButton(UIText::account::createCode());
  create_->setObjectName(QStringLiteral("createRecoveryCode"));
  createRow->addWidget(create_);
  recovery->addWidget(createRow_);

  auto* restoreRow = new QHBoxLayout;
  recoveryField_ = new QLineEdit;
  recoveryField_->setObjectName(QStringLiteral("recoveryField"));
  recoveryField_->setPlaceholderText(UIText::restoreWithRecoveryCode());
  // A code is not a word: automatic capitals and word prediction would get in the way, and the
  // sensitive flag asks input methods not to keep what is typed.
  recoveryField_->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText |
                                      Qt::ImhSensitiveData);
  restore_ = new QPushButton(UIText::account::restore());
  restore_->setObjectName(QStringLiteral("recoverButton"));
  restoreRow->addWidget(recoveryField_, 1);
  restoreRow->addWidget(restore_);
  recovery->addLayout(restoreRow);
  recoveryHint_ = textLabel(UIText::account::recoveryCodeFormHint(), DesignColor::danger, 12);
  recoveryHint_->setObjectName(QStringLiteral("recoveryFormHint"));
  // Hidden explicitly, or the label would appear together with its parent. render() leaves it
  // alone: a click on Restore shows it and the next change of the text hides it.
  recoveryHint_->hide();
  recovery->addWidget(recoveryHint_);
  stack->addLayout(recovery);

  emailSignOut_ = new QPushButton(UIText::signOutOldEmailAccount());
  emailSignOut_->setObjectName(QStringLiteral("signOutEmail"));
  stack->addWidget(emailSignOut_, 0, Qt::AlignLeft);

  developer_ = new QWidget;
  developer_->setObjectName(QStringLiteral("developerOptions"));
  auto* developer = new QVBoxLayout(developer_);
  developer->setContentsMargins(0, 0, 0, 0);
  developer->setSpacing(6);
  auto* developerHeading = new QHBoxLayout;
  developerHeading->setSpacing(6);
  developerHeading->addWidget(
      symbolLabel(QStringLiteral("wrench.and.screwdriver"), DesignColor::textPrimary, 15));
  developerHeading->addWidget(
      textLabel(UIText::developerOptions(), DesignColor::textPrimary, 13, QFont::DemiBold), 1);
  developer->addLayout(developerHeading);
  endpoint_ = new QLabel(options_.endpoint);
  endpoint_->setObjectName(QStringLiteral("developerEndpoint"));
  endpoint_->setFont(monospaced(12));
  endpoint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  setAccountStyle(endpoint_,
                  QStringLiteral("color: %1;").arg(cssColor(DesignColor::textSecondary)));
  developer->addWidget(endpoint_);
  stack->addWidget(developer_);

  // The button is made before its row because titledRow puts it straight into a layout. The
  // pointer is kept so that render() can disable the button apart from the row.
  signOut_ = capsuleButton(UIText::account::signOut(), false);
  signOut_->setObjectName(QStringLiteral("signOut"));
  signOutRow_ = titledRow(UIText::account::signOut(), DesignColor::textPrimary,
                          UIText::signOutKeepsAccount(), signOut_);
  stack->addWidget(signOutRow_);

  delete_ = capsuleButton(UIText::account::deleteAccount(), false, DesignColor::danger);
  delete_->setObjectName(QStringLiteral("deleteAccount"));
  deleteRow_ = new QWidget;
  auto* deleteColumn = new QVBoxLayout(deleteRow_);
  deleteColumn->setContentsMargins(0, 0, 0, 0);
  deleteColumn->setSpacing(8);
  auto* rule = new QFrame;
  rule->setFixedHeight(1);
  setAccountStyle(rule, QStringLiteral("background: %1;").arg(cssColor(DesignColor::border)));
  deleteColumn->addWidget(rule);
  deleteColumn->addWidget(titledRow(UIText::account::deleteAccount(), DesignColor::danger,
                                    UIText::deleteAccountWarning(), delete_));
  stack->addWidget(deleteRow_);

  connect(toggle_, &QPushButton::clicked, this, [this] { setExpanded(!expanded_); });
  connect(show_, &QPushButton::clicked, this, [this] {
    codeVisible_ = !codeVisible_;
    render();
  });
  // Reads the store and not the label, so the real code is copied even while the mask is shown.
  // The reference is used at once and not kept past the call.
  connect(copy_, &QPushButton::clicked, this, [this] {
    if (const auto& code = store_.recoveryCode()) options_.clipboard->putPlainText(*code);
  });
  connect(renew_, &QPushButton::clicked, this, [this] {
    // Only renewEnabled is read, and it depends on the gate alone, so an empty input and false do
    // for the other arguments. The check comes before the question, so nobody is asked about a
    // renewal that is already running.
    if (!MoreSectionState::of(store_, expanded_, {}, false).renewEnabled) return;
    const bool renew = options_.confirm(
        this, {UIText::renewRecoveryCodeQuestion(), UIText::renewRecoveryCodeWarning(),
               UIText::renewRecoveryCodeConfirm()});
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on by
    // itself, so by the time the click returns it has reached its first wait.
    if (renew) (void)renewCode();
  });
  // Creating and renewing are the same request to the store. No question is asked here, since this
  // row shows only when there is no old code to lose.
  connect(create_, &QPushButton::clicked, this, [this] { (void)renewCode(); });
  // textChanged also fires for changes made by the program, so the clear() after a successful
  // restore passes through here as well.
  connect(recoveryField_, &QLineEdit::textChanged, this, [this] {
    recoveryHint_->hide();
    render();
  });
  connect(restore_, &QPushButton::clicked, this, [this] {
    if (!state().restoreEnabled) return;
    // The form comes before the question: a mistyped code gets the hint, and nobody is asked to
    // give up the current account for a code that cannot work.
    if (!hasRecoveryCodeForm(recoveryField_->text())) {
      recoveryHint_->show();
      return;
    }
    const bool restore = options_.confirm(
        this, {UIText::restoreWithThisCodeQuestion(), {}, UIText::restoreDropsCurrentAccount()});
    // The local bool hides the method of the same name, hence the explicit `this->`.
    if (restore) (void)this->restore();
  });
  connect(emailSignOut_, &QPushButton::clicked, this, [this] { (void)leaveEmailSession(); });
  connect(signOut_, &QPushButton::clicked, this, &AccountMoreSection::signOutRequested);
  connect(delete_, &QPushButton::clicked, this, &AccountMoreSection::deleteRequested);
  // These three bring in changes made elsewhere, such as a code created from the sign-out sheet.
  // With `this` as the receiver, Qt drops the connections when the section is destroyed.
  connect(&store_, &AccountStore::sessionKindChanged, this, &AccountMoreSection::render);
  connect(&store_, &AccountStore::recoveryCodeChanged, this, &AccountMoreSection::render);
  connect(&store_.gate(), &AccountActionGate::pendingChanged, this, &AccountMoreSection::render);
  // Comes last because render() touches nearly all the widgets made above and would otherwise meet
  // pointers that are not set yet.
  render();
}

MoreSectionState AccountMoreSection::state() const {
  return MoreSectionState::of(store_, expanded_, recoveryField_->text(),
                              options_.showAdvancedOptions);
}

void AccountMoreSection::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  render();
}

// Safe to repeat: it sets everything from the present state and starts no request. The hint under
// the recovery field is the one part it does not manage.
void AccountMoreSection::render() {
  const MoreSectionState state = this->state();
  setSymbol(chevron_, expanded_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
            DesignColor::textSecondary, 12);
  divider_->setVisible(state.content);
  content_->setVisible(state.content);
  codeRow_->setVisible(state.codeRow);
  // The mask has a fixed length and gives away nothing about the code. If the code is to be
  // visible but the store has none, the label is emptied, and its row is hidden then anyway.
  code_->setText(codeVisible_ ? store_.recoveryCode().value_or(QString())
                              : QString::fromUtf16(kRecoveryCodeMask));
  show_->setText(codeVisible_ ? UIText::account::hide() : UIText::account::show());
  renew_->setEnabled(state.renewEnabled);
  createRow_->setVisible(state.createRow);
  // Shares the renew flag because both buttons start the same gate action; while one request is
  // pending, neither can start another.
  create_->setEnabled(state.renewEnabled);
  restore_->setEnabled(state.restoreEnabled);
  emailSignOut_->setVisible(state.emailSignOut);
  emailSignOut_->setEnabled(state.emailSignOutEnabled);
  developer_->setVisible(state.developerOptions);
  signOutRow_->setVisible(state.signOutRow);
  signOut_->setEnabled(state.signOutEnabled);
  deleteRow_->setVisible(state.deleteRow);
  delete_->setEnabled(state.deleteEnabled);
}

QCoro::Task<void> AccountMoreSection::renewCode() {
  // The page may be closed while the request is under way. The QPointer turns null then, and the
  // coroutine ends before it touches a member.
  QPointer<AccountMoreSection> self(this);
  AccountStore* store = &store_;
  // Named, not a temporary of the co_await expression (GCC 12 destroys those twice).
  const AccountStore::Operation operation = [store](CloudClient client) {
    return store->rotateRecoveryCode(std::move(client));
  };
  // While this runs, the gate's pendingChanged signal brings render() in, which disables the Renew
  // and Create buttons.
  co_await store->gate().run(AccountAction::rotateCode, *store, operation);
  if (!self) co_return;
  // Whatever the outcome: a failed renewal shows the old code.
  codeVisible_ = true;
  render();
}

QCoro::Task<void> AccountMoreSection::restore() {
  QPointer<AccountMoreSection> self(this);
  AccountStore* store = &store_;
  // Copied before the wait, since the user can go on typing or close the page while the request
  // runs. The text goes untrimmed and the store trims it.
  const QString code = recoveryField_->text();
  const bool restored = co_await store->recover(code, std::nullopt);
  // After a failure the field keeps its text, so a typing slip can be corrected, and the code
  // stays shown or hidden as it was.
  if (!self || !restored) co_return;
  recoveryField_->clear();
  // The restored account has its own recovery code, so it starts out masked even if the earlier
  // one was being shown.
  codeVisible_ = false;
  render();
}

QCoro::Task<void> AccountMoreSection::leaveEmailSession() {
  // From here on only the store is used, so no QPointer is needed: the store outlives the section,
  // and the work can finish after the section is gone.
  AccountStore* store = &store_;
  const AccountStore::Operation operation = [store](CloudClient client) {
    return store->signOutLocally(std::move(client));
  };
  const bool ran = co_await store->gate().run(AccountAction::signOut, *store, operation);
  // The store is left without an account and without a request: fetch this computer's device
  // account, so "Connecting…" is true and ends.
  if (ran && !store->error() && !store->isSignedOut()) co_await store->refreshIfIdle();
}

}  // namespace orvane
