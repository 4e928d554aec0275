/*
 * Feeds small RTF documents to rtfText and compares the plain text that comes back. One table
 * covers escapes, code pages, skipped destinations and odd group structure; a second test covers
 * input that must yield no text, including the nesting limit from both sides.
 */
#include "platform/documents/rtf_text.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane::platform {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(RtfTextTest, ReadsTheBodyText) {
  struct Case {
    const char* name;
    QByteArray rtf;
    const char* text;
  };
  const Case cases[] = {
      {"paragraphs, tabs and escapes",
       "{\\rtf1\\ansi Hello\\par World\\tab A\\{b\\}\\\\c\\line end}",
       "Hello\nWorld\tA{b}\\c\nend"},
      {"\\u with its one-character fallback", "{\\rtf1 \\u26085?\\u26412?\\u-30050?}", "日本語"},
      {"\\uc2 skips a two-byte fallback", "{\\rtf1\\uc2 \\u26085\\'93\\'fax}", "日x"},
      {"\\uc0 has no fallback", "{\\rtf1\\uc0 \\u26085 x}", "日x"},
      {"\\'hh through \\ansicpg932", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}", "日本"},
      {"\\'hh without \\ansicpg is Windows-1252", "{\\rtf1 caf\\'e9}", "café"},
      {"font table, colours, info and \\* destinations skipped",
       "{\\rtf1{\\fonttbl{\\f0 MS Mincho;}}{\\colortbl;\\red0;}{\\info{\\title T}}"
       "{\\*\\generator Writer;}{\\*\\unknown x}Body}",
       "Body"},
      {"field result kept, instruction skipped",
       "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", "link"},
      {"\\bin data may hold braces", "{\\rtf1 a{\\pict\\bin4 }}{{}b}", "ab"},
      {"group state ends with the group", "{\\rtf1{\\uc0 \\u26085}\\u26412?}", "日本"},
      {"text after the document's group is ignored", "{\\rtf1 a}b", "a"},
      {"an unclosed document keeps its text", "{\\rtf1 a{\\b b", "ab"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rtfText(c.rtf), u8(c.text)) << c.name;
  }
}

TEST(RtfTextTest, RefusesWhatIsNotRtfOrNestsTooDeep) {
  EXPECT_EQ(rtfText("plain text"), std::nullopt);
  EXPECT_EQ(rtfText(""), std::nullopt);
  // 201 inner groups plus the document's own make 202, past the limit of 200.
  const QByteArray deep = "{\\rtf1 " + QByteArray(kRtfNestingLimit + 1, '{') + "x" +
                          QByteArray(kRtfNestingLimit + 1, '}') + "}";
  EXPECT_EQ(rtfText(deep), std::nullopt);
  // 198 inner groups plus the document's own make 199, so this one must still be read.
  const QByteArray allowed = "{\\rtf1 " + QByteArray(kRtfNestingLimit - 2, '{') + "x" +
                             QByteArray(kRtfNestingLimit - 2, '}') + "}";
  EXPECT_EQ(rtfText(allowed), QStringLiteral("x"));
}

}  // namespace
}  // namespace orvane::platform
