/*
 * Runs the account operations of a cloud client against a scripted server and checks what was
 * sent, what was returned and what stayed in the session file, the signed-out marker and the
 * credential store. A test usually signs in or writes the marker, scripts a reply, runs the
 * coroutine to its end with run() and then compares. signIn() empties the request log, so requests
 * looked up later belong to the operation under test. Several cases cover partial success, where
 * the service has acted but this computer could not keep the result.
 */
#include "cloud/account_endpoints.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonDocument>

#include "cloud/cloud_client.h"
#include "support/cloud_client_fixture.h"
#include "support/failing_credential_store.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

using test::FailingCredentialStore;
using test::ScriptedReply;
using Operation = FailingCredentialStore::Operation;

class CloudAccountTest : public test::CloudClientTest {
 protected:
  // Leaves a saved session whose token the tests expect as token-1. The log is cleared because
  // signing in sends requests of its own. A failed ASSERT here only leaves this helper; the
  // calling test goes on.
  void signIn() {
    serveDeviceSessions();
    ASSERT_TRUE(run(client().authorization().startDeviceSession(false)).has_value());
    server.clearRequests();
  }
  void writeMarker() {
    ASSERT_TRUE(
        files::makeDirectories(QFileInfo(client().sessionFiles().signedOutMarkerPath()).path()));
    ASSERT_TRUE(files::writeAtomic(client().sessionFiles().signedOutMarkerPath(), "signed-out"));
  }
  bool markerExists() { return QFileInfo::exists(client().sessionFiles().signedOutMarkerPath()); }
  QString deviceHash() { return *run(client().identity().deviceHash(false)); }
  std::optional<QString> recoveryCode() {
    return store->value(client().identity().recoveryCodeKey());
  }

  // Japanese for the whole test: the e-mail requests are expected to carry "ja", without the
  // region of ja_JP.
  test::UiLanguage language_{"ja_JP"};
};

// --- Deletion --------------------------------------------------------------------------------

TEST_F(CloudAccountTest, DeletingConfirmedSignsOutLocally) {
  signIn();
  store->set(client().identity().recoveryCodeKey(), QStringLiteral("RC"));
  serveAuthorized("POST", "/v1/account/delete", {QStringLiteral("token-1")}, R"({"deleted":true})");
  // Read before the deletion, which empties the credential store, as the last check shows.
  const QString hash = deviceHash();
  ASSERT_TRUE(run(client().account().deleteAccount()).has_value());
  const auto sent = server.requests("/v1/account/delete");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(
      sent[0].jsonBody(),
      (QJsonObject{{"confirm", "delete"}, {"deviceHash", hash}, {"machineHash", "machine-1"}}));
  EXPECT_TRUE(markerExists());
  EXPECT_FALSE(client().sessionFiles().load().has_value());
  EXPECT_TRUE(store->values().isEmpty());
}

TEST_F(CloudAccountTest, DeletionNotConfirmedChangesNothing) {
  signIn();
  store->set(client().identity().recoveryCodeKey(), QStringLiteral("RC"));
  serveAuthorized("POST", "/v1/account/delete", {QStringLiteral("token-1")},
                  R"({"deleted":false})");
  // A reply that arrives but says false is reported as invalidResponse, and the local sign-out
  // must not happen without the service's confirmation.
  EXPECT_EQ(run(client().account().deleteAccount()).error(),
            CloudFailure(CloudError::invalidResponse()));
  EXPECT_FALSE(markerExists());
  EXPECT_TRUE(client().sessionFiles().load().has_value());
  // Two counts the recovery code set above and one entry the test does not write itself; a
  // confirmed deletion leaves none.
  EXPECT_EQ(store->values().size(), 2);
}

TEST_F(CloudAccountTest, WithoutAMachineIdentifierDeletionStillAsks) {
  // The machine hash is optional here: without it the key is left out and the request still goes
  // out. The e-mail sign-in below refuses instead.
  machine.reset();
  signIn();
  serveAuthorized("POST", "/v1/account/delete", {QStringLiteral("token-1")}, R"({"deleted":true})");
  ASSERT_TRUE(run(client().account().deleteAccount()).has_value());
  EXPECT_FALSE(server.requests("/v1/account/delete")[0].jsonBody().contains("machineHash"));
}

// --- Recovery --------------------------------------------------------------------------------

TEST_F(CloudAccountTest, RecoverySendsTheTrimmedCodeAndStoresItInUpperCase) {
  // The marker must exist at the start, or its absence at the end would prove nothing.
  writeMarker();
  server.script(
      "POST", "/v1/account/recover",
      {ScriptedReply::json(200, R"({"token":"rec-1","account":{"accountNumber":"A-9"}})")});
  // The code goes out trimmed but otherwise as typed, "abcd-efgh", and is kept as "ABCD-EFGH". The
  // account number is three spaces, trims to nothing and is therefore left out of the body.
  auto recovered = run(
      client().account().recoverAccount(QStringLiteral("  abcd-efgh\n"), QStringLiteral("   ")));
  ASSERT_TRUE(recovered.has_value()) << recovered.error().logDescription().toStdString();
  EXPECT_EQ(recovered->account.accountNumber, QStringLiteral("A-9"));
  EXPECT_FALSE(recovered->recoveryCode.has_value());
  const auto sent = server.requests("/v1/account/recover");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].jsonBody(), (QJsonObject{{"recoveryCode", "abcd-efgh"},
                                             {"deviceHash", deviceHash()},
                                             {"machineHash", "machine-1"}}));
  EXPECT_FALSE(sent[0].header("Authorization").has_value());
  EXPECT_EQ(recoveryCode(), QStringLiteral("ABCD-EFGH"));
  EXPECT_EQ(client().sessionFiles().load(),
            (SavedSession{QStringLiteral("rec-1"), SessionKind::device}));
  EXPECT_FALSE(markerExists()) << "signed in again";
}

TEST_F(CloudAccountTest, ARecoveryCodeReturnedByTheServiceIsKept) {
  server.script(
      "POST", "/v1/account/recover",
      {ScriptedReply::json(200, R"({"token":"rec-1","account":{},"recoveryCode":"NEW-CODE"})")});
  // The code in the reply wins over the typed one: "old-code" goes in, "NEW-CODE" is returned and
  // stored. An empty account object is enough for success.
  auto recovered =
      run(client().account().recoverAccount(QStringLiteral("old-code"), QStringLiteral(" 12345 ")));
  ASSERT_TRUE(recovered.has_value());
  EXPECT_EQ(recovered->recoveryCode, QStringLiteral("NEW-CODE"));
  EXPECT_EQ(recoveryCode(), QStringLiteral("NEW-CODE"));
  EXPECT_EQ(server.requests("/v1/account/recover")[0].jsonBody()["accountNumber"].toString(),
            QStringLiteral("12345"));
}

TEST_F(CloudAccountTest, ARefusedRecoveryStoresNothingAndKeepsTheMarker) {
  writeMarker();
  server.script("POST", "/v1/account/recover",
                {ScriptedReply::json(404, R"({"error":"invalid_recovery_code"})")});
  auto recovered = run(client().account().recoverAccount(QStringLiteral("x"), std::nullopt));
  EXPECT_EQ(recovered.error(),
            CloudFailure(CloudError::http(404, QStringLiteral("invalid_recovery_code"))));
  EXPECT_FALSE(server.requests("/v1/account/recover")[0].jsonBody().contains("accountNumber"));
  // A refusal leaves the local state alone: the typed code is not kept and the marker stays.
  EXPECT_FALSE(recoveryCode().has_value());
  EXPECT_TRUE(markerExists());
}

TEST_F(CloudAccountTest, RecoveryWhoseCodeCannotBeStoredFailsAfterSavingTheSession) {
  // Only writes of the recovery code key fail; writes under other keys still work, so the
  // operation gets as far as storing the code.
  auto failing = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::write});
  failing->setFailingKeys({client().identity().recoveryCodeKey()});
  writeMarker();
  server.script("POST", "/v1/account/recover",
                {ScriptedReply::json(200, R"({"token":"rec-1","account":{}})")});
  auto recovered =
      run(client(failing).account().recoverAccount(QStringLiteral("code"), std::nullopt));
  // The checks show the order of the steps: the session is saved, then storing the code fails, and
  // the marker is still there because its removal comes later. The caller gets an error although a
  // session now exists.
  EXPECT_EQ(recovered.error(), CloudFailure(CloudError::credentialsUnavailable(false)));
  EXPECT_TRUE(client().sessionFiles().load().has_value());
  EXPECT_TRUE(markerExists());
}

// --- E-mail ----------------------------------------------------------------------------------

TEST_F(CloudAccountTest, EmailAvailabilityNeverFails) {
  struct Case {
    ScriptedReply reply;
    std::optional<bool> expected;
  };
  // Only a successful reply with the field gives an answer. Extra fields are ignored; a missing
  // field, a body that is not JSON and a status of 500 give nothing, even though the last body
  // says true.
  const std::vector<Case> cases = {
      {ScriptedReply::json(200, R"({"available":true})"), true},
      {ScriptedReply::json(200, R"({"available":false,"extra":1})"), false},
      {ScriptedReply::json(200, "{}"), std::nullopt},
      {ScriptedReply::json(200, "not json"), std::nullopt},
      {ScriptedReply::json(500, R"({"available":true})"), std::nullopt},
  };
  for (const Case& c : cases) {
    server.script("GET", "/v1/email/status", {c.reply});
    EXPECT_EQ(run(client().account().emailLoginAvailability()), c.expected) << c.reply.body.data();
  }
  EXPECT_EQ(server.requests("/v1/email/status")[0].method, "GET");
}

TEST_F(CloudAccountTest, StartingAnEmailSignInSendsTheLanguage) {
  server.script("POST", "/v1/email/login/start", {ScriptedReply::json(202, "")});
  ASSERT_TRUE(
      run(client().account().startEmailLogin(QStringLiteral(" me@example.com \n"))).has_value());
  EXPECT_EQ(
      server.requests("/v1/email/login/start")[0].jsonBody(),
      (QJsonObject{{"email", "me@example.com"}, {"language", "ja"}, {"machineHash", "machine-1"}}));
}

TEST_F(CloudAccountTest, EmailSignInWithoutAMachineIdentifierSendsNothing) {
  machine.reset();
  // The e-mail sign-in needs the machine hash and gives up before the first request. Status 0 goes
  // with a failure for which there was no HTTP reply.
  const CloudFailure unavailable(CloudError::http(0, QStringLiteral("machine_unavailable")));
  EXPECT_EQ(run(client().account().startEmailLogin(QStringLiteral("a@b.c"))).error(), unavailable);
  EXPECT_EQ(run(client().account().verifyEmailLogin(QStringLiteral("a@b.c"), QStringLiteral("123")))
                .error(),
            unavailable);
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(store->values().isEmpty()) << "no device secret made either";
}

TEST_F(CloudAccountTest, VerifyingAnEmailSignInSignsThisComputerIn) {
  writeMarker();
  server.script(
      "POST", "/v1/email/login/verify",
      {ScriptedReply::json(
          200,
          R"({"token":"mail-1","account":{"email":"me@example.com"},"recoveryCode":"RC-2"})")});
  auto account = run(client().account().verifyEmailLogin(QStringLiteral("me@example.com "),
                                                         QStringLiteral(" 123456 ")));
  ASSERT_TRUE(account.has_value());
  EXPECT_EQ(account->email, QStringLiteral("me@example.com"));
  EXPECT_EQ(server.requests("/v1/email/login/verify")[0].jsonBody(),
            (QJsonObject{{"email", "me@example.com"},
                         {"code", "123456"},
                         {"deviceHash", deviceHash()},
                         {"machineHash", "machine-1"}}));
  // Saved as a device session, not as SessionKind::email, although it came from an e-mail code.
  EXPECT_EQ(client().sessionFiles().load(),
            (SavedSession{QStringLiteral("mail-1"), SessionKind::device}));
  EXPECT_EQ(recoveryCode(), QStringLiteral("RC-2"));
  EXPECT_FALSE(markerExists());
}

TEST_F(CloudAccountTest, BindingAndUnbindingTheSignInEmail) {
  signIn();
  serveAuthorized("POST", "/v1/account/email/start", {QStringLiteral("token-1")}, "");
  serveAuthorized("POST", "/v1/account/email/confirm", {QStringLiteral("token-1")},
                  R"({"account":{"accountNumber":"A-1","email":"me@example.com"}})");
  serveAuthorized("POST", "/v1/account/email/unbind", {QStringLiteral("token-1")},
                  R"({"account":{"accountNumber":"A-1","email":null}})");
  // Taken away after the sign-in: binding and unbinding work without the machine identifier, and
  // the exact body comparisons below show that no machineHash is sent.
  machine.reset();
  ASSERT_TRUE(
      run(client().account().startEmailBinding(QStringLiteral(" me@example.com"))).has_value());
  EXPECT_EQ(server.requests("/v1/account/email/start")[0].jsonBody(),
            (QJsonObject{{"email", "me@example.com"}, {"language", "ja"}}));

  auto bound = run(client().account().confirmEmailBinding(QStringLiteral("me@example.com"),
                                                          QStringLiteral(" 42 ")));
  ASSERT_TRUE(bound.has_value());
  EXPECT_EQ(*bound, (Account{QStringLiteral("A-1"), QStringLiteral("me@example.com")}));
  EXPECT_EQ(server.requests("/v1/account/email/confirm")[0].jsonBody(),
            (QJsonObject{{"email", "me@example.com"}, {"code", "42"}}));

  auto unbound = run(client().account().unbindEmail());
  ASSERT_TRUE(unbound.has_value());
  EXPECT_EQ(*unbound, (Account{QStringLiteral("A-1"), std::nullopt}));
  const auto unbind = server.requests("/v1/account/email/unbind");
  // The unbind has no fields to send, yet the body is an empty JSON object with its content type,
  // not an empty body.
  EXPECT_EQ(unbind[0].body, "{}");
  EXPECT_EQ(unbind[0].header("Content-Type"), QByteArray("application/json"));
}

TEST_F(CloudAccountTest, AConfirmationReplyWithoutAccountIsADecodingError) {
  signIn();
  serveAuthorized("POST", "/v1/account/email/confirm", {QStringLiteral("token-1")},
                  R"({"ok":true})");
  auto bound =
      run(client().account().confirmEmailBinding(QStringLiteral("a@b.c"), QStringLiteral("1")));
  // Valid JSON that lacks the account is a decodingError, unlike the invalidResponse of an
  // unconfirmed deletion.
  ASSERT_FALSE(bound.has_value());
  EXPECT_NE(bound.error().decodingError(), nullptr);
}

// --- Renewing the recovery code --------------------------------------------------------------

TEST_F(CloudAccountTest, ANewCodeWithoutTokenIsStoredAsReceived) {
  signIn();
  serveAuthorized("POST", "/v1/account/recovery", {QStringLiteral("token-1")},
                  R"({"recoveryCode":"new-Code"})");
  auto rotated = run(client().account().rotateRecoveryCode());
  ASSERT_TRUE(rotated.has_value());
  EXPECT_EQ(rotated->recoveryCode, QStringLiteral("new-Code"));
  EXPECT_FALSE(rotated->localFailure.has_value());
  // Kept as received, mixed case included, unlike a typed code, which recovery stores in upper
  // case.
  EXPECT_EQ(recoveryCode(), QStringLiteral("new-Code"));
  // Without a token in the reply the saved session stays as it was.
  EXPECT_EQ(client().sessionFiles().load()->token, QStringLiteral("token-1"));
  EXPECT_EQ(server.requests("/v1/account/recovery")[0].jsonBody(),
            (QJsonObject{{"deviceHash", deviceHash()}}));
}

TEST_F(CloudAccountTest, ANewTokenKeepsTheKindOfTheSavedSession) {
  // Written directly, because the session must be of the e-mail kind: a device session could not
  // show that the kind is carried over to the new token.
  ASSERT_TRUE(
      client().sessionFiles().write(SavedSession{QStringLiteral("mail"), SessionKind::email}));
  serveAuthorized("POST", "/v1/account/recovery", {QStringLiteral("mail")},
                  R"({"recoveryCode":"RC-3","token":"mail-2","account":{}})");
  auto rotated = run(client().account().rotateRecoveryCode());
  ASSERT_TRUE(rotated.has_value());
  EXPECT_FALSE(rotated->localFailure.has_value());
  EXPECT_EQ(client().sessionFiles().load(),
            (SavedSession{QStringLiteral("mail-2"), SessionKind::email}));
  EXPECT_EQ(recoveryCode(), QStringLiteral("RC-3"));
}

TEST_F(CloudAccountTest, ATokenWithoutAccountStillKeepsAndReturnsTheNewCode) {
  signIn();
  // Stands for the old code, which the service has replaced; the check below proves that it does
  // not linger in the store.
  store->set(client().identity().recoveryCodeKey(), QStringLiteral("VOIDED"));
  serveAuthorized("POST", "/v1/account/recovery", {QStringLiteral("token-1")},
                  R"({"recoveryCode":"RC-4","token":"token-x"})");
  auto rotated = run(client().account().rotateRecoveryCode());
  ASSERT_TRUE(rotated.has_value());
  EXPECT_EQ(rotated->recoveryCode, QStringLiteral("RC-4"));
  // Success with a note: token-x came without an account and is not saved, so the session keeps
  // token-1, but the call still hands back RC-4, the code that is now valid.
  ASSERT_TRUE(rotated->localFailure.has_value());
  EXPECT_NE(rotated->localFailure->decodingError(), nullptr);
  EXPECT_EQ(recoveryCode(), QStringLiteral("RC-4"));
  EXPECT_EQ(client().sessionFiles().load()->token, QStringLiteral("token-1"));
}

TEST_F(CloudAccountTest, ACodeThatCannotBeKeptIsStillHandedBack) {
  signIn();
  auto failing = std::make_shared<FailingCredentialStore>(QSet<Operation>{Operation::write});
  failing->setFailingKeys({client().identity().recoveryCodeKey()});
  // client(failing) works on this separate store, so the device secret is put straight into its
  // inner store.
  failing->inner().set(CloudDeviceIdentity::kDeviceSecretKey, secret());
  serveAuthorized("POST", "/v1/account/recovery", {QStringLiteral("token-1")},
                  R"({"recoveryCode":"RC-5","token":"token-5","account":{}})");
  auto rotated = run(client(failing).account().rotateRecoveryCode());
  ASSERT_TRUE(rotated.has_value());
  EXPECT_EQ(rotated->recoveryCode, QStringLiteral("RC-5"));
  ASSERT_TRUE(rotated->localFailure.has_value());
  // The failed write of the code does not stop the token from being saved: token-5 replaces
  // token-1, while the failure travels in localFailure beside RC-5.
  EXPECT_EQ(*rotated->localFailure, CloudFailure(CloudError::credentialsUnavailable(false)));
  EXPECT_EQ(client().sessionFiles().load()->token, QStringLiteral("token-5"))
      << "the new token is kept";
}

TEST_F(CloudAccountTest, ARotationReplyWithoutCodeFails) {
  signIn();
  serveAuthorized("POST", "/v1/account/recovery", {QStringLiteral("token-1")}, R"({"token":"t"})");
  auto rotated = run(client().account().rotateRecoveryCode());
  // Without a code there is nothing to show the user, so the whole call fails and the token "t"
  // that came along is not saved.
  ASSERT_FALSE(rotated.has_value());
  EXPECT_NE(rotated.error().decodingError(), nullptr);
  EXPECT_EQ(client().sessionFiles().load()->token, QStringLiteral("token-1"));
}

}  // namespace
}  // namespace orvane
