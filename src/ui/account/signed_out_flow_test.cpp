/*
 * Runs the signed-out page's decisions without a widget. A test types into the flow, runs one of
 * its coroutines on the fixture's scheduler, then reads back the flow, the account store and the
 * requests the server saw. The flow is built over a store that is already signed out, and signing
 * in shows up in that same store. Status lines come from the store too, so messages set there
 * directly reach the flow.
 */
#include "ui/account/signed_out_flow.h"

#include <gtest/gtest.h>

#include "cloud/account_notices.h"
#include "model/text/ui_text_account.h"
#include "support/account_store_fixture.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

class SignedOutFlowTest : public test::AccountStoreTest {
 protected:
  void SetUp() override {
    AccountStoreTest::SetUp();
    // The marker has to be written before refresh(), which is what makes the store find itself
    // signed out. The assert stops the set-up before a flow is built over a store in another
    // state.
    writeSignedOutMarker();
    refresh();
    ASSERT_TRUE(accounts->isSignedOut());
    flow = std::make_unique<SignedOutFlow>(*accounts, scheduler);
  }

  // The temporary task lives to the end of the caller's full expression, so it outlasts the wait.
  // A failed ASSERT here only leaves this helper; the test itself goes on.
  void run(QCoro::Task<void>&& task) { ASSERT_TRUE(test::runUntilDone(task, scheduler)); }

  test::UiLanguage english{"en-US"};
  std::unique_ptr<SignedOutFlow> flow;
};

TEST_F(SignedOutFlowTest, StartsInTheChoiceWithEmptyFields) {
  EXPECT_EQ(flow->mode(), SignedOutMode::choose);
  EXPECT_TRUE(flow->email().isEmpty());
  EXPECT_TRUE(flow->code().isEmpty());
  EXPECT_TRUE(flow->number().isEmpty());
  EXPECT_TRUE(flow->recoveryCode().isEmpty());
  EXPECT_FALSE(flow->sentAt().has_value());
}

TEST_F(SignedOutFlowTest, TheChoiceAsksWhetherEmailSignInIsOffered) {
  service.setEmailAvailable(std::nullopt);
  run(flow->showChoice());
  // An empty answer leaves the choice enabled; only an explicit false turns it off.
  EXPECT_TRUE(flow->emailChoiceEnabled()) << "no answer counts as offered";
  EXPECT_FALSE(flow->showsEmailUnavailable());

  service.setEmailAvailable(false);
  run(flow->showChoice());
  EXPECT_FALSE(flow->emailChoiceEnabled());
  EXPECT_TRUE(flow->showsEmailUnavailable());
  // One request for each showChoice(): the answer is asked for anew on each entry, and neither
  // SetUp() nor building the flow asks.
  EXPECT_EQ(server.requests("/v1/email/status").size(), 2u);
}

TEST_F(SignedOutFlowTest, SignsInWithTheMailedCode) {
  service.addAccount(QStringLiteral("2222-3333"), QStringLiteral("VRX-2222-3333"),
                     QStringLiteral("me@example.com"));
  flow->showEmail();
  // The spaces around the address must neither disable the button nor reach the lookup: the code
  // is fetched below under the bare address.
  flow->setEmail(QStringLiteral(" me@example.com "));
  EXPECT_TRUE(flow->sendCodeEnabled());
  run(flow->sendCode());
  EXPECT_TRUE(flow->codeRowShown());
  EXPECT_FALSE(flow->addressEditable());
  EXPECT_FALSE(flow->sendCodeShown());
  EXPECT_EQ(flow->status(), std::optional<AccountStatusLine>(
                                AccountStatusLine{UIText::emailCodeSentIfLinked(), false}));

  flow->setCode(*service.issuedCode(QStringLiteral("me@example.com")));
  EXPECT_TRUE(flow->verifyEnabled());
  run(flow->verifyCode());
  EXPECT_FALSE(accounts->isSignedOut());
  EXPECT_EQ(accounts->account()->accountNumber,
            std::optional<QString>(QStringLiteral("2222-3333")));
  // A code that has done its work is cleared, so it is not offered again.
  EXPECT_TRUE(flow->code().isEmpty());
}

TEST_F(SignedOutFlowTest, AFailingOrSecondSendStaysOnTheAddress) {
  service.setEmailAvailable(false);  // the start answers 503, the status has not been asked
  flow->showEmail();
  flow->setEmail(QStringLiteral("me@example.com"));
  // A QCoro task starts running at the call and returns at its first suspension, so the first send
  // is already under way when the second is called.
  auto first = flow->sendCode();
  auto second = flow->sendCode();
  // The second call ends without suspending, as a send is running. It must not pass for a success
  // and open the code row.
  ASSERT_TRUE(second.isReady());
  EXPECT_FALSE(flow->codeRowShown()) << "the second Return is no success";
  ASSERT_TRUE(test::runUntilDone(first, scheduler));
  EXPECT_FALSE(flow->codeRowShown());
  EXPECT_TRUE(flow->addressEditable());
  ASSERT_TRUE(flow->status().has_value());
  EXPECT_TRUE(flow->status()->isError);
  // The address is still filled in, so the button is off because of the failed answer, not because
  // of the text.
  EXPECT_FALSE(flow->sendCodeEnabled()) << "the service said it is unavailable";
  EXPECT_EQ(server.requests("/v1/email/login/start").size(), 1u);
}

TEST_F(SignedOutFlowTest, BackKeepsWhatWasTyped) {
  flow->showEmail();
  flow->setEmail(QStringLiteral("me@example.com"));
  run(flow->sendCode());
  flow->setCode(QStringLiteral("12"));
  run(flow->goBack());
  EXPECT_EQ(flow->mode(), SignedOutMode::choose);
  EXPECT_EQ(flow->email(), QStringLiteral("me@example.com"));
  // Back drops the half-typed code and the sent time together, so the e-mail mode opens on an
  // editable address again.
  EXPECT_TRUE(flow->code().isEmpty());
  EXPECT_FALSE(flow->sentAt().has_value());
  flow->showNumber();
  flow->setNumber(QStringLiteral("1234-5678"));
  run(flow->goBack());
  EXPECT_EQ(flow->number(), QStringLiteral("1234-5678"));
}

TEST_F(SignedOutFlowTest, RestoreNeedsEightAndTenCharactersAndKeepsBothOnFailure) {
  flow->showNumber();
  // Seven characters against the eight needed, and VRX-ABCDE has nine against ten. The number
  // below reaches eight with its hyphen counted, which still leaves the code one short.
  flow->setNumber(QStringLiteral("1234567"));
  flow->setRecoveryCode(QStringLiteral("VRX-ABCDE"));
  EXPECT_FALSE(flow->restoreEnabled());
  flow->setNumber(QStringLiteral("1234-567"));
  EXPECT_FALSE(flow->restoreEnabled());
  flow->setRecoveryCode(QStringLiteral("VRX-ABCDEF"));
  EXPECT_TRUE(flow->restoreEnabled());

  run(flow->restore());
  EXPECT_TRUE(accounts->isSignedOut());
  EXPECT_EQ(flow->number(), QStringLiteral("1234-567"));
  EXPECT_EQ(flow->recoveryCode(), QStringLiteral("VRX-ABCDEF"));
  ASSERT_TRUE(flow->status().has_value());
  EXPECT_TRUE(flow->status()->isError);

  service.addAccount(QStringLiteral("4444-5555"), QStringLiteral("VRX-4444-5555-6666"));
  flow->setNumber(QStringLiteral("4444-5555"));
  // The account holds the code in upper case; the lower-case form must restore it as well.
  flow->setRecoveryCode(QStringLiteral("vrx-4444-5555-6666"));
  run(flow->restore());
  EXPECT_FALSE(accounts->isSignedOut());
  EXPECT_TRUE(flow->recoveryCode().isEmpty());
  EXPECT_EQ(flow->number(), QStringLiteral("4444-5555"));
}

TEST_F(SignedOutFlowTest, ANewAccountWithoutConfirmation) {
  EXPECT_TRUE(flow->newAccountEnabled());
  auto creating = flow->createNewAccount();
  // The creation is already running but not finished, so a second one cannot be started meanwhile.
  EXPECT_FALSE(flow->newAccountEnabled());
  ASSERT_TRUE(test::runUntilDone(creating, scheduler));
  EXPECT_FALSE(accounts->isSignedOut());
  EXPECT_EQ(flow->status(), std::optional<AccountStatusLine>(
                                AccountStatusLine{UIText::newAccountCreated(), false}));
}

TEST_F(SignedOutFlowTest, TheErrorGoesOverTheMessage) {
  accounts->setMessage(QStringLiteral("notice"));
  EXPECT_EQ(flow->status(), std::optional<AccountStatusLine>(AccountStatusLine{"notice", false}));
  // The message was set first and no one cleared it from here; the error takes its place in the
  // line.
  accounts->setError(QStringLiteral("failure"));
  EXPECT_EQ(flow->status(), std::optional<AccountStatusLine>(AccountStatusLine{"failure", true}));
}

}  // namespace
}  // namespace orvane
