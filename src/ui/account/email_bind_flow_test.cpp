/*
 * Runs the binding flow against the fixture's account store and fake server, with a manual
 * scheduler that moves requests forward only when a test lets it. Tests look at three sides: the
 * flow's own state, the requests the server received, and how often the close callback ran.
 * Leaving a task unfinished on purpose lets a test act while a request is still pending.
 */
#include "ui/account/email_bind_flow.h"

#include <gtest/gtest.h>

#include "model/text/ui_text_account.h"
#include "support/account_store_fixture.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

class EmailBindFlowTest : public test::AccountStoreTest {
 protected:
  // The account is loaded first because the next line reads its number, which a test needs to
  // change that same account on the service.
  void SetUp() override {
    AccountStoreTest::SetUp();
    refresh();
    number = accounts->account()->accountNumber.value_or(QString());
    flow = std::make_unique<EmailBindFlow>(*accounts, scheduler, [this] { ++closed; });
  }

  // A failed ASSERT leaves only this helper, so the calling test goes on and its own checks must
  // show that the step was reached.
  void sendTo(const QString& typed) {
    flow->setEmail(typed);
    ASSERT_TRUE(test::runUntilDone(flow->send(), scheduler));
  }

  test::UiLanguage english{"en-US"};
  QString number;
  int closed = 0;
  std::unique_ptr<EmailBindFlow> flow;
};

TEST_F(EmailBindFlowTest, TheTitleFollowsWhetherAnAddressIsBound) {
  EXPECT_EQ(flow->title(), QStringLiteral("Add a sign-in email"));
  // The address is added on the service side only; the title changes after the store has fetched
  // the account again.
  service.addAccount(number, QStringLiteral("VRX-1111-2222"), QStringLiteral("me@example.com"));
  ASSERT_TRUE(test::runUntilDone(accounts->refreshAccount(), scheduler));
  EXPECT_EQ(flow->title(), QStringLiteral("Change sign-in email"));
}

TEST_F(EmailBindFlowTest, SendsTheTrimmedAddressAndEntersTheCodeStep) {
  // The space inside the address makes it implausible, and trimming cannot remove it. send() is
  // called regardless of canSend(), as Return would do.
  flow->setEmail(QStringLiteral("a b@c.d"));
  EXPECT_FALSE(flow->canSend());
  ASSERT_TRUE(test::runUntilDone(flow->send(), scheduler));
  EXPECT_TRUE(server.requests("/v1/account/email/start").empty()) << "Return sends nothing";

  // The outer spaces and the line end are trimmed, both in the request and in the address the flow
  // remembers.
  sendTo(QStringLiteral("  new@example.com\n"));
  EXPECT_TRUE(flow->inCodeStep());
  EXPECT_EQ(flow->sentTo(), QStringLiteral("new@example.com"));
  EXPECT_EQ(flow->sentAt(), std::optional<TimePoint>(scheduler.now()));
  ASSERT_EQ(server.requests("/v1/account/email/start").size(), 1u);
  EXPECT_EQ(server.requests("/v1/account/email/start")[0].jsonBody().value("email").toString(),
            QStringLiteral("new@example.com"));
}

TEST_F(EmailBindFlowTest, AWrongCodeKeepsTheCodeStepAndTheRightOneCloses) {
  sendTo(QStringLiteral("new@example.com"));
  // Five digits fail the local check. The six zeros below pass it and are turned down by the
  // service, so the two kinds of wrong code are covered apart.
  flow->setCode(QStringLiteral("12345"));
  EXPECT_FALSE(flow->canConfirm());
  flow->setCode(QStringLiteral("000000"));
  ASSERT_TRUE(test::runUntilDone(flow->confirm(), scheduler));
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(flow->inCodeStep());
  EXPECT_TRUE(flow->error().has_value());
  EXPECT_EQ(flow->code(), QStringLiteral("000000")) << "the typed code stays";

  // The confirmation names the address the code went to, whatever the field holds now.
  flow->setEmail(QStringLiteral("other@example.com"));
  // The leading space shows that a code entered with stray white space is still accepted.
  flow->setCode(QStringLiteral(" ") + *service.issuedCode(QStringLiteral("new@example.com")));
  ASSERT_TRUE(test::runUntilDone(flow->confirm(), scheduler));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(accounts->account()->email, std::optional<QString>(QStringLiteral("new@example.com")));
  EXPECT_EQ(accounts->message(), std::optional<QString>(UIText::signInEmailSaved()));
}

TEST_F(EmailBindFlowTest, AStaleErrorShowsUntilTheNextRequestStarts) {
  // The error is put into the store directly, without any request of this flow, and still shows
  // here because the flow reads the store's error.
  accounts->setError(QStringLiteral("earlier failure"));
  EXPECT_EQ(flow->error(), std::optional<QString>(QStringLiteral("earlier failure")));
  sendTo(QStringLiteral("new@example.com"));
  EXPECT_FALSE(flow->error().has_value());
}

TEST_F(EmailBindFlowTest, ASecondReturnWhileTheRequestRunsNeitherMovesOnNorCloses) {
  flow->setEmail(QStringLiteral("new@example.com"));
  // A QCoro task starts running when it is called, up to its first wait. The first send()
  // therefore holds the gate before the second one asks for it, and the second finishes without
  // any scheduler turn.
  auto first = flow->send();
  auto second = flow->send();
  ASSERT_TRUE(second.isReady()) << "the gate refuses the second at once";
  EXPECT_FALSE(flow->inCodeStep());
  EXPECT_FALSE(flow->canSend()) << "pending";
  ASSERT_TRUE(test::runUntilDone(first, scheduler));
  EXPECT_TRUE(flow->inCodeStep());
  EXPECT_EQ(server.requests("/v1/account/email/start").size(), 1u);

  flow->setCode(QStringLiteral("999999"));  // wrong
  // The same overlap for the confirmation: the refused call must not close the sheet, and neither
  // may the first one once its wrong code is rejected.
  auto confirming = flow->confirm();
  auto again = flow->confirm();
  ASSERT_TRUE(again.isReady());
  EXPECT_EQ(closed, 0) << "the second Return is no success";
  ASSERT_TRUE(test::runUntilDone(confirming, scheduler));
  EXPECT_EQ(closed, 0);
  EXPECT_TRUE(flow->error().has_value());
}

TEST_F(EmailBindFlowTest, CancelClosesAndSendsNothing) {
  flow->setEmail(QStringLiteral("new@example.com"));
  flow->cancel();
  // One close comes from cancel() itself; the typed address alone causes no request.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(server.requests("/v1/account/email/start").empty());
}

}  // namespace
}  // namespace orvane
