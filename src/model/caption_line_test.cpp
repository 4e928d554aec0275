/*
 * Checks the defaults and equality of a caption line and the shortening of its display text. The
 * display tests sit at the limit of 4000 characters and use both ASCII and multi-byte text,
 * because the byte count and the character count lead to different paths.
 */
#include "model/caption_line.h"

#include <gtest/gtest.h>

#include "foundation/text.h"

namespace orvane {
namespace {

TEST(CaptionLineTest, NewLineDefaults) {
  const CaptionLine line;
  EXPECT_EQ(line.revision, 1);
  EXPECT_EQ(line.speaker, Speaker::unknown);
  EXPECT_EQ(line.speakerLabel, std::nullopt);
  EXPECT_FALSE(line.isFinal);
}

TEST(CaptionLineTest, EqualOnlyWhenAllFieldsAreEqual) {
  CaptionLine a;
  a.id = QUuid::createUuid();
  a.sourceText = "Hello";
  CaptionLine b = a;
  EXPECT_EQ(a, b);
  b.speaker = Speaker::me;
  EXPECT_NE(a, b);
  b = a;
  b.revision = 2;
  EXPECT_NE(a, b);
}

TEST(CaptionLineDisplayTest, UpTo4000CharactersUnchanged) {
  for (bool skip : {false, true}) {
    // Exactly 4000 bytes, so the pre-check returns it; with `skip` true the same text goes through
    // the character count instead.
    const QString ascii(4000, 'a');
    EXPECT_EQ(CaptionLine::displayText(ascii, skip), ascii);
    // 4000 kana are 12000 UTF-8 bytes: the byte pre-check passes them on, the count keeps them.
    const QString kana(4000, QChar(0x3042));
    EXPECT_EQ(CaptionLine::displayText(kana, skip), kana);
    EXPECT_EQ(CaptionLine::displayText("short", skip), "short");
    EXPECT_EQ(CaptionLine::displayText("", skip), "");
  }
}

TEST(CaptionLineDisplayTest, LongerTextShowsMarkerAndTail) {
  for (const QString& text : {QString(4001, 'a'), QString(4001, QChar(0x3042)),
                              QString("b") + QString(5000, QChar(0x6F22))}) {
    const QString shown = CaptionLine::displayText(text);
    ASSERT_TRUE(shown.startsWith("...\n"));
    // Drops the four characters of the marker, three dots and the line break, which do not count
    // towards the 4000.
    const QString tail = shown.mid(4);
    EXPECT_EQ(text::graphemeCount(tail), 4000);
    EXPECT_TRUE(text.endsWith(tail));
  }
}

TEST(CaptionLineDisplayTest, TailStartsAtALineBreakNearTheCut) {
  // The text has 4091 characters. A plain cut would keep nine "x", the line break and the "y" run;
  // the tail starts after the break instead.
  const QString text = QString(100, 'x') + "\n" + QString(3990, 'y');
  EXPECT_EQ(CaptionLine::displayText(text), "...\n" + QString(3990, 'y'));
}

}  // namespace
}  // namespace orvane
