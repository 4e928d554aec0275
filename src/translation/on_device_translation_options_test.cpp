/*
 * Checks that each quality and its raw text convert into each other, and that unlisted texts give
 * nullopt.
 */
#include "translation/on_device_translation_options.h"

#include <gtest/gtest.h>

#include <utility>

namespace orvane {
namespace {

TEST(TranslationQualityTest, RawValueOfEveryCase) {
  const std::pair<TranslationQuality, const char*> cases[] = {
      {TranslationQuality::realtime, "realtime"},
      {TranslationQuality::highQuality, "highQuality"},
  };
  for (const auto& [quality, raw] : cases) {
    EXPECT_EQ(toRaw(quality), QString::fromLatin1(raw));
    EXPECT_EQ(translationQualityFromRaw(QString::fromLatin1(raw)), quality) << raw;
  }
  // The match is exact: another letter case, or just the beginning of a raw text, finds nothing.
  for (const char* unknown : {"Realtime", "high", ""}) {
    EXPECT_EQ(translationQualityFromRaw(QString::fromLatin1(unknown)), std::nullopt) << unknown;
  }
}

}  // namespace
}  // namespace orvane
