#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <expected>
#include <optional>

#include "cloud/cloud_error.h"
#include "foundation/scheduler.h"
#include "model/text/app_language.h"
#include "platform/net/http_request.h"

namespace orvane {

// The base address of the product's cloud service and the rules of its requests: which
// addresses are acceptable, how a request to one of its paths is built, and what a failed reply
// means. A plain value; it sends nothing.
class CloudEndpoint {
 public:
  // The configured base address, not yet checked: $ORVANE_API_URL when set and not blank,
  // else the build setting ORVANE_INFO_API_URL when not blank, else the development address.
  static QString configuredBaseUrlString();
  static QString developmentBaseUrlString();
  // Whether a base address may lie below a path of its host. The service's own client takes
  // only the host's root; the update check, which appends one path, takes any.
  enum class BasePath { rootOnly, any };
  // https, or http to 127.0.0.1, localhost or [::1]; a host; no user, password, query or
  // fragment; with rootOnly an empty path or "/". Whitespace at both ends is ignored.
  static std::expected<QUrl, CloudError> checkedBaseUrl(const QString& text,
                                                        BasePath path = BasePath::rootOnly);
  static std::expected<CloudEndpoint, CloudError> make(const QString& baseAddress);

  const QUrl& baseUrl() const { return baseUrl_; }
  // The base address as one absolute string; it keys the session files and the recovery code.
  QString baseUrlString() const;

  // `path` is relative to the base address and may end in "?" and a percent-encoded query.
  platform::HttpRequest makeRequest(const QString& path, const QByteArray& method,
                                    const std::optional<QString>& token, Duration timeout) const;
  // http(status, the "error" of a JSON failure body when there is one).
  static CloudError cloudError(int status, const QByteArray& body);

  // The "language" value the service takes: "en", "ko", "ja", "zh-Hans", "zh-Hant".
  static QString languageValue(AppLanguage language);

 private:
  explicit CloudEndpoint(QUrl baseUrl) : baseUrl_(std::move(baseUrl)) {}

  QUrl baseUrl_;
};

}  // namespace orvane
