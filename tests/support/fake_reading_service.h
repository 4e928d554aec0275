#pragma once

#include <QHash>
#include <QString>

#include "platform/reading/reading_service.h"

namespace orvane::test {

// A word table in place of a dictionary: the text is cut at white space and punctuation, and
// each piece is cut further by the longest table word at each position. A table word has its
// romaji; any other run (kept whole, up to the next table word) has no reading. Hiragana comes
// from a second, romaji to kana table of whole readings; unknown romaji give "".
class FakeReadingService : public platform::ReadingService {
 public:
  void addWord(const QString& word, const QString& romaji) { words_.insert(word, romaji); }
  void addHiragana(const QString& romaji, const QString& kana) { kana_.insert(romaji, kana); }

  QList<platform::ReadingWord> words(const QString& text) const override;
  QString hiragana(const QString& romaji) const override { return kana_.value(romaji); }

 private:
  QHash<QString, QString> words_;
  QHash<QString, QString> kana_;
};

}  // namespace orvane::test
