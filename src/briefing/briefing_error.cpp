/*
 * Builds each kind of briefing failure and words it for the user: a bad reply and a missing
 * transcript have their own texts, while a failed call passes on the router's description.
 */
#include "briefing/briefing_error.h"

#include "model/text/ui_text_briefing.h"

namespace orvane {

BriefingError BriefingError::badOutput(const QString& kind) {
  return BriefingError(Kind::badOutput, kind);
}

BriefingError BriefingError::emptyTranscript() { return BriefingError(Kind::emptyTranscript); }

BriefingError::BriefingError(AssistFailure failure)
    : kind_(Kind::call), failure_(std::move(failure)) {}

QString BriefingError::localizedDescription() const {
  switch (kind_) {
    case Kind::badOutput:
      return UIText::briefingBadOutput(replyKind_);
    case Kind::emptyTranscript:
      return UIText::briefingEmptyTranscript();
    case Kind::call:
      break;
  }
  // An empty failure_ gives an empty string instead of being dereferenced.
  return failure_ ? failure_->localizedDescription() : QString();
}

}  // namespace orvane
