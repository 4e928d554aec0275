// Merging recogniser texts into the committed transcript: revisions, repeats, continuations and
// replays. Every function compares the whitespace-collapsed forms of its texts.
//
// Cost: the committed transcript is only read from its end (its last few units) or compared
// against the incoming text, which stops at the incoming text's length; it is rebuilt in full,
// in one linear pass, only when a revision or replay changes it. The one quadratic term is the
// token LCS of two single lines, run only when their lengths differ by at most 2.25 times.

#include "core/text_metrics.h"
#include "core/transcript_text_processor.h"
#include "core/transcript_units_tail.h"

#include <algorithm>
#include <deque>

namespace orvane {

using namespace text_metrics;
using transcript_detail::hasAtLeastTranscriptUnits;
using transcript_detail::lastTranscriptUnits;
using transcript_detail::paragraphSeparator;

namespace {

// Trims the ends and turns each inner run of whitespace into one space, in a new string.
QString collapsed(QStringView s) { return s.toString().simplified(); }

// Looks at single UTF-16 units in the kana, ideograph and Hangul syllable ranges. An ideograph
// stored as a surrogate pair does not count by itself, nor does half-width katakana.
bool containsCJKCharacters(QStringView s) {
  return std::any_of(s.begin(), s.end(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) ||
           (u >= 0xAC00 && u <= 0xD7AF);
  });
}

bool containsKana(QStringView s) {
  return std::any_of(s.begin(), s.end(),
                     [](QChar c) { return c.unicode() >= 0x3040 && c.unicode() <= 0x30FF; });
}

// True when text begins with candidate and candidate does not stop in the middle of a word. "ship"
// is such a prefix of "ship it" but not of "shipping". An empty candidate never qualifies.
bool wholeTextPrefix(QStringView candidate, QStringView text) {
  if (candidate.isEmpty() || !startsWithCharacters(text, candidate)) return false;
  // Must come before the look at the following character, because equal texts have none.
  if (text.size() == candidate.size()) return true;
  if (!isAlphanumericCharacter(lastCharacter(candidate))) return true;
  return !isAlphanumericCharacter(characterAt(text, candidate.size()));
}

// Covers the case that wholeTextPrefix refuses: "Thanks for join" against "Thanks for joining"
// stops between two alphanumeric characters. The text must be strictly longer than the candidate.
bool prefixEndingInsideToken(QStringView candidate, QStringView text) {
  if (candidate.isEmpty() || text.size() <= candidate.size()) return false;
  if (!startsWithCharacters(text, candidate)) return false;
  return isAlphanumericCharacter(lastCharacter(candidate)) &&
         isAlphanumericCharacter(characterAt(text, candidate.size()));
}

// Compares by shared neighbouring pairs, because text without spaces gives too few tokens to
// compare. The lengths are character counts that the caller already has, given in the same order
// as the texts.
bool isSimilarCJKText(QStringView a, QStringView b, qsizetype lengthA, qsizetype lengthB) {
  if (!containsCJKCharacters(a) || !containsCJKCharacters(b)) return false;
  const qsizetype shorter = std::min(lengthA, lengthB);
  const qsizetype longer = std::max(lengthA, lengthB);
  // The lower limit of 10 also keeps the divisor below from being zero. Lengths 10 and 14 pass
  // with a ratio of 1.4; 10 and 15 fail with 1.5.
  if (shorter < 10 || double(longer) / double(shorter) > 1.45) return false;
  // A text of n characters has n - 1 neighbouring pairs. With 10 characters in the shorter text, 7
  // shared pairs of 9 give 0.78 and pass, while 6 give 0.67 and fail.
  return double(sharedCharacterBigrams(a, b)) / double(shorter - 1) >= 0.72;
}

bool isPrefixRelated(QStringView a, QStringView b) {
  return wholeTextPrefix(a, b) || wholeTextPrefix(b, a) || prefixEndingInsideToken(a, b) ||
         prefixEndingInsideToken(b, a);
}

// isLikelyRecentTranscriptRevision on collapsed texts.
bool likelyRevision(QStringView a, QStringView b, bool allowsExactRepeat) {
  // Equal texts are settled here, since the prefix test below would accept them whatever their
  // length. A short line said twice is therefore not taken for a revision, and two empty texts
  // give false.
  if (a == b) return allowsExactRepeat && hasAtLeastCharacters(a, 15) && hasAtLeastTokens(a, 4);
  if (a.isEmpty() || b.isEmpty()) return false;
  if (isPrefixRelated(a, b)) return true;
  const qsizetype lengthA = characterCount(a);
  const qsizetype lengthB = characterCount(b);
  if (isSimilarCJKText(a, b, lengthA, lengthB)) return true;
  if (lengthA < 12 || lengthB < 12) return false;

  const QStringList tokensA = comparisonTokens(a);
  const QStringList tokensB = comparisonTokens(b);
  const qsizetype fewer = std::min(tokensA.size(), tokensB.size());
  if (fewer < 5) return false;
  // Equal token lists mean that the texts differ only in what tokens ignore: case, punctuation,
  // spacing or single letters.
  if (tokensA == tokensB) return true;

  const double ratio = double(std::max(lengthA, lengthB)) / double(std::min(lengthA, lengthB));
  if (ratio > 2.25) return false;  // no row allows more
  const qsizetype prefix = commonPrefixLength(a, b);
  if (prefix < 8 && ratio > 1.6) return false;  // only the first row would
  // The tests above are cheaper and come first, so the quadratic comparison runs only when one of
  // the rows below can still pass on length and prefix.
  const qsizetype common = longestCommonTokenSubsequence(tokensA, tokensB);
  const double cover = double(common) / double(fewer);
  // Cover is measured against the shorter token list, so added words do not lower it; the length
  // ratio limits those instead. "Costs stayed flat in every region." against the same line with
  // "almost" before "flat" has a prefix of 13, 6 common tokens, cover 1.0 and ratio 41/34, so the
  // first row accepts it.
  return (prefix >= 8 && common >= 4 && cover >= 0.58 && ratio <= 2.25) ||
         (common >= 8 && cover >= 0.74 && ratio <= 1.35) ||
         (common >= 5 && cover >= 0.78 && ratio <= 1.6);
}

bool likelyUnitRevision(const QString& candidate, const QString& reference,
                        bool allowsExactRepeat) {
  return likelyRevision(collapsed(candidate), collapsed(reference), allowsExactRepeat);
}

// A much shorter incoming unit (under 60 % of the committed one) leaves the committed text.
bool keepsCommittedText(QStringView committed, const QString& incoming) {
  const qsizetype incomingLength = characterCount(collapsed(incoming));
  const qsizetype committedLength = characterCount(collapsed(committed));
  // The 60 % limit in whole numbers: against 20 committed characters, 11 incoming give 55 < 60 and
  // keep the committed text, while 12 give 60 and replace it.
  return incomingLength * 5 < committedLength * 3;
}

// transcriptText(transcriptUnits(committedText)) with the revised texts given to the units that
// end `unitsAfter` units before the end. One pass copies the tidied units straight into the
// result and remembers where the last few began; those are then written again, revised.
QString rebuildWithRevisedTail(const QString& committedText, const QStringList& revised,
                               qsizetype unitsAfter = 0) {
  using transcript_detail::Separator;
  // The content views are kept after the callback that delivered them and read again in the last
  // loop, so they must stay valid until then.
  struct Written {
    Separator separator;
    QStringView content;
    qsizetype at;  // where the unit's separator begins in the result
  };
  const qsizetype tailSize = revised.size() + unitsAfter;
  std::deque<Written> tail;  // the last tailSize units, oldest first
  QString result;
  qsizetype extra = 0;
  for (const QString& text : revised) extra += text.size();
  result.reserve(committedText.size() + extra);
  const auto append = [&](Separator separator, QStringView content, bool first) {
    if (!first) result.append(separator == Separator::paragraph ? u"\n\n" : u"\n");
    result.append(content);
  };
  transcript_detail::forEachTranscriptUnit(committedText,
                                           [&](Separator separator, QStringView content) {
                                             // The position is taken before the unit is appended,
                                             // so cutting the result there removes the unit's
                                             // separator as well.
                                             tail.push_back({separator, content, result.size()});
                                             // Keeps only the newest tailSize units, so the memory
                                             // for the tail does not grow with the transcript.
                                             if (qsizetype(tail.size()) > tailSize)
                                               tail.pop_front();
                                             append(separator, content, result.isEmpty());
                                             return true;
                                           });
  if (qsizetype(tail.size()) < tailSize) return result;  // callers check the count first
  // Needs at least one remembered unit, so `revised` must not be empty. Everything before this
  // position stays as already written.
  result.truncate(tail.front().at);
  for (qsizetype k = 0; k < tailSize; ++k) {
    const Written& unit = tail[size_t(k)];
    // Units past the end of `revised` are copied unchanged. With one revised text and unitsAfter =
    // 1, the first tail unit may change and the last one stays.
    const bool isRevised = k < revised.size() && !keepsCommittedText(unit.content, revised[k]);
    // Position 0 means that the unit opens the result and takes no separator. The others keep the
    // separator they had in the committed text, whatever the incoming text used.
    append(unit.separator, isRevised ? QStringView(revised[k]) : unit.content, unit.at == 0);
  }
  return result;
}

bool containsParagraphBreak(const QList<TranscriptUnit>& units, qsizetype from, qsizetype count) {
  // Starts one past `from`, because the separator before the first unit lies outside the group and
  // may be a paragraph break.
  for (qsizetype k = from + 1; k < from + count; ++k) {
    if (units[k].separatorBefore == paragraphSeparator()) return true;
  }
  return false;
}

// The offset in text just after the shortest prefix whose collapsed form is `target`.
std::optional<qsizetype> endOfNormalizedPrefix(QStringView text, QStringView target) {
  if (target.isEmpty()) return 0;
  CollapsedReader reader(text);
  char16_t unit = 0;
  qsizetype end = 0;
  qsizetype read = 0;
  // Each step gives one unit of the collapsed form and the matching offset in the original. For
  // "Hello  there. How", with two spaces, and the target "Hello there.", 12 units are read and the
  // returned offset is 13.
  while (reader.next(unit, end)) {
    if (unit != target[read]) return std::nullopt;
    if (++read == target.size()) {
      // The form grows a whole character at a time: a target that ends inside one of text's
      // characters is never equal to it.
      if (!isCharacterBoundary(text, end)) return std::nullopt;
      return end;
    }
  }
  return std::nullopt;
}

// Both limits must hold: "Yes, of course." has 15 characters but only three tokens, so it does not
// count as long.
bool isLongRepeat(QStringView normalized) {
  return hasAtLeastCharacters(normalized, 15) && hasAtLeastTokens(normalized, 4);
}

}  // namespace

bool TranscriptTextProcessor::isWholeTextPrefix(const QString& candidate, const QString& text) {
  return wholeTextPrefix(candidate, text);
}

bool TranscriptTextProcessor::isPrefixEndingInsideToken(const QString& candidate,
                                                        const QString& text) {
  return prefixEndingInsideToken(candidate, text);
}

bool TranscriptTextProcessor::isLikelyRecentTranscriptRevision(const QString& candidate,
                                                               const QString& reference,
                                                               bool allowsExactRepeat) {
  return likelyUnitRevision(candidate, reference, allowsExactRepeat);
}

bool TranscriptTextProcessor::committedTranscriptAlreadyMatches(const QString& text,
                                                                const QString& committed) {
  const QStringView c = trimmedView(committed);
  if (c.isEmpty()) return false;
  const QString normalized = text.simplified();
  // The comparison covers the whole committed transcript, not its last line, and collapses the
  // committed side while reading instead of building a copy.
  if (normalized.isEmpty() || !collapsedEquals(normalized, c)) return false;
  // Two or more units repeated in full are accepted at any length; a single unit must be long, so
  // a short "Yes." said again is not swallowed.
  if (hasAtLeastTranscriptUnits(c, 2)) return true;
  return isLongRepeat(normalized);
}

// Returns the complete new committed text, or nothing when the incoming text does not revise the
// end of the transcript. The incoming text is organized first, so it is matched unit by unit with
// the committed one. A single unit is tried against the last line and, if backfill is allowed, the
// one before it; several units must all line up with the same number of last units.
std::optional<QString> TranscriptTextProcessor::committedTextByReplacingRevision(
    const QString& incoming, const QString& committedText, const QString& languageId,
    bool allowsBackfill) {
  const QList<TranscriptUnit> incomingUnits =
      transcriptUnits(organizeTranscript(incoming, languageId));
  if (incomingUnits.isEmpty()) return std::nullopt;

  if (incomingUnits.size() == 1) {
    const QString& text = incomingUnits.first().text;
    const QList<TranscriptUnit> tail = lastTranscriptUnits(committedText, 2);
    if (tail.isEmpty()) return std::nullopt;
    const qsizetype last = tail.size() - 1;
    // An exact repeat is allowed here, so a long line sent again counts as handled and the text
    // comes back without a second copy of it.
    if (likelyUnitRevision(text, tail[last].text, true)) {
      return rebuildWithRevisedTail(committedText, {text});
    }
    if (!allowsBackfill || tail.size() < 2) return std::nullopt;
    // The line before the last one is not revised across the start of a paragraph.
    if (tail[last].separatorBefore == paragraphSeparator()) return std::nullopt;
    // An exact repeat of the earlier line is not accepted, unlike one of the last line. The 1
    // passed below keeps the last line as it is.
    if (likelyUnitRevision(text, tail[last - 1].text, false)) {
      return rebuildWithRevisedTail(committedText, {text}, 1);
    }
    return std::nullopt;
  }

  const qsizetype group = incomingUnits.size();
  const QList<TranscriptUnit> tail = lastTranscriptUnits(committedText, group);
  // The group is matched one to one, so a transcript with fewer units cannot be its earlier form.
  if (tail.size() < group) return std::nullopt;
  bool allEqual = true;
  QStringList revised;
  for (qsizetype k = 0; k < group; ++k) {
    const QString a = collapsed(incomingUnits[k].text);
    const QString b = collapsed(tail[k].text);
    if (a == b) {
      revised.append(incomingUnits[k].text);
      continue;
    }
    // One unit that is neither equal nor a likely revision rejects the whole group; nothing has
    // been changed by then.
    if (!likelyRevision(a, b, false)) return std::nullopt;
    allEqual = false;
    revised.append(incomingUnits[k].text);
  }
  // A group that only repeats the committed units is not a revision, so the caller must deal with
  // it by another test.
  if (allEqual) return std::nullopt;
  return rebuildWithRevisedTail(committedText, revised);
}

// Three outcomes matter to the caller: no value means that the incoming text does not continue the
// committed one, an empty string means that it was a replay with nothing new, and other text is
// the part still to be merged.
std::optional<QString> TranscriptTextProcessor::incomingTailAfterCommittedText(
    const QString& incoming, const QString& committedText, bool allowsCommittedReplay) {
  const QString i = incoming.simplified();
  // n(committed) must be a prefix of n(incoming): compare without building n(committed), and
  // stop as soon as the committed text outgrows the incoming one.
  const qsizetype committedLength = collapsedPrefixLength(committedText, i);
  // Zero means that the committed text is blank, and a negative length that it is not a prefix.
  if (committedLength <= 0) return std::nullopt;
  const QStringView c = QStringView(i).first(committedLength);
  // Refuses to cut inside a word: after a committed "Thanks for join", the incoming "Thanks for
  // joining" must not leave "ing" as its tail.
  if (!wholeTextPrefix(c, i)) return std::nullopt;
  if (committedLength == i.size()) {
    if (!allowsCommittedReplay) return std::nullopt;
    // A short single line may really have been said twice, so it gives no value instead of an
    // empty tail, which would drop it.
    if (hasAtLeastTranscriptUnits(incoming, 2) || isLongRepeat(i)) return QString();
    return std::nullopt;
  }
  // The length found above counts collapsed units. The cut must be found again in the original
  // text, so that the tail keeps its own line breaks.
  const std::optional<qsizetype> end = endOfNormalizedPrefix(incoming, c);
  if (!end) return std::nullopt;
  return trimmedView(QStringView(incoming).sliced(*end)).toString();
}

// Looks for the incoming text's first h units at the end of the committed transcript, where h is
// at least 2. With A, B, C committed and B, C, D incoming, h = 3 fails on B against A, h = 2
// matches, and D becomes the tail.
std::optional<RecentCommittedReplay>
TranscriptTextProcessor::incomingTailAfterRecentCommittedReplay(const QString& incoming,
                                                                const QString& committedText,
                                                                const QString& languageId) {
  const QList<TranscriptUnit> incomingUnits =
      transcriptUnits(organizeTranscript(incoming, languageId));
  if (incomingUnits.size() < 2) return std::nullopt;
  const QList<TranscriptUnit> tail = lastTranscriptUnits(committedText, 4);
  if (tail.size() < 2) return std::nullopt;

  // The longest overlap is tried first, so that as many incoming units as possible count as
  // replayed and do not return in the tail.
  for (qsizetype h = std::min<qsizetype>(incomingUnits.size(), tail.size()); h >= 2; --h) {
    const qsizetype from = tail.size() - h;
    if (containsParagraphBreak(incomingUnits, 0, h) || containsParagraphBreak(tail, from, h)) {
      continue;
    }
    bool passes = true;
    QStringList revised;
    for (qsizetype k = 0; k < h && passes; ++k) {
      const QString a = collapsed(incomingUnits[k].text);
      const QString b = collapsed(tail[from + k].text);
      // Equal units pass at any length, because at least one neighbouring unit must match as well;
      // differing ones must look like revisions.
      passes = a == b || likelyRevision(a, b, false);
      revised.append(incomingUnits[k].text);
    }
    if (!passes) continue;
    // The committed text takes over the revised wording, except where a unit is much shorter. The
    // tail is empty when all the incoming units were replayed.
    return RecentCommittedReplay{
        rebuildWithRevisedTail(committedText, revised),
        transcriptText(incomingUnits.mid(h)).trimmed(),
    };
  }
  return std::nullopt;
}

bool TranscriptTextProcessor::shouldAppendCommittedPartial(const QString& partial,
                                                           const QString& committed,
                                                           bool pendingParagraphBreak) {
  if (partial.simplified().isEmpty()) return false;
  if (committedTranscriptAlreadyMatches(partial, committed)) return false;
  const QList<TranscriptUnit> partialUnits = transcriptUnits(partial);
  const QList<TranscriptUnit> lastCommitted = lastTranscriptUnits(committed, 1);
  // Only a single line can be the repeat tested below; several units, or a transcript with no line
  // yet, are appended.
  if (partialUnits.size() != 1 || lastCommitted.isEmpty()) return true;
  const QString line = collapsed(partialUnits.first().text);
  if (line != collapsed(lastCommitted.first().text)) return true;
  // The partial repeats the last committed line: a short line may well be said twice.
  if (pendingParagraphBreak || !hasAtLeastCharacters(line, 15)) return true;
  return !hasAtLeastTokens(line, 4);
}

// Looser than the test for committed lines: equal texts pass at any length, and a shared beginning
// is enough without comparing tokens.
bool TranscriptTextProcessor::isRevisionOfCurrentPartial(const QString& current,
                                                         const QString& incoming) {
  const QString c = current.simplified();
  const QString i = incoming.simplified();
  if (c.isEmpty() || i.isEmpty()) return false;
  if (c == i) return true;
  if (isPrefixRelated(c, i)) return true;
  const qsizetype lengthC = characterCount(c);
  const qsizetype lengthI = characterCount(i);
  if (isSimilarCJKText(i, c, lengthI, lengthC)) return true;
  const qsizetype shorter = std::min(lengthC, lengthI);
  // Below 12 characters only the prefix and CJK tests count. "How are you" has 11, so "Who are
  // they" does not replace it.
  if (shorter < 12) return false;
  // The shared beginning must cover at least half of the shorter text: 10 characters when that has
  // 20.
  return 2 * commonPrefixLength(c, i) >= shorter;
}

QString TranscriptTextProcessor::preferredPartialText(const QString& current,
                                                      const QString& incoming) {
  const qsizetype incomingLength = characterCount(incoming.simplified());
  const qsizetype currentLength = characterCount(current.simplified());
  // The incoming text wins unless it is more than two characters shorter. Against 20 current
  // characters, 18 incoming are taken and 17 are not.
  return incomingLength + 2 < currentLength ? current : incoming;
}

// Decides whether a short partial containing kana is replaced by a longer reading that shares no
// beginning with it. Both texts must be a single unit, and the old one may have at most 8
// characters.
bool TranscriptTextProcessor::isVolatileFragmentSuperseded(const QString& current,
                                                           const QString& incoming) {
  const QString c = current.simplified();
  const QString i = incoming.simplified();
  if (!containsKana(c) || !containsCJKCharacters(i)) return false;
  if (transcriptUnits(c).size() != 1 || transcriptUnits(i).size() != 1) return false;
  const qsizetype lengthC = characterCount(c);
  if (lengthC > 8) return false;
  const qsizetype lengthI = characterCount(i);
  // One or two characters need an incoming text of at least 5; longer fragments need two more than
  // their own length. しりょう has 4 characters, so 資料は事前に with 6 just passes.
  if (lengthI < (lengthC <= 2 ? 5 : lengthC + 2)) return false;
  const QStringView last = lastCharacter(c);
  static const QStringList kTerminators = {QStringLiteral("."),  QStringLiteral("!"),
                                           QStringLiteral("?"),  QStringLiteral("。"),
                                           QStringLiteral("！"), QStringLiteral("？")};
  // A fragment that ends with a sentence mark is a finished sentence, so it is not treated as
  // superseded.
  return std::none_of(kTerminators.begin(), kTerminators.end(),
                      [&](const QString& t) { return last == t; });
}

}  // namespace orvane
