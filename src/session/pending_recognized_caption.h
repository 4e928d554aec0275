#pragma once

#include <QString>
#include <optional>

#include "model/language_option.h"
#include "speech/recognition_metadata.h"

namespace orvane {

// One recognised result parked while the results of a large transcript are coalesced.
struct PendingRecognizedCaption {
  QString sourceText;                 // exactly as the transcriber reported it
  LanguageOption recognizedLanguage;  // the language the reporting recogniser ran for
  double confidence = 0;
  std::optional<RecognitionMetadata> metadata;

  bool operator==(const PendingRecognizedCaption&) const = default;
};

}  // namespace orvane
