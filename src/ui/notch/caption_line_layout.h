#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "model/caption_line.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/notch/turn_transcript_model.h"

namespace orvane {

inline constexpr double kCaptionSpeakerColumnWidth = 72;
inline constexpr double kCaptionLiveRewriteHoldSeconds = 0.28;

struct SpeakerChipSpec {
  QString text;  // also the accessibility label
  QString symbolName;
  ColorToken tint;
  bool operator==(const SpeakerChipSpec&) const = default;
};

// A chip only for a labelled speaker; the 72-pt column goes with it.
std::optional<SpeakerChipSpec> speakerChipFor(const CaptionLine& line);

struct CaptionColumnSpec {
  TurnTranscriptModel::Column column;
  QString text;
  QString displayText;
  FontToken font;
  ColorToken color;
  double lineSpacing = 0;
  // False for a translation column that shows the placeholder or a notice.
  bool copyable = true;
};

// With a translation the source is the small line above the large translation; without one the
// source takes the large style.
std::vector<CaptionColumnSpec> captionColumnsFor(const CaptionLine& line,
                                                 bool showsTranslationPane);

}  // namespace orvane
