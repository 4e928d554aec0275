/*
 * Keeps a recency list and a hash in step: each hash entry holds the list iterator of its key, so
 * a use moves the node to the front without a search. Eviction happens only while inserting, from
 * the back of the list, and skips keys with a pin count. Unpinning lowers the count and leaves
 * removal to a later insert.
 */
#include "translation/sentence_cache.h"

#include <iterator>

namespace orvane {

const QString* SentenceCache::peek(const QString& key) const {
  const auto it = index_.constFind(key);
  return it == index_.cend() ? nullptr : &it->value;
}

const QString* SentenceCache::lookup(const QString& key) {
  const auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  order_.splice(order_.begin(), order_, it->position);
  return &it->value;
}

void SentenceCache::insert(const QString& key, const QString& value) {
  if (const auto it = index_.find(key); it != index_.end()) {
    it->value = value;
    order_.splice(order_.begin(), order_, it->position);
  } else {
    order_.push_front(key);
    index_.insert(key, Entry{value, order_.begin()});
  }
  // Pinned keys met on the way go to the front, so each is passed over at most once here.
  qsizetype budget = qsizetype(order_.size());
  // The new key can leave too: with capacity 1 and "a" pinned, inserting "b" passes over "a" and
  // then removes "b".
  while (index_.size() > capacity_ && budget-- > 0) {
    const auto last = std::prev(order_.end());
    if (pins_.contains(*last)) {
      order_.splice(order_.begin(), order_, last);
      continue;
    }
    // Goes first, because the key passed here lives in the list node erased next.
    index_.remove(*last);
    order_.erase(last);
  }
}

void SentenceCache::pin(const QString& key) { ++pins_[key]; }

void SentenceCache::unpin(const QString& key) {
  const auto it = pins_.find(key);
  if (it != pins_.end() && --*it <= 0) pins_.erase(it);
}

void SentenceCache::clear() {
  index_.clear();
  order_.clear();
  pins_.clear();
}

}  // namespace orvane
