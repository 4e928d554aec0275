#pragma once

#include <QFont>

namespace orvane {

// A size and weight of the application font. Sizes are in device-independent pixels, the unit
// the views lay out in, so a 44-high pill holds its 15-high label whatever the screen's DPI.
struct FontToken {
  double size = 13;
  QFont::Weight weight = QFont::Normal;

  // The application font at this size and weight.
  QFont font() const;
  constexpr FontToken withWeight(QFont::Weight value) const { return {size, value}; }

  friend constexpr bool operator==(const FontToken&, const FontToken&) = default;
};

struct DesignFont {
  static constexpr FontToken translation{22, QFont::Medium};
  static constexpr FontToken sourceLine{15, QFont::Normal};
  static constexpr FontToken title{17, QFont::DemiBold};
  static constexpr FontToken body{13, QFont::Medium};
  static constexpr FontToken footnote{12, QFont::Normal};
  static constexpr FontToken badge{11, QFont::DemiBold};
  static constexpr FontToken button{15, QFont::DemiBold};
  static constexpr FontToken emphasis{15, QFont::Medium};
  // The chip label and the icon-button glyph.
  static constexpr FontToken chip = footnote.withWeight(QFont::DemiBold);
  static constexpr FontToken iconGlyph{16, QFont::DemiBold};
};

}  // namespace orvane
