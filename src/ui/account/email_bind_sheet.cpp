/*
 * Builds the two-step dialog that binds an e-mail address and keeps its widgets in step with the
 * flow it owns. Edits, Enter and clicks go into the flow; its changed signal comes back to
 * render(), which reads the whole state again and sets texts, visibility and enabled states. The
 * widgets therefore hold no decisions of their own, and a new state has to be handled in the flow
 * and in render(). The sheet itself keeps just the last send time it passed to the resend button.
 */
#include "ui/account/email_bind_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "ui/account/account_card_style.h"
#include "ui/account/resend_button.h"

namespace orvane {

EmailBindSheet::EmailBindSheet(AccountStore& store, Scheduler& scheduler, QWidget* parent)
    : QDialog(parent), flow_(store, scheduler, [this] { reject(); }) {
  setObjectName(QStringLiteral("emailBindSheet"));
  setFixedWidth(kWidth);
  setAccountStyle(this,
                  QStringLiteral("QDialog { background: %1; }").arg(cssColor(DesignColor::canvas)));
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(32, 32, 32, 32);
  stack->setSpacing(16);
  // The fixed width stays; the height grows with what the sheet shows.
  stack->setSizeConstraint(QLayout::SetMinimumSize);

  title_ = textLabel({}, DesignColor::textPrimary, 17, QFont::DemiBold);
  stack->addWidget(title_);
  stack->addWidget(textLabel(UIText::emailUsePolicy(), DesignColor::textSecondary, 13));
  // Starts empty; render() hides it while there is no error, and a hidden label takes no height in
  // the layout.
  error_ = textLabel({}, DesignColor::danger, 12);
  error_->setObjectName(QStringLiteral("bindError"));
  stack->addWidget(error_);

  auto* addressRow = new QHBoxLayout;
  emailField_ = new QLineEdit;
  emailField_->setObjectName(QStringLiteral("bindEmailField"));
  emailField_->setPlaceholderText(UIText::account::emailAddress());
  emailField_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
  send_ = capsuleButton(UIText::account::sendCode(), true);
  send_->setObjectName(QStringLiteral("bindSendCode"));
  addressRow->addWidget(emailField_, 1);
  addressRow->addWidget(send_);
  stack->addLayout(addressRow);

  sentTo_ = textLabel({}, DesignColor::textSecondary, 12);
  stack->addWidget(sentTo_);
  codeRow_ = new QWidget;
  auto* codeRow = new QHBoxLayout(codeRow_);
  codeRow->setContentsMargins(0, 0, 0, 0);
  codeField_ = new QLineEdit;
  codeField_->setObjectName(QStringLiteral("bindCodeField"));
  codeField_->setPlaceholderText(UIText::account::sixDigitCode());
  codeField_->setInputMethodHints(Qt::ImhDigitsOnly);
  confirm_ = capsuleButton(UIText::account::confirm(), true);
  confirm_->setObjectName(QStringLiteral("bindConfirm"));
  codeRow->addWidget(codeField_, 1);
  codeRow->addWidget(confirm_);
  stack->addWidget(codeRow_);
  resend_ = new ResendButton(scheduler);
  stack->addWidget(resend_, 0, Qt::AlignLeft);

  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  cancel_ = capsuleButton(UIText::account::cancel(), false);
  cancel_->setAutoDefault(false);
  bottom->addWidget(cancel_);
  stack->addLayout(bottom);
  // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit would
  // then also click one of them, on top of the returnPressed handlers below. The cast gives the
  // list a single element type.
  for (QPushButton* button : {send_, confirm_, static_cast<QPushButton*>(resend_)}) {
    button->setAutoDefault(false);
  }

  connect(emailField_, &QLineEdit::textEdited, &flow_, &EmailBindFlow::setEmail);
  connect(codeField_, &QLineEdit::textEdited, &flow_, &EmailBindFlow::setCode);
  // Escape rejects the dialog, which is the cancel action.
  connect(cancel_, &QPushButton::clicked, this, [this] { flow_.cancel(); });
  // One handler serves Enter, the send button and the resend button, so first and repeated sends
  // take the same path. Enter reaches the flow even while the button is disabled.
  auto send = [this] { (void)flow_.send(); };
  connect(emailField_, &QLineEdit::returnPressed, this, send);
  connect(send_, &QPushButton::clicked, this, send);
  connect(resend_, &QPushButton::clicked, this, send);
  auto confirm = [this] { (void)flow_.confirm(); };
  connect(codeField_, &QLineEdit::returnPressed, this, confirm);
  connect(confirm_, &QPushButton::clicked, this, confirm);
  connect(&flow_, &EmailBindFlow::changed, this, &EmailBindSheet::render);
  // The flow has not emitted changed yet, so this first call sets the initial visibility.
  render();
}

void EmailBindSheet::render() {
  title_->setText(flow_.title());
  const std::optional<QString> error = flow_.error();
  error_->setText(error.value_or(QString()));
  error_->setVisible(error.has_value());
  const bool codeStep = flow_.inCodeStep();
  // The address is locked during the code step, so it stays the one the code was mailed to.
  emailField_->setEnabled(!codeStep);
  send_->setVisible(!codeStep);
  send_->setEnabled(flow_.canSend());
  sentTo_->setVisible(codeStep);
  sentTo_->setText(UIText::codeSentTo(flow_.sentTo()));
  codeRow_->setVisible(codeStep);
  confirm_->setEnabled(flow_.canConfirm());
  resend_->setVisible(codeStep);
  // A send time is handed over once: renders caused by typing find it equal to shownSentAt_ and
  // skip this, while a resend brings a new time and restarts the countdown.
  if (flow_.sentAt() && flow_.sentAt() != shownSentAt_) resend_->setSentAt(*flow_.sentAt());
  shownSentAt_ = flow_.sentAt();
  resend_->setHostDisabled(flow_.isPending());
}

}  // namespace orvane
