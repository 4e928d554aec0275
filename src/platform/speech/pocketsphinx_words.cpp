#include "platform/speech/pocketsphinx_words.h"

#include <QStringList>

namespace orvane::platform::pocketsphinx_words {

QString spokenWord(const char* word) {
  if (word == nullptr) return {};
  QString text = QString::fromUtf8(word);
  if (text.isEmpty() || text.startsWith(u'<') || text.startsWith(u'[') || text.startsWith(u"++")) {
    return {};
  }
  if (text.endsWith(u')')) {
    const auto open = text.lastIndexOf(u'(');
    if (open > 0) text.truncate(open);
  }
  // The English dictionary spells the pronoun in lower case; a translator takes a lone "i" for an
  // unknown word and leaves it in the translation.
  if (text == u"i" || text.startsWith(u"i'")) text[0] = u'I';
  return text;
}

QString spokenText(const char* hypothesis) {
  QStringList words;
  for (const QString& token :
       QString::fromUtf8(hypothesis == nullptr ? "" : hypothesis).split(u' ', Qt::SkipEmptyParts)) {
    const QString word = spokenWord(token.toUtf8().constData());
    if (!word.isEmpty()) words.push_back(word);
  }
  return words.join(u' ');
}

}  // namespace orvane::platform::pocketsphinx_words
