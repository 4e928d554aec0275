#pragma once

#include <QList>
#include <QUuid>
#include <optional>
#include <vector>

#include "model/caption_line.h"
#include "ui/notch/caption_feed_viewport.h"

namespace orvane {

inline constexpr int kCaptionFeedMaxRows = 12;

// What a row shows besides its texts, which the revision stands for: a row is rebuilt exactly
// when its key changes.
struct CaptionFeedRowKey {
  QUuid id;
  int revision = 0;
  bool showsTranslationPane = true;
  bool isLive = false;
  friend bool operator==(const CaptionFeedRowKey&, const CaptionFeedRowKey&) = default;
};

// The rows of the feed, top to bottom: the last 12 displayed lines. Only the last line can be
// live, and only while the session runs and the line is not final. Reads only those 12.
std::vector<CaptionFeedRowKey> captionFeedRowKeys(const QList<CaptionLine>& displayedLines,
                                                  bool showsTranslationPane, bool isRunning);

std::optional<CaptionFeedLatestLineKey> captionFeedLatestLineKey(
    const QList<CaptionLine>& displayedLines);

struct CaptionFeedRowDiff {
  std::vector<QUuid> built;    // new or changed rows, top to bottom
  std::vector<QUuid> removed;  // rows no longer shown
  bool operator==(const CaptionFeedRowDiff&) const = default;
};

CaptionFeedRowDiff diffCaptionFeedRows(const std::vector<CaptionFeedRowKey>& before,
                                       const std::vector<CaptionFeedRowKey>& after);

}  // namespace orvane
