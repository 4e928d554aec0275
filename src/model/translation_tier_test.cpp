/*
 * Checks how the requested translation tier is settled from a setting in an in-memory
 * UserDefaults, the build's information value and a tier that the caller restores or asks for. One
 * table-driven suite covers the setting and information value together; the plain tests after it
 * cover restoring, the permission for ultra and the raw strings. Each call that resolves a tier
 * passes the information value explicitly, so the results do not depend on how the build was
 * configured.
 */
#include "model/translation_tier.h"

#include <gtest/gtest.h>

#include <QJsonValue>

#include "foundation/user_defaults.h"

namespace orvane {
namespace {

struct TierCase {
  const char* name;
  QJsonValue stored;  // under "orvane.cloudTranslationTier"; undefined = absent
  std::optional<QString> infoValue;
  TranslationTier expected;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// TierCase.
void PrintTo(const TierCase& c, std::ostream* os) { *os << c.name; }

class StoredTranslationTierTest : public ::testing::TestWithParam<TierCase> {};

TEST_P(StoredTranslationTierTest, ResolvesFromSettingThenInformationKey) {
  const TierCase& c = GetParam();
  auto defaults = UserDefaults::inMemory();
  // Stored as a JSON value, so that a case can hold the number 3 as well as a string.
  defaults->setRawValue(kCloudTranslationTierKey, c.stored);
  EXPECT_EQ(storedTranslationTier(*defaults, c.infoValue), c.expected);
}

// A setting that is a string decides alone, even an unusable one: "ultra" beside an information
// value of "max" gives high, not max. The number 3 is no string, so there the "max" counts. The
// names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredTranslationTierTest,
    ::testing::Values(
        TierCase{"nothingSet", QJsonValue::Undefined, std::nullopt, TranslationTier::high},
        TierCase{"settingMax", "max", std::nullopt, TranslationTier::max},
        TierCase{"settingMid", "mid", std::nullopt, TranslationTier::mid},
        TierCase{"settingWinsOverInformationKey", "mid", "max", TranslationTier::mid},
        TierCase{"settingUltraIsNeverConfigured", "ultra", "max", TranslationTier::high},
        TierCase{"settingInUpperCase", "MAX", std::nullopt, TranslationTier::high},
        TierCase{"settingEmptyString", "", "max", TranslationTier::high},
        TierCase{"settingNotAStringFallsBack", 3, "max", TranslationTier::max},
        TierCase{"informationKeyMax", QJsonValue::Undefined, "max", TranslationTier::max},
        TierCase{"informationKeyUltra", QJsonValue::Undefined, "ultra", TranslationTier::high},
        TierCase{"informationKeyUnknown", QJsonValue::Undefined, "best", TranslationTier::high}),
    [](const auto& test) { return std::string(test.param.name); });

// The setting is mid, so a fallback to it cannot be confused with the default, high.
TEST(TranslationTierTest, RestoredKeepsOnlyUltraOfItsOwn) {
  auto defaults = UserDefaults::inMemory();
  defaults->set(kCloudTranslationTierKey, "mid");
  EXPECT_EQ(restoredTranslationTier(QString("ultra"), *defaults, std::nullopt),
            TranslationTier::ultra);
  EXPECT_EQ(restoredTranslationTier(QString("max"), *defaults, std::nullopt), TranslationTier::mid);
  EXPECT_EQ(restoredTranslationTier(QString("Ultra"), *defaults, std::nullopt),
            TranslationTier::mid);
  EXPECT_EQ(restoredTranslationTier(std::nullopt, *defaults, std::nullopt), TranslationTier::mid);
}

TEST(TranslationTierTest, UltraOnlyWhereAllowed) {
  auto defaults = UserDefaults::inMemory();
  EXPECT_EQ(resolvedTranslationTier(TranslationTier::ultra, true, *defaults, "max"),
            TranslationTier::ultra);
  // No setting is stored here, so the information value is the configured tier that replaces
  // ultra.
  EXPECT_EQ(resolvedTranslationTier(TranslationTier::ultra, false, *defaults, "max"),
            TranslationTier::max);
  EXPECT_EQ(resolvedTranslationTier(TranslationTier::ultra, false, *defaults, std::nullopt),
            TranslationTier::high);
  // With mid configured, high or max would come back changed if the fallback were applied to them.
  for (TranslationTier tier : {TranslationTier::mid, TranslationTier::high, TranslationTier::max}) {
    EXPECT_EQ(resolvedTranslationTier(tier, false, *defaults, "mid"), tier);
  }
}

TEST(TranslationTierTest, RawValuesRoundTrip) {
  const QStringList raws = {"mid", "high", "max", "ultra"};
  ASSERT_EQ(allTranslationTiers().size(), raws.size());
  for (qsizetype i = 0; i < raws.size(); ++i) {
    EXPECT_EQ(toRaw(allTranslationTiers()[i]), raws[i]);
    EXPECT_EQ(translationTierFromRaw(raws[i]), allTranslationTiers()[i]);
  }
  EXPECT_EQ(translationTierFromRaw("High"), std::nullopt);
}

}  // namespace
}  // namespace orvane
