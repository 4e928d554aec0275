/*
 * Compares one digest with its known value, and checks the length and alphabet of others.
 */
#include "cloud/sha256_hex.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>

namespace orvane {
namespace {

TEST(Sha256HexTest, SixtyFourLowercaseHexDigits) {
  EXPECT_EQ(sha256Hex(QStringLiteral("abc")),
            QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
  // The digest is 32 bytes, hence 64 digits, whether the input is non-ASCII or a thousand
  // characters long.
  for (const QString& text :
       {QString(), QStringLiteral("日本語"), QStringLiteral("x").repeated(1000)}) {
    const QString hex = sha256Hex(text);
    EXPECT_EQ(hex.size(), 64);
    EXPECT_TRUE(std::all_of(hex.begin(), hex.end(), [](QChar c) {
      return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    })) << hex.toStdString();
  }
}

}  // namespace
}  // namespace orvane
