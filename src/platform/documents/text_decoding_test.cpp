/*
 * Checks strict and lenient decoding against known byte sequences, then checks that code page
 * numbers lead to charset names the decoder accepts.
 */
#include "platform/documents/text_decoding.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"

namespace orvane::platform {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(TextDecodingTest, StrictDecodingRefusesInvalidAndUnmappedBytes) {
  // 日本 in Shift-JIS and EUC-JP; a lone lead byte; an odd byte count for UTF-16.
  EXPECT_EQ(decodedStrictly("\x93\xfa\x96\x7b", "Shift_JIS"), u8("日本"));
  EXPECT_EQ(decodedStrictly("\xc6\xfc\xcb\xdc", "EUC-JP"), u8("日本"));
  EXPECT_EQ(decodedStrictly("\x93", "Shift_JIS"), std::nullopt);
  EXPECT_EQ(decodedStrictly("\xc6\xfc\xcb", "EUC-JP"), std::nullopt);
  // The explicit length matters: the data holds a zero byte, where a plain C string would end.
  // After the mark FF FE, 41 00 is "A" and the lone 42 is half a unit.
  EXPECT_EQ(decodedStrictly(QByteArray("\xff\xfe\x41\x00\x42", 5), "UTF-16"), std::nullopt);
  EXPECT_EQ(decodedStrictly(QByteArray("\xff\xfe\x41\x00\x42\x00", 6), "UTF-16"), u8("AB"));
  EXPECT_EQ(decodedStrictly("abc", "no-such-charset"), std::nullopt);
}

TEST(TextDecodingTest, LenientDecodingReplacesInvalidBytes) {
  // The literal is split because "b" is a hex digit and would otherwise be read as part of \xfe.
  EXPECT_EQ(decodedStrictly("a\xff\xfe"
                            "b",
                            "UTF-8"),
            std::nullopt);
  const auto text = decodedLeniently(
      "a\xff\xfe"
      "b",
      "UTF-8");
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->startsWith(u'a') && text->endsWith(u'b') && text->contains(QChar(0xFFFD)))
      << qPrintable(*text);
}

TEST(TextDecodingTest, WindowsCodePagesHaveCharsets) {
  for (int codePage : {932, 936, 949, 950, 1250, 1252}) {
    const auto charset = charsetOfCodePage(codePage);
    ASSERT_TRUE(charset) << codePage;
    EXPECT_TRUE(decodedStrictly("abc", charset->constData())) << codePage;
  }
  EXPECT_EQ(decodedStrictly("\x93\xfa", charsetOfCodePage(932)->constData()), u8("日"));
  // Zero and 99999 lie outside the accepted range of 1 to 65535.
  EXPECT_EQ(charsetOfCodePage(0), std::nullopt);
  EXPECT_EQ(charsetOfCodePage(99999), std::nullopt);
}

}  // namespace
}  // namespace orvane::platform
