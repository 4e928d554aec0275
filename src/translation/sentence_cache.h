#pragma once

#include <QHash>
#include <QString>
#include <list>

namespace orvane {

// Sentence translations by sentence key, least recently used first out. Keys that a caption
// line still shows are pinned and never leave: dropping them would take finished sentences off
// their lines. So the cache holds more than its capacity while pinned keys fill it; the next
// insert after they are let go brings it back within bounds. Main thread only.
class SentenceCache {
 public:
  explicit SentenceCache(int capacity) : capacity_(capacity) {}

  // The value of `key`, valid until the next change of the cache; its recency stays as it is.
  const QString* peek(const QString& key) const;

  // As peek, and `key` becomes the most recently used.
  const QString* lookup(const QString& key);

  // Adds or replaces `key`, which becomes the most recently used, then lets the least recently
  // used keys that are not pinned go until the capacity holds. Pinned keys passed over on the
  // way count as used, so that each is passed over at most once per insert.
  void insert(const QString& key, const QString& value);

  // Pins are counted: a key stays pinned until each pin is let go. A key may be pinned before
  // it is in the cache; unpinning a key that is not pinned changes nothing.
  void pin(const QString& key);
  void unpin(const QString& key);
  bool isPinned(const QString& key) const { return pins_.contains(key); }

  // Forgets every entry and every pin.
  void clear();

  int size() const { return int(index_.size()); }
  int capacity() const { return capacity_; }

 private:
  struct Entry {
    QString value;
    std::list<QString>::iterator position;
  };

  int capacity_;
  std::list<QString> order_;  // most recently used first
  QHash<QString, Entry> index_;
  QHash<QString, int> pins_;  // with their counts
};

}  // namespace orvane
