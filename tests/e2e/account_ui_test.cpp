// The account page and the update banner in the real application, with this computer's secrets
// in a keyring daemon on a private session bus and the account side of the cloud faked.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/application.h"
#include "cloud/cloud_client.h"
#include "cloud/cloud_endpoint.h"
#include "cloud/saved_session_files.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/files.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_account.h"
#include "model/text/ui_text_account_views.h"
#include "model/text/ui_text_settings.h"
#include "model/workbench_navigation.h"
#include "support/fake_account_service.h"
#include "support/private_secret_service.h"
#include "ui/windows/workbench_model.h"

namespace orvane::test {
namespace {

// SetUp() starts a private bus with a keyring, so a test finds it running. The test then prepares
// what the launch should meet, such as the fake service, the settings and the signed-out marker,
// and only then calls launch(); a test that wants no keyring first replaces the service through
// startSecretService(false).
class AccountUiTest : public ApplicationUiTest {
 protected:
  void SetUp() override {
    ApplicationUiTest::SetUp();
    // A skip or a fatal failure in the base SetUp() returns only from that function, so it is
    // checked here before a bus is started for a test that will not run.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_NO_FATAL_FAILURE(startSecretService(true));
  }

  void TearDown() override {
    // The base goes first, so its teardown still has a bus to talk to. The variable is removed
    // last; it belongs to the whole process and would otherwise name a bus that is gone.
    ApplicationUiTest::TearDown();
    secrets_.reset();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }

  // May be called again in a test: the earlier service is dropped first, since the new one is
  // started on the same folders. FAIL() returns from this function alone, which is why callers
  // wrap it in ASSERT_NO_FATAL_FAILURE. With withKeyring false the bus runs but no Secret Service
  // answers on it.
  void startSecretService(bool withKeyring) {
    secrets_.reset();
    auto secrets = PrivateSecretService::start(path(QStringLiteral("bus")), home(),
                                               path(QStringLiteral("run")), withKeyring);
    // Installed by scripts/install-deps: a bus or keyring that does not start is a failure.
    if (!secrets) FAIL() << "no Secret Service: " << secrets.error().toStdString();
    // setenv() copies the text, so the temporary byte array may go. The address must be set before
    // launch() for the application to find this bus.
    secrets_ = std::move(*secrets);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", secrets_->address().toUtf8().constData(), 1);
  }

  // This computer signed out of the fake service, as a sign-out leaves the home.
  void writeSignedOutMarker() {
    // The marker is written with the same directory and base URL the application is expected to
    // use, since SavedSessionFiles is built from both. It must be there before launch(), and the
    // callers check what the launch then opens on.
    const auto endpoint = CloudEndpoint::make(cloud().baseUrl());
    ASSERT_TRUE(endpoint.has_value());
    const SavedSessionFiles files(CloudClient::standardDirectory(), endpoint->baseUrlString());
    ASSERT_TRUE(files.writeSignedOutMarker().has_value());
  }

  // Settings… (Ctrl+,) → Account: the account page.
  QWidget* openAccountPage() {
    auto* start = waitForQuickStart();
    if (start == nullptr) return nullptr;
    press(start, Qt::Key_Comma, Qt::ControlModifier);
    if (waitForWidget(QStringLiteral("orvane.settings")) == nullptr) return nullptr;
    auto* row = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.account"));
    if (row == nullptr) return nullptr;
    click(row);
    return waitForWidget(QStringLiteral("settings.account"));
  }

  static void typeInto(QLineEdit* field, const QString& text) {
    // On a null field this records a fatal failure and leaves only this helper; the calling test
    // goes on unless it checks for itself. The click gives the field the focus before the keys are
    // sent.
    ASSERT_NE(field, nullptr);
    click(field);
    QTest::keyClicks(field, text);
  }

  bool waitForText(const QString& objectName, const QString& text) {
    return waitUntil(
        [&] {
          // Looks the label up anew on each poll, because the page may replace it in the meantime.
          // The text must match exactly; false means that the timeout passed.
          auto* label = find<QLabel>(objectName);
          return label != nullptr && label->text() == text;
        },
        kWindowTimeout);
  }

  std::unique_ptr<PrivateSecretService> secrets_;
};

// The device account of this computer, an e-mail bound to it, the More section, a sign-out
// with the code kept, an e-mail sign-in with the mailed code, and the deletion.
TEST_F(AccountUiTest, TheAccountFromSignInToDeletion) {
  FakeAccountService service(cloud());
  writeSettings(returningUserSettings());
  launch();
  QWidget* page = openAccountPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return service.deviceAccount().has_value(); }, kWindowTimeout));
  // The number is taken from the service first and then expected on the page. The same number
  // later proves that the e-mail sign-in returns to this account and that the deletion removed it.
  const QString number = service.deviceAccount()->number;
  ASSERT_TRUE(waitForText(QStringLiteral("accountNumber"), number))
      << "the device account, its secret in the keyring";
  EXPECT_EQ(find(QStringLiteral("credentialsCard")), nullptr);
  grab(page->window(), QStringLiteral("account-signed-in"));

  const QString email = QStringLiteral("me@example.com");
  click(find(QStringLiteral("bindEmail")));
  ASSERT_NE(waitForWidget(QStringLiteral("emailBindSheet")), nullptr);
  typeInto(find<QLineEdit>(QStringLiteral("bindEmailField")), email);
  click(find(QStringLiteral("bindSendCode")));
  auto* code = waitForWidget<QLineEdit>(QStringLiteral("bindCodeField"));
  ASSERT_NE(code, nullptr);
  ASSERT_TRUE(waitUntil([&] { return service.issuedCode(email).has_value(); }, kWindowTimeout));
  typeInto(code, *service.issuedCode(email));
  grab(code->window(), QStringLiteral("account-bind-email-sheet"));
  click(find(QStringLiteral("bindConfirm")));
  ASSERT_TRUE(waitForText(QStringLiteral("boundEmail"), email));
  EXPECT_EQ(find(QStringLiteral("emailBindSheet")), nullptr);
  grab(page->window(), QStringLiteral("account-bind-email"));

  click(find(QStringLiteral("moreToggle")));
  ASSERT_NE(waitForWidget(QStringLiteral("moreContent")), nullptr);
  grab(page->window(), QStringLiteral("account-more"));

  click(find(QStringLiteral("signOut")));
  auto* saved = waitForWidget<QCheckBox>(QStringLiteral("savedRecoveryCode"));
  ASSERT_NE(saved, nullptr);
  auto* confirm = find<QAbstractButton>(QStringLiteral("confirmSignOut"));
  ASSERT_NE(confirm, nullptr);
  EXPECT_FALSE(confirm->isEnabled());
  click(saved);
  EXPECT_TRUE(confirm->isEnabled());
  grab(confirm->window(), QStringLiteral("account-sign-out-sheet"));
  click(confirm);
  ASSERT_NE(waitForWidget(QStringLiteral("signedOutPage")), nullptr);
  EXPECT_EQ(find(QStringLiteral("signOutSheet")), nullptr);
  ASSERT_TRUE(waitForText(QStringLiteral("signedOutMessage"), UIText::signedOutConfirmation()));
  EXPECT_EQ(cloud().requests("/v1/account/logout").size(), 1u);
  grab(page->window(), QStringLiteral("account-after-sign-out"));

  // Back in with the bound address and the mailed code.
  click(find(QStringLiteral("showEmailSignIn")));
  typeInto(waitForWidget<QLineEdit>(QStringLiteral("signInEmailField")), email);
  // The service still holds the code from the binding under the same address. It is kept here,
  // before a new one is requested, so the wait below can look for a change; a mere has_value()
  // would pass at once and the old code would be typed.
  const QString bindingCode = *service.issuedCode(email);
  click(find(QStringLiteral("signInSendCode")));
  auto* signInCode = waitForWidget<QLineEdit>(QStringLiteral("signInCodeField"));
  ASSERT_NE(signInCode, nullptr);
  ASSERT_TRUE(waitUntil([&] { return service.issuedCode(email) != bindingCode; }, kWindowTimeout));
  typeInto(signInCode, *service.issuedCode(email));
  press(signInCode, Qt::Key_Return);
  ASSERT_TRUE(waitForText(QStringLiteral("accountNumber"), number)) << "signed in again";

  // The page kept its More section open across the sign-out.
  if (find(QStringLiteral("moreContent")) == nullptr) click(find(QStringLiteral("moreToggle")));
  ASSERT_NE(waitForWidget(QStringLiteral("moreContent")), nullptr);
  click(waitForWidget(QStringLiteral("deleteAccount")));
  click(waitForWidget(QStringLiteral("deleteContinue")));
  auto* word = waitForWidget<QLineEdit>(QStringLiteral("deleteConfirmField"));
  typeInto(word, QStringLiteral("DELETE"));
  grab(word->window(), QStringLiteral("account-delete-sheet"));
  click(find(QStringLiteral("deleteForever")));
  ASSERT_TRUE(waitForText(QStringLiteral("signedOutMessage"), UIText::accountDeleted()));
  EXPECT_FALSE(service.account(number).has_value()) << "gone from the service";
  grab(page->window(), QStringLiteral("account-deleted"));
}

// A home holding the signed-out marker opens on the signed-out page; the mailed code signs in.
TEST_F(AccountUiTest, ASignedOutHomeSignsInByEmail) {
  FakeAccountService service(cloud());
  const QString email = QStringLiteral("known@example.com");
  // The account exists at the service before the launch, already bound to the address, so the
  // mailed code leads to it and the page shows its number, 4444-5555.
  service.addAccount(QStringLiteral("4444-5555"), QStringLiteral("VRX-4444-5555-6666"), email);
  writeSettings(returningUserSettings());
  writeSignedOutMarker();
  launch();
  QWidget* page = openAccountPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("signedOutPage")), nullptr);
  // Gives a late request time to arrive before the next check; without it an empty list could
  // simply mean that the request had not been sent yet.
  settle();
  grab(page->window(), QStringLiteral("account-signed-out"));
  EXPECT_TRUE(cloud().requests("/v1/device/session").empty()) << "no device account made";

  click(find(QStringLiteral("showEmailSignIn")));
  typeInto(waitForWidget<QLineEdit>(QStringLiteral("signInEmailField")), email);
  click(find(QStringLiteral("signInSendCode")));
  auto* code = waitForWidget<QLineEdit>(QStringLiteral("signInCodeField"));
  ASSERT_NE(code, nullptr);
  ASSERT_TRUE(waitUntil([&] { return service.issuedCode(email).has_value(); }, kWindowTimeout));
  typeInto(code, *service.issuedCode(email));
  click(find(QStringLiteral("signInWithEmailCode")));
  ASSERT_TRUE(waitForText(QStringLiteral("accountNumber"), QStringLiteral("4444-5555")));
  ASSERT_TRUE(waitForText(QStringLiteral("boundEmail"), email));
}

TEST_F(AccountUiTest, TheSignedOutPageInJapanese) {
  FakeAccountService service(cloud());
  writeSettings(returningUserSettings());
  writeSignedOutMarker();
  ::setenv("LANGUAGE", "ja_JP:ja", 1);
  launch();
  QWidget* page = openAccountPage();
  ::setenv("LANGUAGE", "en_US:en", 1);
  // LANGUAGE is back to English before the first assertion: an ASSERT that returned early would
  // otherwise leave Japanese set for the tests that follow in this process. It was changed before
  // launch() so that the application started with it.
  ASSERT_NE(page, nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("signedOutPage")), nullptr);
  settle();
  grab(page->window(), QStringLiteral("account-signed-out-ja"));
}

// No Secret Service on the bus: the credentials card, with the retry and the way out.
TEST_F(AccountUiTest, AnUnreachableKeyringShowsTheCredentialsCard) {
  ASSERT_NO_FATAL_FAILURE(startSecretService(false));
  FakeAccountService service(cloud());
  writeSettings(returningUserSettings());
  launch();
  QWidget* page = openAccountPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("credentialsCard")), nullptr);
  EXPECT_NE(find(QStringLiteral("credentials-retry")), nullptr);
  settle();
  grab(page->window(), QStringLiteral("account-credentials-card"));
}

// With the keyring still unreachable every button of the credentials card says what it did, and
// a made-up recovery code is turned down before the question that would give up the account.
TEST_F(AccountUiTest, WithoutAKeyringEveryButtonAnswers) {
  ASSERT_NO_FATAL_FAILURE(startSecretService(false));
  FakeAccountService service(cloud());
  writeSettings(returningUserSettings());
  launch();
  QWidget* page = openAccountPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(waitForWidget(QStringLiteral("credentialsCard")), nullptr);
  EXPECT_EQ(find(QStringLiteral("credentialsNote")), nullptr);
  // The page's own refresh on appearing runs first; the card's buttons wait for it.
  auto* retry = find<QAbstractButton>(QStringLiteral("credentials-retry"));
  ASSERT_NE(retry, nullptr);
  ASSERT_TRUE(waitUntil([&] { return retry->isEnabled(); }, kWindowTimeout));
  click(retry);
  ASSERT_TRUE(
      waitForText(QStringLiteral("credentialsNote"), UIText::account::keyringStillUnavailable()))
      << "Try Again on a locked keyring says that nothing changed";
  settle();
  grab(page->window(), QStringLiteral("account-keyring-retry"));

  // "New account" asks first; its answer, on the same locked keyring, is said as well.
  bool asked = false;
  // Armed before the click, because a modal question runs its own event loop and the click may not
  // return until it is answered; the timer still fires inside that loop. It fires once, 500 ms
  // from here, so the question has to be up by then.
  QTimer::singleShot(std::chrono::milliseconds(500), [&asked] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (box == nullptr || !box->isVisible()) continue;
      asked = true;
      for (QAbstractButton* button : box->buttons()) {
        // Picks the button by its role and not by its text, so the answer that goes through with
        // the new account is found in any language.
        if (box->buttonRole(button) == QMessageBox::DestructiveRole) button->click();
      }
    }
  });
  auto* recoverOrNew = find<QAbstractButton>(QStringLiteral("credentials-recover-or-new"));
  ASSERT_NE(recoverOrNew, nullptr);
  ASSERT_TRUE(waitUntil([&] { return recoverOrNew->isEnabled(); }, kWindowTimeout));
  click(recoverOrNew);
  ASSERT_TRUE(waitUntil([&] { return asked; }, kWindowTimeout)) << "New account asks first";
  ASSERT_TRUE(
      waitForText(QStringLiteral("credentialsNote"), UIText::account::keyringStillUnavailable()));
  EXPECT_NE(find(QStringLiteral("credentialsCard")), nullptr);

  // The More section, opened by that button: a made-up code is not worth the question.
  auto* field = waitForWidget<QLineEdit>(QStringLiteral("recoveryField"));
  ASSERT_NE(field, nullptr);
  typeInto(field, QStringLiteral("my-made-up-code"));
  bool questioned = false;
  // The opposite of the timer above: it looks for a question that should not come. Were one open,
  // it would be noted and rejected, so that the test can go on to report it and does not hang in
  // the modal loop.
  QTimer::singleShot(std::chrono::milliseconds(500), [&questioned] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (box == nullptr || !box->isVisible()) continue;
      questioned = true;
      box->reject();
    }
  });
  click(find(QStringLiteral("recoverButton")));
  auto* hint = waitForWidget<QLabel>(QStringLiteral("recoveryFormHint"));
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), UIText::account::recoveryCodeFormHint());
  // 800 ms reach past the 500 ms of the timer, so it has looked for a question before the flag is
  // read; checked sooner, the flag would be false in any case.
  settle(std::chrono::milliseconds(800));
  EXPECT_FALSE(questioned);
  EXPECT_TRUE(cloud().requests("/v1/account/recover").empty());
  grab(page->window(), QStringLiteral("account-made-up-recovery-code"));
}

// "/v1/app/latest" announcing a newer release: the banner over the work view, gone once
// dismissed; on the live step there is none.
TEST_F(AccountUiTest, TheUpdateBannerAnnouncesANewerRelease) {
  // Scripted before launch(), since the application asks on its own. The latest, 99.0.0, is newer
  // than the running version while the minimum, 0.1, is not, so the update is offered but not
  // required; the next test raises the minimum to 98.0.
  cloud().script("GET", "/v1/app/latest",
                 {ScriptedReply::json(200, R"({"latest":"99.0.0","min":"0.1",)"
                                           R"("url":"https://example.com/orvane.deb"})")});
  writeSettings(returningUserSettings());
  launch();
  QWidget* banner = waitForWidget(QStringLiteral("appUpdateBanner"));
  ASSERT_NE(banner, nullptr);
  auto* text = find<QLabel>(QStringLiteral("appUpdateText"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("New version 99.0.0 is available"));
  settle();
  grab(banner->window(), QStringLiteral("update-banner-available"));

  app().workbench().setStep(WorkbenchStep::live);
  settle();
  EXPECT_EQ(find(QStringLiteral("appUpdateBanner")), nullptr) << "none on the live step";
  // Going back to prepare brings the banner back: the live step only hid it and did not dismiss
  // it.
  app().workbench().setStep(WorkbenchStep::prepare);
  ASSERT_NE(waitForWidget(QStringLiteral("appUpdateBanner")), nullptr);

  click(find(QStringLiteral("appUpdateDismiss")));
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("appUpdateBanner")) == nullptr; },
                        kWindowTimeout));
  EXPECT_EQ(app().defaults().stringValue(QStringLiteral("orvane.update.dismissedVersion")),
            QStringLiteral("99.0.0"));
}

TEST_F(AccountUiTest, ARequiredUpdateIsAmber) {
  cloud().script("GET", "/v1/app/latest",
                 {ScriptedReply::json(200, R"({"latest":"99.0.0","min":"98.0",)"
                                           R"("url":"https://example.com/orvane.deb"})")});
  writeSettings(returningUserSettings());
  launch();
  QWidget* banner = waitForWidget(QStringLiteral("appUpdateBanner"));
  ASSERT_NE(banner, nullptr);
  settle();
  grab(banner->window(), QStringLiteral("update-banner-required"));
  click(find(QStringLiteral("appUpdateDismiss")));
  ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("appUpdateBanner")) == nullptr; },
                        kWindowTimeout));
  // A required update can be closed for now, but the dismissal is not stored, in contrast to the
  // offered one above.
  EXPECT_FALSE(app().defaults().stringValue(QStringLiteral("orvane.update.dismissedVersion")));
}

}  // namespace
}  // namespace orvane::test
