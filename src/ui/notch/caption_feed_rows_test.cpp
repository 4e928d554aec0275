/*
 * Checks the row keys and their diff on generated line lists. The diff tests take keys before and
 * after an edit to the same list, so the ids of untouched lines match on both sides.
 */
#include "ui/notch/caption_feed_rows.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Lines before the last are final and the last is open unless lastIsFinal is set. Each call
// creates new ids, so rows from two calls do not match.
QList<CaptionLine> makeLines(int count, bool lastIsFinal = false) {
  QList<CaptionLine> lines;
  for (int i = 0; i < count; ++i) {
    CaptionLine line;
    line.id = QUuid::createUuid();
    line.sourceText = QStringLiteral("line %1").arg(i);
    line.isFinal = i < count - 1 || lastIsFinal;
    lines.push_back(line);
  }
  return lines;
}

TEST(CaptionFeedRowsTest, TheLastTwelveLinesAreRowsAndOnlyTheRunningLastOneIsLive) {
  const auto lines = makeLines(20);
  const auto rows = captionFeedRowKeys(lines, true, true);
  ASSERT_EQ(rows.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(rows[i].id, lines[8 + i].id);
    EXPECT_EQ(rows[i].isLive, i == 11) << i;
  }
  struct Case {
    const char* name;
    bool running;
    bool lastFinal;
  };
  // Each case breaks one condition for a live row: the first has an open last line but no running
  // session, the second runs but its last line is final.
  for (const Case& c : {Case{"stopped", false, false}, Case{"final", true, true}}) {
    const auto quiet = captionFeedRowKeys(makeLines(3, c.lastFinal), true, c.running);
    EXPECT_TRUE(std::ranges::none_of(quiet, &CaptionFeedRowKey::isLive)) << c.name;
  }
  EXPECT_TRUE(captionFeedRowKeys({}, true, true).empty());
  const auto transcriptionOnly = captionFeedRowKeys(makeLines(2), false, true);
  EXPECT_TRUE(std::ranges::none_of(transcriptionOnly, &CaptionFeedRowKey::showsTranslationPane));
}

TEST(CaptionFeedRowsTest, ARevisionOfTheLiveLineRebuildsThatRowOnly) {
  auto lines = makeLines(20);
  const auto before = captionFeedRowKeys(lines, true, true);
  lines.last().sourceText += QStringLiteral(" more");
  // The key holds no text, so the revision has to change with it; with the text edit alone the
  // diff would be empty.
  ++lines.last().revision;
  const auto after = captionFeedRowKeys(lines, true, true);
  EXPECT_EQ(diffCaptionFeedRows(before, after), (CaptionFeedRowDiff{{lines.last().id}, {}}));
  EXPECT_EQ(diffCaptionFeedRows(after, after), CaptionFeedRowDiff{});
}

TEST(CaptionFeedRowsTest, ANewLineRebuildsTheFormerLiveRowAndDropsTheOldest) {
  auto lines = makeLines(12);
  const auto before = captionFeedRowKeys(lines, true, true);
  lines.last().isFinal = true;
  ++lines.last().revision;
  CaptionLine next;
  next.id = QUuid::createUuid();
  lines.push_back(next);
  const auto after = captionFeedRowKeys(lines, true, true);
  EXPECT_EQ(diffCaptionFeedRows(before, after),
            (CaptionFeedRowDiff{{lines[11].id, next.id}, {lines[0].id}}));
}

TEST(CaptionFeedRowsTest, LatestLineKey) {
  EXPECT_EQ(captionFeedLatestLineKey({}), std::nullopt);
  auto lines = makeLines(3);
  lines.last().revision = 4;
  EXPECT_EQ(captionFeedLatestLineKey(lines), (CaptionFeedLatestLineKey{lines.last().id, 4}));
}

}  // namespace
}  // namespace orvane
