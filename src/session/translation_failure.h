#pragma once

#include <QString>

namespace orvane {

// How a translation operation of the live session ended without a text.
struct TranslationFailure {
  enum class Kind {
    cancelled,  // withdrawn, superseded, stale or skipped; nothing to tell the user
    stalled,    // the stall watchdog gave up waiting
    failed,     // an engine failure, described for the user
  };

  Kind kind = Kind::cancelled;
  QString description;
  // failed: the cloud cannot serve until something changes (no account, a keyring that cannot
  // be read, a server that cannot be reached), so waiting for it is pointless.
  bool cloudUnavailable = false;

  static TranslationFailure cancelled() { return {Kind::cancelled, {}}; }
  static TranslationFailure stalled() { return {Kind::stalled, {}}; }
  static TranslationFailure failed(QString description, bool cloudUnavailable = false) {
    return {Kind::failed, std::move(description), cloudUnavailable};
  }

  bool operator==(const TranslationFailure&) const = default;
};

}  // namespace orvane
