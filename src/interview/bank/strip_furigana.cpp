/*
 * Reduces an annotated answer to plain text in ordered passes: complete readings first, then one
 * left open at the end, then markers and spaces.
 */
#include "interview/bank/strip_furigana.h"

#include "foundation/regex.h"

namespace orvane {

QString stripFurigana(const QString& text) {
  static const Regex kReadingAfterKanji(
      QStringLiteral("(?<=[\\p{Han}々〆ヶ])[（(][\\p{Hiragana}ー]{1,12}[）)]"));
  // The reading must end in the same kana as the word: in 働き(はたらき) the き is group 2 and has to
  // recur before the bracket. Otherwise the bracket stays, as it may not be a reading.
  static const Regex kReadingAfterInflection(
      QStringLiteral("([\\p{Han}々]+([\\p{Hiragana}]{1,4}))[（(][\\p{Hiragana}ー]{1,12}\\2[）)]"));
  static const Regex kOpenReadingAtEnd(
      QStringLiteral("(?<=[\\p{Han}々〆ヶ\\p{Hiragana}])[（(][\\p{Hiragana}ー]{0,12}$"));

  QString result = kReadingAfterKanji.replaceAll(text, QString());
  result = kReadingAfterInflection.replaceAll(result, QStringLiteral("$1"));
  result = kOpenReadingAtEnd.replaceAll(result, QString());
  result.remove(QStringLiteral("／"));
  result.remove(QStringLiteral("**"));
  result.remove(QStringLiteral(" / "));
  result.replace(QStringLiteral("  "), QStringLiteral(" "));
  return result.trimmed();
}

}  // namespace orvane
