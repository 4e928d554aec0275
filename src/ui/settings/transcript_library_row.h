#pragma once

#include <QPainter>
#include <QRect>
#include <QSize>
#include <QStringList>

#include "model/saved_transcript.h"
#include "ui/design/design_color.h"

namespace orvane {

// One saved transcript in the library's list: its symbol, its title in at most two lines, the
// two-part badge and the day it last changed, on the accent tint when selected. A value made
// for each paint, so only the rows on screen are ever built.
struct TranscriptLibraryRow {
  const SavedTranscript& transcript;
  bool isSelected = false;

  static constexpr int kSidePadding = 12;
  static constexpr int kSymbolWidth = 16;
  static constexpr int kSpacing = 8;
  static constexpr double kCornerRadius = 10;

  // The badge for a two-part transcript, else empty.
  QString badgeText() const;
  // The date only, in the user's locale.
  QString dateText() const;
  QString symbolName() const;
  // The badge and the date on one line when both fit in `width`; else the badge over the date,
  // so the date is never cut.
  QStringList detailLines(int width) const;
  // At least 56 high; a long title takes two lines.
  QSize sizeHint(int width) const;
  void paint(QPainter& painter, const QRect& rect, ColorScheme scheme) const;
};

}  // namespace orvane
