/*
 * Drives the cache with one-letter keys and small capacities, then checks which of them survive.
 * Recency cannot be read directly, so a test inserts further keys and sees who is missing; the
 * checks themselves use peek and so leave the order alone. The first tests cover plain recency,
 * the later ones how pins, their counts and clearing change what an insert may remove. In the
 * traces below the most recently used key stands first.
 */
#include "translation/sentence_cache.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

// Each key with its own value, "a" → "A".
void insertAll(SentenceCache& cache, const QStringList& keys) {
  for (const QString& key : keys) cache.insert(key, key.toUpper());
}

// The keys of `keys` that the cache holds, looked at without changing their recency.
QStringList held(const SentenceCache& cache, const QStringList& keys) {
  // The result follows the order of `keys`, not recency, so the expected lists are alphabetical.
  QStringList found;
  for (const QString& key : keys) {
    if (cache.peek(key)) found.append(key);
  }
  return found;
}

const QStringList kAll{"a", "b", "c", "d", "e"};

TEST(SentenceCache, TheLeastRecentlyUsedEntryLeavesFirst) {
  SentenceCache cache(3);
  insertAll(cache, {"a", "b", "c"});
  EXPECT_EQ(cache.size(), 3);
  insertAll(cache, {"d"});
  EXPECT_EQ(cache.size(), 3);
  EXPECT_EQ(held(cache, kAll), (QStringList{"b", "c", "d"}));
  insertAll(cache, {"e"});
  EXPECT_EQ(held(cache, kAll), (QStringList{"c", "d", "e"}));
  ASSERT_NE(cache.peek("e"), nullptr);
  EXPECT_EQ(*cache.peek("e"), "E");
}

TEST(SentenceCache, ALookupMakesAnEntryRecentAndAPeekDoesNot) {
  SentenceCache cache(3);
  insertAll(cache, {"a", "b", "c"});
  const QString* found = cache.lookup("a");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, "A");
  ASSERT_NE(cache.peek("b"), nullptr);
  // The lookup turned c, b, a into a, c, b, so "b" is at the back when "d" arrives. Had the peek
  // counted as a use, "c" would leave instead.
  insertAll(cache, {"d"});
  EXPECT_EQ(held(cache, kAll), (QStringList{"a", "c", "d"})) << "b was the oldest: peeked only";
}

TEST(SentenceCache, AMissFindsNothingAndChangesNothing) {
  SentenceCache cache(2);
  insertAll(cache, {"a", "b"});
  EXPECT_EQ(cache.lookup("x"), nullptr);
  EXPECT_EQ(cache.peek("x"), nullptr);
  EXPECT_EQ(cache.size(), 2);
  // The order is still b, a after both misses, so "a" goes.
  insertAll(cache, {"c"});
  EXPECT_EQ(held(cache, kAll), (QStringList{"b", "c"}));
}

TEST(SentenceCache, ReplacingAValueKeepsOneEntryAndMakesItRecent) {
  SentenceCache cache(3);
  insertAll(cache, {"a", "b", "c"});
  cache.insert("a", "A2");
  EXPECT_EQ(cache.size(), 3);
  ASSERT_NE(cache.peek("a"), nullptr);
  EXPECT_EQ(*cache.peek("a"), "A2");
  // Replacing moved "a" from the back to the front, which leaves "b" as the oldest.
  insertAll(cache, {"d"});
  EXPECT_EQ(held(cache, kAll), (QStringList{"a", "c", "d"}));
}

TEST(SentenceCache, PinnedEntriesNeverLeave) {
  SentenceCache cache(2);
  cache.pin("a");
  EXPECT_TRUE(cache.isPinned("a"));
  // Inserting "c" gives c, b, a; "a" is passed over and "b" goes, leaving a, c. "d" then pushes
  // out "c", and "e" passes over "a" again to remove "d".
  insertAll(cache, {"a", "b", "c", "d", "e"});
  EXPECT_EQ(cache.size(), 2);
  EXPECT_EQ(held(cache, kAll), (QStringList{"a", "e"}));
}

TEST(SentenceCache, AKeyPinnedBeforeItArrivesIsKept) {
  SentenceCache cache(2);
  cache.pin("c");
  insertAll(cache, {"a", "b", "c"});
  // "d" removes "b" and leaves d, c. "e" then finds the pinned "c" at the back, moves it to the
  // front and removes "d".
  insertAll(cache, {"d", "e"});
  EXPECT_EQ(held(cache, kAll), (QStringList{"c", "e"}));
}

TEST(SentenceCache, PinsAreCountedAndAnUnpinWithoutAPinChangesNothing) {
  SentenceCache cache(1);
  cache.pin("a");
  cache.pin("a");
  cache.unpin("a");
  EXPECT_TRUE(cache.isPinned("a")) << "one of two pins is still held";
  // "b" is the entry that leaves, although it has just been inserted: the only other one is
  // pinned.
  insertAll(cache, {"a", "b"});
  EXPECT_EQ(held(cache, kAll), (QStringList{"a"}));
  cache.unpin("a");
  EXPECT_FALSE(cache.isPinned("a"));
  cache.unpin("a");  // no pin left: no debt either
  cache.pin("a");
  EXPECT_TRUE(cache.isPinned("a"));
  cache.unpin("x");
  EXPECT_FALSE(cache.isPinned("x"));
}

TEST(SentenceCache, PinnedKeysHoldTheCachePastItsCapacityUntilTheNextInsertAfterTheyGo) {
  SentenceCache cache(2);
  for (const char* key : {"a", "b", "c"}) cache.pin(key);
  // The third insert passes over all three keys, uses up its budget of 3 and ends with nothing
  // removed.
  insertAll(cache, {"a", "b", "c"});
  EXPECT_EQ(cache.size(), 3);
  EXPECT_EQ(held(cache, kAll), (QStringList{"a", "b", "c"}));
  cache.unpin("a");
  cache.unpin("b");
  EXPECT_EQ(cache.size(), 3) << "letting a pin go removes nothing by itself";
  // One insert removes two entries here: from d, c, b, a first "a" and then "b" go, which brings
  // the size from 4 to 2.
  insertAll(cache, {"d"});
  EXPECT_EQ(cache.size(), 2);
  EXPECT_EQ(held(cache, kAll), (QStringList{"c", "d"}));
}

TEST(SentenceCache, APinnedEntryPassedOverByAnInsertCountsAsRecent) {
  SentenceCache cache(2);
  cache.pin("a");
  insertAll(cache, {"a", "b", "c"});  // passes over "a", then lets "b" go
  EXPECT_EQ(held(cache, kAll), (QStringList{"a", "c"}));
  cache.unpin("a");
  // The order before this is a, c, since the pass moved "a" ahead of "c"; the missing pin no
  // longer matters to "a".
  insertAll(cache, {"d"});
  EXPECT_EQ(held(cache, kAll), (QStringList{"a", "d"})) << "c had become the oldest";
}

TEST(SentenceCache, ClearForgetsEntriesAndPins) {
  SentenceCache cache(2);
  cache.pin("a");
  insertAll(cache, {"a", "b"});
  cache.clear();
  EXPECT_EQ(cache.size(), 0);
  EXPECT_EQ(held(cache, kAll), QStringList());
  EXPECT_FALSE(cache.isPinned("a"));
  // "a" leaves like any other key, which shows that its pin did not survive the clearing.
  insertAll(cache, {"a", "b", "c"});
  EXPECT_EQ(held(cache, kAll), (QStringList{"b", "c"}));
  EXPECT_EQ(cache.capacity(), 2);
}

}  // namespace
}  // namespace orvane
