/*
 * Derives a transcript's display title from its text, or from its file name when the text offers
 * none.
 */
#include "model/saved_transcript.h"

#include "foundation/text.h"

namespace orvane {

namespace {
constexpr qsizetype kTitleCharacters = 48;
}  // namespace

QString SavedTranscript::makeTitle(const QString& text, const QString& fileName) {
  const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
  const QString first = lines.isEmpty() ? QString() : lines.first().trimmed();
  if (!first.isEmpty()) return text::graphemePrefix(first, kTitleCharacters);
  // Removes each ".txt", not just the last: "a.txt.b.txt" becomes "a.b".
  return QString(fileName).remove(QStringLiteral(".txt"));
}

}  // namespace orvane
