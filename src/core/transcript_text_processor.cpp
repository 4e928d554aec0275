/*
 * Turns text into tidy transcript lines, converts between text and units, and cuts a tail for
 * display. organizeTranscript splits with paragraphParts, passes each piece through
 * organizeParagraph and joins the results with paragraphSeparator(). transcriptUnits and
 * transcriptText form a pair that carries the separators along, so edited units can be joined back
 * with their paragraph breaks. displayTail works on its own and measures in characters, not UTF-16
 * units.
 */
#include "core/transcript_text_processor.h"

#include "core/text_metrics.h"
#include "core/transcript_units_tail.h"

#include <algorithm>

namespace orvane {

using namespace text_metrics;
using transcript_detail::lineSeparator;
using transcript_detail::paragraphSeparator;

namespace {

bool isSentenceFinal(char16_t c) {
  return c == u'.' || c == u'!' || c == u'?' || c == u'\u3002' || c == u'\uFF01' || c == u'\uFF1F';
}

// A Korean sentence ending (습니다 니다 어요 아요 세요 군요 네요 죠 지요 다) ends right before
// `end`.
bool endsKoreanSentence(QStringView s, qsizetype end) {
  if (end < 1) return false;
  const char16_t last = s[end - 1].unicode();
  if (last == u'다' || last == u'죠') return true;
  // 요 alone proves nothing: the syllable before it decides, and at the start of the text there is
  // none to read.
  if (last != u'요' || end < 2) return false;
  const char16_t before = s[end - 2].unicode();
  return before == u'어' || before == u'아' || before == u'세' || before == u'군' ||
         before == u'네' || before == u'지';
}

QString withLineFeeds(const QString& text) {
  if (!text.contains(u'\r')) return text;
  QString result = text;
  // The pair goes first. Replacing single CRs first would turn "\r\n" into "\n\n", and
  // paragraphParts would see a paragraph break.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  result.replace(u'\r', u'\n');
  return result;
}

}  // namespace

QString TranscriptTextProcessor::normalizedForComparison(const QString& text) {
  // QChar::isSpace is the White_Space set: simplified() collapses exactly the runs of `\s`.
  return text.simplified();
}

QStringList TranscriptTextProcessor::paragraphParts(const QString& text) {
  const QString s = withLineFeeds(text);
  QStringList parts;
  // Takes the half-open range from `from` to `to`. Blank ranges are dropped, so breaks at the
  // start or end of the text give no empty paragraph.
  const auto take = [&](qsizetype from, qsizetype to) {
    const QStringView piece = trimmedView(QStringView(s).sliced(from, to - from));
    if (!piece.isEmpty()) parts.append(piece.toString());
  };
  qsizetype start = 0;
  qsizetype i = 0;
  while (i < s.size()) {
    // One U+001E splits by itself, unlike a line feed.
    if (s[i] == u'\x1E') {
      take(start, i);
      start = ++i;
      continue;
    }
    // The two line feeds must be adjacent: in "a\n \nb" a space lies between them and the text
    // stays one paragraph.
    if (s[i] == u'\n' && i + 1 < s.size() && s[i + 1] == u'\n') {
      qsizetype end = i;
      while (end < s.size() && s[end] == u'\n') ++end;
      take(start, i);
      start = i = end;
      continue;
    }
    ++i;
  }
  take(start, s.size());
  return parts;
}

QString TranscriptTextProcessor::organizeParagraph(const QString& text, const QString& languageId) {
  // One line with single spaces: every break the rules make replaces one of those spaces.
  QString s = text.simplified();
  const bool korean = languageId == QStringLiteral("ko-KR");
  // data() detaches the string once. The loop swaps one character for another, so the length never
  // changes and the pointer stays valid.
  QChar* data = s.data();
  for (qsizetype i = 1; i < s.size(); ++i) {
    if (data[i] != u' ') continue;
    if (isSentenceFinal(data[i - 1].unicode()) || (korean && endsKoreanSentence(s, i))) {
      data[i] = u'\n';
    }
  }
  return s;
}

QString TranscriptTextProcessor::organizeTranscript(const QString& text,
                                                    const QString& languageId) {
  QStringList paragraphs;
  for (const QString& part : paragraphParts(text)) {
    QString organized = organizeParagraph(part, languageId);
    if (!organized.isEmpty()) paragraphs.append(std::move(organized));
  }
  return paragraphs.join(paragraphSeparator());
}

QList<TranscriptUnit> TranscriptTextProcessor::transcriptUnits(const QString& text) {
  QList<TranscriptUnit> units;
  transcript_detail::forEachTranscriptUnit(
      text, [&](transcript_detail::Separator separator, QStringView content) {
        units.append({separator == transcript_detail::Separator::none        ? QString()
                      : separator == transcript_detail::Separator::paragraph ? paragraphSeparator()
                                                                             : lineSeparator(),
                      content.toString()});
        return true;
      });
  return units;
}

QString TranscriptTextProcessor::transcriptText(const QList<TranscriptUnit>& units) {
  if (units.isEmpty()) return QString();
  qsizetype size = 0;
  for (const TranscriptUnit& unit : units) size += unit.text.size() + 2;
  QString text;
  text.reserve(size);
  // The first unit's separator is ignored, as there is nothing before it to separate.
  text.append(units.first().text);
  for (qsizetype i = 1; i < units.size(); ++i) {
    const TranscriptUnit& unit = units[i];
    text.append(unit.separatorBefore.isEmpty() ? lineSeparator() : unit.separatorBefore);
    text.append(unit.text);
  }
  return text;
}

QString TranscriptTextProcessor::displayTail(const QString& text, int maxCharacters,
                                             const QString& overflowMarker) {
  if (maxCharacters <= 0) return text;
  // A character has at least one UTF-16 unit, so a size within the limit needs no character count.
  const QStringView s(text);
  // Walk back maxCharacters characters from the end; reaching the start means short enough.
  if (s.size() <= maxCharacters) return text;
  CharacterCursor cursor(s);
  const qsizetype cut = cursor.retreat(s.size(), maxCharacters);
  if (cut == 0) return text;

  // A quarter of the limit, but at least 12: a limit of 20 gives 12, a limit of 100 gives 25.
  const qint64 slack = std::max<qint64>(maxCharacters, 48) / 4;
  qsizetype tailStart = cut;
  bool found = false;
  // The last line break before the cut, if no more than `slack` characters lie between it and
  // the cut (then the tail is at most maxCharacters + slack long).
  qsizetype position = cut;
  for (qint64 between = 0; position > 0 && between <= slack; ++between) {
    const qsizetype previous = cursor.before(position);
    // "\r\n" is one grapheme cluster of two units, so the test looks at how the piece ends.
    if (s.sliced(previous, position - previous).endsWith(u'\n')) {
      tailStart = position;
      found = true;
      break;
    }
    position = previous;
  }
  if (!found) {
    // With no break close before the cut, try the first one after it. For a limit of 100 the tail
    // must keep 75 characters: a break that uses up 20 leaves 80 and is taken, one that uses up 30
    // leaves 70 and the tail starts at the cut itself.
    const qsizetype lineBreak = s.indexOf(u'\n', cut);
    if (lineBreak >= 0) {
      // Characters after the break = maxCharacters minus those from the cut through the break.
      const qsizetype through = characterCount(s.sliced(cut, lineBreak + 1 - cut));
      const qint64 needed = 3 * qint64(maxCharacters) / 4;
      if (qint64(maxCharacters) - through >= needed) tailStart = lineBreak + 1;
    }
  }
  QString result;
  result.reserve(overflowMarker.size() + 1 + s.size() - tailStart);
  result.append(overflowMarker).append(u'\n').append(s.sliced(tailStart));
  return result;
}

}  // namespace orvane
