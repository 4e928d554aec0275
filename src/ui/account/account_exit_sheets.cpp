/*
 * Builds two dialogs that stand between the user and leaving the account, one for signing this
 * computer out and one for deleting the account. Both work the same way: a plain state struct is
 * computed from the store plus the sheet's own input, and render() copies that struct onto widgets
 * built once in the constructor. Signals from the store and its action gate, as well as local
 * clicks and typing, lead back to render(), so no widget state has to be tracked elsewhere. The
 * actions are coroutines that may still be waiting when the sheet is gone, so they hold a QPointer
 * and test it before touching the sheet again.
 */
#include "ui/account/account_exit_sheets.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "cloud/account_store.h"
#include "foundation/text.h"
#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "platform/desktop/clipboard.h"
#include "ui/account/account_card_style.h"
#include "ui/account/account_more_section.h"

namespace orvane {
namespace {

// Title, body and the trailing Cancel of both sheets, 460 wide on the window background.
QVBoxLayout* sheetFrame(QDialog* sheet, int width) {
  sheet->setFixedWidth(width);
  setAccountStyle(sheet,
                  QStringLiteral("QDialog { background: %1; }").arg(cssColor(DesignColor::canvas)));
  auto* stack = new QVBoxLayout(sheet);
  stack->setContentsMargins(24, 24, 24, 24);
  stack->setSpacing(16);
  // The fixed width stays; the height grows with what the sheet shows.
  stack->setSizeConstraint(QLayout::SetMinimumSize);
  return stack;
}

// Returns a layout without a parent: the caller must add it to another layout or set it on a
// widget, which then takes over the layout and its two labels. The symbol is aligned to the top so
// that it stays beside the first line when the text wraps, and the text's stretch of 1 gives it
// the remaining width.
QHBoxLayout* iconRow(const QString& symbol, const ColorToken& tint, QLabel* text) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  row->addWidget(symbolLabel(symbol, tint, 16), 0, Qt::AlignTop);
  row->addWidget(text, 1);
  return row;
}

}  // namespace

// --- the exit notice ---

AccountExitNotice::AccountExitNotice(const QString& text, bool danger, QWidget* parent)
    : QFrame(parent) {
  // The style sheet below selects by this name, so the two must change together. The selector
  // keeps the background and rounding on the frame itself instead of passing them on to the labels
  // inside.
  setObjectName(QStringLiteral("accountExitNotice"));
  setAccountStyle(this,
                  QStringLiteral("#accountExitNotice { background: %1; border-radius: 10px; }")
                      .arg(cssColor(danger ? DesignColor::dangerTint : DesignColor::warningTint)));
  const ColorToken& color = danger ? DesignColor::danger : DesignColor::textPrimary;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  // The namespace is spelled out because the class has its own textLabel() accessor, which would
  // hide the free function here.
  text_ = orvane::textLabel(text, color, 13, QFont::Medium);
  layout->addLayout(iconRow(QStringLiteral("exclamationmark.circle"), color, text_));
}

// --- the sign-out sheet ---

SignOutSheetState SignOutSheetState::of(AccountStore& store, bool saved) {
  SignOutSheetState state;
  // sessionActive is a callback that may be unset; it is tested before the call, and an unset one
  // counts as no running session.
  state.blocked = store.sessionActive && store.sessionActive();
  const bool hasCode = store.recoveryCode().has_value();
  // The code box and the create row are exact opposites: with a code the user can show and copy
  // it, without one the user is offered to make one.
  state.codeBox = hasCode;
  state.createRow = !hasCode;
  state.createEnabled = !store.gate().isPending(AccountAction::rotateCode);
  // Four conditions must hold together. With the box ticked, a code present and no live session, a
  // log-out that is already pending still gives false, which keeps a second click from starting
  // another one.
  state.signOutEnabled =
      saved && hasCode && !state.blocked && !store.gate().isPending(AccountAction::logOut);
  state.error = store.error();
  return state;
}

// The widget pointers have no value until the body assigns them, and render() uses nearly all of
// them, so the closing render() call has to stay behind the construction. It also sets the first
// visibility and texts, which is why several widgets are created empty.
SignOutSheet::SignOutSheet(AccountStore& store, Clipboard& clipboard, QWidget* parent)
    : QDialog(parent), store_(store), clipboard_(clipboard) {
  setObjectName(QStringLiteral("signOutSheet"));
  setWindowTitle(UIText::account::signOut());
  QVBoxLayout* stack = sheetFrame(this, kWidth);
  stack->addWidget(
      orvane::textLabel(UIText::account::signOut(), DesignColor::textPrimary, 17, QFont::DemiBold));
  stack->addWidget(
      orvane::textLabel(UIText::signOutKeepsAccount(), DesignColor::textSecondary, 13));

  notice_ = new AccountExitNotice(UIText::endRunningSessionFirst(), true);
  stack->addWidget(notice_);

  // Everything about the recovery code sits in this one container, so a running session hides it
  // with a single call while title, error line and buttons stay in place.
  recovery_ = new QWidget;
  auto* recovery = new QVBoxLayout(recovery_);
  recovery->setContentsMargins(0, 0, 0, 0);
  recovery->setSpacing(16);
  auto* group = new QVBoxLayout;
  group->setSpacing(8);
  group->addLayout(iconRow(QStringLiteral("key"), DesignColor::textPrimary,
                           orvane::textLabel(UIText::saveRecoveryCodeBeforeSignOut(),
                                             DesignColor::textPrimary, 13, QFont::Medium)));

  codeBox_ = new QFrame;
  codeBox_->setObjectName(QStringLiteral("signOutCodeBox"));
  setAccountStyle(codeBox_,
                  QStringLiteral("#signOutCodeBox { background: %1; border: 1px solid %2; "
                                 "border-radius: 10px; }")
                      .arg(cssColor(DesignColor::surface), cssColor(DesignColor::border)));
  auto* box = new QHBoxLayout(codeBox_);
  box->setContentsMargins(12, 12, 12, 12);
  code_ = new QLabel;
  code_->setObjectName(QStringLiteral("signOutRecoveryCode"));
  QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  mono.setPointSize(13);
  code_->setFont(mono);
  // Selecting by mouse while the code is masked yields just the mask, because render() puts the
  // real code into the label only when it is shown.
  code_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  setAccountStyle(code_, QStringLiteral("color: %1;").arg(cssColor(DesignColor::textPrimary)));
  box->addWidget(code_);
  box->addStretch(1);
  show_ = new QPushButton;
  show_->setObjectName(QStringLiteral("signOutShowCode"));
  copy_ = new QPushButton(UIText::account::copy());
  copy_->setObjectName(QStringLiteral("signOutCopyCode"));
  box->addWidget(show_);
  box->addWidget(copy_);
  group->addWidget(codeBox_);

  saved_ = new QCheckBox(UIText::recoveryCodeSavedCheckbox());
  saved_->setObjectName(QStringLiteral("savedRecoveryCode"));
  setAccountStyle(
      saved_, QStringLiteral("QCheckBox { color: %1; }").arg(cssColor(DesignColor::textPrimary)));
  group->addWidget(saved_);

  createRow_ = new QWidget;
  auto* createRow = new QHBoxLayout(createRow_);
  createRow->setContentsMargins(0, 0, 0, 0);
  createRow->addWidget(
      orvane::textLabel(UIText::noRecoveryCodeCreateOne(), DesignColor::textSecondary, 12), 1);
  create_ = new QPushButton(UIText::account::createCode());
  create_->setObjectName(QStringLiteral("signOutGenerateCode"));
  createRow->addWidget(create_);
  group->addWidget(createRow_);
  recovery->addLayout(group);
  recovery->addWidget(
      orvane::textLabel(UIText::localFilesStayNotice(), DesignColor::textSecondary, 12));
  stack->addWidget(recovery_);

  error_ = orvane::textLabel({}, DesignColor::danger, 12);
  error_->setObjectName(QStringLiteral("signOutError"));
  stack->addWidget(error_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = capsuleButton(UIText::account::cancel(), false);
  cancel_->setObjectName(QStringLiteral("cancelSignOut"));
  signOut_ = capsuleButton(UIText::account::signOut(), true);
  signOut_->setObjectName(QStringLiteral("confirmSignOut"));
  // Qt makes push buttons inside a dialog auto-default, which lets Return press them. Turning this
  // off for both means that neither signing out nor cancelling happens through a stray Return.
  signOut_->setAutoDefault(false);
  cancel_->setAutoDefault(false);
  buttons->addWidget(cancel_);
  buttons->addWidget(signOut_);
  stack->addLayout(buttons);

  connect(show_, &QPushButton::clicked, this, [this] {
    visible_ = !visible_;
    render();
  });
  connect(copy_, &QPushButton::clicked, this, [this] {
    // Reads the store and not the label, so the whole code is copied even while the label shows
    // the mask. Without a code the clipboard is left alone.
    if (const auto& code = store_.recoveryCode()) clipboard_.putPlainText(*code);
  });
  connect(saved_, &QCheckBox::toggled, this, &SignOutSheet::render);
  // Dropping the returned task does not cancel it: a QCoro task starts at once and runs on by
  // itself.
  connect(create_, &QPushButton::clicked, this, [this] { (void)createCode(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(signOut_, &QPushButton::clicked, this, [this] {
    // The button's enabled flag dates from the last render(), so the state is computed afresh at
    // the click; a session that began in between is caught here.
    if (state().signOutEnabled) (void)signOut();
  });
  // Passing the sheet as receiver lets Qt drop these connections when it is destroyed, so a store
  // that lives longer does not call into a dead sheet.
  connect(&store_, &AccountStore::recoveryCodeChanged, this, &SignOutSheet::render);
  connect(&store_, &AccountStore::errorChanged, this, &SignOutSheet::render);
  connect(&store_.gate(), &AccountActionGate::pendingChanged, this, &SignOutSheet::render);
  connect(&store_, &AccountStore::sessionActivityChanged, this, &SignOutSheet::render);
  render();
}

SignOutSheetState SignOutSheet::state() const {
  return SignOutSheetState::of(store_, saved_->isChecked());
}

// Safe to repeat at any time, since it derives everything from the current state and keeps nothing
// of its own. The code box may be set visible while its container is hidden; Qt then shows it once
// the container returns. So when a blocking session ends, the code part reappears with the tick
// and the shown or masked choice unchanged.
void SignOutSheet::render() {
  const SignOutSheetState state = this->state();
  notice_->setVisible(state.blocked);
  recovery_->setVisible(!state.blocked);
  codeBox_->setVisible(state.codeBox);
  saved_->setVisible(state.codeBox);
  code_->setText(visible_ ? store_.recoveryCode().value_or(QString())
                          : QString::fromUtf16(kRecoveryCodeMask));
  show_->setText(visible_ ? UIText::account::hide() : UIText::account::show());
  createRow_->setVisible(state.createRow);
  create_->setEnabled(state.createEnabled);
  error_->setVisible(state.error.has_value());
  error_->setText(state.error.value_or(QString()));
  signOut_->setEnabled(state.signOutEnabled);
}

// The operation captures the store pointer and not the sheet, because the request may still be
// running after the sheet has been closed and deleted.
QCoro::Task<void> SignOutSheet::createCode() {
  QPointer<SignOutSheet> self(this);
  AccountStore* store = &store_;
  // Named, not a temporary of the co_await expression (GCC 12 destroys those twice).
  const AccountStore::Operation operation = [store](CloudClient client) {
    return store->rotateRecoveryCode(std::move(client));
  };
  co_await store->gate().run(AccountAction::rotateCode, *store, operation);
  // After the wait the members may be gone, so this test must come before the first use of any of
  // them.
  if (!self) co_return;
  // A code just created is shown unmasked so that the user can save it. If there is still no code,
  // this has no visible effect, as the code box stays hidden.
  visible_ = true;
  render();
}

// Closes the sheet as accepted only when the store reports success; on false it stays open, and
// the error line shows whatever error the store holds.
QCoro::Task<void> SignOutSheet::signOut() {
  QPointer<SignOutSheet> self(this);
  const bool signedOut = co_await store_.logOut();
  if (self && signedOut) accept();
}

// --- the delete-account sheet ---

QString deleteConfirmationWord() { return UIText::account::deleteConfirmationWord(); }

// Both sides are folded alike: trimmed, normalised to NFKC, then case-folded. With the word
// "DELETE", typed " delete " or the full-width "ＤＥＬＥＴＥ" both become "delete" and match, while "DEL
// ETE" does not, because inner spaces stay. An empty word is refused first; otherwise an empty
// field would count as a match.
bool matchesConfirmationWord(const QString& typed, const QString& word) {
  const auto fold = [](const QString& text) { return text::nfkc(text.trimmed()).toCaseFolded(); };
  return !word.isEmpty() && fold(typed) == fold(word);
}

DeleteAccountSheetState DeleteAccountSheetState::of(AccountStore& store, int step,
                                                    const QString& typed) {
  DeleteAccountSheetState state;
  state.blocked = store.sessionActive && store.sessionActive();
  // Step 1 shows the warning and any other step the typed confirmation; a running session switches
  // both off, leaving the notice in their place.
  state.warning = !state.blocked && step == 1;
  state.confirmation = !state.blocked && step != 1;
  state.continueEnabled = !state.blocked;
  state.word = deleteConfirmationWord();
  // The step plays no part here, because render() hides the delete button during step 1. At step 2
  // a matching word enables it unless a session runs or a deletion is already pending.
  state.deleteEnabled = matchesConfirmationWord(typed, state.word) && !state.blocked &&
                        !store.gate().isPending(AccountAction::deleteAccount);
  state.error = store.error();
  return state;
}

DeleteAccountSheet::DeleteAccountSheet(AccountStore& store, QWidget* parent)
    : QDialog(parent), store_(store) {
  setObjectName(QStringLiteral("deleteAccountSheet"));
  setWindowTitle(UIText::account::deleteAccount());
  QVBoxLayout* stack = sheetFrame(this, kWidth);
  stack->addWidget(orvane::textLabel(UIText::account::deleteAccount(), DesignColor::danger, 17,
                                     QFont::DemiBold));
  notice_ = new AccountExitNotice(UIText::endRunningSessionFirst(), true);
  stack->addWidget(notice_);

  warning_ = new QWidget;
  auto* warning = iconRow(
      QStringLiteral("exclamationmark.triangle"), DesignColor::textPrimary,
      orvane::textLabel(UIText::deletedAccountCannotBeRestored(), DesignColor::textPrimary, 13));
  // Hands the parentless row from iconRow() to the container, which takes ownership, so the symbol
  // and the text can be hidden together.
  warning_->setLayout(warning);
  stack->addWidget(warning_);

  prompt_ = orvane::textLabel({}, DesignColor::textPrimary, 13);
  prompt_->setObjectName(QStringLiteral("deletePrompt"));
  stack->addWidget(prompt_);
  field_ = new QLineEdit;
  field_->setObjectName(QStringLiteral("deleteConfirmField"));
  field_->setInputMethodHints(Qt::ImhNoPredictiveText);
  stack->addWidget(field_);

  error_ = orvane::textLabel({}, DesignColor::danger, 12);
  error_->setObjectName(QStringLiteral("deleteError"));
  stack->addWidget(error_);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  cancel_ = capsuleButton(UIText::account::cancel(), false);
  cancel_->setObjectName(QStringLiteral("cancelDelete"));
  continue_ = capsuleButton(UIText::account::continueLabel(), false, DesignColor::danger);
  continue_->setObjectName(QStringLiteral("deleteContinue"));
  delete_ = capsuleButton(UIText::deleteAccountPermanently(), true, DesignColor::danger);
  delete_->setObjectName(QStringLiteral("deleteForever"));
  // Auto-default must be off here: a line edit passes Return on to the dialog after its own
  // signal, and the dialog could then also press one of these buttons.
  for (QPushButton* button : {cancel_, continue_, delete_}) {
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  stack->addLayout(buttons);

  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(continue_, &QPushButton::clicked, this, [this] {
    if (!state().continueEnabled) return;
    // Nothing sets the step back to 1, so returning to the warning takes a new sheet. render()
    // runs before setFocus() so that the field is already visible when it receives the focus.
    step_ = 2;
    render();
    field_->setFocus();
  });
  // Each keystroke re-evaluates the delete button. render() changes the placeholder but not the
  // field's text, so it does not trigger this signal again.
  connect(field_, &QLineEdit::textChanged, this, &DeleteAccountSheet::render);
  // Return runs the same action as the button; the action checks the word itself.
  connect(field_, &QLineEdit::returnPressed, this, [this] { (void)deleteAccount(); });
  connect(delete_, &QPushButton::clicked, this, [this] {
    if (state().deleteEnabled) (void)deleteAccount();
  });
  connect(&store_, &AccountStore::errorChanged, this, &DeleteAccountSheet::render);
  connect(&store_.gate(), &AccountActionGate::pendingChanged, this, &DeleteAccountSheet::render);
  connect(&store_, &AccountStore::sessionActivityChanged, this, &DeleteAccountSheet::render);
  render();
}

DeleteAccountSheetState DeleteAccountSheet::state() const {
  return DeleteAccountSheetState::of(store_, step_, field_->text());
}

// The step alone decides which of Continue and Delete is visible, while the state decides whether
// it is enabled. When blocked at step 1, the warning disappears but Continue remains, greyed out.
// Prompt and placeholder are set on every pass because the word depends on the UI language.
void DeleteAccountSheet::render() {
  const DeleteAccountSheetState state = this->state();
  notice_->setVisible(state.blocked);
  warning_->setVisible(state.warning);
  prompt_->setVisible(state.confirmation);
  field_->setVisible(state.confirmation);
  prompt_->setText(UIText::typeToConfirm(state.word));
  field_->setPlaceholderText(state.word);
  error_->setVisible(state.error.has_value());
  error_->setText(state.error.value_or(QString()));
  continue_->setVisible(step_ == 1);
  continue_->setEnabled(state.continueEnabled);
  delete_->setVisible(step_ != 1);
  delete_->setEnabled(state.deleteEnabled);
}

void DeleteAccountSheet::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Other changes, such as style or font, can arrive while the constructor is still creating the
  // widgets, so render() is limited to this type. Text already typed is then judged against the
  // new language's word.
  if (event->type() == QEvent::LanguageChange) render();
}

QCoro::Task<void> DeleteAccountSheet::deleteAccount() {
  // Checked before the first suspension, while the sheet surely exists, because the Return key
  // comes here without going through the button's own check.
  if (!matchesConfirmationWord(field_->text(), deleteConfirmationWord())) co_return;
  QPointer<DeleteAccountSheet> self(this);
  const bool deleted = co_await store_.deleteAccount();
  if (self && deleted) accept();
}

}  // namespace orvane
