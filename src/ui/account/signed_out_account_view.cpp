/*
 * Lays out the signed-out page as three stacked panels and shows the one that matches the flow's
 * mode. User input goes to the flow, which stores the texts and runs the requests; its changed
 * signal leads back to render(), which copies the state into the widgets. Typed texts live in the
 * flow, so a panel can be hidden and shown again without losing them. The order in which panels
 * are added to panels_ is tied to the numeric values of SignedOutMode.
 */
#include "ui/account/signed_out_account_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "ui/account/account_card_style.h"
#include "ui/account/resend_button.h"
#include "ui/design/brand_mark.h"
#include "ui/design/design_icons.h"

namespace orvane {

namespace {

// The column holding the texts may shrink below its width, while the panels inside it keep a fixed
// one.
constexpr int kPanelWidth = 340;
constexpr int kTextWidth = 460;

QLabel* note(const QString& text) {
  QLabel* label = textLabel(text, DesignColor::textTertiary, 11);
  label->setAlignment(Qt::AlignHCenter);
  return label;
}

// Centred by stretches, not by alignment, so that wrapped texts get their full height.
QHBoxLayout* centered(QWidget* widget) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  // The large factor lets the widget take nearly the whole row until it reaches its maximum width;
  // what is left is split evenly. In a row of 660, a widget capped at 460 gets 100 on each side.
  row->addWidget(widget, 100);
  row->addStretch(1);
  return row;
}

// Installs the layout on the page, which then owns it; callers just add to the returned pointer.
QVBoxLayout* panel(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  return layout;
}

}  // namespace

SignedOutAccountView::SignedOutAccountView(AccountStore& store, Scheduler& scheduler,
                                           QWidget* parent)
    : QWidget(parent), flow_(store, scheduler) {
  setObjectName(QStringLiteral("signedOutPage"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 32, 0, 32);
  // The texts wrap within a readable column; the column stays centred.
  auto* column = new QWidget;
  column->setMaximumWidth(kTextWidth);
  outer->addLayout(centered(column));
  outer->addStretch(1);
  auto* stack = new QVBoxLayout(column);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(16);
  stack->addWidget(new BrandMark(56), 0, Qt::AlignHCenter);
  QLabel* name = textLabel(QStringLiteral("Orvane"), DesignColor::textPrimary, 22, QFont::DemiBold);
  name->setAlignment(Qt::AlignHCenter);
  stack->addWidget(name);
  QLabel* intro = textLabel(UIText::noAccountSignedIn(), DesignColor::textSecondary, 14);
  intro->setAlignment(Qt::AlignHCenter);
  stack->addWidget(intro);
  // Empty until render() finds an error or a message; its object name and colour are set there
  // too, as they depend on which of the two it shows.
  status_ = textLabel({}, DesignColor::textSecondary, 12);
  status_->setAlignment(Qt::AlignHCenter);
  stack->addWidget(status_);

  // One panel per mode; only the current one is shown, so the page is as tall as it.
  auto* modes = new QWidget;
  modes->setFixedWidth(kPanelWidth);
  auto* modesLayout = new QVBoxLayout(modes);
  modesLayout->setContentsMargins(0, 0, 0, 0);
  stack->addLayout(centered(modes));

  // The choice.
  auto* choose = new QWidget;
  auto* chooseLayout = panel(choose);
  emailChoice_ = capsuleButton(UIText::signInWithEmail(), true);
  emailChoice_->setObjectName(QStringLiteral("showEmailSignIn"));
  setSymbolIcon(emailChoice_, QStringLiteral("envelope"), DesignColor::onAccent, 16);
  chooseLayout->addWidget(emailChoice_);
  unavailable_ = note(UIText::emailSignInUnavailable());
  unavailable_->setObjectName(QStringLiteral("emailUnavailable"));
  chooseLayout->addWidget(unavailable_);
  recoveryChoice_ = capsuleButton(UIText::signInWithAccountNumber(), false);
  recoveryChoice_->setObjectName(QStringLiteral("showRecoverySignIn"));
  chooseLayout->addWidget(recoveryChoice_);
  newAccount_ = capsuleButton(UIText::createNewAccount(), false);
  newAccount_->setObjectName(QStringLiteral("signedOutNewAccount"));
  chooseLayout->addWidget(newAccount_);
  // Long labels in every language fit the panel's width.
  for (QPushButton* button : {emailChoice_, recoveryChoice_, newAccount_}) {
    // The style text read from the property goes in front, so the button keeps its look. The extra
    // rule must come last, because in a Qt style sheet the later of two equally specific rules
    // wins.
    setAccountStyle(button,
                    button->property("orvaneAccountCss").toString() +
                        QStringLiteral(" QPushButton { padding: 5px 8px; font-size: 12px; }"));
  }
  modesLayout->addWidget(choose);
  // render() compares the index in this list with the mode's number, so the panels must be
  // appended in the order of the enum: the choice, e-mail, then account number. Another order
  // would show the wrong panel.
  panels_.push_back(choose);

  // E-mail sign-in.
  auto* email = new QWidget;
  auto* emailLayout = panel(email);
  auto* addressRow = new QHBoxLayout;
  emailField_ = new QLineEdit;
  emailField_->setObjectName(QStringLiteral("signInEmailField"));
  emailField_->setPlaceholderText(UIText::account::emailAddress());
  emailField_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
  sendCode_ = capsuleButton(UIText::account::sendCode(), true);
  sendCode_->setObjectName(QStringLiteral("signInSendCode"));
  addressRow->addWidget(emailField_, 1);
  addressRow->addWidget(sendCode_);
  emailLayout->addLayout(addressRow);
  // The code field and its button share one widget, so render() can hide the row with a single
  // call.
  codeRow_ = new QWidget;
  auto* codeRow = new QHBoxLayout(codeRow_);
  codeRow->setContentsMargins(0, 0, 0, 0);
  codeField_ = new QLineEdit;
  codeField_->setObjectName(QStringLiteral("signInCodeField"));
  codeField_->setPlaceholderText(UIText::account::sixDigitCode());
  codeField_->setInputMethodHints(Qt::ImhDigitsOnly);
  verify_ = capsuleButton(UIText::account::signIn(), true);
  verify_->setObjectName(QStringLiteral("signInWithEmailCode"));
  codeRow->addWidget(codeField_, 1);
  codeRow->addWidget(verify_);
  emailLayout->addWidget(codeRow_);
  // Counts from its creation until render() passes on the first real send time.
  resend_ = new ResendButton(scheduler);
  emailLayout->addWidget(resend_, 0, Qt::AlignHCenter);
  emailLayout->addWidget(note(UIText::emailSignInLinkedOnly()));
  back_ = plainButton(UIText::account::back(), DesignColor::accent, 12);
  back_->setObjectName(QStringLiteral("signInBack"));
  emailLayout->addWidget(back_, 0, Qt::AlignHCenter);
  modesLayout->addWidget(email);
  panels_.push_back(email);

  // Account number and recovery code.
  auto* number = new QWidget;
  auto* numberLayout = panel(number);
  numberField_ = new QLineEdit;
  numberField_->setObjectName(QStringLiteral("signInNumberField"));
  numberField_->setPlaceholderText(UIText::accountNumberPlaceholder());
  numberLayout->addWidget(numberField_);
  auto* recoveryRow = new QHBoxLayout;
  recoveryField_ = new QLineEdit;
  recoveryField_->setObjectName(QStringLiteral("signInRecoveryField"));
  recoveryField_->setPlaceholderText(UIText::recoveryCodePlaceholder());
  restore_ = capsuleButton(UIText::account::signIn(), true);
  restore_->setObjectName(QStringLiteral("signInWithCode"));
  recoveryRow->addWidget(recoveryField_, 1);
  recoveryRow->addWidget(restore_);
  numberLayout->addLayout(recoveryRow);
  numberLayout->addWidget(note(UIText::accountNumberWhereToFind()));
  numberBack_ = plainButton(UIText::account::back(), DesignColor::accent, 12);
  numberBack_->setObjectName(QStringLiteral("signInBack"));
  numberLayout->addWidget(numberBack_, 0, Qt::AlignHCenter);
  modesLayout->addWidget(number);
  panels_.push_back(number);

  connect(emailChoice_, &QPushButton::clicked, this, [this] { flow_.showEmail(); });
  connect(recoveryChoice_, &QPushButton::clicked, this, [this] { flow_.showNumber(); });
  // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on without
  // its task object. The outcome arrives through the changed signal.
  connect(newAccount_, &QPushButton::clicked, this, [this] { (void)flow_.createNewAccount(); });
  // textEdited fires for the user's typing but not for setText(), so the texts written by render()
  // do not travel back into the flow.
  connect(emailField_, &QLineEdit::textEdited, &flow_, &SignedOutFlow::setEmail);
  connect(codeField_, &QLineEdit::textEdited, &flow_, &SignedOutFlow::setCode);
  connect(numberField_, &QLineEdit::textEdited, &flow_, &SignedOutFlow::setNumber);
  connect(recoveryField_, &QLineEdit::textEdited, &flow_, &SignedOutFlow::setRecoveryCode);
  // Enter can call this while the send button is disabled, so sendCode() checks the address again
  // itself.
  auto send = [this] { (void)flow_.sendCode(); };
  connect(emailField_, &QLineEdit::returnPressed, this, send);
  connect(sendCode_, &QPushButton::clicked, this, send);
  connect(resend_, &QPushButton::clicked, this, send);
  auto verify = [this] { (void)flow_.verifyCode(); };
  connect(codeField_, &QLineEdit::returnPressed, this, verify);
  connect(verify_, &QPushButton::clicked, this, verify);
  auto restore = [this] { (void)flow_.restore(); };
  connect(recoveryField_, &QLineEdit::returnPressed, this, restore);
  connect(restore_, &QPushButton::clicked, this, restore);
  // Leaving either panel takes the same way back, so going back from the account number also drops
  // a mailed code and its send time.
  auto back = [this] { (void)flow_.goBack(); };
  connect(back_, &QPushButton::clicked, this, back);
  connect(numberBack_, &QPushButton::clicked, this, back);
  connect(&flow_, &SignedOutFlow::changed, this, &SignedOutAccountView::render);
  // Nothing has emitted changed yet; without this call the three panels would start out visible
  // together.
  render();
}

void SignedOutAccountView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Asks again about e-mail sign-in each time the page appears in the choice. In the other modes
  // the call would throw the user out of a half-filled panel, so it is skipped.
  if (flow_.mode() == SignedOutMode::choose) (void)flow_.showChoice();
}

void SignedOutAccountView::render() {
  const auto status = flow_.status();
  status_->setVisible(status.has_value());
  // With no status the label keeps its old text and name, which does not matter while it is
  // hidden.
  if (status) {
    status_->setObjectName(status->isError ? QStringLiteral("signedOutError")
                                           : QStringLiteral("signedOutMessage"));
    status_->setText(status->text);
    setAccountStyle(status_, QStringLiteral("color: %1;")
                                 .arg(cssColor(status->isError ? DesignColor::danger
                                                               : DesignColor::textSecondary)));
  }
  // With the mode numbered 1, for example, the panel at index 1 is shown and the others are
  // hidden.
  for (qsizetype i = 0; i < panels_.size(); ++i) {
    panels_[i]->setVisible(i == static_cast<qsizetype>(flow_.mode()));
  }
  emailChoice_->setEnabled(flow_.emailChoiceEnabled());
  unavailable_->setVisible(flow_.showsEmailUnavailable());
  newAccount_->setEnabled(flow_.newAccountEnabled());

  // Fields show what the flow keeps (Back brings the typed texts back).
  for (auto [field, text] : {std::pair{emailField_, &flow_.email()},
                             {codeField_, &flow_.code()},
                             {numberField_, &flow_.number()},
                             {recoveryField_, &flow_.recoveryCode()}}) {
    // Setting an equal text would still move the cursor to the end. When the user types in the
    // middle of an address, the flow already holds the same text by the time this runs, so the
    // field is left alone and the cursor stays.
    if (field->text() != *text) field->setText(*text);
  }
  emailField_->setEnabled(flow_.addressEditable());
  sendCode_->setVisible(flow_.sendCodeShown());
  sendCode_->setEnabled(flow_.sendCodeEnabled());
  codeRow_->setVisible(flow_.codeRowShown());
  verify_->setEnabled(flow_.verifyEnabled());
  resend_->setVisible(flow_.codeRowShown());
  // The countdown restarts just for a send time not seen before. Going back empties the flow's
  // time and so shownSentAt_ too, which makes the next send count as new.
  if (flow_.sentAt() && flow_.sentAt() != shownSentAt_) resend_->setSentAt(*flow_.sentAt());
  shownSentAt_ = flow_.sentAt();
  // This refreshes the button on each render, so its label is also brought up to date here between
  // ticks.
  resend_->setHostDisabled(flow_.emailLoginPending());
  restore_->setEnabled(flow_.restoreEnabled());
}

}  // namespace orvane
