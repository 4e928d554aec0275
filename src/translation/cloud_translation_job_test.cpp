/*
 * Checks that a request made from a job carries the job's values together with the chunk's own
 * text and draft flag, and that the background is held back in the mid tier.
 */
#include "translation/cloud_translation_job.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Every field differs from its default apart from the tier a caller may choose, so a field that
// request() forgot to copy would show up as a mismatch.
CloudTranslationJob jobFor(TranslationTier tier) {
  CloudTranslationJob job;
  job.tier = tier;
  job.session = QStringLiteral("SESSION-1");
  job.kind = CloudSessionKind::briefing;
  job.source = QStringLiteral("ja-JP");
  job.target = QStringLiteral("en-US");
  job.background = {QStringLiteral("Engineer"), QStringLiteral("Acme"), {QStringLiteral("Acme")}};
  job.history = {{QStringLiteral("前"), QStringLiteral("Before")}};
  return job;
}

TEST(CloudTranslationJob, ARequestCarriesTheJobAndItsChunk) {
  const CloudTranslationJob job = jobFor(TranslationTier::max);
  const CloudTranslationRequest request = job.request(QStringLiteral("一文。"), true);
  EXPECT_EQ(request.tier, TranslationTier::max);
  EXPECT_EQ(request.session, "SESSION-1");
  EXPECT_EQ(request.kind, CloudSessionKind::briefing);
  EXPECT_EQ(request.source, "ja-JP");
  EXPECT_EQ(request.target, "en-US");
  EXPECT_EQ(request.text, QStringLiteral("一文。"));
  EXPECT_EQ(request.persona, "Engineer");
  EXPECT_EQ(request.company, "Acme");
  EXPECT_EQ(request.terms, QStringList{"Acme"});
  EXPECT_EQ(request.history, job.history);
  EXPECT_TRUE(request.draft);
  // The same job serves both calls, since the draft flag belongs to the chunk and not to the job.
  EXPECT_FALSE(job.request(QStringLiteral("一文。"), false).draft);
}

// Tests each higher tier by itself, because request() excludes mid instead of listing the tiers
// that get the background.
TEST(CloudTranslationJob, TheBackgroundGoesOnlyAboveTheMidTier) {
  for (const TranslationTier tier :
       {TranslationTier::high, TranslationTier::max, TranslationTier::ultra}) {
    const CloudTranslationRequest request = jobFor(tier).request(QStringLiteral("x"), false);
    EXPECT_EQ(request.persona, "Engineer") << toRaw(tier).toStdString();
    EXPECT_EQ(request.company, "Acme") << toRaw(tier).toStdString();
    EXPECT_EQ(request.terms, QStringList{"Acme"}) << toRaw(tier).toStdString();
  }
  const CloudTranslationRequest mid = jobFor(TranslationTier::mid).request("x", false);
  // Expects nullopt and not an empty string, as body() would still send a persona that is present
  // but empty.
  EXPECT_EQ(mid.persona, std::nullopt);
  EXPECT_EQ(mid.company, std::nullopt);
  EXPECT_TRUE(mid.terms.isEmpty());
  EXPECT_EQ(mid.history.size(), 1) << "the history goes with every tier; the body picks";
}

}  // namespace
}  // namespace orvane
