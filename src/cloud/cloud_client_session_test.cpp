#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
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

class CloudSessionTest : public test::CloudClientTest {
 protected:
  void saveSession(const QString& token, SessionKind kind) {
    ASSERT_TRUE(client().writeSavedSession(SavedSession{token, kind}).has_value());
  }
  void writeMarker() { writeFile(markerRelative(), "signed-out"); }
  QString markerRelative() const {
    return QStringLiteral("support/Cloud/sessions/") + sha256Hex(server.baseUrl()) +
           QStringLiteral(".signed-out");
  }
  bool markerExists() { return QFileInfo::exists(client().signedOutMarkerPath()); }
  bool tokenFileExists() { return QFileInfo::exists(client().sessionTokenFilePath()); }
  QString recoveryKey() { return client().recoveryCodeKey(); }

  static mode_t modeOf(const QString& file) {
    struct stat info {};
    ::stat(QFile::encodeName(file).constData(), &info);
    return info.st_mode & 0777;
  }

  std::optional<CloudClient::StringMap> meBody() const { return std::nullopt; }
};

// --- Device identity -------------------------------------------------------------------------

TEST_F(CloudSessionTest, TheDeviceHashCreatesTheSecretOnceAndKeepsIt) {
  auto first = run(client().deviceHash(false));
  ASSERT_TRUE(first.has_value());
  const QString stored = secret();  // one string: begin() and end() of the same object
  EXPECT_EQ(stored.size(), 64);
  EXPECT_TRUE(std::all_of(stored.begin(), stored.end(), [](QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
  }));
  EXPECT_EQ(first->size(), 64);
  EXPECT_NE(*first, sha256Hex(secret())) << "the hash has a prefix";
  auto second = run(client().deviceHash(false));
  EXPECT_EQ(second, first);
  EXPECT_EQ(store->writeCount(), 1);
}

TEST_F(CloudSessionTest, ASecretOfFewerThan32CharactersIsReplaced) {
  const QString shortSecret = QString(31, u'a');
  store->set(CloudClient::kDeviceSecretKey, shortSecret);
  auto hash = run(client().deviceHash(false));
  ASSERT_TRUE(hash.has_value());
  EXPECT_NE(secret(), shortSecret);

  const QString longEnough = QString(32, u'b');
  store->set(CloudClient::kDeviceSecretKey, longEnough);
  const auto kept = run(client().deviceHash(false));
  EXPECT_EQ(secret(), longEnough);
  EXPECT_NE(kept, hash);
}

TEST_F(CloudSessionTest, RegeneratingReplacesEvenAValidSecret) {
  auto before = run(client().deviceHash(false));
  const QString oldSecret = secret();
  auto after = run(client().deviceHash(true));
  ASSERT_TRUE(after.has_value());
  EXPECT_NE(secret(), oldSecret);
  EXPECT_NE(after, before);
}

TEST_F(CloudSessionTest, TwoFirstCallsAtOnceShareOneSecret) {
  auto first = client().deviceHash(false);
  auto second = client().deviceHash(false);
  auto one = run(std::move(first));
  auto two = run(std::move(second));
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one, two);
  EXPECT_EQ(store->writeCount(), 1);
  EXPECT_EQ(*one, run(client().deviceHash(false)).value());
}

TEST_F(CloudSessionTest, ASecretThatCannotBeStoredGivesNoHash) {
  auto failing = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::write});
  auto hash = run(client(failing).deviceHash(false));
  ASSERT_FALSE(hash.has_value());
  EXPECT_EQ(hash.error(), CloudError::credentialsUnavailable(false));
  auto unreadable = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::read});
  EXPECT_EQ(run(client(unreadable).deviceHash(false)).error(),
            CloudError::credentialsUnavailable(false));
  EXPECT_TRUE(unreadable->inner().values().isEmpty()) << "nothing written after a failed read";
}

// --- Saved session ---------------------------------------------------------------------------

TEST_F(CloudSessionTest, TheSavedSessionFileIsPrivateAndAtomic) {
  saveSession(QStringLiteral("tok"), SessionKind::email);
  const CloudClient made = client();
  EXPECT_EQ(made.loadSavedSession(), (SavedSession{QStringLiteral("tok"), SessionKind::email}));
  EXPECT_EQ(modeOf(made.sessionTokenFilePath()), 0600u);
  EXPECT_EQ(modeOf(QFileInfo(made.sessionTokenFilePath()).path()), 0700u);
  EXPECT_EQ(modeOf(path(QStringLiteral("support/Cloud"))), 0700u);
  const QByteArray stored = readFile(QStringLiteral("support/Cloud/sessions/") +
                                     sha256Hex(server.baseUrl()) + QStringLiteral(".token"));
  EXPECT_EQ(QJsonDocument::fromJson(stored).object(),
            (QJsonObject{{"token", "tok"}, {"kind", "email"}}));
  // Nothing else is left in the folder (no temporary files).
  EXPECT_EQ(QDir(QFileInfo(made.sessionTokenFilePath()).path()).entryList(QDir::Files).size(), 1);
}

TEST_F(CloudSessionTest, UnreadableOrStrangeSessionFilesCountAsNone) {
  const QString relative = QStringLiteral("support/Cloud/sessions/") + sha256Hex(server.baseUrl()) +
                           QStringLiteral(".token");
  for (const QByteArray& content :
       {QByteArray(R"({"token":"t","kind":"magic"})"), QByteArray(R"({"token":"t"})"),
        QByteArray("not json"), QByteArray(R"({"token":5,"kind":"device"})")}) {
    writeFile(relative, content);
    EXPECT_FALSE(client().loadSavedSession().has_value()) << content.data();
  }
  EXPECT_TRUE(QFile::remove(path(relative)));
  EXPECT_FALSE(client().loadSavedSession().has_value());
}

TEST_F(CloudSessionTest, AccountsDecodeLeniently) {
  auto withExtras = Account::fromJson(
      QJsonObject{{"accountNumber", "A-1"}, {"email", QJsonValue()}, {"plan", "pro"}});
  ASSERT_TRUE(withExtras.has_value());
  EXPECT_EQ(*withExtras, (Account{QStringLiteral("A-1"), std::nullopt}));
  EXPECT_FALSE(Account::fromJson(QJsonObject{{"email", 5}}).has_value());
}

TEST_F(CloudSessionTest, UnusableTokensAreRefusedAndTheOldSessionStays) {
  saveSession(QStringLiteral("old"), SessionKind::device);
  for (const char* token : {"", "has space", "tab\tin", "caf\u00e9", "ctl\x7f"}) {
    const QByteArray reply = QJsonDocument(QJsonObject{{"token", QString::fromUtf8(token)},
                                                       {"account", QJsonObject{}},
                                                       {"recoveryCode", "RC"}})
                                 .toJson();
    auto saved = run(client().saveSession(reply, SessionKind::device));
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), CloudFailure(CloudError::invalidResponse())) << token;
  }
  EXPECT_EQ(client().loadSavedSession()->token, QStringLiteral("old"));
  EXPECT_FALSE(store->value(recoveryKey()).has_value());
  EXPECT_TRUE(CloudClient::isUsableToken(QStringLiteral("a!~Z0")));
}

TEST_F(CloudSessionTest, SavingKeepsANonEmptyRecoveryCodeOnly) {
  store->set(recoveryKey(), QStringLiteral("KEEP"));
  for (const QByteArray& reply :
       {QByteArray(R"({"token":"t1","account":{}})"),
        QByteArray(R"({"token":"t2","account":{},"recoveryCode":""})"),
        QByteArray(R"({"token":"t3","account":{},"recoveryCode":null})")}) {
    ASSERT_TRUE(run(client().saveSession(reply, SessionKind::device)).has_value());
    EXPECT_EQ(store->value(recoveryKey()), QStringLiteral("KEEP"));
  }
  auto saved = run(client().saveSession(
      R"({"token":"t4","account":{"email":"a@b.c"},"recoveryCode":"NEW"})", SessionKind::device));
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->recoveryCode, QStringLiteral("NEW"));
  EXPECT_EQ(saved->account.email, QStringLiteral("a@b.c"));
  EXPECT_EQ(store->value(recoveryKey()), QStringLiteral("NEW"));
}

TEST_F(CloudSessionTest, ARecoveryCodeThatCannotBeStoredLeavesTheSessionUnsaved) {
  auto failing = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::write});
  auto saved = run(client(failing).saveSession(R"({"token":"t","account":{},"recoveryCode":"RC"})",
                                               SessionKind::device));
  ASSERT_FALSE(saved.has_value());
  EXPECT_EQ(saved.error(), CloudFailure(CloudError::credentialsUnavailable(false)));
  EXPECT_FALSE(tokenFileExists());
}

TEST_F(CloudSessionTest, ASessionReplyThatDoesNotDecodeFailsWithTheDecodingError) {
  auto saved = run(client().saveSession(R"({"token":"t"})", SessionKind::device));
  ASSERT_FALSE(saved.has_value());
  EXPECT_NE(saved.error().decodingError(), nullptr);
  EXPECT_FALSE(tokenFileExists());
}

TEST_F(CloudSessionTest, AFolderThatCannotBeMadeFailsTheSave) {
  writeFile(QStringLiteral("support/Cloud"), "a file where the folder should be");
  auto saved = run(client().saveSession(R"({"token":"t","account":{}})", SessionKind::device));
  ASSERT_FALSE(saved.has_value());
  EXPECT_NE(saved.error().fileError(), nullptr);
}

// --- Device sign-in and the authorised call --------------------------------------------------

TEST_F(CloudSessionTest, TheFirstAuthorisedCallSignsInFirst) {
  serveDeviceSessions();
  serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")},
                  R"({"accountNumber":"A-1"})");
  auto reply = run(client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  ASSERT_TRUE(reply.has_value()) << reply.error().logDescription().toStdString();
  EXPECT_EQ(reply->body, R"({"accountNumber":"A-1"})");

  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/v1/device/session");
  EXPECT_EQ(requests[0].jsonBody(), (QJsonObject{{"deviceHash", *run(client().deviceHash(false))},
                                                 {"machineHash", "machine-1"}}));
  EXPECT_FALSE(requests[0].header("Authorization").has_value());
  EXPECT_EQ(requests[1].path, "/v1/account/me");
  EXPECT_EQ(requests[1].header("Authorization"), QByteArray("Bearer token-1"));
  EXPECT_EQ(client().loadSavedSession(),
            (SavedSession{QStringLiteral("token-1"), SessionKind::device}));
}

TEST_F(CloudSessionTest, WithoutAMachineIdentifierTheSignInLeavesItOut) {
  machine.reset();
  serveDeviceSessions();
  ASSERT_TRUE(run(client().startDeviceSession(false)).has_value());
  EXPECT_FALSE(server.requests("/v1/device/session")[0].jsonBody().contains("machineHash"));
}

TEST_F(CloudSessionTest, SignedOutWithoutASessionSendsNothing) {
  writeMarker();
  serveDeviceSessions();
  auto reply = run(client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::signedOut()));
  EXPECT_TRUE(server.requests().empty());
  EXPECT_EQ(run(client().startDeviceSession(false)).error(), CloudFailure(CloudError::signedOut()));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudSessionTest, OneRejectedTokenGivesExactlyOneRenewalAndOneRetry) {
  saveSession(QStringLiteral("stale"), SessionKind::device);
  serveDeviceSessions();
  serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")});
  auto reply = run(client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  ASSERT_TRUE(reply.has_value());
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].header("Authorization"), QByteArray("Bearer stale"));
  EXPECT_EQ(requests[1].path, "/v1/device/session");
  EXPECT_EQ(requests[2].header("Authorization"), QByteArray("Bearer token-1"));
}

TEST_F(CloudSessionTest, ASecondRejectionIsReturnedWithoutAnotherRenewal) {
  saveSession(QStringLiteral("stale"), SessionKind::device);
  serveDeviceSessions();
  server.script("GET", "/v1/account/me",
                {ScriptedReply::json(401, R"({"error":"device_revoked"})")});
  auto reply = run(client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(401, QStringLiteral("device_revoked"))));
  EXPECT_EQ(server.requests("/v1/device/session").size(), 1u);
  EXPECT_EQ(server.requests("/v1/account/me").size(), 2u);
}

TEST_F(CloudSessionTest, AnEmailSessionIsNeverRenewedAutomatically) {
  saveSession(QStringLiteral("mail-token"), SessionKind::email);
  serveDeviceSessions();
  server.script("GET", "/v1/account/me", {ScriptedReply::json(401, R"({"error":"expired"})")});
  auto reply = run(client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(401, QStringLiteral("expired"))));
  EXPECT_TRUE(server.requests("/v1/device/session").empty());
  EXPECT_EQ(run(client().renewedSessionToken()).error(), CloudFailure(CloudError::http(401)));
  EXPECT_TRUE(server.requests("/v1/device/session").empty());
}

TEST_F(CloudSessionTest, OtherFailuresArePassedOnWithoutRenewal) {
  saveSession(QStringLiteral("tok"), SessionKind::device);
  serveDeviceSessions();
  server.script("GET", "/v1/account/me",
                {ScriptedReply::json(403, R"({"error":"account_blocked"})")});
  auto reply = run(client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::http(403, QStringLiteral("account_blocked"))));
  EXPECT_TRUE(server.requests("/v1/device/session").empty());
}

TEST_F(CloudSessionTest, ConcurrentFirstCallsShareOneSignIn) {
  serveDeviceSessions();
  serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")});
  const CloudClient made = client();
  auto first = made.performAuthorized(QStringLiteral("v1/account/me"), std::nullopt);
  auto second = client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt);
  auto third = made.renewedSessionToken();
  EXPECT_TRUE(run(std::move(first)).has_value());
  EXPECT_TRUE(run(std::move(second)).has_value());
  EXPECT_EQ(run(std::move(third)), QStringLiteral("token-1"));
  EXPECT_EQ(server.requests("/v1/device/session").size(), 1u);
  EXPECT_EQ(store->writeCount(), 1) << "one device secret";
  // The flight is over: a later renewal signs in again.
  EXPECT_EQ(run(made.renewedSessionToken()), QStringLiteral("token-2"));
}

TEST_F(CloudSessionTest, ASignInForANewAccountIgnoresTheSignOutAndUsesANewSecret) {
  serveDeviceSessions();
  ASSERT_TRUE(run(client().startDeviceSession(false)).has_value());
  const QString firstHash =
      server.requests("/v1/device/session")[0].jsonBody()["deviceHash"].toString();
  writeMarker();
  auto account = run(client().startDeviceSession(true));
  ASSERT_TRUE(account.has_value());
  EXPECT_EQ(account->accountNumber, QStringLiteral("A-1"));
  const QString secondHash =
      server.requests("/v1/device/session")[1].jsonBody()["deviceHash"].toString();
  EXPECT_NE(secondHash, firstHash);
  EXPECT_EQ(secondHash, *run(client().deviceHash(false)));
  EXPECT_FALSE(markerExists());
}

TEST_F(CloudSessionTest, RenewalReturnsTheNewToken) {
  serveDeviceSessions();
  saveSession(QStringLiteral("old"), SessionKind::device);
  EXPECT_EQ(run(client().renewedSessionToken()), QStringLiteral("token-1"));
  EXPECT_EQ(client().loadSavedSession()->token, QStringLiteral("token-1"));
}

TEST_F(CloudSessionTest, ASignInWhoseReplyIsRefusedSavesNothing) {
  server.script("POST", "/v1/device/session",
                {ScriptedReply::json(200, R"({"token":"a b","account":{}})")});
  auto reply = run(client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  EXPECT_EQ(reply.error(), CloudFailure(CloudError::invalidResponse()));
  EXPECT_FALSE(tokenFileExists());
  EXPECT_TRUE(server.requests("/v1/account/me").empty());
}

// --- Sign-out --------------------------------------------------------------------------------

TEST_F(CloudSessionTest, SignOutTellsTheServiceThenRemovesEverything) {
  serveDeviceSessions(QStringLiteral("RC-1"));
  serveAuthorized("POST", "/v1/account/logout", {QStringLiteral("token-1")});
  ASSERT_TRUE(run(client().startDeviceSession(false)).has_value());
  ASSERT_EQ(store->value(recoveryKey()), QStringLiteral("RC-1"));
  const QString hash = *run(client().deviceHash(false));

  auto signedOut = run(client().signOut());
  ASSERT_TRUE(signedOut.has_value()) << signedOut.error().logDescription().toStdString();
  const auto logout = server.requests("/v1/account/logout");
  ASSERT_EQ(logout.size(), 1u);
  EXPECT_EQ(logout[0].jsonBody(), (QJsonObject{{"deviceHash", hash}}));
  EXPECT_EQ(logout[0].header("Authorization"), QByteArray("Bearer token-1"));
  EXPECT_TRUE(markerExists());
  EXPECT_EQ(readFile(markerRelative()), "signed-out");
  EXPECT_FALSE(tokenFileExists());
  EXPECT_FALSE(store->value(CloudClient::kDeviceSecretKey).has_value());
  EXPECT_FALSE(store->value(recoveryKey()).has_value());

  // Signed out: the next authorised call sends nothing.
  server.clearRequests();
  auto after = run(client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt));
  EXPECT_EQ(after.error(), CloudFailure(CloudError::signedOut()));
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudSessionTest, SignOutWithNothingStoredSendsNothing) {
  auto signedOut = run(client().signOut());
  ASSERT_TRUE(signedOut.has_value());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(markerExists());
  EXPECT_FALSE(tokenFileExists());
  EXPECT_TRUE(store->values().isEmpty());
}

TEST_F(CloudSessionTest, SignOutGoesOnWhenTheServiceRejectsTheToken) {
  saveSession(QStringLiteral("tok"), SessionKind::email);
  store->set(recoveryKey(), QStringLiteral("RC"));
  server.script("POST", "/v1/account/logout", {ScriptedReply::json(401, "{}")});
  ASSERT_TRUE(run(client().signOut()).has_value());
  EXPECT_TRUE(markerExists());
  EXPECT_FALSE(tokenFileExists());
  EXPECT_TRUE(store->values().isEmpty());
}

TEST_F(CloudSessionTest, SignOutThatTheServiceRefusesOtherwiseLeavesEverything) {
  saveSession(QStringLiteral("tok"), SessionKind::device);
  store->set(recoveryKey(), QStringLiteral("RC"));
  server.script("POST", "/v1/account/logout", {ScriptedReply::json(503, "")});
  auto signedOut = run(client().signOut());
  EXPECT_EQ(signedOut.error(), CloudFailure(CloudError::http(503)));
  EXPECT_FALSE(markerExists());
  EXPECT_TRUE(tokenFileExists());
  EXPECT_TRUE(store->value(CloudClient::kDeviceSecretKey).has_value());
  EXPECT_TRUE(store->value(recoveryKey()).has_value());
}

TEST_F(CloudSessionTest, SignOutAfterAHalfFinishedLocalSignOutFinishesIt) {
  // An earlier local sign-out wrote the marker and removed the token, then the keyring refused.
  auto refusing = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::remove});
  refusing->inner().set(CloudClient::kDeviceSecretKey, QString(64, u'a'));
  refusing->inner().set(client().recoveryCodeKey(), QStringLiteral("RC"));
  saveSession(QStringLiteral("tok"), SessionKind::device);
  auto firstTry = run(client(refusing).markSignedOut());
  EXPECT_EQ(firstTry.error(), CloudFailure(CloudError::credentialsUnavailable(false)));
  EXPECT_TRUE(markerExists());
  EXPECT_FALSE(tokenFileExists());

  // The keyring answers again: signing out removes what was left, without asking the service.
  refusing->setFailing({});
  auto again = run(client(refusing).signOut());
  ASSERT_TRUE(again.has_value()) << again.error().logDescription().toStdString();
  EXPECT_TRUE(refusing->inner().values().isEmpty());
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(CloudSessionTest, AnUnreadableSecretStillSignsOutLocally) {
  auto unreadable = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::read});
  auto signedOut = run(client(unreadable).signOut());
  ASSERT_TRUE(signedOut.has_value());
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(markerExists());
}

TEST_F(CloudSessionTest, RemovingTheSessionAloneLetsTheNextCallSignInAgain) {
  saveSession(QStringLiteral("tok"), SessionKind::device);
  ASSERT_TRUE(client().removeSessionToken().has_value());
  ASSERT_TRUE(client().removeSessionToken().has_value()) << "a missing file is no failure";
  serveDeviceSessions();
  serveAuthorized("GET", "/v1/account/me", {QStringLiteral("token-1")});
  EXPECT_TRUE(run(client().performAuthorized(QStringLiteral("v1/account/me"), std::nullopt)));
  EXPECT_EQ(server.requests("/v1/device/session").size(), 1u);
  client().clearSignedOutMarker();  // none there: ignored
}

}  // namespace
}  // namespace orvane
