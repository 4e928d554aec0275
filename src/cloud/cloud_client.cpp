/*
 * Builds the parts of the cloud client for one base address and hands them out by reference. The
 * full make() checks the address, then builds the connection, the authorisation on top of it, and
 * the account endpoints and AI stream on top of those; the short make() only supplies the
 * process-wide services. The finished parts are immutable and shared by all copies of a client.
 */
#include "cloud/cloud_client.h"

#include "cloud/account_endpoints.h"
#include "cloud/ai_stream.h"
#include "cloud/cloud_authorization.h"
#include "cloud/machine_identifier.h"
#include "foundation/app_info.h"
#include "foundation/background.h"
#include "model/data_layout.h"
#include "platform/net/curl_http_transport.h"

namespace orvane {

// The parts handed out. A part that builds on others holds its own copies of them (the account
// endpoints their authorisation, the AI stream its connection), so that an operation needs to
// copy only its own part.
struct CloudClient::Parts {
  CloudAuthorization authorization;
  AccountEndpoints account;
  AIStream ai;
};

CloudClient::CloudClient(std::shared_ptr<const Parts> parts) : parts_(std::move(parts)) {}

QString CloudClient::standardDirectory() {
  const QString identifier = app_info::bundleIdentifier();
  return DataLayout::applicationSupportFolder(identifier.isEmpty() ? QStringLiteral("unbundled")
                                                                   : identifier);
}

std::expected<CloudClient, CloudError> CloudClient::make(Scheduler& scheduler) {
  static auto* httpPool = &BackgroundPool::longCalls();
  return make(CloudEndpoint::configuredBaseUrlString(),
              CloudClientServices{.transport = platform::CurlHttpTransport::shared(),
                                  .httpPool = httpPool,
                                  .credentials = CredentialAccess::secretService(scheduler),
                                  .machineHash = &machineIdentifierHash,
                                  .directory = standardDirectory()});
}

std::expected<CloudClient, CloudError> CloudClient::make(const QString& baseAddress,
                                                         CloudClientServices services) {
  auto endpoint = CloudEndpoint::make(baseAddress);
  if (!endpoint) return std::unexpected(endpoint.error());
  // The endpoint's own string, not the raw argument, goes to both the identity and the session
  // files, so keyring items and files belong to the same address.
  const QString baseUrlString = endpoint->baseUrlString();
  // The pool is dereferenced here, so services.httpPool must be set; its default is null.
  CloudConnection connection(*endpoint, std::move(services.transport), *services.httpPool);
  CloudAuthorization authorization(
      connection,
      CloudDeviceIdentity(std::move(services.credentials), std::move(services.machineHash),
                          baseUrlString),
      SavedSessionFiles(std::move(services.directory), baseUrlString));
  // Must come before authorization is moved into Parts below. The connection is likewise copied
  // into the authorisation first and moved only at the end.
  AccountEndpoints account(authorization);
  return CloudClient(std::make_shared<const Parts>(
      Parts{std::move(authorization), std::move(account), AIStream(std::move(connection))}));
}

const CloudEndpoint& CloudClient::endpoint() const { return connection().endpoint(); }

// The references returned by the getters point into the shared parts and stay valid only while
// some copy of the client exists.
const CloudConnection& CloudClient::connection() const {
  return parts_->authorization.connection();
}

const CloudDeviceIdentity& CloudClient::identity() const {
  return parts_->authorization.identity();
}

const SavedSessionFiles& CloudClient::sessionFiles() const { return parts_->authorization.files(); }

const CloudAuthorization& CloudClient::authorization() const { return parts_->authorization; }

const AccountEndpoints& CloudClient::account() const { return parts_->account; }

const AIStream& CloudClient::ai() const { return parts_->ai; }

}  // namespace orvane
