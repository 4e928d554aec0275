#include "ui/notch/caption_line_layout.h"

#include "model/text/ui_text_capture.h"

namespace orvane {

std::optional<SpeakerChipSpec> speakerChipFor(const CaptionLine& line) {
  if (!line.speakerLabel) {
    return std::nullopt;
  }
  const QString& label = *line.speakerLabel;
  switch (line.speaker) {
    case Speaker::other:
      return SpeakerChipSpec{label, QStringLiteral("person.wave.2.fill"), ZevColor::accent};
    case Speaker::me:
      return SpeakerChipSpec{label, QStringLiteral("mic.fill"), ZevColor::success};
    case Speaker::unknown:
      break;
  }
  return SpeakerChipSpec{UIText::speakerLabel(label), QStringLiteral("person.fill"),
                         ZevColor::accent};
}

std::vector<CaptionColumnSpec> captionColumnsFor(const CaptionLine& line,
                                                 bool showsTranslationPane) {
  using Column = TurnTranscriptModel::Column;
  if (!showsTranslationPane) {
    return {{Column::source, line.sourceText, line.sourceDisplayText, ZevFont::translation,
             ZevColor::textPrimary, 6}};
  }
  return {{Column::source, line.sourceText, line.sourceDisplayText, ZevFont::sourceLine,
           ZevColor::textSecondary, 4},
          {Column::translation, line.translatedText, line.translatedDisplayText,
           ZevFont::translation, ZevColor::textPrimary, 6}};
}

}  // namespace orvane
