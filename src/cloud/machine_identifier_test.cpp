/*
 * Checks that a well-formed machine ID gives a repeatable digest and that other content gives
 * nothing.
 */
#include "cloud/machine_identifier.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(MachineIdentifierTest, ADigestOfTheMachineIdThatDoesNotRevealIt) {
  const QByteArray id = "0123456789abcdef0123456789ABCDEF\n";
  const auto hash = machineIdentifierHashOf(id);
  ASSERT_TRUE(hash.has_value());
  // SHA-256 gives 32 bytes, written as 64 hexadecimal digits.
  EXPECT_EQ(hash->size(), 64);
  EXPECT_FALSE(hash->contains(QStringLiteral("0123456789abcdef")));
  // The same ID in lower case and without the line break must give the same digest.
  EXPECT_EQ(machineIdentifierHashOf("0123456789abcdef0123456789abcdef"), hash);
  EXPECT_NE(machineIdentifierHashOf("1123456789abcdef0123456789abcdef"), hash);
}

TEST(MachineIdentifierTest, NoUsableIdGivesNothing) {
  // The last one has the right length but ends in "g", which is no hexadecimal digit.
  for (const QByteArray& content :
       {QByteArray(), QByteArray("uninitialized\n"), QByteArray(32, '0'),
        QByteArray("0123456789abcdef"), QByteArray("0123456789abcdef0123456789abcdeg")}) {
    EXPECT_FALSE(machineIdentifierHashOf(content).has_value()) << content.data();
  }
}

}  // namespace
}  // namespace orvane
