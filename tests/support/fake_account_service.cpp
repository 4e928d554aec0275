/*
 * Plays the account part of the cloud service from maps in memory. The constructor registers a
 * handler for each route on the fake server, and a device session, a verified login or a recovery
 * hands out a token by which later requests find their account. Tests steer the replies through
 * switches and read the results back through account(), deviceAccount() and issuedCode(). Handlers
 * and test methods share one State and take its mutex, so a switch applies to requests that reach
 * their handler's body afterwards.
 */
#include "fake_account_service.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <thread>

namespace orvane::test {

// The methods in here don't lock: whoever calls them must already hold the mutex.
struct FakeAccountService::State {
  mutable std::mutex mutex;
  std::map<QString, AccountRecord> accounts;                 // by number
  std::map<QString, QString> deviceAccounts;                 // device hash → number
  // An account may have several tokens at once, since issuing a new one leaves the earlier ones in
  // place.
  std::map<QString, QString> tokens;                         // token → number
  std::map<QString, QString> loginCodes;                     // e-mail → code
  std::map<QString, std::pair<QString, QString>> bindCodes;  // number → {e-mail, code}
  // Kept apart from the pending codes because those are erased on use, while a test may still ask
  // for the code afterwards.
  std::map<QString, QString> lastCodes;                      // e-mail → last code mailed
  // Set by the first device session and not changed later, even when the device moves to another
  // account.
  std::optional<QString> firstDeviceAccount;
  // Three states: true and false are reported as they are, and no value makes the status route
  // answer 500.
  std::optional<bool> emailAvailable;
  std::chrono::milliseconds latency{0};
  bool holdStarts = false;
  bool refuseDeletion = false;
  bool rejectLogOut = false;
  bool failLogOut = false;
  bool withholdCodes = false;
  bool failRotation = false;
  int nextNumber = 1;
  int nextToken = 1;
  int nextCode = 0;

  // Codes are predictable yet distinct: the first is 314159, the second 314270, padded to six
  // digits.
  QString newCode() {
    return QStringLiteral("%1").arg(314159 + 111 * nextCode++, 6, 10, QChar('0'));
  }

  // The first account gets the number "1001-5678" and the recovery code "VRX-0001-ABCD-EFGH". The
  // returned reference stays valid while others are added, because a std::map doesn't move its
  // entries.
  AccountRecord& newAccount() {
    const int n = nextNumber++;
    const QString number = QStringLiteral("%1-%2").arg(1000 + n, 4, 10, QChar('0')).arg(5678);
    AccountRecord record{number, QStringLiteral("VRX-%1-ABCD-EFGH").arg(n, 4, 10, QChar('0')),
                         std::nullopt};
    return accounts[number] = record;
  }

  QString issueToken(const QString& number) {
    const QString token = QStringLiteral("acct-token-%1").arg(nextToken++);
    tokens[token] = number;
    return token;
  }

  std::optional<QString> numberOf(const RecordedRequest& request) const {
    const QString bearer = QString::fromUtf8(request.header("Authorization").value_or(""));
    if (!bearer.startsWith(QStringLiteral("Bearer "))) return std::nullopt;
    const auto it = tokens.find(bearer.mid(7));
    // A token counts only while its account exists, so deleting the account is enough to turn its
    // tokens away.
    if (it == tokens.end() || !accounts.contains(it->second)) return std::nullopt;
    return it->second;
  }
};

namespace {

QJsonObject accountJson(const FakeAccountService::AccountRecord& record) {
  QJsonObject object{{"accountNumber", record.number}};
  // The key is present even without an address, as an explicit null.
  object.insert("email", record.email ? QJsonValue(*record.email) : QJsonValue(QJsonValue::Null));
  return object;
}

ScriptedReply reply(int status, const QJsonObject& body) {
  return ScriptedReply::json(status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

ScriptedReply failure(int status, const char* error) {
  return reply(status, QJsonObject{{"error", QString::fromLatin1(error)}});
}

ScriptedReply signedIn(FakeAccountService::State& state, const QString& number,
                       bool withRecoveryCode) {
  const auto& record = state.accounts.at(number);
  QJsonObject body{{"token", state.issueToken(number)}, {"account", accountJson(record)}};
  if (withRecoveryCode) body.insert("recoveryCode", record.recoveryCode);
  return reply(200, body);
}

}  // namespace

FakeAccountService::FakeAccountService(FakeCloudServer& server)
    : state_(std::make_shared<State>()) {
  // The handlers stay registered on the server and may outlive this object, so they hold the state
  // weakly and answer 503 once it's gone.
  const std::weak_ptr<State> weak = state_;
  // Each route: wait the latency, then answer under the lock.
  auto route = [&server, weak](const QByteArray& method, const QByteArray& path, auto body) {
    server.respond(method, path, [weak, body](const RecordedRequest& request) {
      auto state = weak.lock();
      if (!state) return failure(503, "gone");
      std::chrono::milliseconds latency;
      {
        std::lock_guard lock(state->mutex);
        // Copied under a short lock so that the sleep happens without it; otherwise a slow reply
        // would block the setters and the other requests.
        latency = state->latency;
      }
      if (latency.count() > 0) std::this_thread::sleep_for(latency);
      // Taken again after the wait, so the body sees switches changed in the meantime. Declared
      // after `state`, the lock is released before the last reference can free the mutex. Bodies
      // run entirely under it and must not call the public methods, which would lock the same
      // mutex again.
      std::lock_guard lock(state->mutex);
      return body(*state, request, request.jsonBody());
    });
  };

  route("POST", "/v1/device/session",
        [](State& state, const RecordedRequest&, const QJsonObject& in) {
          const QString hash = in.value("deviceHash").toString();
          bool created = false;
          // An unknown device gets a new account; a known one gets its account again, with a fresh
          // token.
          if (!state.deviceAccounts.contains(hash)) {
            state.deviceAccounts[hash] = state.newAccount().number;
            created = true;
          }
          const QString number = state.deviceAccounts[hash];
          if (!state.firstDeviceAccount) state.firstDeviceAccount = number;
          // The recovery code goes out only with the session that created the account, and not
          // even then when codes are withheld.
          return signedIn(state, number, created && !state.withholdCodes);
        });
  route("GET", "/v1/account/me",
        [](State& state, const RecordedRequest& request, const QJsonObject&) {
          const auto number = state.numberOf(request);
          if (!number) return failure(401, "invalid_token");
          return reply(200, accountJson(state.accounts.at(*number)));
        });
  route("GET", "/v1/email/status", [](State& state, const RecordedRequest&, const QJsonObject&) {
    if (!state.emailAvailable) return failure(500, "internal");
    return reply(200, QJsonObject{{"available", *state.emailAvailable}});
  });
  route("POST", "/v1/email/login/start",
        [](State& state, const RecordedRequest&, const QJsonObject& in) {
          // An empty optional doesn't equal false, so with the availability unset a code is still
          // issued; only an explicit false refuses.
          if (state.emailAvailable == false) return failure(503, "email_unavailable");
          const QString email = in.value("email").toString();
          const QString code = state.newCode();
          // A second start for the same address replaces the code, and the earlier one stops
          // working. Whether an account has the address isn't looked at here.
          state.loginCodes[email] = code;
          state.lastCodes[email] = code;
          ScriptedReply accepted = ScriptedReply::json(202, "{}");
          // The code is recorded before the reply is held back, so issuedCode() can already return
          // it.
          accepted.stallBeforeReply = state.holdStarts;
          return accepted;
        });
  route("POST", "/v1/email/login/verify",
        [](State& state, const RecordedRequest&, const QJsonObject& in) {
          const QString email = in.value("email").toString();
          const auto code = state.loginCodes.find(email);
          if (code == state.loginCodes.end() || code->second != in.value("code").toString()) {
            return failure(400, "invalid_code");
          }
          // A code works once. It's spent even when no account turns out to have the address.
          state.loginCodes.erase(code);
          for (const auto& [number, record] : state.accounts) {
            if (record.email == email) {
              // Links the device to this account, so its next device session signs in here and not
              // to its former account.
              state.deviceAccounts[in.value("deviceHash").toString()] = number;
              return signedIn(state, number, false);
            }
          }
          return failure(400, "invalid_code");
        });
  route("POST", "/v1/account/recover",
        [](State& state, const RecordedRequest&, const QJsonObject& in) {
          const QString code = in.value("recoveryCode").toString().toUpper();
          const QString number = in.value("accountNumber").toString();
          for (const auto& [known, record] : state.accounts) {
            // Upper and lower case don't matter and the number may be left out:
            // "vrx-0001-abcd-efgh" alone finds the first created account, while a number that is
            // given must match as well.
            if (record.recoveryCode.toUpper() == code && (number.isEmpty() || number == known)) {
              state.deviceAccounts[in.value("deviceHash").toString()] = known;
              // Recovery returns the code even while withholdRecoveryCodes() is on, as that switch
              // covers only new device accounts.
              return signedIn(state, known, true);
            }
          }
          return failure(400, "invalid_recovery_code");
        });
  route("POST", "/v1/account/recovery",
        [](State& state, const RecordedRequest& request, const QJsonObject&) {
          const auto number = state.numberOf(request);
          if (!number) return failure(401, "invalid_token");
          if (state.failRotation) return failure(500, "internal");
          auto& record = state.accounts.at(*number);
          // Replaces the old code, which no longer recovers the account. The counter is shared
          // with the tokens: after "acct-token-1" the first rotation gives "VRX-ROTATED-2".
          record.recoveryCode = QStringLiteral("VRX-ROTATED-%1").arg(state.nextToken++);
          return reply(200,
                       QJsonObject{{"recoveryCode", record.recoveryCode}, {"token", QJsonValue()}});
        });
  route("POST", "/v1/account/email/start",
        [](State& state, const RecordedRequest& request, const QJsonObject& in) {
          const auto number = state.numberOf(request);
          if (!number) return failure(401, "invalid_token");
          const QString email = in.value("email").toString();
          const QString code = state.newCode();
          // One pending address per account: starting again with another address drops the first,
          // and its code with it.
          state.bindCodes[*number] = {email, code};
          state.lastCodes[email] = code;
          ScriptedReply accepted = ScriptedReply::json(202, "{}");
          accepted.stallBeforeReply = state.holdStarts;
          return accepted;
        });
  route("POST", "/v1/account/email/confirm",
        [](State& state, const RecordedRequest& request, const QJsonObject& in) {
          const auto number = state.numberOf(request);
          if (!number) return failure(401, "invalid_token");
          const auto pending = state.bindCodes.find(*number);
          // The address must match as well as the code, so a code mailed to one address can't
          // confirm another. A wrong attempt leaves the pending entry for a further try.
          if (pending == state.bindCodes.end() ||
              pending->second.first != in.value("email").toString() ||
              pending->second.second != in.value("code").toString()) {
            return failure(400, "invalid_code");
          }
          auto& record = state.accounts.at(*number);
          // The address is copied before the erase below, which invalidates `pending`.
          record.email = pending->second.first;
          state.bindCodes.erase(pending);
          return reply(200, QJsonObject{{"account", accountJson(record)}});
        });
  route("POST", "/v1/account/email/unbind",
        [](State& state, const RecordedRequest& request, const QJsonObject&) {
          const auto number = state.numberOf(request);
          if (!number) return failure(401, "invalid_token");
          auto& record = state.accounts.at(*number);
          // Also succeeds when no address is bound. Afterwards a login by e-mail no longer finds
          // this account.
          record.email.reset();
          return reply(200, QJsonObject{{"account", accountJson(record)}});
        });
  route("POST", "/v1/account/logout",
        [](State& state, const RecordedRequest& request, const QJsonObject&) {
          // Tested before the token, so a failing log-out answers 500 even to a request with a bad
          // token, and wins when both log-out switches are on.
          if (state.failLogOut) return failure(500, "internal");
          if (state.rejectLogOut || !state.numberOf(request)) return failure(401, "invalid_token");
          return reply(200, QJsonObject{{"ok", true}});
        });
  route("POST", "/v1/account/delete",
        [](State& state, const RecordedRequest& request, const QJsonObject&) {
          const auto number = state.numberOf(request);
          if (!number) return failure(401, "invalid_token");
          // A refusal comes with status 200, so a client has to read "deleted" and can't go by the
          // status.
          if (state.refuseDeletion) return reply(200, QJsonObject{{"deleted", false}});
          state.accounts.erase(*number);
          return reply(200, QJsonObject{{"deleted", true}});
        });
}

void FakeAccountService::setEmailAvailable(std::optional<bool> available) {
  std::lock_guard lock(state_->mutex);
  state_->emailAvailable = available;
}

// A request already waiting keeps the latency it copied; the new value applies to requests that
// arrive later.
void FakeAccountService::setLatency(std::chrono::milliseconds latency) {
  std::lock_guard lock(state_->mutex);
  state_->latency = latency;
}

void FakeAccountService::holdEmailStarts(bool hold) {
  std::lock_guard lock(state_->mutex);
  state_->holdStarts = hold;
}

void FakeAccountService::refuseDeletion(bool refuse) {
  std::lock_guard lock(state_->mutex);
  state_->refuseDeletion = refuse;
}

void FakeAccountService::withholdRecoveryCodes(bool withhold) {
  std::lock_guard lock(state_->mutex);
  state_->withholdCodes = withhold;
}

void FakeAccountService::failRotation(bool fail) {
  std::lock_guard lock(state_->mutex);
  state_->failRotation = fail;
}

void FakeAccountService::failLogOut(bool fail) {
  std::lock_guard lock(state_->mutex);
  state_->failLogOut = fail;
}

void FakeAccountService::rejectLogOut(bool reject) {
  std::lock_guard lock(state_->mutex);
  state_->rejectLogOut = reject;
}

// Replaces an account that has the same number, and tokens issued for that number then lead to the
// new record. No device is linked to it.
FakeAccountService::AccountRecord FakeAccountService::addAccount(const QString& number,
                                                                 const QString& recoveryCode,
                                                                 std::optional<QString> email) {
  std::lock_guard lock(state_->mutex);
  return state_->accounts[number] = AccountRecord{number, recoveryCode, std::move(email)};
}

// Returns a copy, so later requests don't change what the test holds.
std::optional<FakeAccountService::AccountRecord> FakeAccountService::account(
    const QString& number) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->accounts.find(number);
  if (it == state_->accounts.end()) return std::nullopt;
  return it->second;
}

// Empty before the first device session and again once that account is deleted.
std::optional<FakeAccountService::AccountRecord> FakeAccountService::deviceAccount() const {
  std::lock_guard lock(state_->mutex);
  if (!state_->firstDeviceAccount) return std::nullopt;
  const auto it = state_->accounts.find(*state_->firstDeviceAccount);
  if (it == state_->accounts.end()) return std::nullopt;
  return it->second;
}

// Covers codes from both the login and the binding route, whichever came last for the address. A
// code stays readable after use, so getting one doesn't mean it still works.
std::optional<QString> FakeAccountService::issuedCode(const QString& email) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->lastCodes.find(email);
  if (it == state_->lastCodes.end()) return std::nullopt;
  return it->second;
}

}  // namespace orvane::test
