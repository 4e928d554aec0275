#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QUrl>
#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "cloud/account.h"
#include "cloud/cloud_error.h"
#include "cloud/cloud_failure.h"
#include "cloud/credential_access.h"
#include "cloud/saved_session.h"
#include "foundation/files.h"
#include "foundation/scheduler.h"
#include "model/text/app_language.h"
#include "platform/net/http_request.h"
#include "platform/net/http_transport.h"

namespace orvane {

class BackgroundPool;
struct AIRequest;

// What a client is made of besides its base address. The recipe fills it with the process-wide
// services; tests pass fakes.
struct CloudClientServices {
  std::shared_ptr<platform::HttpTransport> transport;
  // Where the blocking HTTP calls run.
  BackgroundPool* httpPool = nullptr;
  CredentialAccess credentials;
  // The opaque machine identifier some request bodies carry; may give nothing.
  std::function<std::optional<QString>()> machineHash;
  // The application's support folder; the saved sessions live below it.
  QString directory;
};

// The client of the product's cloud service. A value that every user builds for itself by the
// same recipe (make()); copies share the transport and the credential store and hold no
// mutable state. The files and keyring items it keeps are shared by every client of the same
// base address.
//
// Operations are coroutines on the main thread; blocking work (HTTP, keyring) runs on worker
// pools. A client may be dropped while its operations run: they hold their own copy.
class CloudClient {
 public:
  using StringMap = QMap<QString, QString>;

  static constexpr Duration kJsonCallTimeout = std::chrono::seconds(20);
  static inline const QString kDeviceSecretKey = QStringLiteral("device-secret");

  // The reply of the sign-in endpoints.
  struct Session {
    QString token;
    Account account;
    std::optional<QString> recoveryCode;

    static std::expected<Session, json::JsonError> decode(const QByteArray& bytes);
  };

  // A saved sign-in: the account and the recovery code the reply carried.
  struct SignedIn {
    Account account;
    std::optional<QString> recoveryCode;
  };

  // A renewed recovery code. `localFailure`: the code could not be kept on this computer, or
  // the new token could not be saved; the code is valid at the service all the same and must
  // be shown to the user.
  struct RecoveryCodeRotation {
    QString recoveryCode;
    std::optional<CloudFailure> localFailure;
  };

  // --- Base address ---------------------------------------------------------------------

  // The configured base address, not yet checked: $ORVANE_API_URL when set and not blank,
  // else the build setting ORVANE_INFO_API_URL when not blank, else the development address.
  static QString configuredBaseUrlString();
  static QString developmentBaseUrlString();
  // https, or http to 127.0.0.1, localhost or [::1]; a host; no user, password, query or
  // fragment; an empty path or "/". Whitespace at both ends is ignored.
  static std::expected<QUrl, CloudError> checkedBaseUrl(const QString& text);

  // --- Building -------------------------------------------------------------------------

  // The recipe: the configured base address with the process-wide transport and HTTP pool,
  // the system keyring behind a 5 s time-out, the machine identifier and the standard folder.
  static std::expected<CloudClient, CloudError> make(Scheduler& scheduler);
  static std::expected<CloudClient, CloudError> make(const QString& baseAddress,
                                                     CloudClientServices services);
  // The application's support folder (for "unbundled" when there is no bundle identifier).
  static QString standardDirectory();

  const QUrl& baseUrl() const { return baseUrl_; }
  // The base address as one absolute string; it keys the session files and the recovery code.
  QString baseUrlString() const;
  const QString& directory() const { return services_->directory; }
  const CredentialAccess& credentials() const { return services_->credentials; }
  const std::shared_ptr<platform::HttpTransport>& transport() const { return services_->transport; }
  BackgroundPool& httpPool() const { return *services_->httpPool; }
  std::optional<QString> machineHash() const;

  // --- Requests -------------------------------------------------------------------------

  // `path` is relative to the base address and may end in "?" and a percent-encoded query.
  platform::HttpRequest makeRequest(const QString& path, const QByteArray& method,
                                    const std::optional<QString>& token, Duration timeout) const;
  // The JSON call: POST with the body as a JSON object when there is one, else GET; 20 s idle
  // time-out. Returns a 2xx reply (callers read its body); other statuses fail with
  // http(status, code); transport failures are passed on. (The reply is returned whole because
  // a coroutine result of std::expected<QByteArray, …> does not compile with QCoro on GCC 12.)
  QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> perform(
      QString path, std::optional<StringMap> body, std::optional<QString> token,
      StringMap headers = {}) const;
  // http(status, the "error" of a JSON failure body when there is one).
  static CloudError cloudError(int status, const QByteArray& body);

  // --- Device identity ------------------------------------------------------------------

  // "recovery-code-" + sha256Hex(baseUrlString()).
  QString recoveryCodeKey() const;
  // The device hash: SHA-256 of a fixed prefix and the device secret. Creates and stores the
  // secret when there is none (or a new one when `regenerate`), one creator at a time in the
  // whole process.
  QCoro::Task<std::expected<QString, CloudError>> deviceHash(bool regenerate) const;

  // --- Saved session --------------------------------------------------------------------

  QString sessionFilePath(const QString& suffix) const;
  QString sessionTokenFilePath() const;
  QString signedOutMarkerPath() const;
  // Nothing when the file is missing, unreadable or not a saved session.
  std::optional<SavedSession> loadSavedSession() const;
  bool hasSignedOutMarker() const;
  // A token of visible ASCII (33–126) only, not empty.
  static bool isUsableToken(const QString& token);

  // Decodes a sign-in reply, keeps its non-empty recovery code in the keyring, then saves the
  // token with `kind`.
  QCoro::Task<std::expected<SignedIn, CloudFailure>> saveSession(QByteArray reply,
                                                                 SessionKind kind) const;
  // Writes the saved-session file (folder 0700, file 0600, atomically).
  std::expected<void, files::FileError> writeSavedSession(const SavedSession& session) const;
  // Signs this computer in with its device hash. Without `ignoringSignOut`: refused after a
  // sign-out, and concurrent calls for one base address share one request. With it: a new
  // device secret, hence a new account.
  QCoro::Task<std::expected<Account, CloudFailure>> startDeviceSession(bool ignoringSignOut) const;
  // A JSON call with the saved token: signs in first when there is no session, renews once
  // after a 401 (never for an e-mail session).
  QCoro::Task<std::expected<platform::HttpResponse, CloudFailure>> performAuthorized(
      QString path, std::optional<StringMap> body, StringMap headers = {}) const;
  // A new token for callers that send their own requests.
  QCoro::Task<std::expected<QString, CloudFailure>> renewedSessionToken() const;
  // Tells the service, then signs out locally.
  QCoro::Task<std::expected<void, CloudFailure>> signOut() const;
  // Writes the signed-out marker, removes the saved session, the device secret and the
  // recovery code, in this order; stops at the first failure. Safe to repeat.
  QCoro::Task<std::expected<void, CloudFailure>> markSignedOut() const;
  // A missing file is no failure.
  std::expected<void, files::FileError> removeSessionToken() const;
  // Never fails.
  void clearSignedOutMarker() const;

  // --- Account endpoints ----------------------------------------------------------------

  QCoro::Task<std::expected<void, CloudFailure>> deleteAccount() const;
  QCoro::Task<std::expected<SignedIn, CloudFailure>> recoverAccount(
      QString recoveryCode, std::optional<QString> accountNumber) const;
  // Nothing when the request or its reply failed.
  QCoro::Task<std::optional<bool>> emailLoginAvailability() const;
  QCoro::Task<std::expected<void, CloudFailure>> startEmailLogin(QString email) const;
  QCoro::Task<std::expected<Account, CloudFailure>> verifyEmailLogin(QString email,
                                                                     QString code) const;
  QCoro::Task<std::expected<void, CloudFailure>> startEmailBinding(QString email) const;
  QCoro::Task<std::expected<Account, CloudFailure>> confirmEmailBinding(QString email,
                                                                        QString code) const;
  QCoro::Task<std::expected<Account, CloudFailure>> unbindEmail() const;
  QCoro::Task<std::expected<RecoveryCodeRotation, CloudFailure>> rotateRecoveryCode() const;

  // --- AI stream ------------------------------------------------------------------------

  using TextUpdate = std::function<void(const QString& text)>;
  // Posts `request` (snake-case JSON) to "v1/ai/stream" and reads the event stream, passing
  // the whole answer so far to `onUpdate` after every event that added text; gives the answer
  // as accumulated. `timeout` is the transfer's idle time-out; cancelling `cancellation` aborts
  // the transfer. Blocks: call it off the main thread. Any thread; no main-thread state used.
  std::expected<QString, CloudFailure> streamAI(const AIRequest& request,
                                                const std::optional<QString>& token,
                                                Duration timeout, const TextUpdate& onUpdate,
                                                const CancellationToken& cancellation) const;

  // The "language" value of the e-mail requests: "en", "ko", "ja", "zh-Hans", "zh-Hant".
  static QString languageValue(AppLanguage language);

 private:
  CloudClient(QUrl baseUrl, std::shared_ptr<const CloudClientServices> services);

  QUrl baseUrl_;
  std::shared_ptr<const CloudClientServices> services_;
};

}  // namespace orvane
