#pragma once

#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>

#include "model/caption_line.h"
#include "model/language_option.h"
#include "translation/recognition_translation_policy.h"

namespace orvane {

// One queued translation of one caption line. Never changed after it is made: a retry is a new
// request.
struct TranslationRequest {
  QUuid requestId;              // its upper-case form identifies every latency mark of the request
  double enqueuedAtUptime = 0;  // seconds of system uptime
  int generation = 0;           // the store's translation task generation
  std::uint64_t pipelineGeneration = 0;
  CaptionLine line;  // as it was; its id finds the line later
  QString sourceText;
  QString translationSourceText;  // the text a stall retry translates again
  LanguageOption source;
  LanguageOption target;
  bool preservesOrdering = false;  // a newer request never supersedes it
  bool bypassesDebounce = false;
  // Only for requests the recognition translation policy asked for.
  std::optional<TranslationRequestIdentity> identity;
  bool isStallRetry = false;

  bool operator==(const TranslationRequest&) const = default;
};

}  // namespace orvane
