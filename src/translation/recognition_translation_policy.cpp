/*
 * Turns a stream of recognition results into decisions to translate now, wait or skip, and later
 * checks whether a translation still fits its line. A result is first tested for staleness, then
 * for having anything to translate; finals go straight through, short partials wait until they are
 * stable, and longer ones are spaced by the cadence. Requests and finals leave their traces in the
 * caller's State, which later calls read, so successive results must be given the same State in
 * order. The check on a returning translation uses no State.
 */
#include "translation/recognition_translation_policy.h"

#include <algorithm>
#include <cmath>

#include "foundation/text.h"

namespace orvane {
namespace {

using Policy = RecognitionTranslationPolicy;

bool isAlphanumericScalar(char32_t c) {
  return text::isLetter(c) || text::isMark(c) || text::isNumber(c);
}

// Results without metadata and results with an empty id share one key, and so one cadence and one
// pending entry. The key stays inside State; the request identity keeps no segment id in these
// cases.
QString segmentKey(const std::optional<RecognitionMetadata>& metadata) {
  if (metadata && !metadata->segmentId.isEmpty()) return metadata->segmentId;
  return QString::fromLatin1(Policy::kLegacySegmentKey);
}

// Gives none when either end is infinite or NaN, so that the watermark is never set from, or
// compared with, such a value.
std::optional<std::pair<double, double>> finiteAudioRange(const RecognitionMetadata& metadata) {
  const double start = metadata.audioRange.start.seconds();
  const double end = metadata.audioRange.end().seconds();
  if (!std::isfinite(start) || !std::isfinite(end)) return std::nullopt;
  return std::pair{start, end};
}

// Runs of whitespace yield no empty words. The exchange hands over the finished word and leaves an
// empty one for the next; the last word has no whitespace after it and is added after the loop.
QStringList wordsOf(const QString& text) {
  QStringList words;
  QString word;
  for (QChar c : text) {
    if (c.isSpace()) {
      if (!word.isEmpty()) words.append(std::exchange(word, {}));
    } else {
      word += c;
    }
  }
  if (!word.isEmpty()) words.append(word);
  return words;
}

QString collapsedWhitespace(const QString& text) { return wordsOf(text).join(u' '); }

bool equalsOrBeginsWith(const QString& line, const QString& request) {
  return line == request || line.startsWith(request);
}

}  // namespace

// Compares only the field that the kind uses; the other kinds carry no data.
bool Policy::Decision::operator==(const Decision& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Kind::requestNow:
      return identity == other.identity;
    case Kind::hold:
      return until == other.until;
    default:
      return true;
  }
}

bool Policy::isSmallPartial(const QString& trimmedText) {
  const QStringList words = wordsOf(trimmedText);
  if (words.size() > 4) return false;

  const bool hasAsciiLetter = std::any_of(trimmedText.begin(), trimmedText.end(), [](QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
  });
  // Text with an ASCII letter is small below 13 non-whitespace clusters: "ab cd ef ghijkl" has 12
  // and is small, one more letter makes it 13.
  if (hasAsciiLetter) {
    const auto bounds = text::graphemeBoundaries(trimmedText);
    int nonWhitespace = 0;
    // The last boundary is the end of the text and starts no cluster, so the loop stops before it.
    for (qsizetype i = 0; i + 1 < qsizetype(bounds.size()); ++i) {
      if (!trimmedText[bounds[i]].isSpace()) ++nonWhitespace;
    }
    if (nonWhitespace < 13) return true;
  }
  if (words.size() <= 1) {
    if (text::graphemeCount(trimmedText) < 4) return true;
    int scalars = 0;
    bool allShortScript = true;
    for (char32_t c : text::scalars(trimmedText)) {
      if (text::isWhitespace(c)) continue;
      ++scalars;
      const bool shortScript = (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x3040 && c <= 0x30FF) ||
                               (c >= 0x3400 && c <= 0x9FFF);
      allShortScript = allShortScript && shortScript;
    }
    if ((scalars == 1 || scalars == 2) && allShortScript) return true;
  }
  // Two to four words without an ASCII letter end here, such as "東京 大阪".
  return false;
}

Policy::Decision Policy::decide(const QString& text, const QUuid& lineId,
                                const std::optional<RecognitionMetadata>& metadata, TimePoint now,
                                State& state) const {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return Decision::unchanged();

  TranslationRequestIdentity identity{.lineId = lineId,
                                      .sourceText = trimmed,
                                      .segmentId = std::nullopt,
                                      .revision = 0,
                                      .isFinal = false};
  if (metadata) {
    if (!metadata->segmentId.isEmpty()) identity.segmentId = metadata->segmentId;
    identity.revision = metadata->revision;
    identity.isFinal = metadata->isFinal;
  }
  // Tested before any write, so a late result leaves State as it was.
  if (isStale(metadata, state)) return Decision::ignoreStale();

  const QString key = segmentKey(metadata);
  const bool isFinal = metadata && metadata->isFinal;

  // Punctuation alone drops the waiting short partial, and a final still closes its segment, but
  // no request time is stored.
  if (!text::containsWhere(trimmed, isAlphanumericScalar)) {
    state.pendingSmallPartialBySegmentId.remove(key);
    if (isFinal) recordFinalization(metadata, state);
    pruneState(state);
    return Decision::unchanged();
  }

  // A final ignores both the cadence and the stability wait.
  if (isFinal) {
    recordFinalization(metadata, state);
    state.pendingSmallPartialBySegmentId.remove(key);
    state.lastRequestedAtBySegmentId.set(key, now);
    pruneState(state);
    return Decision::requestNow(std::move(identity));
  }

  const Duration silence = secondsToDuration(smallPartialSilenceFallback);
  if (isSmallPartial(trimmed)) {
    if (const PendingSmallPartial* pending = state.pendingSmallPartialBySegmentId.find(key)) {
      // Must be worked out before `set` overwrites the entry that `pending` points to. "hello"
      // seen at 2.0 s and again at 2.5 s holds until 2.7 s; changed to "hello all" at 2.5 s, it
      // holds until 3.2 s.
      const TimePoint stableSince = pending->sourceText == trimmed ? pending->lastChangedAt : now;
      state.pendingSmallPartialBySegmentId.set(key, {trimmed, stableSince});
      if (now >= stableSince + silence) {
        state.pendingSmallPartialBySegmentId.remove(key);
        state.lastRequestedAtBySegmentId.set(key, now);
        pruneState(state);
        return Decision::requestNow(std::move(identity));
      }
      // No timer is started here: the request comes only from a later call made at or after this
      // time. The key was already in the map, so there is nothing to prune.
      return Decision::hold(stableSince + silence);
    }
    state.pendingSmallPartialBySegmentId.set(key, {trimmed, now});
    pruneState(state);
    return Decision::hold(now + silence);
  }

  const Duration cadence = secondsToDuration(partialCadence);
  if (const TimePoint* last = state.lastRequestedAtBySegmentId.find(key)) {
    // A partial exactly one cadence after the last request passes.
    if (now - *last < cadence) return Decision::hold(*last + cadence);
  }
  state.pendingSmallPartialBySegmentId.remove(key);
  state.lastRequestedAtBySegmentId.set(key, now);
  pruneState(state);
  return Decision::requestNow(std::move(identity));
}

// Any revision of a finalised segment is stale; the stored number is not compared. Other segments
// are stale when their audio ends at or before the watermark.
bool Policy::isStale(const std::optional<RecognitionMetadata>& metadata, const State& state) const {
  if (!metadata) return false;
  if (state.finalizedRevisionBySegmentId.contains(segmentKey(metadata))) return true;
  if (!state.finalizedAudioEndWatermark) return false;
  const auto range = finiteAudioRange(*metadata);
  return range && range->second <= *state.finalizedAudioEndWatermark;
}

bool Policy::shouldApply(const TranslationRequestIdentity& request,
                         const TranslationLineIdentity& line) const {
  if (request.lineId != line.lineId) return false;
  // A request without a segment id accepts a line of any segment.
  if (request.segmentId && (!line.segmentId || *line.segmentId != *request.segmentId)) {
    return false;
  }
  if (line.revision < request.revision) return false;
  const QString requestText = request.sourceText.trimmed();
  const QString lineText = line.sourceText.trimmed();
  // Every string starts with the empty one, so an empty request has to be handled before the
  // prefix test.
  if (requestText.isEmpty()) return lineText.isEmpty();
  if (equalsOrBeginsWith(lineText, requestText)) return true;
  return equalsOrBeginsWith(collapsedWhitespace(lineText), collapsedWhitespace(requestText));
}

void Policy::recordFinalization(const std::optional<RecognitionMetadata>& metadata, State& state) {
  if (!metadata) return;
  state.finalizedRevisionBySegmentId.set(segmentKey(metadata), metadata->revision);
  if (const auto range = finiteAudioRange(*metadata)) {
    // The maximum keeps the watermark from moving back: after 5.0 s, a final ending at 4.2 s
    // leaves it at 5.0 s.
    state.finalizedAudioEndWatermark =
        std::max(state.finalizedAudioEndWatermark.value_or(range->second), range->second);
  }
}

// Age is the order of first insertion, so updating a key does not protect it. The maps are pruned
// separately, and the watermark still covers finalised segments whose entries are gone.
void Policy::pruneState(State& state) {
  state.lastRequestedAtBySegmentId.keepNewest(kMaximumTrackedSegments);
  state.pendingSmallPartialBySegmentId.keepNewest(kMaximumTrackedSegments);
  state.finalizedRevisionBySegmentId.keepNewest(kMaximumTrackedSegments);
}

}  // namespace orvane
