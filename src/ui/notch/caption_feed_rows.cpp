/*
 * Turns displayed caption lines into comparable row keys and compares two key lists to find which
 * rows to build and which to drop. The functions keep no state, so the earlier keys come in as an
 * argument.
 */
#include "ui/notch/caption_feed_rows.h"

#include <algorithm>

namespace orvane {

std::vector<CaptionFeedRowKey> captionFeedRowKeys(const QList<CaptionLine>& displayedLines,
                                                  bool showsTranslationPane, bool isRunning) {
  // With 20 lines this is 8; with 3 it would be -9, and the clamp to 0 keeps the loop from
  // indexing below the list.
  const qsizetype first = std::max<qsizetype>(0, displayedLines.size() - kCaptionFeedMaxRows);
  std::vector<CaptionFeedRowKey> keys;
  keys.reserve(static_cast<size_t>(displayedLines.size() - first));
  for (qsizetype i = first; i < displayedLines.size(); ++i) {
    const CaptionLine& line = displayedLines[i];
    const bool isLast = i == displayedLines.size() - 1;
    keys.push_back(
        {line.id, line.revision, showsTranslationPane, isRunning && isLast && !line.isFinal});
  }
  return keys;
}

std::optional<CaptionFeedLatestLineKey> captionFeedLatestLineKey(
    const QList<CaptionLine>& displayedLines) {
  // last() needs a non-empty list.
  if (displayedLines.isEmpty()) {
    return std::nullopt;
  }
  return CaptionFeedLatestLineKey{displayedLines.last().id, displayedLines.last().revision};
}

CaptionFeedRowDiff diffCaptionFeedRows(const std::vector<CaptionFeedRowKey>& before,
                                       const std::vector<CaptionFeedRowKey>& after) {
  // At most 12 rows on each side: plain scans beat any index.
  CaptionFeedRowDiff diff;
  for (const auto& key : after) {
    // The whole key is compared, so a new revision or flag makes the row count as built. The
    // removal scan below compares ids only, which keeps a changed row out of `removed`.
    if (std::ranges::find(before, key) == before.end()) {
      diff.built.push_back(key.id);
    }
  }
  for (const auto& key : before) {
    if (std::ranges::find(after, key.id, &CaptionFeedRowKey::id) == after.end()) {
      diff.removed.push_back(key.id);
    }
  }
  return diff;
}

}  // namespace orvane
