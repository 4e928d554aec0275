#pragma once

#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

#include "cloud/cloud_error.h"
#include "cloud/credential_access.h"

namespace orvane {

class AccountEndpoints;
class AIStream;
class BackgroundPool;
class CloudAuthorization;
class CloudConnection;
class CloudDeviceIdentity;
class CloudEndpoint;
class SavedSessionFiles;
class Scheduler;

namespace platform {
class HttpTransport;
}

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

// The client of the product's cloud service: the parts that talk to one base address, built
// together and handed out to the callers that need them. A value that every user builds for
// itself by the same recipe (make()); copies share the parts, which hold no mutable state. The
// files and keyring items they keep are shared by every client of the same base address.
//
// Operations are coroutines on the main thread; blocking work (HTTP, keyring) runs on worker
// pools. A client may be dropped while its operations run: they hold their own copy.
class CloudClient {
 public:
  // The recipe: the configured base address with the process-wide transport and HTTP pool,
  // the system keyring behind a 5 s time-out, the machine identifier and the standard folder.
  static std::expected<CloudClient, CloudError> make(Scheduler& scheduler);
  static std::expected<CloudClient, CloudError> make(const QString& baseAddress,
                                                     CloudClientServices services);
  // The application's support folder (for "unbundled" when there is no bundle identifier).
  static QString standardDirectory();

  // The base address and the rules of its requests.
  const CloudEndpoint& endpoint() const;
  // The transport, the HTTP pool and the plain JSON call.
  const CloudConnection& connection() const;
  // The device secret and hash, the machine identifier, the recovery code's keyring item.
  const CloudDeviceIdentity& identity() const;
  // The saved session and the signed-out marker.
  const SavedSessionFiles& sessionFiles() const;
  // Sign-in, the authorised call and its renewal, sign-out.
  const CloudAuthorization& authorization() const;
  const AccountEndpoints& account() const;
  const AIStream& ai() const;

 private:
  struct Parts;

  explicit CloudClient(std::shared_ptr<const Parts> parts);

  std::shared_ptr<const Parts> parts_;
};

}  // namespace orvane
