/*
 * Checks the lookups in both directions against a small table. One spelling differs from its
 * enumerator's name, one is not ASCII, and one enumerator has no entry, so neither lookup can pass
 * by relying on names or on a complete table.
 */
#include "foundation/raw_values.h"

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds this through argument-dependent lookup, so it must stand in QString's own
// namespace, the global one.
static void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace orvane {
namespace {

enum class Fruit { apple, pear, yuzu, quince };

// quince is left out on purpose.
constexpr auto kFruitRawValues = std::to_array<RawValue<Fruit>>({
    {Fruit::apple, u"apple"},
    {Fruit::pear, u"pear-tree"},
    {Fruit::yuzu, u"柚子"},
});

TEST(RawValuesTest, EveryEntryRoundTrips) {
  for (const RawValue<Fruit>& entry : kFruitRawValues) {
    EXPECT_EQ(valueOfRaw(kFruitRawValues, rawValueOf(kFruitRawValues, entry.value)), entry.value);
  }
}

TEST(RawValuesTest, RawValuesAreTheTablesSpellings) {
  EXPECT_EQ(rawValueOf(kFruitRawValues, Fruit::apple), "apple");
  EXPECT_EQ(rawValueOf(kFruitRawValues, Fruit::pear), "pear-tree");
  EXPECT_EQ(rawValueOf(kFruitRawValues, Fruit::yuzu), QString::fromUtf8("柚子"));
}

TEST(RawValuesTest, AValueTheTableLacksHasNoRawValue) {
  EXPECT_TRUE(rawValueOf(kFruitRawValues, Fruit::quince).isEmpty());
}

TEST(RawValuesTest, OnlyTheExactSpellingIsKnown) {
  EXPECT_EQ(valueOfRaw(kFruitRawValues, u"pear-tree"), Fruit::pear);
  EXPECT_EQ(valueOfRaw(kFruitRawValues, QString::fromUtf8("柚子")), Fruit::yuzu);
  // Covers wrong case, stray spaces, the enumerator's name where the spelling is "pear-tree", and
  // a fruit without an entry.
  for (const char16_t* unknown :
       {u"Apple", u"APPLE", u"pear", u" apple", u"apple ", u"quince", u""}) {
    EXPECT_EQ(valueOfRaw(kFruitRawValues, unknown), std::nullopt)
        << QStringView(unknown).toString().toStdString();
  }
  // A null string matches nothing, as no entry has an empty spelling.
  EXPECT_EQ(valueOfRaw(kFruitRawValues, QString()), std::nullopt);
}

}  // namespace
}  // namespace orvane
