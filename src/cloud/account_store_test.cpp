/*
 * Drives a real AccountStore against a scripted server and a manual scheduler, so no test waits
 * for real time or reaches a network. The fixture builds the store with recipes that read its
 * flags anew, and the tests then start actions through the gate or the entry points. Tasks start
 * running when called and stop at their first wait, which lets a test hold one action open while
 * it starts a second. Checks look at the store's state and at which requests the server saw; the
 * revision, raised twice by each operation frame, shows how many frames ran.
 */
#include "cloud/account_store.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "cloud/account_notices.h"
#include "cloud/cloud_session_registry.h"
#include "cloud/saved_session_files.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_account.h"
#include "support/cloud_client_fixture.h"
#include "support/failing_credential_store.h"

namespace orvane {
namespace {

using namespace std::chrono_literals;
using test::ScriptedReply;
using Operation = AccountStore::Operation;
using FetchResult = std::expected<std::optional<Account>, CloudFailure>;

// An account without an e-mail address, so a comparison with it also fails when the store holds
// one.
Account accountNumbered(const char* number) {
  return Account{QString::fromLatin1(number), std::nullopt};
}

// A fetch that takes a second of virtual time.
QCoro::Task<FetchResult> slowFetch(Scheduler& scheduler, Account account) {
  // Leaves the caller suspended, so a test can run another action before this result arrives. The
  // account is taken by value because it is used after the wait; the scheduler is a reference and
  // must outlive the task.
  co_await scheduler.sleep(1s);
  co_return std::optional<Account>(account);
}

// Finishes without a wait, so a refresh built on it needs no advance of the clock.
QCoro::Task<FetchResult> readyFetch(Account account) { co_return std::optional<Account>(account); }

// Fixture that owns everything the store points to. Tests change brokenEndpoint, uiBench or
// credentials after SetUp(), and the next operation picks up the new value because the lambdas
// read the members through `this`.
class AccountStoreTest : public test::CloudClientTest {
 protected:
  void SetUp() override { makeStore(); }

  // Builds the store, or replaces it when a test needs its own fetch. An empty `fetch` selects the
  // store's own GET of the account; the empty `now` ties the throttle to the scheduler's wall
  // clock, which the tests move by hand.
  void makeStore(AccountStore::FetchAccount fetch = {}) {
    // Destroys the old store before the new one is built, so that two never observe the same
    // notification centre at once.
    accounts.reset();
    accounts = std::make_unique<AccountStore>(AccountStore::Services{
        .scheduler = &scheduler,
        .makeClient = [this]() -> std::expected<CloudClient, CloudError> {
          // Checked on each call, so the failure arises at the start of an operation and not while
          // the store is built.
          if (brokenEndpoint) return std::unexpected(CloudError::invalidEndpoint());
          return client(credentials);
        },
        .sessions = &sessions,
        .fetchAccount = std::move(fetch),
        .now = {},
        .uiBench = [this] { return uiBench; },
        .notifications = &notifications,
    });
  }

  // Scripts a device sign-in that hands out the recovery code VRX-1 and an account reply for
  // token-1. Tests that expect no request call it too: the replies are ready, so an empty request
  // list is the store's own decision.
  void serveAccount(const QByteArray& account = R"({"accountNumber":"A-1"})") {
    serveDeviceSessions(QStringLiteral("VRX-1"));
    serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")}, account);
  }

  // Puts the computer into the signed-out state on disk. A failed ASSERT here leaves this helper
  // but not the calling test.
  void writeMarker() {
    const QString marker = client().sessionFiles().signedOutMarkerPath();
    ASSERT_TRUE(files::makeDirectories(QFileInfo(marker).path()).has_value());
    ASSERT_TRUE(files::writeAtomic(marker, "signed-out").has_value());
  }

  // The address is captured by value because the gate may run the operation after the caller's
  // string is gone. `accounts` is looked up when it runs, so it must still hold the store then.
  Operation sendCode(const QString& email) {
    return [this, email](CloudClient client) {
      return accounts->sendLoginCode(std::move(client), email);
    };
  }

  // Virtual seconds since the scheduler's start time; real run time does not count.
  double elapsedSeconds() const { return toSeconds(scheduler.now() - ManualScheduler::kStartTime); }

  size_t requestCount(const QByteArray& path) const { return server.requests(path).size(); }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  // Built from *defaults, so it has to stay below that member.
  CloudSessionRegistry sessions{*defaults};
  NotificationCenter notifications;
  std::shared_ptr<platform::DeviceCredentialStore> credentials;
  bool brokenEndpoint = false;
  bool uiBench = false;
  // Declared last and therefore destroyed first, while the registry and notification centre it
  // points to still exist.
  std::unique_ptr<AccountStore> accounts;
};

TEST_F(AccountStoreTest, TheFirstRefreshSignsInAndFetchesTheAccount) {
  serveAccount(R"({"accountNumber":"A-1","email":"me@example.com"})");
  QSignalSpy accountSpy(accounts.get(), &AccountStore::accountChanged);
  ASSERT_TRUE(test::runUntilDone(accounts->refreshIfIdle(), scheduler));

  EXPECT_EQ(accounts->account(),
            (Account{QStringLiteral("A-1"), QStringLiteral("me@example.com")}));
  EXPECT_EQ(accounts->sessionKind(), SessionKind::device);
  EXPECT_EQ(accounts->recoveryCode(), std::optional<QString>(QStringLiteral("VRX-1")));
  EXPECT_FALSE(accounts->isSignedOut());
  EXPECT_FALSE(accounts->credentialsUnavailable());
  EXPECT_FALSE(accounts->error().has_value());
  // One frame raises the revision at its start and at its end: 0 to 2. The second refresh below
  // brings it to 4, though the account stays the same.
  EXPECT_EQ(accounts->revision(), 2);
  // Equal to the present wall time because the refresh used no virtual time.
  EXPECT_EQ(accounts->throttle().lastRefreshAt, scheduler.wallNow());
  EXPECT_EQ(requestCount("/v1/device/session"), 1u);
  EXPECT_EQ(requestCount("/v1/account/me"), 1u);
  EXPECT_FALSE(accounts->gate().running());
  EXPECT_TRUE(accounts->gate().pending().empty());
  EXPECT_EQ(accountSpy.count(), 1);

  // The same account again tells nobody.
  ASSERT_TRUE(test::runUntilDone(accounts->refreshIfIdle(), scheduler));
  EXPECT_EQ(accountSpy.count(), 1);
  EXPECT_EQ(accounts->revision(), 4);
  EXPECT_EQ(requestCount("/v1/device/session"), 1u) << "the saved session is used";
}

// Being signed out is a state of its own: the refresh neither creates a device session nor reports
// an error.
TEST_F(AccountStoreTest, ASignedOutComputerShowsSignedOutWithoutError) {
  writeMarker();
  serveAccount();
  ASSERT_TRUE(test::runUntilDone(accounts->refreshIfIdle(), scheduler));
  EXPECT_TRUE(accounts->isSignedOut());
  EXPECT_FALSE(accounts->account().has_value());
  EXPECT_FALSE(accounts->error().has_value());
  EXPECT_TRUE(server.requests().empty());
}

// The window runs from 0 to 10 s after the last refresh, both ends included. Gaps of 0 s and 10 s
// send nothing, 10.001 s sends the second request, and a gap of -60 s falls outside the window and
// sends the third.
TEST_F(AccountStoreTest, RefreshesWithinTenSecondsSendOneRequest) {
  serveAccount();
  EXPECT_EQ(test::runUntilDone(accounts->refreshIfStale(), scheduler), true);
  EXPECT_EQ(test::runUntilDone(accounts->refreshIfStale(), scheduler), false);
  EXPECT_EQ(requestCount("/v1/account/me"), 1u);
  EXPECT_EQ(accounts->account(), accountNumbered("A-1"));

  scheduler.advance(10s);
  EXPECT_EQ(test::runUntilDone(accounts->refreshIfStale(), scheduler), false)
      << "10 s is inclusive";
  EXPECT_EQ(requestCount("/v1/account/me"), 1u);
  scheduler.advance(1ms);
  EXPECT_EQ(test::runUntilDone(accounts->refreshIfStale(), scheduler), true);
  EXPECT_EQ(requestCount("/v1/account/me"), 2u);

  // The clock went back: the last refresh lies in the future.
  scheduler.setWallNow(scheduler.wallNow().addSecs(-60));
  EXPECT_EQ(test::runUntilDone(accounts->refreshIfStale(), scheduler), true);
  EXPECT_EQ(requestCount("/v1/account/me"), 3u);
}

TEST_F(AccountStoreTest, ASilentRefreshIsDroppedWhenAnActionRanMeanwhile) {
  makeStore([this] { return slowFetch(scheduler, accountNumbered("LATE")); });
  // Runs outside the gate, so the sign-out below can start and finish while this fetch is still
  // asleep.
  auto silent = accounts->refreshAccount();
  ASSERT_FALSE(silent.isReady());

  const Operation signOut = [this](CloudClient client) {
    return accounts->signOutLocally(std::move(client));
  };
  EXPECT_EQ(test::runUntilDone(accounts->gate().run(AccountAction::signOut, *accounts, signOut),
                               scheduler),
            true);
  // The outer optional is set and the inner one empty: the task finished but applied no account.
  // LATE would otherwise bring an account back after the sign-out.
  EXPECT_EQ(test::runUntilDone(silent, scheduler),
            std::optional<std::optional<Account>>(std::optional<Account>()));
  EXPECT_FALSE(accounts->account().has_value());
}

TEST_F(AccountStoreTest, ASilentRefreshFailingKeepsTheErrorAndSucceedingClearsIt) {
  // Set by hand, since a silent refresh never shows an error itself. The failed one must leave it
  // alone and the successful one must clear it.
  accounts->setError(QStringLiteral("shown"));
  server.script("GET", "/v1/account/me", {ScriptedReply::json(500, "{}")});
  serveDeviceSessions();
  EXPECT_EQ(test::runUntilDone(accounts->refreshAccount(), scheduler),
            std::optional<std::optional<Account>>(std::optional<Account>()));
  EXPECT_EQ(accounts->error(), std::optional<QString>(QStringLiteral("shown")));

  serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")});
  // refreshAccount() is not throttled, so it can follow the failed one at once.
  auto applied = test::runUntilDone(accounts->refreshAccount(), scheduler);
  ASSERT_TRUE(applied.has_value());
  EXPECT_TRUE(applied->has_value());
  EXPECT_FALSE(accounts->error().has_value());
}

TEST_F(AccountStoreTest, LoggingOutWhileASessionIsOpenIsRefused) {
  serveAccount();
  sessions.open(QStringLiteral("S-1"), CloudSessionKind::briefing);
  EXPECT_EQ(test::runUntilDone(accounts->logOut(), scheduler), false);
  EXPECT_EQ(accounts->error(), std::optional<QString>(UIText::endRunningSessionFirst()));
  EXPECT_EQ(test::runUntilDone(accounts->deleteAccount(), scheduler), false);
  EXPECT_TRUE(server.requests().empty());
  // The refusal comes before the gate: no frame ran, so neither the revision nor the server saw
  // anything.
  EXPECT_EQ(accounts->revision(), 0) << "nothing ran";

  sessions.end(QStringLiteral("S-1"));
  serveAuthorized("POST", "/v1/account/logout", {QStringLiteral("token-1")});
  EXPECT_EQ(test::runUntilDone(accounts->logOut(), scheduler), true);
  EXPECT_TRUE(accounts->isSignedOut());
  // The frame clears the notices at its start, which removes the earlier refusal; the confirmation
  // is set after that and stays.
  EXPECT_EQ(accounts->message(), std::optional<QString>(UIText::signedOutConfirmation()));
  EXPECT_FALSE(accounts->error().has_value());
}

TEST_F(AccountStoreTest, TwoQuickRequestsForTheSignInCodeSendOne) {
  server.script("POST", "/v1/email/login/start", {ScriptedReply::json(202, "{}")});
  const Operation send = sendCode(QStringLiteral("me@example.com"));
  auto first = accounts->gate().run(AccountAction::emailLogin, *accounts, send);
  auto second = accounts->gate().run(AccountAction::emailLogin, *accounts, send);
  // The first is waiting for its reply and still counts as pending. The second, being the same
  // kind of action, is turned away without waiting, so its task is ready straight away.
  ASSERT_FALSE(first.isReady());
  ASSERT_TRUE(second.isReady());
  EXPECT_EQ(test::runUntilDone(second, scheduler), false);
  EXPECT_EQ(test::runUntilDone(first, scheduler), true);
  EXPECT_EQ(requestCount("/v1/email/login/start"), 1u);
  EXPECT_EQ(accounts->message(), std::optional<QString>(UIText::emailCodeSentIfLinked()));
}

TEST_F(AccountStoreTest, AnEntryPointWhoseActionDidNotRunReportsFalse) {
  serveDeviceSessions();
  server.script(
      "POST", "/v1/email/login/verify",
      {ScriptedReply::json(200, R"({"token":"mail-1","account":{"accountNumber":"A-9"}})")});
  // Nothing on screen would make the second call look successful.
  ASSERT_FALSE(accounts->error().has_value());
  ASSERT_FALSE(accounts->isSignedOut());
  auto first = accounts->emailLogin(QStringLiteral("me@example.com"), QStringLiteral("123456"));
  auto second = accounts->emailLogin(QStringLiteral("me@example.com"), QStringLiteral("123456"));
  ASSERT_TRUE(second.isReady());
  // The result has to tell whether this call's own action ran. The absence of an error on screen
  // says nothing about that, as the first call is still under way.
  EXPECT_EQ(test::runUntilDone(second, scheduler), false);
  EXPECT_EQ(test::runUntilDone(first, scheduler), true);
  EXPECT_EQ(requestCount("/v1/email/login/verify"), 1u);
  EXPECT_EQ(accounts->message(), std::optional<QString>(UIText::signedInNotice()));

  // Leaves an older notice in place before the same check on recover(), whose result must not be
  // read from the notices either.
  accounts->setMessage(QStringLiteral("restored earlier"));
  server.script("POST", "/v1/account/recover",
                {ScriptedReply::json(200, R"({"token":"t-2","account":{"accountNumber":"A-9"}})")});
  auto recovering = accounts->recover(QStringLiteral("VRX-1"), std::nullopt);
  auto again = accounts->recover(QStringLiteral("VRX-1"), std::nullopt);
  EXPECT_EQ(test::runUntilDone(again, scheduler), false);
  EXPECT_EQ(test::runUntilDone(recovering, scheduler), true);
}

TEST_F(AccountStoreTest, AWaitingActionRunsAfterTheRunningOneInItsOwnFrame) {
  serveAccount();
  serveAuthorized("POST", "/v1/account/recovery", {QStringLiteral("token-1")},
                  R"({"recoveryCode":"VRX-NEW"})");
  auto refresh = accounts->refreshIfIdle();
  const Operation rotate = [this](CloudClient client) {
    return accounts->rotateRecoveryCode(std::move(client));
  };
  // A different action is not turned away while the refresh holds the gate; it waits and is listed
  // as pending.
  auto rotation = accounts->gate().run(AccountAction::rotateCode, *accounts, rotate);
  EXPECT_TRUE(accounts->gate().isPending(AccountAction::rotateCode));
  ASSERT_TRUE(test::runUntilDone(refresh, scheduler));
  EXPECT_EQ(elapsedSeconds(), 0.0);
  // Set between the two frames, when the refresh has ended and the rotation has not begun, so the
  // rotation's own frame has to clear it.
  accounts->setError(QStringLiteral("stale"));
  EXPECT_EQ(test::runUntilDone(rotation, scheduler), true);
  // Once the gate is free, the waiting action may take at most 30 ms of virtual time to start and
  // finish.
  EXPECT_LE(elapsedSeconds(), 0.030);
  EXPECT_EQ(accounts->recoveryCode(), std::optional<QString>(QStringLiteral("VRX-NEW")));
  EXPECT_EQ(accounts->message(), std::optional<QString>(UIText::recoveryCodeRenewed()));
  EXPECT_FALSE(accounts->error().has_value()) << "cleared by its own frame";
  // Two frames of two steps each: the waiting action does not share the frame of the refresh.
  EXPECT_EQ(accounts->revision(), 4);
}

TEST_F(AccountStoreTest, AWaitingActionWhoseViewWentAwayNeverRuns) {
  serveAccount();
  auto refresh = accounts->refreshIfIdle();
  const CancellationToken viewGone;
  const Operation rotate = [this](CloudClient client) {
    return accounts->rotateRecoveryCode(std::move(client));
  };
  auto rotation = accounts->gate().run(AccountAction::rotateCode, *accounts, rotate, viewGone);
  // Cancelled while still waiting for the gate, so the operation is never called. Its pending
  // entry must go as well, or later requests for the same action would be turned away.
  viewGone.cancel();
  ASSERT_TRUE(test::runUntilDone(refresh, scheduler));
  EXPECT_EQ(test::runUntilDone(rotation, scheduler), false);
  EXPECT_FALSE(accounts->gate().isPending(AccountAction::rotateCode));
  EXPECT_EQ(requestCount("/v1/account/recovery"), 0u);
}

TEST_F(AccountStoreTest, AnActionOnASignedOutComputerClearsTheAccount) {
  serveAccount();
  ASSERT_TRUE(test::runUntilDone(accounts->refreshIfIdle(), scheduler));
  ASSERT_TRUE(accounts->account().has_value());
  // Changes the files behind the store's back: token gone, marker present. The store goes on
  // showing A-1 until its next operation finds the computer signed out.
  ASSERT_TRUE(client().sessionFiles().removeToken().has_value());
  writeMarker();
  const Operation unbind = [this](CloudClient client) {
    return accounts->removeSignInEmail(std::move(client));
  };
  EXPECT_EQ(test::runUntilDone(accounts->gate().run(AccountAction::emailUnbind, *accounts, unbind),
                               scheduler),
            true);
  EXPECT_TRUE(accounts->isSignedOut());
  EXPECT_FALSE(accounts->account().has_value());
  EXPECT_FALSE(accounts->recoveryCode().has_value());
  EXPECT_FALSE(accounts->sessionKind().has_value());
  EXPECT_FALSE(accounts->error().has_value());
}

TEST_F(AccountStoreTest, AnUnacceptableBaseAddressFailsEveryAction) {
  brokenEndpoint = true;
  ASSERT_TRUE(test::runUntilDone(accounts->refreshIfIdle(), scheduler));
  EXPECT_EQ(accounts->error(),
            std::optional<QString>(CloudError::invalidEndpoint().localizedDescription()));
  // A frame that fails before it has a client must still free the gate, or the recover() below
  // would find it taken.
  EXPECT_FALSE(accounts->gate().running());
  // Unlike the gate's own result, the entry point gives false here, where the action got no
  // client.
  EXPECT_EQ(test::runUntilDone(accounts->recover(QStringLiteral("VRX-1"), std::nullopt), scheduler),
            false);
  EXPECT_EQ(accounts->error(),
            std::optional<QString>(CloudError::invalidEndpoint().localizedDescription()));
  ASSERT_TRUE(test::runUntilDone(accounts->refreshEmailLoginAvailability(), scheduler));
  EXPECT_FALSE(accounts->emailLoginAvailable().has_value());
}

TEST_F(AccountStoreTest, AnUnreadableRecoveryCodeMarksTheCredentialsUnavailable) {
  auto failing = std::make_shared<test::FailingCredentialStore>(
      QSet{test::FailingCredentialStore::Operation::read});
  // Limits the failure to reading the recovery code. The sign-in and the fetch still work, so the
  // account appears and the trouble shows as a flag, not as an error.
  failing->setFailingKeys({client().identity().recoveryCodeKey()});
  // The store needs no rebuild: the client recipe reads this member at the next operation.
  credentials = failing;
  serveAccount();
  ASSERT_TRUE(test::runUntilDone(accounts->refreshIfIdle(), scheduler));
  EXPECT_TRUE(accounts->account().has_value());
  EXPECT_TRUE(accounts->credentialsUnavailable());
  EXPECT_FALSE(accounts->recoveryCode().has_value());
  EXPECT_FALSE(accounts->error().has_value());
}

TEST_F(AccountStoreTest, TheUiTimingRunSendsNoRefresh) {
  uiBench = true;
  serveAccount();
  ASSERT_TRUE(test::runUntilDone(accounts->refreshIfIdle(), scheduler));
  EXPECT_EQ(test::runUntilDone(accounts->refreshIfStale(), scheduler), false);
  EXPECT_TRUE(server.requests().empty());
  // No frame was opened at all, so even the notices stay untouched.
  EXPECT_EQ(accounts->revision(), 0);
}

TEST_F(AccountStoreTest, EmailSignInUnavailable) {
  server.script("POST", "/v1/email/login/start",
                {ScriptedReply::json(503, R"({"error":"email_unavailable"})")});
  const Operation send = sendCode(QStringLiteral("me@example.com"));
  EXPECT_EQ(test::runUntilDone(accounts->gate().run(AccountAction::emailLogin, *accounts, send),
                               scheduler),
            true);
  // The answer email_unavailable is a definite no, hence false. The later 500 teaches nothing and
  // resets the value to unset, and the 200 sets it to true.
  EXPECT_EQ(accounts->emailLoginAvailable(), std::optional<bool>(false));
  EXPECT_EQ(accounts->error(),
            std::optional<QString>(
                CloudError::http(503, QStringLiteral("email_unavailable")).localizedDescription()));

  server.script("GET", "/v1/email/status", {ScriptedReply::json(500, "{}")});
  ASSERT_TRUE(test::runUntilDone(accounts->refreshEmailLoginAvailability(), scheduler));
  EXPECT_FALSE(accounts->emailLoginAvailable().has_value()) << "unknown, not false";
  server.script("GET", "/v1/email/status", {ScriptedReply::json(200, R"({"available":true})")});
  ASSERT_TRUE(test::runUntilDone(accounts->refreshEmailLoginAvailability(), scheduler));
  EXPECT_EQ(accounts->emailLoginAvailable(), std::optional<bool>(true));
}

TEST_F(AccountStoreTest, NewAccountAndDeletion) {
  // Starts signed out, so creating the account must also lift that state, which a plain refresh
  // leaves in place.
  writeMarker();
  serveAccount();
  const Operation create = [this](CloudClient client) {
    return accounts->createNewAccount(std::move(client));
  };
  EXPECT_EQ(test::runUntilDone(accounts->gate().run(AccountAction::newAccount, *accounts, create),
                               scheduler),
            true);
  EXPECT_FALSE(accounts->isSignedOut());
  EXPECT_EQ(accounts->account(), accountNumbered("A-1"));
  EXPECT_EQ(accounts->message(), std::optional<QString>(UIText::newAccountCreated()));

  serveAuthorized("POST", "/v1/account/delete", {QStringLiteral("token-1")}, R"({"deleted":true})");
  EXPECT_EQ(test::runUntilDone(accounts->deleteAccount(), scheduler), true);
  EXPECT_TRUE(accounts->isSignedOut());
  EXPECT_FALSE(accounts->account().has_value());
  // The notice has to survive the clearing of the account state that goes with the deletion.
  EXPECT_EQ(accounts->message(), std::optional<QString>(UIText::accountDeleted()));
}

TEST_F(AccountStoreTest, BecomingActiveRefreshesWhenStale) {
  int fetches = 0;
  // Counts calls of the fetch itself, with no server involved. The counter is a local held by
  // reference, so no fetch may run after the test body ends.
  makeStore([&fetches] {
    ++fetches;
    return readyFetch(accountNumbered("A-1"));
  });
  accounts->installForegroundObserver();
  accounts->installForegroundObserver();
  notifications.post(AccountStore::kApplicationDidBecomeActive);
  // Runs what is due without moving the clock; that is enough because readyFetch never sleeps. The
  // second notice thus comes 0 s after the refresh and falls inside the window.
  scheduler.runPending();
  EXPECT_EQ(fetches, 1) << "one observer";
  EXPECT_EQ(accounts->account(), accountNumbered("A-1"));
  notifications.post(AccountStore::kApplicationDidBecomeActive);
  scheduler.runPending();
  EXPECT_EQ(fetches, 1) << "throttled";
}

}  // namespace
}  // namespace orvane
