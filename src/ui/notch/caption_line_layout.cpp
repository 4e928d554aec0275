/*
 * Turns a caption line into plain descriptions of what to draw: an optional speaker chip, and one
 * or two text columns with their fonts and colours. Both functions depend on their arguments
 * alone, so the view can ask again for a later revision.
 */
#include "ui/notch/caption_line_layout.h"

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_prompter.h"

namespace orvane {

std::optional<SpeakerChipSpec> speakerChipFor(const CaptionLine& line) {
  if (!line.speakerLabel) {
    return std::nullopt;
  }
  const QString& label = *line.speakerLabel;
  switch (line.speaker) {
    case Speaker::other:
      return SpeakerChipSpec{UIText::prompterSpeakerChip(label),
                             QStringLiteral("person.wave.2.fill"), DesignColor::accent};
    case Speaker::me:
      return SpeakerChipSpec{UIText::prompterSpeakerChip(label), QStringLiteral("mic.fill"),
                             DesignColor::success};
    case Speaker::unknown:
      break;
  }
  // A labelled line whose speaker is unknown still gets a chip, with its text from speakerLabel.
  return SpeakerChipSpec{UIText::speakerLabel(label), QStringLiteral("person.fill"),
                         DesignColor::accent};
}

std::vector<CaptionColumnSpec> captionColumnsFor(const CaptionLine& line,
                                                 bool showsTranslationPane) {
  using Column = TurnTranscriptModel::Column;
  if (!showsTranslationPane) {
    return {{Column::source, line.sourceText, line.sourceDisplayText, DesignFont::translation,
             DesignColor::textPrimary, 6}};
  }
  // CaptionLineView::update pairs these entries with its widgets by index, so the source must stay
  // first. Its copyable flag keeps the default of true.
  return {{Column::source, line.sourceText, line.sourceDisplayText, DesignFont::sourceLine,
           DesignColor::textSecondary, 4},
          {Column::translation, line.translatedText, line.translatedDisplayText,
           DesignFont::translation, DesignColor::textPrimary, 6,
           line.translationState == CaptionLine::TranslationState::translated}};
}

}  // namespace orvane
