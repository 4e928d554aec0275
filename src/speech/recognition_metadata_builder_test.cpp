/*
 * Exercises the metadata builder through a fixture with one language and fixed emission times, so
 * records differ only by text, finality, range and alternatives. State builds up across the record
 * calls of a test, which makes their order part of the case, while each test starts with a fresh
 * builder. Overlap and fingerprint are static functions and are checked without the fixture.
 */
#include "speech/recognition_metadata_builder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace orvane {
namespace {

using platform::MediaTime;
using platform::MediaTimeRange;

// Callers give start and end, but fromSeconds takes a start and a duration.
MediaTimeRange span(double start, double end) {
  return MediaTimeRange::fromSeconds(start, end - start);
}

LanguageOption japanese() { return {"ja-JP", "Japanese", QLocale("ja_JP")}; }

class MetadataBuilderTest : public testing::Test {
 protected:
  RecognitionMetadata record(const QString& text, bool isFinal, const MediaTimeRange& range,
                             const QStringList& alternatives = {}) {
    return builder.makeMetadata(japanese(), text, isFinal, range, alternatives, when, 42.5);
  }

  RecognitionMetadataBuilder builder;
  const QDateTime when = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
};

TEST_F(MetadataBuilderTest, IdentifiersComeFromTheStartInWholeMilliseconds) {
  // 0.0625 is exact in binary, so the product is a true half and tests the rounding rule itself.
  const auto first = record("a", false, span(0.0625, 0.5));
  EXPECT_EQ(first.segmentId, "apple:ja-JP:63");  // 62.5 ms rounds away from zero
  EXPECT_EQ(first.revision, 1);
  RecognitionMetadataBuilder other;
  // 1234.6 ms rounds up to 1235.
  EXPECT_EQ(other.segmentId("ja-JP", span(1.2346, 2)), "apple:ja-JP:1235");
}

TEST_F(MetadataBuilderTest, RevisionsRiseWhileTheSegmentOverlapsAndResetAfterAFinal) {
  const auto first = record("a", false, span(1.0, 1.5));
  const auto second = record("ab", false, span(1.0, 2.0));
  // A start of 1020 ms would give another identifier; overlap with the open segment keeps 1000.
  const auto final = record("abc", true, span(1.02, 2.2));
  EXPECT_EQ(second.segmentId, first.segmentId);
  EXPECT_EQ(second.revision, 2);
  EXPECT_EQ(final.segmentId, first.segmentId);
  EXPECT_EQ(final.revision, 3);
  EXPECT_TRUE(final.isFinal);
  // The final result closed the segment, so the identifier comes from this start and the count
  // begins again.
  const auto next = record("d", false, span(3.0, 3.5));
  EXPECT_EQ(next.segmentId, "apple:ja-JP:3000");
  EXPECT_EQ(next.revision, 1);
}

TEST_F(MetadataBuilderTest, AfterAFinalTheSameStartMillisecondContinuesTheRevisions) {
  record("a", true, span(1.0, 1.5));
  // 1000.4 ms rounds to 1000, the identifier of the closed segment. The final result rules out
  // reuse by overlap, yet the equal identifier carries the revision from 1 to 2.
  const auto again = record("b", false, span(1.0004, 1.8));
  EXPECT_EQ(again.segmentId, "apple:ja-JP:1000");
  EXPECT_EQ(again.revision, 2);
}

TEST(MetadataBuilderOverlapTest, ToleranceOfFiftyMilliseconds) {
  using Builder = RecognitionMetadataBuilder;
  // Gaps of 50 ms count as overlap and gaps of 51 ms do not, tried on both sides of the first
  // range.
  EXPECT_TRUE(Builder::audioRangesOverlap(span(2.0, 3.0), span(1.0, 1.95)));
  EXPECT_FALSE(Builder::audioRangesOverlap(span(2.0, 3.0), span(1.0, 1.949)));
  EXPECT_TRUE(Builder::audioRangesOverlap(span(0.0, 1.0), span(1.05, 2.0)));
  EXPECT_FALSE(Builder::audioRangesOverlap(span(0.0, 1.0), span(1.051, 2.0)));
  EXPECT_FALSE(Builder::audioRangesOverlap(MediaTimeRange::invalid(), span(0, 1)));
}

TEST_F(MetadataBuilderTest, NonFiniteStartsReuseTheOpenSegmentOrGetFallbacks) {
  const MediaTimeRange unknown{MediaTime::invalid(), MediaTime::make(1, 1)};
  // Both results are final, so the second finds no open segment to reuse and the counter moves on.
  EXPECT_EQ(record("a", true, unknown).segmentId, "apple:ja-JP:fallback-1");
  EXPECT_EQ(record("b", true, unknown).segmentId, "apple:ja-JP:fallback-2");
  // Left open on purpose, so that the next record has a segment to reuse.
  const auto open = record("c", false, span(9, 10));
  const auto reused = record("d", false, unknown);
  EXPECT_EQ(reused.segmentId, open.segmentId);  // without overlap too
  EXPECT_EQ(reused.revision, 2);
  const MediaTimeRange infinite{MediaTime::positiveInfinity(), MediaTime::make(1, 1)};
  // The range before it is unknown and overlaps nothing, so this one is named after its own start.
  // Being final, it leaves the next record without an open segment.
  record("e", true, span(20, 21));
  EXPECT_EQ(record("f", false, infinite).segmentId, "apple:ja-JP:fallback-3");
}

TEST_F(MetadataBuilderTest, NeverAnIdentifierEndingInMinusOne) {
  // -0.001 s rounds to -1 ms, the builder's mark for no time, which leads to a fallback; -2 ms is
  // an ordinary start again.
  const auto metadata = record("a", true, span(-0.001, 0.5));
  EXPECT_EQ(metadata.segmentId, "apple:ja-JP:fallback-1");
  EXPECT_EQ(record("b", true, span(-0.002, 0.5)).segmentId, "apple:ja-JP:-2");
}

TEST(MetadataBuilderFingerprintTest, Fnv1a64OfTheUtf8Bytes) {
  using Builder = RecognitionMetadataBuilder;
  EXPECT_EQ(Builder::fingerprint(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(Builder::fingerprint("abc"), 0xe71fa2190541574bULL);
  EXPECT_EQ(Builder::fingerprint("a"), 0xaf63dc4c8601ec8cULL);
  // Hiragana takes three UTF-8 bytes per character, so bytes above 0x7f enter the hash here.
  EXPECT_NE(Builder::fingerprint("こんにちは"), Builder::fingerprint("こんばんは"));
}

TEST_F(MetadataBuilderTest, CarriesEverythingAndUpdatesTheBuilder) {
  const auto metadata = record("abc", true, span(1, 2), {"abd", "abe"});
  EXPECT_EQ(metadata.alternatives, (QStringList{"abd", "abe"}));
  EXPECT_EQ(metadata.audioRange, span(1, 2));
  EXPECT_EQ(metadata.sourceTextFingerprint, 0xe71fa2190541574bULL);
  EXPECT_EQ(metadata.emittedAt, when);
  EXPECT_EQ(metadata.emittedAtUptime, 42.5);
  EXPECT_EQ(builder.lastSourceText, "abc");
  EXPECT_EQ(builder.lastAlternatives, (QStringList{"abd", "abe"}));
  EXPECT_TRUE(builder.lastSegmentIsFinal);
  // Equality covers every field, so a changed uptime alone makes the two differ.
  RecognitionMetadata later = metadata;
  later.emittedAtUptime = 43;
  EXPECT_NE(later, metadata);
}

}  // namespace
}  // namespace orvane
