#pragma once

#include <QString>
#include <QUuid>
#include <optional>

#include "model/language_option.h"
#include "speech/recognition_metadata.h"

namespace orvane {

// One line update waiting for the throttled presentation.
struct PendingCaptionPresentation {
  QUuid lineId;
  QString sourceText;
  bool isFinal = false;
  // The languages when the result came in, not when it is shown.
  LanguageOption source;
  LanguageOption target;
  std::optional<RecognitionMetadata> metadata;

  bool operator==(const PendingCaptionPresentation&) const = default;
};

}  // namespace orvane
