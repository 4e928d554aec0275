#include "interview/bank/bank_text.h"

#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <QSet>
#include <algorithm>
#include <array>

#include "foundation/text.h"
#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

struct BracketPair {
  char16_t open;
  char16_t close;
};
constexpr std::array<BracketPair, 3> kBrackets = {{{u'（', u'）'}, {u'(', u')'}, {u'【', u'】'}}};

// Whether the character (a grapheme cluster) is exactly the one code unit.
bool isUnit(QStringView character, char16_t unit) {
  return character.size() == 1 && character[0] == unit;
}

// The code point at `i` and its length; a lone surrogate is one code point, as ICU reads it.
std::pair<char32_t, qsizetype> codePointAt(QStringView s, qsizetype i) {
  const auto* units = reinterpret_cast<const char16_t*>(s.data());
  if (U16_IS_LEAD(units[i]) && i + 1 < s.size() && U16_IS_TRAIL(units[i + 1])) {
    return {U16_GET_SUPPLEMENTARY(units[i], units[i + 1]), 2};
  }
  return {units[i], 1};
}

// The script of `c`; the common blocks of Japanese text are known without asking ICU.
UScriptCode scriptOf(char32_t c) {
  if (c < 0x2E80) return USCRIPT_COMMON;  // below the CJK radicals: neither Han nor kana
  if (c >= 0x4E00 && c <= 0x9FFF) return USCRIPT_HAN;
  if (c >= 0x3041 && c <= 0x3096) return USCRIPT_HIRAGANA;
  if (c >= 0x30A1 && c <= 0x30FA) return USCRIPT_KATAKANA;
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(static_cast<UChar32>(c), &status);
  return U_SUCCESS(status) ? script : USCRIPT_INVALID_CODE;
}

bool hasScript(char32_t c, UScriptCode script) { return scriptOf(c) == script; }

bool isAsciiDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

// The length of the code points from `at` on that `belongs` accepts, when there are `minimum`
// or more of them; otherwise 0.
template <class Belongs>
qsizetype runAt(QStringView s, qsizetype at, int minimum, Belongs&& belongs) {
  qsizetype end = at;
  int count = 0;
  while (end < s.size()) {
    const auto [c, length] = codePointAt(s, end);
    if (!belongs(c)) break;
    end += length;
    ++count;
  }
  return count >= minimum ? end - at : 0;
}

// The length of the anchor starting at `at`, 0 when none does. The alternatives, in the order
// tried, of the pattern 「[^」]{1,24}」|約?[0-9][0-9,.]*[年月日名回件社万円時間か以上前後半歳%]*|
// [\p{Katakana}ー]{3,}|[\p{Han}々]{2,}; a hand-written scan costs a fraction of the regular
// expression on every sentence of every answer.
qsizetype anchorAt(QStringView s, qsizetype at) {
  const qsizetype size = s.size();
  if (s[at] == u'「') {
    qsizetype end = at + 1;
    int inside = 0;
    while (end < size && inside < 24 && s[end] != u'」') {
      end += codePointAt(s, end).second;
      ++inside;
    }
    if (inside >= 1 && end < size && s[end] == u'」') return end + 1 - at;
  }
  const qsizetype digit = s[at] == u'約' ? at + 1 : at;
  if (digit < size && isAsciiDigit(s[digit].unicode())) {
    // Japanese units, not a Chinese text; ten thousand (U+4E07) is a code point so that no
    // Traditional form is asked for it.
    static const QStringView units = u"年月日名回件社円時間か以上前後半歳%";
    const auto isUnit = [](QChar c) { return c.unicode() == 0x4E07 || units.contains(c); };
    qsizetype end = digit + 1;
    while (end < size && (isAsciiDigit(s[end].unicode()) || s[end] == u',' || s[end] == u'.')) {
      ++end;
    }
    while (end < size && isUnit(s[end])) ++end;
    return end - at;
  }
  if (const qsizetype katakana = runAt(
          s, at, 3, [](char32_t c) { return c == U'ー' || hasScript(c, USCRIPT_KATAKANA); })) {
    return katakana;
  }
  return runAt(s, at, 2, [](char32_t c) { return c == U'々' || hasScript(c, USCRIPT_HAN); });
}

const QSet<QString>& stopWords() {
  static const QSet<QString> words = [] {
    QSet<QString> set;
    for (const char* word : {"本日", "現在", "以上", "場合", "自分", "今後", "貴社", "御社", "当社",
                             "弊社", "一緒", "客様", "経験", "経验", "仕事", "理解"}) {
      set.insert(QString::fromUtf8(word));
    }
    return set;
  }();
  return words;
}

}  // namespace

bool containsConfirmationMarker(const QString& text) {
  // One pass for the markers' first characters instead of one search per marker.
  const QStringView s(text);
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QStringView rest = s.sliced(i + 1);
    switch (s[i].unicode()) {
      case u'※':
        return true;
      case u'要':
        if (rest.startsWith(u"確認") || rest.startsWith(u"确认")) return true;
        break;
      case u'待':
        if (rest.startsWith(u"核实") || rest.startsWith(u"確認")) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

std::optional<QString> nonBlank(const QString& text) {
  if (interview_text::trimmedFully(text).isEmpty()) return std::nullopt;
  return text;
}

namespace interview_bank {

QString cleanAnswerLine(const QString& line) {
  QString s = interview_text::trimmed(line);
  while (s.startsWith(QLatin1Char('>'))) s = interview_text::trimmed(s.mid(1));
  if (s.startsWith(QLatin1String("- "))) s = s.mid(2);
  s.remove(QLatin1String("**"));
  return interview_text::trimmed(s);
}

QStringList bracketSegments(const QString& text) {
  QStringList result;
  const QList<qsizetype> bounds = interview_text::characterBoundaries(text);
  qsizetype start = 0;
  const BracketPair* pair = nullptr;
  int depth = 0;
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    const QStringView c = QStringView(text).sliced(bounds[i], bounds[i + 1] - bounds[i]);
    if (pair == nullptr) {
      for (const BracketPair& candidate : kBrackets) {
        if (isUnit(c, candidate.open)) {
          pair = &candidate;
          depth = 1;
          start = bounds[i];
          break;
        }
      }
      continue;
    }
    if (isUnit(c, pair->close)) {
      if (--depth == 0) {
        result.append(text.mid(start, bounds[i + 1] - start));
        pair = nullptr;
      }
    } else if (isUnit(c, pair->open)) {
      ++depth;
    }
  }
  return result;
}

QString removingMarkedBrackets(const QString& text) {
  // No stretch of a text without a marker holds one.
  if (!containsConfirmationMarker(text)) return text;
  QString s = text;
  for (const QString& segment : bracketSegments(text)) {
    if (containsConfirmationMarker(segment)) s.remove(segment);
  }
  return s;
}

QStringList cautionNotes(const QString& line) {
  if (!containsConfirmationMarker(line)) return {};
  QStringList notes;
  for (const QString& segment : bracketSegments(line)) {
    if (!containsConfirmationMarker(segment)) continue;
    const int length = text::graphemeCount(segment);
    notes.append(text::graphemeMid(segment, 1, length - 2));
  }
  if (notes.isEmpty()) notes.append(line);
  for (QString& note : notes) note = interview_text::cutWithEllipsis(note, 60);
  return notes;
}

QStringList splitSentences(const QString& text) {
  QStringList result;
  const QList<qsizetype> bounds = interview_text::characterBoundaries(text);
  // The piece is the characters from `start` up to the current one.
  qsizetype start = 0;
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    const QStringView c = QStringView(text).sliced(bounds[i], bounds[i + 1] - bounds[i]);
    if (isUnit(c, u'\n')) {
      if (bounds[i] > start) result.append(text.mid(start, bounds[i] - start));
      start = bounds[i + 1];
      continue;
    }
    if (isUnit(c, u'。') || isUnit(c, u'！') || isUnit(c, u'？')) {
      result.append(text.mid(start, bounds[i + 1] - start));
      start = bounds[i + 1];
    }
  }
  const QString piece = text.mid(start);
  if (!interview_text::trimmedFully(piece).isEmpty()) result.append(piece);
  return result;
}

QList<MarkedSentence> markedSentences(const QString& text) {
  QList<MarkedSentence> result;
  for (const QString& sentence : splitSentences(text)) {
    const QString trimmed = interview_text::trimmedFully(sentence);
    if (trimmed.isEmpty()) continue;
    if (!containsConfirmationMarker(trimmed)) {
      result.append({sentence, false});
      continue;
    }
    if (!interview_text::trimmedFully(removingMarkedBrackets(trimmed)).isEmpty()) {
      result.append({sentence, true});
    } else if (!result.isEmpty()) {
      result.last().flagged = true;
    }
  }
  return result;
}

std::optional<QString> anchorWords(const QString& sentence) {
  QStringList anchors;
  const QStringView s(sentence);
  for (qsizetype at = 0; at < s.size();) {
    const qsizetype length = anchorAt(s, at);
    if (length == 0) {
      at += codePointAt(s, at).second;
      continue;
    }
    const QString anchor = sentence.mid(at, length);
    at += length;
    if (stopWords().contains(anchor) || anchors.contains(anchor)) continue;
    anchors.append(anchor);
  }
  if (anchors.size() < 2) return std::nullopt;
  return anchors.mid(0, 6).join(QStringLiteral(" · "));
}

QString anchorSummary(const QString& sentence) {
  return anchorWords(sentence).value_or(
      interview_text::cutWithEllipsis(interview_text::trimmedFully(sentence), 34));
}

}  // namespace interview_bank
}  // namespace orvane
