/*
 * Exercises the sign-in, authorised-call and sign-out paths against a scripted server, a fake
 * keyring and session files in a test folder. Most tests first plant a state (a saved token, a
 * signed-out marker, a keyring entry), run one operation to its end with run(), then check three
 * places: the requests the server saw, the files left on disk and the entries left in the keyring.
 * The scripted sign-in endpoint hands out numbered tokens, token-1 then token-2, so a later
 * Authorization header tells which sign-in it came from. Several tests depend on the order of
 * steps inside an operation, because a failure in the middle must leave a known half-done state.
 */
#include "cloud/cloud_authorization.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonDocument>

#include "cloud/cloud_client.h"
#include "cloud/sha256_hex.h"
#include "foundation/files.h"
#include "support/cloud_client_fixture.h"
#include "support/failing_credential_store.h"

namespace orvane {
namespace {

using test::FailingCredentialStore;
using test::ScriptedReply;
using Operation = FailingCredentialStore::Operation;

// Adds shortcuts for planting and inspecting local state. The existence checks go to the disk on
// each call, so they can be used before and after an operation in the same test.
class CloudAuthorizationTest : public test::CloudClientTest {
 protected:
  // Writes the session straight to its file, without the reply decoding and token check of
  // CloudAuthorization::saveSession, so a test can start from a token the server will reject, such
  // as "stale". It returns void because ASSERT_TRUE needs that.
  void saveSession(const QString& token, SessionKind kind) {
    ASSERT_TRUE(client().sessionFiles().write(SavedSession{token, kind}).has_value());
  }
  void writeMarker() { writeFile(markerRelative(), "signed-out"); }
  // Spells the marker's path out by hand instead of asking SavedSessionFiles. Reading the marker
  // through it after a sign-out therefore also pins the folder, the SHA-256 of the base address as
  // file name, and the suffix.
  QString markerRelative() const {
    return QStringLiteral("support/Cloud/sessions/") + sha256Hex(server.baseUrl()) +
           QStringLiteral(".signed-out");
  }
  bool markerExists() { return QFileInfo::exists(client().sessionFiles().signedOutMarkerPath()); }
  bool tokenFileExists() { return QFileInfo::exists(client().sessionFiles().tokenFilePath()); }
  QString recoveryKey() { return client().identity().recoveryCodeKey(); }

  std::optional<CloudAuthorization::StringMap> meBody() const { return std::nullopt; }
};

// --- Sign-in replies ------------------------------------------------------------------------

TEST_F(CloudAuthorizationTest, AccountsDecodeLeniently) {
  // A null e-mail counts as absent and the unknown "plan" is ignored. A value of the wrong type is
  // still an error: {"email": 5} fails because of the number, not because the account number is
  // missing, since the replies below with an empty account object are accepted.
  auto withExtras = Account::fromJson(
      QJsonObject{{"accountNumber", "A-1"}, {"email", QJsonValue()}, {"plan", "pro"}});
  ASSERT_TRUE(withExtras.has_value());
  EXPECT_EQ(*withExtras, (Account{QStringLiteral("A-1"), std::nullopt}));
  EXPECT_FALSE(Account::fromJson(QJsonObject{{"email", 5}}).has_value());
}

TEST_F(CloudAuthorizationTest, UnusableTokensAreRefusedAndTheOldSessionStays) {
  saveSession(QStringLiteral("old"), SessionKind::device);
  // Each token breaks the range 33–126 in its own way: no character at all, a space (32), a tab
  // (9), é (233) and DEL (127).
  for (const char* token : {"", "has space", "tab\tin", "caf\u00e9", "ctl\x7f"}) {
    const QByteArray reply = QJsonDocument(QJsonObject{{"token", QString::fromUtf8(token)},
                                                       {"account", QJsonObject{}},
                                                       {"recoveryCode", "RC"}})
                                 .toJson();
    auto saved = run(client().authorization().saveSession(reply, SessionKind::device));
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), CloudFailure(CloudError::invalidResponse())) << token;
  }
  // The token is checked before anything is written: neither the old session nor the keyring has
  // changed, although every refused reply also carried the recovery code "RC".
  EXPECT_EQ(client().sessionFiles().load()->token, QStringLiteral("old"));
  EXPECT_FALSE(store->value(recoveryKey()).has_value());
  // Covers both ends of the range: "!" is 33 and "~" is 126.
  EXPECT_TRUE(CloudAuthorization::isUsableToken(QStringLiteral("a!~Z0")));
}

TEST_F(CloudAuthorizationTest, SavingKeepsANonEmptyRecoveryCodeOnly) {
  store->set(recoveryKey(), QStringLiteral("KEEP"));
  // Three ways of carrying no code: field missing, empty string, null. None of them may erase the
  // code already kept, as it could be the user's only one.
  for (const QByteArray& reply :
       {QByteArray(R"({"token":"t1","account":{}})"),
        QByteArray(R"({"token":"t2","account":{},"recoveryCode":""})"),
        QByteArray(R"({"token":"t3","account":{},"recoveryCode":null})")}) {
    ASSERT_TRUE(run(client().authorization().saveSession(reply, SessionKind::device)).has_value());
    EXPECT_EQ(store->value(recoveryKey()), QStringLiteral("KEEP"));
  }
  auto saved = run(client().authorization().saveSession(
      R"({"token":"t4","account":{"email":"a@b.c"},"recoveryCode":"NEW"})", SessionKind::device));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->recoveryCode, QStringLiteral("NEW"));
  EXPECT_EQ(saved->account.email, QStringLiteral("a@b.c"));
  // A non-empty code replaces the kept one, and the same code is also handed back to the caller.
  EXPECT_EQ(store->value(recoveryKey()), QStringLiteral("NEW"));
}

TEST_F(CloudAuthorizationTest, ARecoveryCodeThatCannotBeStoredLeavesTheSessionUnsaved) {
  // Only writes fail here. The code goes to the keyring before the token goes to its file, so the
  // failure stops the save while there is still no session on disk.
  auto failing = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::write});
  auto saved = run(client(failing).authorization().saveSession(
      R"({"token":"t","account":{},"recoveryCode":"RC"})", SessionKind::device));
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error(), CloudFailure(CloudError::credentialsUnavailable(false)));
  EXPECT_FALSE(tokenFileExists());
}

TEST_F(CloudAuthorizationTest, ASessionReplyThatDoesNotDecodeFailsWithTheDecodingError) {
  // The "account" field is required, even though an empty object is enough for it. The failure
  // carries the decoding error itself, unlike a reply that decodes but holds an unusable token,
  // which gives invalidResponse.
  auto saved = run(client().authorization().saveSession(R"({"token":"t"})", SessionKind::device));
  ASSERT_FALSE(saved.has_value());
  EXPECT_NE(saved.error().decodingError(), nullptr);
  EXPECT_FALSE(tokenFileExists());
}

TEST_F(CloudAuthorizationTest, AFolderThatCannotBeMadeFailsTheSave) {
  // The sessions folder lies below support/Cloud, so a plain file of that name makes it impossible
  // to create the folder.
  writeFile(QStringLiteral("support/Cloud"), "a file where the folder should be");
  auto saved = run(
      client().authorization().saveSession(R"({"token":"t","account":{}})", SessionKind::device));
  ASSERT_FALSE(saved.has_value());
  EXPECT_NE(saved.error().fileError(), nullptr);
}

// --- Device sign-in and the authorised call --------------------------------------------------

TEST_F(CloudAuthorizationTest, TheFirstAuthorisedCallSignsInFirst) {
  serveDeviceSessions();
  serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")},
                  R"({"accountNumber":"A-1"})");
  auto reply = run(
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  ASSERT_TRUE(reply.has_value()) << reply.error().logDescription().toStdString();
  EXPECT_EQ(reply->body, R"({"accountNumber":"A-1"})");

  // The order is the point: the sign-in comes first and the caller's own request follows with the
  // token just received.
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/v1/device/session");
  // deviceHash(false) is asked for after the call and still matches, so it is derived from the
  // secret the sign-in stored rather than from a fresh one.
  EXPECT_EQ(requests[0].jsonBody(),
            (QJsonObject{{"deviceHash", *run(client().identity().deviceHash(false))},
                         {"machineHash", "machine-1"}}));
  EXPECT_FALSE(requests[0].header("Authorization").has_value());
  EXPECT_EQ(requests[1].path, "/v1/account/me");
  EXPECT_EQ(requests[1].header("Authorization"), QByteArray("Bearer token-1"));
  // A session made by the device sign-in is saved with kind device, which is what permits a
  // renewal later.
  EXPECT_EQ(client().sessionFiles().load(),
            (SavedSession{QStringLiteral("token-1"), SessionKind::device}));
}

TEST_F(CloudAuthorizationTest, WithoutAMachineIdentifierTheSignInLeavesItOut) {
  machine.reset();
  serveDeviceSessions();
  ASSERT_TRUE(run(client().authorization().startDeviceSession(false)).has_value());
  EXPECT_FALSE(server.requests("/v1/device/session")[0].jsonBody().contains("machineHash"));
}

TEST_F(CloudAuthorizationTest, SignedOutWithoutASessionSendsNothing) {
  writeMarker();
  // The server is ready to accept a sign-in, so an empty request list shows that the refusal is
  // made locally from the marker. Both entry points are checked: the authorised call and the
  // direct sign-in.
  serveDeviceSessions();
  auto reply = run(
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::signedOut()));
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(run(client().authorization().startDeviceSession(false)).error(),
            CloudFailure(CloudError::signedOut()));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudAuthorizationTest, OneRejectedTokenGivesExactlyOneRenewalAndOneRetry) {
  saveSession(QStringLiteral("stale"), SessionKind::device);
  serveDeviceSessions();
  // Only token-1 is accepted, which gives the sequence: the call with "stale" gets a 401, the
  // sign-in returns token-1, and the call is repeated with token-1.
  serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")});
  auto reply = run(
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  ASSERT_TRUE(reply.has_value());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].header("Authorization"), QByteArray("Bearer stale"));
  EXPECT_EQ(requests[1].path, "/v1/device/session");
  EXPECT_EQ(requests[2].header("Authorization"), QByteArray("Bearer token-1"));
}

TEST_F(CloudAuthorizationTest, ASecondRejectionIsReturnedWithoutAnotherRenewal) {
  saveSession(QStringLiteral("stale"), SessionKind::device);
  serveDeviceSessions();
  // This one scripted reply answers both the first call and the retry, so the new token is
  // rejected too. The second 401 goes back to the caller with the service's error code; renewing
  // again could loop without end.
  server.script("GET", "/v1/account/me",
                {ScriptedReply::json(401, R"({"error":"device_revoked"})")});
  auto reply = run(
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(401, QStringLiteral("device_revoked"))));
  EXPECT_EQ(server.requests("/v1/device/session").size(), 1u);
  EXPECT_EQ(server.requests("/v1/account/me").size(), 2u);
}

TEST_F(CloudAuthorizationTest, AnEmailSessionIsNeverRenewedAutomatically) {
  // The kind saved with the token decides here: the same 401 on a device session would lead to a
  // sign-in.
  saveSession(QStringLiteral("mail-token"), SessionKind::email);
  serveDeviceSessions();
  server.script("GET", "/v1/account/me", {ScriptedReply::json(401, R"({"error":"expired"})")});
  auto reply = run(
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(401, QStringLiteral("expired"))));
  EXPECT_TRUE(server.requests("/v1/device/session").empty());
  // An explicit renewal is refused as well. Its 401 carries no error code because it is made
  // locally, without a request.
  EXPECT_EQ(run(client().authorization().renewedSessionToken()).error(),
            CloudFailure(CloudError::http(401)));
  EXPECT_TRUE(server.requests("/v1/device/session").empty());
}

TEST_F(CloudAuthorizationTest, OtherFailuresArePassedOnWithoutRenewal) {
  saveSession(QStringLiteral("tok"), SessionKind::device);
  serveDeviceSessions();
  // Only a 401 starts a renewal. A 403 reaches the caller at once, with its error code, and the
  // session endpoint is left alone.
  server.script("GET", "/v1/account/me",
                {ScriptedReply::json(403, R"({"error":"account_blocked"})")});
  auto reply = run(
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(403, QStringLiteral("account_blocked"))));
  EXPECT_TRUE(server.requests("/v1/device/session").empty());
}

TEST_F(CloudAuthorizationTest, ConcurrentFirstCallsShareOneSignIn) {
  serveDeviceSessions();
  serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")});
  // A copy, used next to client().authorization() below, so the shared sign-in cannot depend on
  // the callers using one object.
  const CloudAuthorization made = client().authorization();
  // QCoro tasks start running when they are created, not when they are awaited. All three
  // operations are therefore under way before the first run(), and each of them finds no session.
  auto first = made.performAuthorized(QStringLiteral("v1/account/me"), std::nullopt);
  auto second =
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt);
  auto third = made.renewedSessionToken();
  EXPECT_TRUE(run(std::move(first)).has_value());
  EXPECT_TRUE(run(std::move(second)).has_value());
  EXPECT_EQ(run(std::move(third)), QStringLiteral("token-1"));
  EXPECT_EQ(server.requests("/v1/device/session").size(), 1u);
  // The shared part includes making the device secret. Two secrets would give two hashes, and the
  // stored one might not belong to the account that was signed in.
  EXPECT_EQ(store->writeCount(), 1) << "one device secret";
  // The flight is over: a later renewal signs in again.
  EXPECT_EQ(run(made.renewedSessionToken()), QStringLiteral("token-2"));
}

TEST_F(CloudAuthorizationTest, ASignInForANewAccountIgnoresTheSignOutAndUsesANewSecret) {
  serveDeviceSessions();
  ASSERT_TRUE(run(client().authorization().startDeviceSession(false)).has_value());
  const QString firstHash =
      server.requests("/v1/device/session")[0].jsonBody()["deviceHash"].toString();
  // Plants the state that makes startDeviceSession(false) fail with signedOut; passing true must
  // get past it.
  writeMarker();
  auto account = run(client().authorization().startDeviceSession(true));
  ASSERT_TRUE(account.has_value());
  EXPECT_EQ(account->accountNumber, QStringLiteral("A-1"));
  const QString secondHash =
      server.requests("/v1/device/session")[1].jsonBody()["deviceHash"].toString();
  EXPECT_NE(secondHash, firstHash);
  // The new secret has replaced the old one in the keyring, so later renewals send the hash of the
  // new account.
  EXPECT_EQ(secondHash, *run(client().identity().deviceHash(false)));
  // The successful sign-in also removes the marker; otherwise the computer would hold a session
  // and count as signed out at once.
  EXPECT_FALSE(markerExists());
}

TEST_F(CloudAuthorizationTest, RenewalReturnsTheNewToken) {
  serveDeviceSessions();
  saveSession(QStringLiteral("old"), SessionKind::device);
  // The saved token is not returned even though one exists: a renewal signs in again and
  // overwrites the session file with the result.
  EXPECT_EQ(run(client().authorization().renewedSessionToken()), QStringLiteral("token-1"));
  EXPECT_EQ(client().sessionFiles().load()->token, QStringLiteral("token-1"));
}

TEST_F(CloudAuthorizationTest, ASignInWhoseReplyIsRefusedSavesNothing) {
  // The sign-in succeeds as an HTTP call, but the space in "a b" makes its token unusable. The
  // caller's own request is then never sent.
  server.script("POST", "/v1/device/session",
                {ScriptedReply::json(200, R"({"token":"a b","account":{}})")});
  auto reply = run(
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::invalidResponse()));
  EXPECT_FALSE(tokenFileExists());
  EXPECT_TRUE(server.requests("/v1/account/me").empty());
}

// --- Sign-out --------------------------------------------------------------------------------

TEST_F(CloudAuthorizationTest, SignOutTellsTheServiceThenRemovesEverything) {
  serveDeviceSessions(QStringLiteral("RC-1"));
  serveAuthorized("POST", "/v1/account/logout", {QStringLiteral("token-1")});
  ASSERT_TRUE(run(client().authorization().startDeviceSession(false)).has_value());
  ASSERT_EQ(store->value(recoveryKey()), QStringLiteral("RC-1"));
  // The hash must be read before the sign-out, which removes the secret it is derived from.
  const QString hash = *run(client().identity().deviceHash(false));

  auto signedOut = run(client().authorization().signOut());
  ASSERT_TRUE(signedOut.has_value()) << signedOut.error().logDescription().toStdString();
  const auto logout = server.requests("/v1/account/logout");
  ASSERT_EQ(logout.size(), 1u);
  // The service is told the device hash, which is why signOut needs the secret before removing it
  // locally.
  EXPECT_EQ(logout[0].jsonBody(), (QJsonObject{{"deviceHash", hash}}));
  EXPECT_EQ(logout[0].header("Authorization"), QByteArray("Bearer token-1"));
  EXPECT_TRUE(markerExists());
  EXPECT_EQ(readFile(markerRelative()), "signed-out");
  EXPECT_FALSE(tokenFileExists());
  EXPECT_FALSE(store->value(CloudDeviceIdentity::kDeviceSecretKey).has_value());
  EXPECT_FALSE(store->value(recoveryKey()).has_value());

  // Signed out: the next authorised call sends nothing.
  server.clearRequests();
  // With token and secret gone, only the marker keeps this call from quietly signing in again
  // under a new secret.
  auto after = run(
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  EXPECT_EQ(after.error(), CloudFailure(CloudError::signedOut()));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudAuthorizationTest, SignOutWithNothingStoredSendsNothing) {
  auto signedOut = run(client().authorization().signOut());
  ASSERT_TRUE(signedOut.has_value());
  // Without a saved session there is no token to revoke, so the service is not asked. The marker
  // is still written, and no device secret is left behind in the keyring.
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(markerExists());
  EXPECT_FALSE(tokenFileExists());
  EXPECT_TRUE(store->values().isEmpty());
}

TEST_F(CloudAuthorizationTest, SignOutGoesOnWhenTheServiceRejectsTheToken) {
  // An e-mail session is not renewed after a 401, so the rejection reaches signOut directly. A
  // token the service no longer accepts needs no logout there, and the local removal goes ahead.
  saveSession(QStringLiteral("tok"), SessionKind::email);
  store->set(recoveryKey(), QStringLiteral("RC"));
  server.script("POST", "/v1/account/logout", {ScriptedReply::json(401, "{}")});
  ASSERT_TRUE(run(client().authorization().signOut()).has_value());
  EXPECT_TRUE(markerExists());
  EXPECT_FALSE(tokenFileExists());
  EXPECT_TRUE(store->values().isEmpty());
}

TEST_F(CloudAuthorizationTest, SignOutThatTheServiceRefusesOtherwiseLeavesEverything) {
  saveSession(QStringLiteral("tok"), SessionKind::device);
  store->set(recoveryKey(), QStringLiteral("RC"));
  // Unlike a 401, a 503 leaves open whether the service has ended the session. Nothing is removed
  // locally, so the caller can try the sign-out again.
  server.script("POST", "/v1/account/logout", {ScriptedReply::json(503, "")});
  auto signedOut = run(client().authorization().signOut());
  EXPECT_EQ(signedOut.error(), CloudFailure(CloudError::http(503)));
  EXPECT_FALSE(markerExists());
  EXPECT_TRUE(tokenFileExists());
  // The test planted no secret: signOut made it for the hash in its request, and the failed
  // sign-out keeps it.
  EXPECT_TRUE(store->value(CloudDeviceIdentity::kDeviceSecretKey).has_value());
  EXPECT_TRUE(store->value(recoveryKey()).has_value());
}

TEST_F(CloudAuthorizationTest, SignOutAfterAHalfFinishedLocalSignOutFinishesIt) {
  // An earlier local sign-out wrote the marker and removed the token, then the keyring refused.
  auto refusing = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::remove});
  // The entries are planted through inner(), beneath the layer that fails the operations.
  refusing->inner().set(CloudDeviceIdentity::kDeviceSecretKey, QString(64, u'a'));
  refusing->inner().set(client().identity().recoveryCodeKey(), QStringLiteral("RC"));
  saveSession(QStringLiteral("tok"), SessionKind::device);
  // The removal of the device secret comes after the marker and the token and is the first step to
  // fail. The recovery code behind it is not reached, so both keyring entries remain.
  auto firstTry = run(client(refusing).authorization().markSignedOut());
  EXPECT_EQ(firstTry.error(), CloudFailure(CloudError::credentialsUnavailable(false)));
  EXPECT_TRUE(markerExists());
  EXPECT_FALSE(tokenFileExists());

  // The keyring answers again: signing out removes what was left, without asking the service.
  refusing->setFailing({});
  // The token is already gone, so signOut skips the service as it does when nothing was saved, and
  // repeats the local steps. Those that were done before must succeed again for the remaining ones
  // to be reached.
  auto again = run(client(refusing).authorization().signOut());
  ASSERT_TRUE(again.has_value()) << again.error().logDescription().toStdString();
  EXPECT_TRUE(refusing->inner().values().isEmpty());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudAuthorizationTest, AnUnreadableSecretStillSignsOutLocally) {
  // Only reading fails; removing still works. With no session saved, an unreadable secret must not
  // keep the local sign-out from finishing.
  auto unreadable = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::read});
  auto signedOut = run(client(unreadable).authorization().signOut());
  ASSERT_TRUE(signedOut.has_value());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(markerExists());
}

TEST_F(CloudAuthorizationTest, RemovingTheSessionAloneLetsTheNextCallSignInAgain) {
  saveSession(QStringLiteral("tok"), SessionKind::device);
  // Removes the token without writing the marker. That is the difference from a sign-out: the next
  // authorised call sees a missing session, not a refusal, and signs in.
  ASSERT_TRUE(client().sessionFiles().removeToken().has_value());
  ASSERT_TRUE(client().sessionFiles().removeToken().has_value()) << "a missing file is no failure";
  serveDeviceSessions();
  serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")});
  EXPECT_TRUE(run(
      client().authorization().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt)));
  EXPECT_EQ(server.requests("/v1/device/session").size(), 1u);
  client().sessionFiles().clearSignedOutMarker();  // none there: ignored
}

}  // namespace
}  // namespace orvane
