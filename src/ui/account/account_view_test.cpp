/*
 * Drives AccountView against a scripted service, a stepped scheduler and a recording clipboard,
 * and checks what the user would see. Most tests prepare the store or service, build a view with
 * makeView(), show it and call settle() to let the started work finish. Checks made right after a
 * click, before settle(), look at the pending state. Where an intermediate step matters, a loop
 * advances the scheduler one step at a time until that step appears. grabTo() also saves pictures
 * of the states along the way.
 */
#include "ui/account/account_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "cloud/account_notices.h"
#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "platform/desktop/clipboard.h"
#include "support/account_store_fixture.h"
#include "support/failing_credential_store.h"
#include "support/ui_language.h"
#include "ui/account/account_identity_card.h"
#include "ui/account/email_bind_sheet.h"
#include "ui/account/resend_button.h"
#include "ui/account/signed_out_account_view.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no directory; being relative, it is then resolved against the
// working directory. The value must be a string literal, because it is joined with "/" at compile
// time further down.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

// setText() alone doesn't emit textEdited, which Qt reserves for edits by the user. The helper
// emits it by hand so that code listening for typing reacts.
void type(QLineEdit& field, const QString& text) {
  field.setText(text);
  emit field.textEdited(text);
}

void grabTo(QWidget& widget, const char* name) {
  QDir().mkpath(QStringLiteral(ORVANE_SCREENSHOT_DIR));
  // Lay out what changed since the last pass (tests run no event loop), keep the width and
  // take the height the content needs at it.
  const int width = widget.width();
  // A resize can change the layout and so the height wanted, which is why the measuring is
  // repeated. The fixed three passes keep it bounded.
  for (int pass = 0; pass < 3; ++pass) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int height =
        widget.hasHeightForWidth() ? widget.heightForWidth(width) : widget.sizeHint().height();
    // The largest of three values wins: a widget wanting 90 with a minimum hint of 100 still
    // becomes 120 high, so a nearly empty page gives a usable picture.
    widget.resize(width, std::max({height, widget.minimumSizeHint().height(), 120}));
  }
  const QString path = QStringLiteral(ORVANE_SCREENSHOT_DIR "/") + QString::fromLatin1(name);
  // A failed save is reported with the picture's name but doesn't stop the test, so the checks
  // after it still run.
  EXPECT_TRUE(widget.grab().toImage().save(path)) << name;
}

// Replaces the clipboard, the link opener and the new-account question, so that no test touches
// the desktop or waits in a dialog for them. The view a test holds is a local, so it is destroyed
// before the store and the other fixture members it refers to.
class AccountViewTest : public test::AccountStoreTest {
 protected:
  // Pass false to stop the refresh on show, which leaves the store in its starting state until the
  // test changes it. The callbacks capture the fixture, so a new value of answerNewAccount counts
  // even after the view is built.
  std::unique_ptr<AccountView> makeView(bool autoRefresh = true) {
    auto view = std::make_unique<AccountView>(
        *accounts,
        AccountView::Services{.scheduler = &scheduler,
                              .clipboard = &clipboard,
                              .openUrl = [this](const QUrl& url) { opened.push_back(url); },
                              .confirmNewAccount = [this](QWidget*) { return answerNewAccount; },
                              .confirm = {},
                              .appearance = nullptr,
                              .showAdvancedOptions = false,
                              .endpoint = std::nullopt},
        autoRefresh);
    view->resize(560, 480);
    return view;
  }

  // Several checks compare with literal English text, so the language is fixed rather than taken
  // from the machine.
  test::UiLanguage english{"en-US"};
  RecordingClipboard clipboard;
  std::vector<QUrl> opened;
  bool answerNewAccount = true;
};

// The disabled e-mail choice is the proof of the refresh: without an answer from the service it
// would count as offered, as the next test shows.
TEST_F(AccountViewTest, ASignedOutComputerShowsOnlyTheSignedOutPageAndStillRefreshes) {
  writeSignedOutMarker();
  service.setEmailAvailable(false);
  auto view = makeView();
  view->show();
  settle();
  EXPECT_TRUE(accounts->isSignedOut());
  // ASSERT rather than EXPECT, since the lines below dereference the page.
  ASSERT_NE(view->signedOutPage(), nullptr);
  EXPECT_FALSE(view->signedInContent().isVisible());
  SignedOutAccountView& page = *view->signedOutPage();
  EXPECT_EQ(page.flow().mode(), SignedOutMode::choose);
  EXPECT_TRUE(page.emailField().text().isEmpty());
  EXPECT_FALSE(page.emailChoice().isEnabled()) << "e-mail sign-in is off";
  EXPECT_TRUE(page.emailUnavailableNote().isVisible());
  EXPECT_TRUE(page.recoveryChoice().isEnabled());
  grabTo(*view, "account-signed-out-unavailable.png");
}

TEST_F(AccountViewTest, SignsInByEmailOnTheSignedOutPage) {
  writeSignedOutMarker();
  // The service must know the address before the code is requested, as the sign-in at the end is
  // expected to land on this account number.
  service.addAccount(QStringLiteral("2222-3333"), QStringLiteral("VRX-2222-3333-4444"),
                     QStringLiteral("me@example.com"));
  auto view = makeView();
  view->show();
  settle();
  ASSERT_NE(view->signedOutPage(), nullptr);
  SignedOutAccountView& page = *view->signedOutPage();
  EXPECT_TRUE(page.emailChoice().isEnabled()) << "no answer counts as offered";
  grabTo(*view, "account-signed-out.png");

  page.emailChoice().click();
  EXPECT_EQ(page.flow().mode(), SignedOutMode::email);
  EXPECT_FALSE(page.sendCodeButton().isEnabled());
  type(page.emailField(), QStringLiteral("me@example.com"));
  EXPECT_TRUE(page.sendCodeButton().isEnabled());
  page.sendCodeButton().click();
  EXPECT_FALSE(page.sendCodeButton().isEnabled()) << "pending";
  // Stops at the first step that shows the code row, so the resend button is checked at the start
  // of its countdown, at 60s. The limit of 50 lets a broken flow fail instead of hanging.
  for (int i = 0; i < 50 && !page.codeRow().isVisibleTo(&page); ++i) {
    test::fixture_detail::runOneStep(scheduler);
  }
  EXPECT_TRUE(page.codeRow().isVisibleTo(&page));
  // The address is locked once a code has gone out to it, and the resend button takes the place of
  // the send button.
  EXPECT_FALSE(page.emailField().isEnabled());
  EXPECT_FALSE(page.sendCodeButton().isVisibleTo(&page));
  EXPECT_EQ(page.statusLabel().text(), UIText::emailCodeSentIfLinked());
  EXPECT_EQ(page.statusLabel().objectName(), QStringLiteral("signedOutMessage"));
  EXPECT_EQ(page.resendButton().text(), QStringLiteral("Resend (60s)"));
  grabTo(*view, "account-signed-out-code.png");

  type(page.codeField(), *service.issuedCode(QStringLiteral("me@example.com")));
  // Return in the field submits the code, so this covers the keyboard path and not the button.
  QTest::keyClick(&page.codeField(), Qt::Key_Return);
  settle();
  EXPECT_FALSE(accounts->isSignedOut());
  // Null already, although the widget itself is deleted later: render() clears the pointer as soon
  // as the store is signed in.
  EXPECT_EQ(view->signedOutPage(), nullptr) << "the page gave way";
  EXPECT_TRUE(view->identityCard()->isVisible());
  EXPECT_EQ(view->identityCard()->numberLabel().text(), QStringLiteral("2222-3333"));
}

TEST_F(AccountViewTest, TheSignedOutPageInJapanese) {
  // Set before makeView(), because the view's fixed texts are read while its widgets are built.
  const test::UiLanguage japanese("ja-JP");
  writeSignedOutMarker();
  auto view = makeView();
  view->show();
  settle();
  ASSERT_NE(view->signedOutPage(), nullptr);
  EXPECT_EQ(view->signedOutPage()->recoveryChoice().text(), UIText::signInWithAccountNumber());
  grabTo(*view, "account-signed-out-ja.png");
  // Switches to the account number form, so that the second picture shows its Japanese texts as
  // well.
  view->signedOutPage()->recoveryChoice().click();
  grabTo(*view, "account-signed-out-number-ja.png");
}

TEST_F(AccountViewTest, RestoreNeedsBothFieldsAndAFailureKeepsThem) {
  writeSignedOutMarker();
  auto view = makeView();
  view->show();
  settle();
  SignedOutAccountView& page = *view->signedOutPage();
  page.recoveryChoice().click();
  // The number stays the same while the recovery code grows by one character: with VRX-ABCDE the
  // button is off, with VRX-ABCDEF it is on. The limit therefore lies between five and six
  // characters after the prefix.
  type(page.numberField(), QStringLiteral("1234-567"));
  type(page.recoveryField(), QStringLiteral("VRX-ABCDE"));
  EXPECT_FALSE(page.restoreButton().isEnabled());
  type(page.recoveryField(), QStringLiteral("VRX-ABCDEF"));
  EXPECT_TRUE(page.restoreButton().isEnabled());
  // No account with this number was added to the service, so the restore is expected to fail.
  page.restoreButton().click();
  settle();
  // The fields keep their text because render() leaves an existing signed-out page in place.
  EXPECT_EQ(page.numberField().text(), QStringLiteral("1234-567"));
  EXPECT_EQ(page.recoveryField().text(), QStringLiteral("VRX-ABCDEF"));
  EXPECT_EQ(page.statusLabel().objectName(), QStringLiteral("signedOutError"));
  grabTo(*view, "account-signed-out-restore-failed.png");
}

TEST_F(AccountViewTest, BindsAnEmailThroughTheSheet) {
  auto view = makeView();
  view->show();
  settle();
  ASSERT_TRUE(accounts->account().has_value());
  // Copied out of the service's account, so the card is compared with what the service holds and
  // not with the store's own view of it.
  const QString number = service.deviceAccount()->number;
  AccountIdentityCard& card = *view->identityCard();
  EXPECT_EQ(card.numberLabel().text(), number);
  EXPECT_TRUE(card.bindButton().isVisible());
  EXPECT_FALSE(view->connectionCard().isVisible());
  grabTo(*view, "account-signed-in.png");

  card.bindButton().click();
  ASSERT_NE(view->bindSheet(), nullptr);
  EmailBindSheet& sheet = *view->bindSheet();
  EXPECT_EQ(sheet.title().text(), QStringLiteral("Add a sign-in email"));
  // The surrounding spaces are deliberate: the label checked below must name the trimmed address.
  type(sheet.emailField(), QStringLiteral(" new@example.com "));
  QTest::keyClick(&sheet.emailField(), Qt::Key_Return);
  // Checked before any scheduler step, so the card has to react to the pending binding at once.
  EXPECT_FALSE(card.bindButton().isEnabled()) << "the binding is pending";
  for (int i = 0; i < 50 && !sheet.codeField().isVisibleTo(&sheet); ++i) {
    test::fixture_detail::runOneStep(scheduler);
  }
  ASSERT_TRUE(sheet.codeField().isVisibleTo(&sheet));
  EXPECT_EQ(sheet.sentToLabel().text(), UIText::codeSentTo(QStringLiteral("new@example.com")));

  // Stands for a wrong code. The sheet must stay open with its error and accept another code.
  type(sheet.codeField(), QStringLiteral("000000"));
  sheet.confirmButton().click();
  for (int i = 0; i < 50 && !sheet.errorLabel().isVisibleTo(&sheet); ++i) {
    test::fixture_detail::runOneStep(scheduler);
  }
  EXPECT_TRUE(sheet.errorLabel().isVisibleTo(&sheet)) << "a wrong code keeps the code step";
  EXPECT_TRUE(sheet.isVisible());
  grabTo(sheet, "account-bind-email.png");

  // The same request is still good after the failed try: the code comes from the service without
  // asking for a new one.
  type(sheet.codeField(), *service.issuedCode(QStringLiteral("new@example.com")));
  sheet.confirmButton().click();
  settle();
  // present() has cleared the pointer and arranged the dialog's deletion, so the local `sheet`
  // must not be used from here on.
  EXPECT_EQ(view->bindSheet(), nullptr) << "closed";
  EXPECT_EQ(view->statusLabel().text(), QStringLiteral("Sign-in email saved."));
  EXPECT_EQ(card.emailText(), QStringLiteral("new@example.com"));
  EXPECT_TRUE(card.changeButton().isVisible());
  grabTo(*view, "account-bound-email.png");

  // A stale error shows as the sheet opens; the title says an address is bound.
  accounts->setError(QStringLiteral("Earlier failure"));
  card.changeButton().click();
  ASSERT_NE(view->bindSheet(), nullptr);
  EXPECT_EQ(view->bindSheet()->title().text(), QStringLiteral("Change sign-in email"));
  EXPECT_EQ(view->bindSheet()->errorLabel().text(), QStringLiteral("Earlier failure"));
  EXPECT_TRUE(view->bindSheet()->emailField().text().isEmpty()) << "every sheet starts empty";
  // Escape rejects the dialog, which also ends in finished, so the pointer is cleared on this path
  // as well.
  QTest::keyClick(view->bindSheet(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(view->bindSheet(), nullptr);
}

TEST_F(AccountViewTest, TheCardCopiesTheNumberAndRemovesTheEmail) {
  auto view = makeView();
  view->show();
  settle();
  const QString number = service.deviceAccount()->number;
  // Reuses the device account's number and recovery code, so the address is attached to the
  // account already signed in. The store learns of it through the refresh that follows.
  service.addAccount(number, service.deviceAccount()->recoveryCode,
                     QStringLiteral("a-very-long-address-for-the-card@example.com"));
  ASSERT_TRUE(test::runUntilDone(accounts->refreshAccount(), scheduler));
  AccountIdentityCard& card = *view->identityCard();
  EXPECT_EQ(card.emailText(), QStringLiteral("a-very-long-address-for-the-card@example.com"))
      << "the whole address, cut only when painted";
  // Narrower than the 560 of makeView(), so that the long address doesn't fit and the picture
  // shows it cut.
  view->resize(420, 480);
  grabTo(card, "account-identity-card-long-email.png");
  card.copyButton().click();
  EXPECT_EQ(clipboard.texts, QStringList{number});

  bool answer = false;
  // The callback reads `answer` by reference, so changing the variable later switches the reply
  // from no to yes without a new callback.
  card.setConfirm([&](QWidget*) { return answer; });
  card.unbindButton().click();
  settle();
  EXPECT_TRUE(server.requests("/v1/account/email/unbind").empty()) << "Cancel sends nothing";

  answer = true;
  card.unbindButton().click();
  // The gate keeps each action's pending state apart, which is why removing blocks its own button
  // and leaves Change usable.
  EXPECT_FALSE(card.unbindButton().isEnabled());
  EXPECT_TRUE(card.changeButton().isEnabled()) << "only the removal is pending";
  settle();
  // Exactly one request: the declined click sent none and the accepted click didn't send it twice.
  EXPECT_EQ(server.requests("/v1/account/email/unbind").size(), 1u);
  EXPECT_TRUE(card.bindButton().isVisible());
  EXPECT_EQ(card.emailText(), UIText::signInEmailNotSet());
}

TEST_F(AccountViewTest, TheCardWithoutAnAccountOrWithoutANumber) {
  // Built directly, without a view and without settling, so the store has no account yet. The bind
  // callback is empty because this test doesn't press that button.
  AccountIdentityCard card(*accounts, clipboard, [] {});
  card.resize(520, card.sizeHint().height());
  card.show();
  EXPECT_FALSE(card.numberRow().isVisible());
  EXPECT_TRUE(card.bindButton().isVisible());
  EXPECT_EQ(card.bindButton().text(), QStringLiteral("Add email"));
  EXPECT_EQ(card.emailText(), UIText::signInEmailNotSet());
  grabTo(card, "account-identity-card-empty.png");
  // click() works on a hidden button as long as it is enabled, so the copy handler itself has to
  // cope with a missing number.
  card.copyButton().click();
  EXPECT_TRUE(clipboard.texts.isEmpty());
}

TEST_F(AccountViewTest, TheConnectionCardFollowsTheStore) {
  // No refresh on show: one would bring the account and take the connecting state away before it
  // could be checked.
  auto view = makeView(false);
  view->show();
  AccountPageState state = AccountPageState::of(*accounts);
  EXPECT_EQ(state.connection, AccountPageState::Connection::connecting);
  EXPECT_TRUE(view->connectionCard().isVisible());
  EXPECT_EQ(view->connectionLabel().text(), QStringLiteral("Connecting…"));
  EXPECT_FALSE(view->reconnectButton().isVisible());
  grabTo(*view, "account-connecting.png");

  accounts->setError(QStringLiteral("The service can't be reached."));
  // No settle() is needed, since the store's signal reaches render() during setError().
  EXPECT_EQ(view->connectionLabel().text(), QStringLiteral("Not connected"));
  EXPECT_TRUE(view->reconnectButton().isVisible());
  EXPECT_EQ(view->statusLabel().objectName(), QStringLiteral("accountError"));
  grabTo(*view, "account-not-connected.png");
  EXPECT_FALSE(view->connectionNote().isVisible());
  // Asks the state function directly, with the same store but a retry the view hasn't made. The
  // next check repeats it without a retry and expects no note.
  EXPECT_EQ(AccountPageState::of(*accounts, AccountPageState::Retry::reconnect).retryNote,
            UIText::account::stillNotConnected())
      << "a retry that failed again says so, though the page looks as before";
  EXPECT_EQ(AccountPageState::of(*accounts).retryNote, std::nullopt);
  view->reconnectButton().click();
  EXPECT_FALSE(view->reconnectButton().isEnabled()) << "a refresh is pending";
  // The error may still be set at this point, but the pending refresh takes precedence, so the
  // note speaks of trying and not of having failed.
  EXPECT_EQ(view->connectionNote().text(), QStringLiteral("Trying again…"));
  settle();
  EXPECT_FALSE(view->connectionCard().isVisible()) << "the account arrived";
  EXPECT_TRUE(view->identityCard()->isVisible());

  // The link goes to the recording callback, so no browser opens.
  view->legalLinksButton().click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(view->legalLinksButton().text(),
            QStringLiteral("Commercial transactions \u00B7 Terms \u00B7 Privacy"));
}

TEST_F(AccountViewTest, UnreadableCredentialsShowTheCredentialsCard) {
  auto failing = std::make_shared<test::FailingCredentialStore>(
      QSet{test::FailingCredentialStore::Operation::read});
  // Reading fails for the recovery code alone. The account itself can therefore still load, and
  // both cards appear together.
  failing->setFailingKeys({client().identity().recoveryCodeKey()});
  credentials = failing;
  // The order matters: the store is rebuilt after the failing credentials are in place, and the
  // view is made after that because it keeps a reference to the store.
  makeStore();
  auto view = makeView();
  view->show();
  settle();
  ASSERT_TRUE(accounts->credentialsUnavailable());
  EXPECT_TRUE(view->credentialsCard().isVisible());
  EXPECT_TRUE(view->identityCard()->isVisible()) << "with an account, its card too";
  EXPECT_FALSE(view->connectionCard().isVisible());
  grabTo(*view, "account-credentials-card.png");

  answerNewAccount = false;
  int expansions = 0;
  QObject::connect(view.get(), &AccountView::moreExpansionRequested, [&] { ++expansions; });
  view->recoverOrNewButton().click();
  // The More section is asked to open even though the question was then declined.
  EXPECT_EQ(expansions, 1);
  settle();
  EXPECT_TRUE(view->credentialsCard().isVisible()) << "Cancel creates nothing";
  // Declining returns before retried_ is set, so no outcome is reported for something that didn't
  // run.
  EXPECT_FALSE(view->credentialsNote().isVisible()) << "nothing was tried";

  // A retry that meets the same locked keyring leaves the page as it was: it says so.
  view->retryButton().click();
  EXPECT_TRUE(view->credentialsNote().isVisible());
  EXPECT_EQ(view->credentialsNote().text(), QStringLiteral("Trying again…"));
  // A pending refresh blocks both buttons, so a new account can't be requested in the middle of a
  // retry.
  EXPECT_FALSE(view->retryButton().isEnabled());
  EXPECT_FALSE(view->recoverOrNewButton().isEnabled());
  settle();
  ASSERT_TRUE(view->credentialsCard().isVisible());
  // The store holds no error here, so the note has to explain why the page looks unchanged; with
  // an error the status line would do that.
  EXPECT_EQ(view->credentialsNote().text(), UIText::account::keyringStillUnavailable());
  EXPECT_TRUE(view->retryButton().isEnabled());
  grabTo(*view, "account-credentials-still-unavailable.png");

  // Replaces the failing key with one that the test doesn't otherwise use, so reading the recovery
  // code works again.
  failing->setFailingKeys({QStringLiteral("nothing fails now")});
  answerNewAccount = true;
  view->recoverOrNewButton().click();
  settle();
  EXPECT_FALSE(view->credentialsCard().isVisible());
  // The card goes away and the outcome appears in the status line, which render() fills from the
  // store.
  EXPECT_EQ(view->statusLabel().text(), UIText::newAccountCreated());
}

}  // namespace
}  // namespace orvane
