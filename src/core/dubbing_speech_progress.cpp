/*
 * Works out which part of a growing translation is still to be read aloud. unspokenText() compares
 * the new version with the base, lastSpokenText_, and either takes it as a re-wording or cuts out
 * the part that differs, which collectNewUnits() splits into sentences and checks against the keys
 * of those already spoken. Keys ignore case and punctuation and are also compared by shared
 * character pairs. Streaming sentences wait in pendingUnits_; while one waits the base stays put,
 * so the next version yields it again. The key table and the key queue must change together,
 * because the table counts the queue's entries.
 */
#include "core/dubbing_speech_progress.h"

#include "core/text_metrics.h"
#include "core/transcript_text_processor.h"
#include "foundation/text.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace orvane {

using namespace text_metrics;

namespace {

// Used both for a single sentence against the spoken keys and for a whole text against the base.
constexpr double kKeySimilarityThreshold = 0.72;
// Counts entries of the key queue, so a sentence remembered twice takes two places.
constexpr int kTailFragmentWindow = 8;

struct SpeechUnit {
  QString text;  // normalised, not empty
  bool isTerminated;
};

QString normalize(const QString& text) { return text.simplified(); }

bool isUnitTerminator(char32_t c) {
  return c == U'.' || c == U'!' || c == U'?' || c == U'。' || c == U'！' || c == U'？' ||
         c == U'\n';
}

// Cuts after each terminator, which stays with its sentence: "Hello. How" gives "Hello."
// terminated and "How" not. At most the last unit is unterminated. "Hi.!!" gives three units, of
// which the two "!" later get an empty key and are skipped.
QList<SpeechUnit> speechUnits(const QString& text) {
  QList<SpeechUnit> units;
  QString collected;
  for (const char32_t c : text::scalars(text)) {
    collected.append(QChar::fromUcs4(c));
    if (!isUnitTerminator(c)) continue;
    QString unit = normalize(collected);
    if (!unit.isEmpty()) units.append({std::move(unit), true});
    collected.clear();
  }
  QString rest = normalize(collected);
  if (!rest.isEmpty()) units.append({std::move(rest), false});
  return units;
}

// Turkish and Azerbaijani pair dotless ı with I and dotted i with İ.
bool usesTurkicCasing(const QString& languageId) {
  // Stops at the first separator, so "tr", "tr-TR" and "tr_TR" all give "tr".
  qsizetype end = 0;
  while (end < languageId.size() && languageId[end] != u'-' && languageId[end] != u'_') ++end;
  const QStringView primary = QStringView(languageId).first(end);
  return primary.compare(u"tr", Qt::CaseInsensitive) == 0 ||
         primary.compare(u"az", Qt::CaseInsensitive) == 0;
}

QString unitKey(const QString& text, const QString& languageId) {
  QString source = text;
  if (usesTurkicCasing(languageId)) {
    source.replace(QChar(u'I'), QChar(u'\u0131'));
    source.replace(QChar(u'\u0130'), QChar(u'i'));
  }
  QString mapped;
  for (const char32_t c : text::scalars(text::folded(source))) {
    const bool kept = isLetterOrDigit(c) || (c < 0x10000 && isWhitespaceUnit(char16_t(c)));
    if (kept) {
      mapped.append(QChar::fromUcs4(c));
    } else {
      mapped.append(u' ');
    }
  }
  return mapped.simplified();
}

// White space is removed first, so pairs run across word boundaries and a different word split
// does not matter.
QSet<QString> bigramSet(const QString& text) {
  QString compact = text;
  compact.removeIf([](QChar c) { return isWhitespaceUnit(c.unicode()); });
  QSet<QString> bigrams;
  const std::vector<qsizetype> bounds = characterBoundaries(compact);
  // Adding 2 to k avoids subtracting from an unsigned size. Three characters have four boundaries
  // and give two pairs; a single character gives none.
  for (size_t k = 0; k + 2 < bounds.size(); ++k) {
    bigrams.insert(compact.sliced(bounds[k], bounds[k + 2] - bounds[k]));
  }
  return bigrams;
}

// Twice the shared pairs over the sum of both set sizes, from 0 to 1. With 8 and 13 pairs of which
// 8 are shared it is 16 / 21, about 0.76. An empty set gives 0, which also avoids dividing by
// zero.
double bigramSimilarity(const QSet<QString>& a, const QSet<QString>& b) {
  if (a.isEmpty() || b.isEmpty()) return 0;
  const QSet<QString>& smaller = a.size() <= b.size() ? a : b;
  const QSet<QString>& larger = a.size() <= b.size() ? b : a;
  qsizetype common = 0;
  for (const QString& bigram : smaller) common += larger.contains(bigram) ? 1 : 0;
  return 2.0 * double(common) / double(a.size() + b.size());
}

bool isCloseRestatement(const QString& previous, const QString& current,
                        const QString& languageId) {
  if (previous.isEmpty() || previous == current) return false;
  if (startsWithCharacters(previous, current) || startsWithCharacters(current, previous)) {
    return false;
  }
  QString keyPrevious = unitKey(previous, languageId);
  QString keyCurrent = unitKey(current, languageId);
  keyPrevious.remove(u' ');
  keyCurrent.remove(u' ');
  const qsizetype lengthPrevious = characterCount(keyPrevious);
  if (lengthPrevious == 0) return false;
  const qsizetype difference = std::abs(lengthPrevious - characterCount(keyCurrent));
  // Up to 14 characters the lengths may differ by 3, above that by a fifth, rounded down: 3 for 15
  // characters and 7 for 39.
  const bool close = lengthPrevious <= 14 ? difference < 4 : difference <= lengthPrevious / 5;
  return close &&
         bigramSimilarity(bigramSet(keyPrevious), bigramSet(keyCurrent)) >= kKeySimilarityThreshold;
}

// The part of the new text to look for unspoken sentences in. Gives nothing when the texts are
// equal, when they share no more than half of the old text's characters, or when the rest has no
// letter or digit; the caller then tests for a revision.
std::optional<QString> unspokenDelta(const QString& previous, const QString& current) {
  if (previous == current || current.isEmpty()) return std::nullopt;
  if (previous.isEmpty()) return current;
  QStringView rest;
  if (startsWithCharacters(current, previous)) {
    rest = QStringView(current).sliced(previous.size());
  } else {
    const qsizetype common = commonPrefixLength(previous, current);
    if (common <= characterCount(previous) / 2) return std::nullopt;
    CharacterCursor cursor(current);
    qsizetype offset = 0;
    // `common` counts characters while sliced() needs a UTF-16 offset, so the cursor walks the
    // shared characters one by one.
    for (qsizetype k = 0; k < common; ++k) offset = cursor.after(offset);
    // The texts part inside a sentence that was re-worded: take the whole sentence, so that its
    // key can be matched with the one spoken, instead of speaking the words after the cut.
    while (offset > 0 && !isUnitTerminator(current[offset - 1].unicode())) --offset;
    rest = QStringView(current).sliced(offset);
  }
  rest = trimmedView(rest);
  if (!hasLetterOrDigit(rest)) return std::nullopt;
  return rest.toString();
}

// Whether the base may move to the new text without anything being spoken. A mere shortening is
// refused, so the longer text stays the base.
bool isRevisionOfSpokenText(const QString& previous, const QString& current,
                            const QString& languageId) {
  if (previous.isEmpty() || current.isEmpty()) return false;
  const QString np = normalize(previous);
  const QString nn = normalize(current);
  if (np == nn || TranscriptTextProcessor::isWholeTextPrefix(nn, np) ||
      TranscriptTextProcessor::isPrefixEndingInsideToken(nn, np)) {
    return false;  // only a shorter prefix of what was spoken
  }
  // Covers changes of case or punctuation alone, such as "Hello there." becoming "Hello there.!!".
  if (unitKey(previous, languageId) == unitKey(current, languageId)) return true;
  return TranscriptTextProcessor::isLikelyRecentTranscriptRevision(current, previous, false);
}

}  // namespace

DubbingSpeechProgress::DubbingSpeechProgress(Clock now) : now_(std::move(now)) {}

DubbingSpeechProgress::DubbingSpeechProgress(const Scheduler& scheduler)
    : now_([scheduler = &scheduler] { return scheduler->now(); }) {}

void DubbingSpeechProgress::reset() {
  lastSpokenText_.clear();
  spokenUnitKeys_.clear();
  spokenUnitKeyOrder_.clear();
  pendingUnits_.clear();
}

// Remembers an unterminated last sentence too. The keys expire, but the text stays the base, so
// handing in the same text later still returns nothing.
void DubbingSpeechProgress::prime(const QString& text, const QString& languageId) {
  const QString t = normalize(text);
  reset();
  lastSpokenText_ = t;
  rememberUnits(t, languageId, now_());
}

// Needs a non-empty queue. The key is copied because pop_front() destroys the entry, and the table
// loses it only with its last entry in the queue.
void DubbingSpeechProgress::forgetOldestKey() {
  const QString key = spokenUnitKeyOrder_.front().key;
  spokenUnitKeyOrder_.pop_front();
  const auto entry = spokenUnitKeys_.find(key);
  if (entry != spokenUnitKeys_.end() && --entry->count <= 0) spokenUnitKeys_.erase(entry);
}

// Entries are in order of time, so the search can stop at the first one that is young enough. A
// key aged exactly kKeyLifetime is dropped.
void DubbingSpeechProgress::forgetExpiredKeys(TimePoint now) {
  while (!spokenUnitKeyOrder_.empty() &&
         now - spokenUnitKeyOrder_.front().rememberedAt >= kKeyLifetime) {
    forgetOldestKey();
  }
}

// Remembering a known key again adds a queue entry, so the key lives until the newer entry
// expires. The capacity limits entries, not distinct keys.
void DubbingSpeechProgress::rememberKey(const QString& key, TimePoint at) {
  const auto entry = spokenUnitKeys_.find(key);
  if (entry != spokenUnitKeys_.end()) {
    ++entry->count;
  } else {
    spokenUnitKeys_.insert(key, {1, bigramSet(key)});
  }
  spokenUnitKeyOrder_.push_back({key, at});
  while (spokenUnitKeyOrder_.size() > size_t(kKeyCapacity)) forgetOldestKey();
}

void DubbingSpeechProgress::rememberUnits(const QString& text, const QString& languageId,
                                          TimePoint at) {
  for (const SpeechUnit& unit : speechUnits(text)) {
    const QString key = unitKey(unit.text, languageId);
    if (!key.isEmpty()) rememberKey(key, at);
  }
}

// A key of one character has no pairs and can match only exactly.
bool DubbingSpeechProgress::wasSpoken(const QString& key) const {
  if (spokenUnitKeys_.contains(key)) return true;
  const QSet<QString> bigrams = bigramSet(key);
  if (bigrams.isEmpty()) return false;
  return std::any_of(spokenUnitKeys_.cbegin(), spokenUnitKeys_.cend(), [&](const SpokenKey& k) {
    return bigramSimilarity(bigrams, k.bigrams) >= kKeySimilarityThreshold;
  });
}

// Catches a few closing words repeated as a sentence of their own: after "could you say it again",
// the key "again" counts as spoken. "gain" does not, because the character before it is no space.
bool DubbingSpeechProgress::isTailOfRecentUnit(const QString& key) const {
  const qsizetype words = key.split(u' ', Qt::SkipEmptyParts).size();
  if (words < 1 || words > 3) return false;
  const size_t from = spokenUnitKeyOrder_.size() > size_t(kTailFragmentWindow)
                          ? spokenUnitKeyOrder_.size() - kTailFragmentWindow
                          : 0;
  for (size_t i = from; i < spokenUnitKeyOrder_.size(); ++i) {
    const QString& recent = spokenUnitKeyOrder_[i].key;
    if (recent == key || recent.size() <= key.size() || !recent.endsWith(key)) continue;
    if (isWhitespaceUnit(recent[recent.size() - key.size() - 1].unicode())) return true;
  }
  return false;
}

// Looks up by key, so a change of case or punctuation does not restart the hold.
std::optional<TimePoint> DubbingSpeechProgress::pendingFirstSeen(const QString& key) const {
  for (const PendingUnit& unit : pendingUnits_) {
    if (unit.key == key) return unit.firstSeenAt;
  }
  return std::nullopt;
}

std::optional<QString> DubbingSpeechProgress::collectNewUnits(const QString& delta,
                                                              const QString& languageId,
                                                              bool isFinal, TimePoint now,
                                                              bool& held) {
  // `held` tells the caller that part of the delta still waits, so the base must not move past it.
  held = false;
  QStringList spoken;
  QList<PendingUnit> stillPending;
  for (const SpeechUnit& unit : speechUnits(delta)) {
    const QString key = unitKey(unit.text, languageId);
    if (key.isEmpty()) continue;
    if (!isFinal && !unit.isTerminated) {
      held = true;  // a sentence still being written
      continue;
    }
    // Checked before the hold: a sentence already said must neither wait nor take the place of
    // another one that is waiting.
    if (wasSpoken(key) || isTailOfRecentUnit(key)) continue;
    if (!isFinal) {
      // Each complete sentence keeps the time it was first seen unchanged; once one is held,
      // the ones after it wait too, so that sentences are spoken in order.
      const TimePoint firstSeen = pendingFirstSeen(key).value_or(now);
      // With a hold of 900 ms, a sentence first seen at 0 is released at 900. One first seen at
      // 600 waits until 1500 and keeps the sentences after it back as well.
      if (held || now - firstSeen < kStreamingHold) {
        stillPending.append({key, unit.text, firstSeen});
        held = true;
        continue;
      }
    }
    // Remembered at once, so a second copy within the same delta is not spoken.
    rememberKey(key, now);
    spoken.append(unit.text);
  }
  // Replaces the whole list: a held sentence that is gone from the text loses its first-seen time.
  pendingUnits_ = std::move(stillPending);
  if (spoken.isEmpty()) return std::nullopt;
  return spoken.join(u' ');
}

std::optional<QString> DubbingSpeechProgress::unspokenText(const QString& text,
                                                           const QString& languageId,
                                                           bool isFinal) {
  const TimePoint now = now_();
  forgetExpiredKeys(now);
  const QString t = normalize(text);
  if (t.isEmpty()) return std::nullopt;
  const QString previous = lastSpokenText_;

  // Tested before the delta, which would otherwise offer the re-worded sentence as new. The base
  // itself must count as spoken.
  if (wasSpoken(unitKey(previous, languageId)) && isCloseRestatement(previous, t, languageId)) {
    lastSpokenText_ = t;
    pendingUnits_.clear();
    rememberUnits(t, languageId, now);
    return std::nullopt;
  }

  // Equal texts have no delta, so a held sentence that makes up the whole text has to be released
  // here.
  if (previous == t) {
    const QString key = unitKey(t, languageId);
    for (const PendingUnit& unit : pendingUnits_) {
      if (unit.key != key || now - unit.firstSeenAt < kStreamingHold || wasSpoken(key)) continue;
      const QString ripe = unit.text;
      pendingUnits_.clear();
      rememberKey(key, now);
      return ripe;
    }
  }

  const std::optional<QString> delta = unspokenDelta(previous, t);
  if (delta) {
    bool held = false;
    std::optional<QString> spoken = collectNewUnits(*delta, languageId, isFinal, now, held);
    if (spoken) {
      // If a sentence is still held the base stays, and the ones just released are kept from
      // repeating by their keys alone.
      if (!held) lastSpokenText_ = t;
      return spoken;
    }
    if (held) return std::nullopt;
    // Everything in the delta was already said or had no words. The base follows plain growth;
    // after a re-wording in the middle the old base stays, and known sentences are filtered by
    // key.
    if (previous.isEmpty() || startsWithCharacters(t, previous)) {
      lastSpokenText_ = t;
      rememberUnits(t, languageId, now);
    }
    return std::nullopt;
  }

  // Reached without a delta: the text is re-based silently if it is a revision, and otherwise
  // ignored with the base unchanged.
  if (isRevisionOfSpokenText(previous, t, languageId)) {
    lastSpokenText_ = t;
    pendingUnits_.clear();
    rememberUnits(t, languageId, now);
  }
  return std::nullopt;
}

}  // namespace orvane
