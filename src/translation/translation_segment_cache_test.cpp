/*
 * Checks the eviction order of the cache and the exact spelling of its keys. Small caches of two
 * entries make the victim predictable from the access stamps, and one default cache covers the
 * full size. Some checks read the entries directly, because a lookup through the cache would
 * itself count as a use.
 */
#include "translation/translation_segment_cache.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(TranslationSegmentCache, EvictsTheLeastRecentlyUsed) {
  TranslationSegmentCache cache{.capacity = 2, .entries = {}, .accessCounter = 0};
  cache.storeTranslation(QStringLiteral("A"), QStringLiteral("a"));
  cache.storeTranslation(QStringLiteral("B"), QStringLiteral("b"));
  EXPECT_EQ(cache.cachedTranslation(QStringLiteral("a")), QStringLiteral("A"));
  // The hit raised a's stamp to 3 while b still has 2, so storing c as 4 evicts b.
  cache.storeTranslation(QStringLiteral("C"), QStringLiteral("c"));
  EXPECT_EQ(cache.cachedTranslation(QStringLiteral("b")), std::nullopt);
  EXPECT_EQ(cache.cachedTranslation(QStringLiteral("a")), QStringLiteral("A"));
  EXPECT_EQ(cache.cachedTranslation(QStringLiteral("c")), QStringLiteral("C"));
  EXPECT_EQ(cache.entries.size(), 2);
}

TEST(TranslationSegmentCache, ReplacingCountsAsUseAndAMissChangesNothing) {
  TranslationSegmentCache cache{.capacity = 2, .entries = {}, .accessCounter = 0};
  cache.storeTranslation(QStringLiteral("A"), QStringLiteral("a"));
  cache.storeTranslation(QStringLiteral("B"), QStringLiteral("b"));
  EXPECT_EQ(cache.cachedTranslation(QStringLiteral("zz")), std::nullopt);
  // Two stores moved the counter to 2, and the miss did not move it.
  EXPECT_EQ(cache.accessCounter, 2);
  cache.storeTranslation(QStringLiteral("A2"), QStringLiteral("a"));
  // Replacing a's value gave it stamp 3, so b with stamp 2 is the oldest when c arrives.
  cache.storeTranslation(QStringLiteral("C"), QStringLiteral("c"));
  EXPECT_FALSE(cache.entries.contains(QStringLiteral("b")));
  EXPECT_EQ(cache.entries.value(QStringLiteral("a")).value, QStringLiteral("A2"));
  cache.clear();
  EXPECT_TRUE(cache.entries.isEmpty());
  EXPECT_EQ(cache.accessCounter, 0);
}

TEST(TranslationSegmentCache, TheStoreKeepsTwoThousand) {
  TranslationSegmentCache cache;
  for (int i = 0; i < 2100; ++i) cache.storeTranslation(QString::number(i), QString::number(i));
  EXPECT_EQ(cache.entries.size(), 2000);
  // 2100 stores overflow 100 times and drop keys 0 to 99, which makes 100 the oldest survivor.
  EXPECT_FALSE(cache.entries.contains(QStringLiteral("99")));
  EXPECT_TRUE(cache.entries.contains(QStringLiteral("100")));
}

TEST(SegmentCacheKey, SpellsOutEveryPart) {
  const LanguageOption en = LanguageOption::english();
  const LanguageOption ko = LanguageOption::korean();
  // The prefixes are 11 for "highQuality", 4 for "Acme" once its outer spaces are gone, and 6
  // because the two characters of 東京 take three UTF-8 bytes apiece.
  EXPECT_EQ(segmentCacheKey(
                en, ko, IntelligenceModel::onDeviceTranslation, TranslationQuality::highQuality,
                true, {QStringLiteral(" Acme "), QStringLiteral("東京")}, QStringLiteral("Hello")),
            en.id + "\t" + ko.id + "\tapple:apple-system\t11:highQuality4:Acme6:東京\tHello");
  // Without strategies the quality is always real time.
  EXPECT_EQ(segmentCacheKey(en, ko, IntelligenceModel::onDeviceTranslation,
                            TranslationQuality::highQuality, false, {}, QStringLiteral("x")),
            en.id + "\t" + ko.id + "\tapple:apple-system\t8:realtime\tx");
}

TEST(SegmentCacheKey, DiffersByTermsAndModel) {
  const LanguageOption en = LanguageOption::english();
  const LanguageOption ko = LanguageOption::korean();
  auto key = [&](IntelligenceModel model, QStringList terms) {
    return segmentCacheKey(en, ko, model, TranslationQuality::realtime, true, terms,
                           QStringLiteral("Same text"));
  };
  EXPECT_NE(key(IntelligenceModel::onDeviceTranslation, {"a"}),
            key(IntelligenceModel::onDeviceTranslation, {"b"}));
  // With no terms and equal text, the model is the only part that differs.
  EXPECT_NE(key(IntelligenceModel::onDeviceTranslation, {}),
            key(IntelligenceModel::onDeviceLanguagePack, {}));
  // Length prefixes keep term boundaries apart.
  EXPECT_NE(key(IntelligenceModel::onDeviceTranslation, {"ab", "c"}),
            key(IntelligenceModel::onDeviceTranslation, {"a", "bc"}));
}

}  // namespace
}  // namespace orvane
