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

  static TranslationFailure cancelled() { return {Kind::cancelled, {}}; }
  static TranslationFailure stalled() { return {Kind::stalled, {}}; }
  static TranslationFailure failed(QString description) {
    return {Kind::failed, std::move(description)};
  }

  bool operator==(const TranslationFailure&) const = default;
};

}  // namespace orvane
