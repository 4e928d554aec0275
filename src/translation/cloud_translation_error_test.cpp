#include "translation/cloud_translation_error.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/ui_language.h"

static void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }

namespace orvane {
namespace {

TEST(CloudTranslationFailureTest, OnlyTheCancellationIsOne) {
  EXPECT_TRUE(CloudTranslationFailure::cancelled().isCancelled());
  EXPECT_FALSE(CloudTranslationFailure(CloudTranslationError::skipped).isCancelled());
  EXPECT_FALSE(CloudTranslationFailure(CloudError::http(503)).isCancelled());
}

TEST(CloudTranslationFailureTest, NothingToSayForACancellationOrASkip) {
  const test::UiLanguage english("en-US");
  EXPECT_TRUE(CloudTranslationFailure::cancelled().localizedDescription().isEmpty());
  EXPECT_TRUE(
      CloudTranslationFailure(CloudTranslationError::skipped).localizedDescription().isEmpty());
  EXPECT_EQ(CloudTranslationFailure(CloudTranslationError::offline).localizedDescription(),
            "Offline. Retrying when connected.");
}

TEST(CloudTranslationFailureTest, ACloudFailureSpeaksForItself) {
  const test::UiLanguage english("en-US");
  const CloudFailure failure(CloudError::http(503, "down"));
  EXPECT_EQ(CloudTranslationFailure(failure).localizedDescription(),
            failure.localizedDescription());
  EXPECT_EQ(CloudTranslationFailure(failure).logDescription(), failure.logDescription());
  EXPECT_EQ(CloudTranslationFailure(CloudError::http(503, "down")),
            CloudTranslationFailure(failure));
}

TEST(CloudTranslationFailureTest, LogDescriptions) {
  EXPECT_EQ(CloudTranslationFailure::cancelled().logDescription(), "cancelled");
  EXPECT_EQ(CloudTranslationFailure(CloudTranslationError::skipped).logDescription(), "skipped");
  EXPECT_EQ(CloudTranslationFailure(CloudTranslationError::offline).logDescription(), "offline");
  EXPECT_EQ(CloudTranslationFailure(CloudError::http(401)).logDescription(), "http 401 -");
}

TEST(CloudTranslationFailureTest, Queries) {
  const CloudTranslationFailure unauthorized(CloudError::http(401));
  EXPECT_TRUE(unauthorized.is(CloudError::Kind::http));
  EXPECT_FALSE(unauthorized.is(CloudTranslationError::offline));
  ASSERT_NE(unauthorized.cloudError(), nullptr);
  EXPECT_EQ(*unauthorized.cloudError(), CloudError::http(401));
  EXPECT_EQ(unauthorized.translationError(), std::nullopt);

  const CloudTranslationFailure offline(CloudTranslationError::offline);
  EXPECT_TRUE(offline.is(CloudTranslationError::offline));
  EXPECT_FALSE(offline.is(CloudTranslationError::skipped));
  EXPECT_FALSE(offline.is(CloudError::Kind::http));
  EXPECT_EQ(offline.translationError(), CloudTranslationError::offline);
  EXPECT_EQ(offline.cloudFailure(), nullptr);
  EXPECT_EQ(offline.cloudError(), nullptr);

  EXPECT_EQ(CloudTranslationFailure::cancelled().translationError(), std::nullopt);
  EXPECT_EQ(CloudTranslationFailure::cancelled().cloudFailure(), nullptr);
}

}  // namespace
}  // namespace orvane
