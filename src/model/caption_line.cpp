#include "model/caption_line.h"

#include "core/transcript_text_processor.h"
#include "foundation/text.h"

namespace orvane {

QString CaptionLine::displayText(const QString& text, bool skipsLengthPrecheck) {
  // Bytes bound characters from above, and counting bytes is cheaper than segmenting.
  if (!skipsLengthPrecheck && text::utf8Count(text) <= kDisplayMaxCharacters) return text;
  return TranscriptTextProcessor::displayTail(text, kDisplayMaxCharacters);
}

}  // namespace orvane
