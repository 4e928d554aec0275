#pragma once

#include <QString>
#include <optional>

#include "session/translation_request.h"

namespace orvane {

// The request the translation driver is running; the store holds at most one.
struct ActiveTranslationRequest {
  TranslationRequest request;
  // Set when the text is handed to an engine, after the request's own checks.
  std::optional<double> startedAtUptime;
  // The first terminal latency stage; once set, the request is no longer current.
  std::optional<QString> terminalStage;
  bool didApply = false;
  // A final line with the same text was folded in; the request counts as final from then on.
  bool hasCoalescedFinal = false;

  bool operator==(const ActiveTranslationRequest&) const = default;
};

}  // namespace orvane
