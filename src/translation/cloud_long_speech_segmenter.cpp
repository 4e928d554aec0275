/*
 * Cuts a growing caption text into pieces at character positions, so that speech without sentence
 * ends can be handed on early. An update first drops cuts the new text contradicts, then records a
 * snapshot, then commits new cuts inside the prefix that the recent snapshots agree on. That order
 * matters: cuts are plain positions, so they must fit the current text before new ones are placed
 * behind them. The cuts and the committed prefix change together, and the open stretch's start and
 * clock decide when waiting ends. A final update leaves snapshots and clock alone but is still
 * split at the surviving cuts.
 */
#include "translation/cloud_long_speech_segmenter.h"

#include <algorithm>

#include "foundation/text.h"

namespace orvane {
namespace {

// Looks at the first code point of a character, so a combining mark after it is ignored. Empty
// input gives 0.
char32_t firstScalar(QStringView c) {
  if (c.isEmpty()) return 0;
  if (c.size() > 1 && c[0].isHighSurrogate() && c[1].isLowSurrogate()) {
    return QChar::surrogateToUcs4(c[0], c[1]);
  }
  return c[0].unicode();
}

// Matches characters of exactly one UTF-16 unit; a mark followed by a combining character is a
// longer cluster and does not match.
bool isOneOf(QStringView c, std::initializer_list<char16_t> set) {
  return c.size() == 1 && std::find(set.begin(), set.end(), c[0].unicode()) != set.end();
}

bool isClauseMark(QStringView c) {
  return isOneOf(c, {u'、', u'，', u',', u'；', u';', u'：', u':', u'､'});
}
bool isSentenceEndMark(QStringView c) {
  return isOneOf(c, {u'。', u'．', u'！', u'？', u'!', u'?', u'.'});
}
// These marks also occur inside numbers and file names, so sentenceEnds checks what follows them.
bool isAsciiSentenceEndMark(QStringView c) { return isOneOf(c, {u'!', u'?', u'.'}); }
bool isClosingMark(QStringView c) {
  return isOneOf(c, {u'」', u'』', u'）', u')', u'"', u'”', u'’'});
}
bool isWhitespace(QStringView c) { return text::isWhitespace(firstScalar(c)); }
bool isNumberCharacter(QStringView c) { return text::isNumber(firstScalar(c)); }
// These hiragana attach to the word after them, so kanaBoundaryCut must not cut behind them: お金
// stays whole.
bool isHonorificPrefix(QStringView c) { return isOneOf(c, {u'お', u'ご'}); }

// An empty view gives false, where a plain all-of test would give true.
template <class Predicate>
bool everyScalar(QStringView c, Predicate predicate) {
  if (c.isEmpty()) return false;
  for (char32_t s : text::scalars(c.toString())) {
    if (!predicate(s)) return false;
  }
  return true;
}

bool isHiraganaCharacter(QStringView c) {
  return everyScalar(c, [](char32_t s) { return s >= 0x3041 && s <= 0x309F; });
}
// The katakana range includes the long vowel mark ー (0x30FC).
bool isKanjiOrKatakanaCharacter(QStringView c) {
  return everyScalar(
      c, [](char32_t s) { return (s >= 0x3400 && s <= 0x9FFF) || (s >= 0x30A0 && s <= 0x30FF); });
}

// In "1,000" the comma at 1 has digits on both sides and is part of the number. In "1," nothing
// follows, so it counts as a clause mark until a digit arrives.
bool isDigitGroupComma(const CharacterText& chars, qsizetype i) {
  if (!isOneOf(chars.at(i), {u',', u'，'})) return false;
  return i > 0 && i + 1 < chars.count() && isNumberCharacter(chars.at(i - 1)) &&
         isNumberCharacter(chars.at(i + 1));
}

bool isCutClauseMark(const CharacterText& chars, qsizetype i) {
  return isClauseMark(chars.at(i)) && !isDigitGroupComma(chars, i);
}

// The policy's character minimums are measured with this count, so spaces do not help a piece
// reach its length.
qsizetype nonWhitespaceCount(const CharacterText& chars, qsizetype from, qsizetype to) {
  qsizetype count = 0;
  for (qsizetype i = from; i < to; ++i) {
    if (!isWhitespace(chars.at(i))) ++count;
  }
  return count;
}

}  // namespace

// The boundaries are computed from text_, which works because text_ is declared before bounds_ and
// is therefore initialised first.
CharacterText::CharacterText(QString text)
    : text_(std::move(text)), bounds_(text::graphemeBoundaries(text_)) {}

// Reuses the known boundaries instead of clustering again: n = 3 copies boundaries 0 to 3, four
// entries for three characters. An n out of range is clamped.
CharacterText CharacterText::prefix(qsizetype n) const {
  n = std::clamp<qsizetype>(n, 0, count());
  CharacterText result;
  result.text_ = text_.left(bounds_[n]);
  result.bounds_ = bounds_.mid(0, n + 1);
  return result;
}

qsizetype CharacterText::commonPrefixLength(const CharacterText& other) const {
  // The first UTF-16 unit where the texts differ: a boundary before it is a boundary of both
  // texts, since clustering looks only at what precedes it and the unit that follows.
  const qsizetype limit = std::min(text_.size(), other.text_.size());
  const QChar* a = text_.constData();
  const QChar* b = other.text_.constData();
  qsizetype u = 0;
  while (u < limit && a[u] == b[u]) ++u;
  // Characters ending before u are shared; one ending exactly at u is when both end one there.
  const auto below = std::lower_bound(bounds_.begin(), bounds_.end(), u);
  // For "abc" and "abd" u is 2 and the boundary 2 has index 2, so one character ends before u;
  // both texts have a boundary at 2, which adds the second.
  qsizetype shared = qsizetype(below - bounds_.begin()) - 1;
  if (below != bounds_.end() && *below == u &&
      std::binary_search(other.bounds_.begin(), other.bounds_.end(), u)) {
    ++shared;
  }
  return std::max<qsizetype>(shared, 0);
}

// A run of marks and closing quotes yields one end, placed after the whole run.
QList<qsizetype> CloudLongSpeechSegmenter::sentenceEnds(const CharacterText& chars) {
  QList<qsizetype> ends;
  const qsizetype n = chars.count();
  qsizetype c = 0;
  while (c < n) {
    if (!isSentenceEndMark(chars.at(c))) {
      ++c;
      continue;
    }
    // An ASCII mark counts at the end of the text or before whitespace or a closing mark. The dot
    // in "3.14" is passed over; in "Really?!" the "?" is passed over and the final "!" gives the
    // end at 8.
    if (isAsciiSentenceEndMark(chars.at(c)) && c + 1 < n && !isWhitespace(chars.at(c + 1)) &&
        !isClosingMark(chars.at(c + 1))) {
      ++c;
      continue;
    }
    qsizetype e = c + 1;
    while (e < n && (isSentenceEndMark(chars.at(e)) || isClosingMark(chars.at(e)))) ++e;
    ends.append(e);
    c = e;
  }
  return ends;
}

QList<SplitSentence> CloudLongSpeechSegmenter::update(const QString& text, bool isFinal,
                                                      TimePoint now) {
  // Trimming comes first because all positions refer to the trimmed text; a leading space that
  // came and went would shift every cut.
  const CharacterText chars(text.trimmed());
  reconcile(chars);
  if (!isFinal) {
    observe(chars, now);
    advance(chars, now);
  }
  return splitSentences(chars.text(), cuts, isFinal);
}

// With cuts at 17 and 38 and 35 characters still shared, 38 goes and 17 stays. A cut exactly at
// the shared length survives, since nothing before it changed. Clearing openStart makes advance
// restart the wait.
void CloudLongSpeechSegmenter::reconcile(const CharacterText& chars) {
  if (cuts.isEmpty()) return;
  const qsizetype j = chars.commonPrefixLength(committedPrefix);
  if (j >= cuts.last()) return;
  cuts.removeIf([j](qsizetype cut) { return cut > j; });
  committedPrefix = chars.prefix(cuts.isEmpty() ? 0 : cuts.last());
  openStart.reset();
}

void CloudLongSpeechSegmenter::observe(const CharacterText& chars, TimePoint now) {
  observations.push_back({now, chars});
  const TimePoint cutoff = now - secondsToDuration(policy.stabilityInterval);
  // Keep the newest snapshot at or before the cutoff and everything after it.
  for (auto it = observations.rbegin(); it != observations.rend(); ++it) {
    if (it->at <= cutoff) {
      // A reverse iterator's base is one past its element, so std::prev points at the snapshot to
      // keep. The erase invalidates the iterators, hence the break.
      observations.erase(observations.begin(), std::prev(it.base()));
      break;
    }
  }
  while (observations.size() > size_t(kMaximumObservations)) observations.pop_front();
}

// The snapshot at or before the cutoff vouches for the whole interval; without one nothing is
// stable. Later snapshots are compared too, so "abcd", "abXd", "abcd" gives 2 although the text
// changed back.
qsizetype CloudLongSpeechSegmenter::stableLength(const CharacterText& chars, TimePoint now) const {
  const TimePoint cutoff = now - secondsToDuration(policy.stabilityInterval);
  auto oldest = observations.end();
  for (auto it = observations.begin(); it != observations.end() && it->at <= cutoff; ++it) {
    oldest = it;
  }
  if (oldest == observations.end()) return 0;
  qsizetype result = chars.count();
  for (auto it = oldest; it != observations.end() && result > 0; ++it) {
    result = std::min(result, chars.commonPrefixLength(it->characters));
  }
  return result;
}

void CloudLongSpeechSegmenter::advance(const CharacterText& chars, TimePoint now) {
  const qsizetype stable = stableLength(chars, now);
  const qsizetype n = chars.count();
  const QList<qsizetype> ends = sentenceEnds(chars);
  const qsizetype lastEnd = ends.isEmpty() ? 0 : ends.last();
  for (;;) {
    // The open stretch begins after the last sentence end or the last cut, whichever is later.
    const qsizetype start = std::max(lastEnd, cuts.isEmpty() ? qsizetype(0) : cuts.last());
    if (start >= n || !hasLetterOrDigit(chars.slice(start, n))) return;
    // The clock starts when the stretch first holds a letter or digit, before any of it is stable.
    if (openStart != start) {
      openStart = start;
      openSince = now;
    }
    if (start >= stable) return;
    const auto cut = findCut(chars, start, stable, now);
    // A cut must lie beyond the start: this keeps the cuts ascending and makes the loop end.
    if (!cut || *cut <= start || *cut > n) return;
    cuts.append(*cut);
    committedPrefix = chars.prefix(*cut);
    openStart = *cut;
    openSince = now;
  }
}

// A clause mark with ten characters cuts without waiting. Otherwise the stretch needs 40 stable
// characters, or four seconds and at least six.
std::optional<qsizetype> CloudLongSpeechSegmenter::findCut(const CharacterText& chars,
                                                           qsizetype open, qsizetype stable,
                                                           TimePoint now) const {
  const qsizetype k = nonWhitespaceCount(chars, open, stable);
  if (auto cut = clauseCut(chars, open, stable, policy.clauseMinimumCharacters)) return cut;

  const double waited = openSince ? toSeconds(now - *openSince) : 0.0;
  if (waited >= policy.maximumWait) {
    if (k < policy.maximumOpenCharacters && k < policy.minimumPieceCharacters) return std::nullopt;
  } else if (k < policy.maximumOpenCharacters) {
    return std::nullopt;
  }

  // A clause mark in the part still changing is coming: wait for it.
  for (qsizetype i = stable; i < chars.count(); ++i) {
    if (isCutClauseMark(chars, i)) return std::nullopt;
  }
  // The wait is over, so a clause mark now needs just the smaller piece minimum.
  if (auto cut = clauseCut(chars, open, stable, policy.minimumPieceCharacters)) return cut;

  // Text with a gap is treated as spaced words, and wordGapCut's answer is final: without a usable
  // gap there is no cut, rather than one inside a word.
  for (qsizetype i = open; i < stable; ++i) {
    if (isWhitespace(chars.at(i))) return wordGapCut(chars, open, stable);
  }
  if (auto cut = kanaBoundaryCut(chars, open, stable)) return cut;
  return stable;
}

// Searches backwards for the last usable mark. The count includes the mark itself, and marks or
// closing quotes after it join the piece, but not beyond b.
std::optional<qsizetype> CloudLongSpeechSegmenter::clauseCut(const CharacterText& chars,
                                                             qsizetype a, qsizetype b,
                                                             int minimum) const {
  // Non-whitespace characters of chars[a...i], kept as i walks down.
  qsizetype counted = nonWhitespaceCount(chars, a, b);
  for (qsizetype i = b - 1; i >= a; --i) {
    if (isCutClauseMark(chars, i) && counted >= minimum) {
      qsizetype r = i + 1;
      if (r >= b) return r;
      while (isClauseMark(chars.at(r)) || isClosingMark(chars.at(r))) {
        ++r;
        if (r >= b) return b;
      }
      return r;
    }
    if (!isWhitespace(chars.at(i))) --counted;
  }
  return std::nullopt;
}

std::optional<qsizetype> CloudLongSpeechSegmenter::wordGapCut(const CharacterText& chars,
                                                              qsizetype open,
                                                              qsizetype stable) const {
  // The stable text ends at a word end; findCut has already checked its length.
  if (stable < chars.count() && isWhitespace(chars.at(stable))) return stable;
  for (qsizetype w = stable - 1; w >= open; --w) {
    if (!isWhitespace(chars.at(w))) continue;
    if (nonWhitespaceCount(chars, open, w) >= policy.minimumPieceCharacters) return w;
    // Earlier gaps have even fewer characters before them, so the search can stop here.
    return std::nullopt;
  }
  return std::nullopt;
}

// Takes the last boundary with enough characters before it, so the piece is as long as the stable
// text permits.
std::optional<qsizetype> CloudLongSpeechSegmenter::kanaBoundaryCut(const CharacterText& chars,
                                                                   qsizetype open,
                                                                   qsizetype stable) const {
  qsizetype before = nonWhitespaceCount(chars, open, stable);
  for (qsizetype k = stable - 1; k >= open + 1; --k) {
    // `before` counts chars[open..<k] once the character at k is taken off.
    if (!isWhitespace(chars.at(k))) --before;
    if (isHiraganaCharacter(chars.at(k - 1)) && !isHonorificPrefix(chars.at(k - 1)) &&
        isKanjiOrKatakanaCharacter(chars.at(k)) && before >= policy.minimumPieceCharacters) {
      return k;
    }
  }
  return std::nullopt;
}

}  // namespace orvane
