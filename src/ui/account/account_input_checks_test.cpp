/*
 * Pins the account input checks with tables of typed texts and the answers expected for them. A
 * failing row prints its text in quotes, so spaces at its ends stay visible. The restore check has
 * two inputs and is tested pair by pair instead.
 */
#include "ui/account/account_input_checks.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct Case {
  const char* text;
  bool expected;
};

TEST(AccountInputChecks, PlausibleEmail) {
  const Case cases[] = {
      {" a@b.c ", true},
      {"a@b.c\n", true},
      {"a b@c.d", false},
      {"@b.c", false},
      {"a@b", false},
      {"ab.c@d", false},
      {"a@.b", true},
      {"a@b.", true},
      {"a\t@b.c", true},
      {"a\u00A0b@c.d", true},
      {"", false},
      {"a@b@c.d", true},
      // Whole characters: an "@" or "." with a combining mark on it is not an "@" or a ".",
      // and an emoji beyond the BMP is one character before the "@".
      {"a@\u0301b.c", false},
      {"a@b.\u0301", false},
      {"a@\u0301b@c.d", true},
      {"\U0001F600@b.c", true},
      {"a@b\U0001F600.c", true},
      {"a \u0301@b.c", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isPlausibleEmail(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
  }
}

// The full-width and Arabic-Indic rows hold six digits by Unicode's reckoning, so a check built on
// QChar::isDigit would wrongly pass them.
TEST(AccountInputChecks, EmailCode) {
  const Case cases[] = {
      {"123456", true},   {" 123456 ", true}, {"\n123456\t", true},    {"12345", false},
      {"1234567", false}, {"123 456", false}, {"１２３４５６", false}, {"12a456", false},
      {"", false},        {"١٢٣٤٥٦", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isValidEmailCode(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
  }
}

// "VRX-ABCDE" has a good prefix and good letters but is nine characters long, one short of the
// limit.
TEST(AccountInputChecks, RecoveryCodeForm) {
  const Case cases[] = {
      {"VRX-0001-ABCD-EFGH", true},
      {"  vrx-abcde-fghij \n", true},
      {"VRX-ROTATED-3", true},
      {"VRX-------", false},
      {"VRX-ABCDE", false},
      {"made-up-recovery", false},
      {"ABC-12345-67890", false},
      {"VRX-12345 67890", false},
      {"VRX-１２３４５６", false},
      {"VRX-ABCDÉ-12345", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hasRecoveryCodeForm(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
  }
}

TEST(AccountInputChecks, RestoreNeedsEightAndTenCharacters) {
  // Eight characters are enough for the number, but the code has nine.
  EXPECT_FALSE(canRestore(QStringLiteral("1234-567"), QStringLiteral("VRX-ABCDE")));
  // The reverse: the code has its ten, the number just seven.
  EXPECT_FALSE(canRestore(QStringLiteral("1234-56"), QStringLiteral("VRX-ABCDEF")));
  EXPECT_TRUE(canRestore(QStringLiteral("1234-567"), QStringLiteral("VRX-ABCDEF")));
  EXPECT_FALSE(canRestore(QStringLiteral("  123456  "), QStringLiteral("VRX-ABCDEF")))
      << "spaces around do not count";
  // A letter with a combining accent is one character.
  EXPECT_EQ(perceivedLength(QStringLiteral("e\u0301")), 1);
  // The number reaches eight characters, but the code is ten UTF-16 units and nine characters, so
  // counting units would let it pass.
  EXPECT_FALSE(canRestore(QStringLiteral("1234-56e\u0301"), QStringLiteral("VRX-ABCDE\u0301")));
}

}  // namespace
}  // namespace orvane
