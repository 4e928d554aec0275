/*
 * Checks the title made from a transcript's text and file name, including the cut at 48 characters
 * and the fallback to the file name.
 */
#include "model/saved_transcript.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace orvane {
namespace {

TEST(SavedTranscriptTitleTest, FromFirstLineOrFileName) {
  const QString longLine = QString("abcdefghij").repeated(10);
  const QString family = QString::fromUtf16(u"👨‍👩‍👧");
  const struct {
    const char* name;
    QString text;
    QString fileName;
    QString title;
  } cases[] = {
      {"first line cut to 48 characters", longLine + "\nsecond", "a.txt", longLine.left(48)},
      {"blank lines before content", "\n\n  Title here  \nmore", "a.txt", "Title here"},
      {"blank first line falls back to file name", "   \nLater content", "notes.txt", "notes"},
      {"empty text", "", "2025-01-31_09-05_meeting.txt", "2025-01-31_09-05_meeting"},
      {"every .txt removed", "", "a.txt.b.txt", "a.b"},
      {"carriage return line ends", "Title\r\nBody", "a.txt", "Title"},
      {"cut between characters", QString(47, 'a') + family + "bbb", "a.txt",
       QString(47, 'a') + family},
      {"Japanese line", QString::fromUtf16(u"面接の振り返り\n本文"), "x.txt",
       QString::fromUtf16(u"面接の振り返り")},
  };
  // Empty lines are skipped, but a first line of spaces is not: it trims to nothing and the file
  // name is used. Splitting at "\n" leaves a "\r", which trimming removes. The family emoji is the
  // 48th character and stays whole.
  for (const auto& c : cases) {
    EXPECT_EQ(SavedTranscript::makeTitle(c.text, c.fileName), c.title) << c.name;
  }
  EXPECT_EQ(text::graphemeCount(SavedTranscript::makeTitle(longLine, "a.txt")), 48);
}

}  // namespace
}  // namespace orvane
