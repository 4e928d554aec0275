/*
 * Turns translation failures into texts and decides which of them will last. A failure is
 * cancelled, one of the two translation errors, or a cloud failure that wraps a cloud, transport
 * or file error; the methods tell these apart in turn.
 */
#include "translation/cloud_translation_error.h"

#include "translation/translation_texts.h"

namespace orvane {

// Skipped gives nullopt because there is no text for it.
std::optional<QString> localizedDescription(CloudTranslationError error) {
  switch (error) {
    case CloudTranslationError::skipped:
      return std::nullopt;
    case CloudTranslationError::offline:
      return UIText::offlineRetrying();
  }
  return std::nullopt;
}

// True where repeating the call alone is not expected to help, such as a sign-in that is needed or
// a host that cannot be reached; time-outs and broken streams give false.
bool CloudTranslationFailure::isLasting() const {
  const CloudFailure* failure = cloudFailure();
  if (failure == nullptr) return false;  // cancelled, skipped, offline
  if (const CloudError* error = failure->cloudError()) {
    switch (error->kind()) {
      case CloudError::Kind::credentialsUnavailable:
      case CloudError::Kind::signInRequired:
      case CloudError::Kind::signedOut:
      case CloudError::Kind::invalidEndpoint:
      case CloudError::Kind::cloudUnsupported:
        return true;
      // So 401 is lasting, while 503 is not.
      case CloudError::Kind::http:
        // A refused sign-in; every other status may pass.
        return error->status() == 401;
      case CloudError::Kind::stream:
      case CloudError::Kind::invalidResponse:
      case CloudError::Kind::incompleteStream:
        return false;
    }
    return false;
  }
  if (const platform::TransportError* transport = failure->transportError()) {
    using Kind = platform::TransportError::Kind;
    switch (transport->kind) {
      case Kind::cannotConnectToHost:
      case Kind::notConnectedToInternet:
      case Kind::dnsLookupFailed:
      case Kind::secureConnectionFailed:
      case Kind::badRequest:
        return true;
      case Kind::cancelled:
      case Kind::timedOut:
      case Kind::networkConnectionLost:
      case Kind::replyTooLarge:
      case Kind::other:
        return false;
    }
    return false;
  }
  // The saved session's file cannot be changed; a reply that did not decode may pass.
  return failure->fileError() != nullptr;
}

QString CloudTranslationFailure::localizedDescription() const {
  // The result is a plain string, so skipped becomes an empty one.
  return describe(
      [](CloudTranslationError error) { return orvane::localizedDescription(error).value_or(""); });
}

QString CloudTranslationFailure::logDescription() const {
  if (isCancelled()) return QStringLiteral("cancelled");
  if (const auto own = translationError()) {
    return *own == CloudTranslationError::skipped ? QStringLiteral("skipped")
                                                  : QStringLiteral("offline");
  }
  // Needs no null check: cancellation and both translation errors have returned above, which
  // leaves a cloud failure.
  return cloudFailure()->logDescription();
}

}  // namespace orvane
