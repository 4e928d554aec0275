/*
 * Splits text by a greedy scan from left to right. Characters that start no table word gather in a
 * run, which is written out without a reading when a separator, a table word or the end comes.
 */
#include "fake_reading_service.h"

namespace orvane::test {

QList<platform::ReadingWord> FakeReadingService::words(const QString& text) const {
  QList<platform::ReadingWord> result;
  QString unknown;
  const auto flushUnknown = [&] {
    if (!unknown.isEmpty()) result.append({unknown, std::nullopt});
    unknown.clear();
  };
  qsizetype i = 0;
  while (i < text.size()) {
    if (text[i].isSpace() || text[i].isPunct()) {
      flushUnknown();
      ++i;
      continue;
    }
    qsizetype best = 0;
    for (auto it = words_.cbegin(); it != words_.cend(); ++it) {
      // The strict comparison keeps the longest match and lets an empty key never match, so each
      // step moves forward. With "ka" and "kami" in the table, "kamix" gives "kami" and then "x"
      // without a reading.
      if (it.key().size() > best && QStringView(text).mid(i).startsWith(it.key())) {
        best = it.key().size();
      }
    }
    if (best == 0) {
      unknown += text[i++];
      continue;
    }
    flushUnknown();
    const QString word = text.mid(i, best);
    result.append({word, words_.value(word)});
    i += best;
  }
  flushUnknown();
  return result;
}

}  // namespace orvane::test
