/*
 * Joins recognition fragments into growing caption text and decides when a sentence is complete.
 * Each result first may rescue the previous volatile one into the held text, then replaces or
 * clears that pending volatile, and last is shown behind whatever is held. This order matters,
 * because the rescue needs the old pending value and the shown text needs the held text after the
 * rescue. Held text and held range are set and cleared together.
 */
#include "speech/speech_sentence_merger.h"

#include <cmath>

#include "foundation/text.h"

namespace orvane {

namespace {

using platform::MediaTime;
using platform::MediaTimeRange;

// The set is searched by single UTF-16 units, so a character made of several units, such as a
// letter with a combining accent, never matches.
bool isOneOf(const QString& character, std::u16string_view set) {
  return character.size() == 1 &&
         set.find(character.front().unicode()) != std::u16string_view::npos;
}

// Full-width and ASCII forms stand side by side, so one check serves both kinds of text.
constexpr std::u16string_view kTerminators = u"\u3002\uFF0E.\uFF01!\uFF1F?";
constexpr std::u16string_view kClosingMarks = u"\u300D\u300F\uFF09)\"\u201D\u2019";
constexpr std::u16string_view kJoiningPunctuation = u",.;:!?";

// The character as a single ASCII code point, if it is one.
std::optional<char16_t> asciiCharacter(const QString& character) {
  if (character.size() == 1 && character.front().unicode() < 0x80) {
    return character.front().unicode();
  }
  return std::nullopt;
}

bool isAsciiLetterOrDigit(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
}

bool isNumeric(const MediaTime& time) { return time.isNumeric(); }

}  // namespace

// Looks only at the last character of `a` and the first of `b`. "Hi," and "there" get a space;
// "said:" and "\"yes\"" do not, since a quote is neither letter nor digit. Whole characters are
// compared, so an "e" followed by a combining accent does not count as ASCII.
QString SpeechSentenceMerger::joined(const QString& a, const QString& b) {
  if (a.isEmpty() || b.isEmpty()) return a + b;
  const auto x = asciiCharacter(text::graphemeSuffix(a, 1));
  const auto y = asciiCharacter(text::graphemePrefix(b, 1));
  if (x && y &&
      (isAsciiLetterOrDigit(*x) || kJoiningPunctuation.find(*x) != std::u16string_view::npos) &&
      isAsciiLetterOrDigit(*y)) {
    return a + u' ' + b;
  }
  return a + b;
}

bool SpeechSentenceMerger::shouldRelease(const QString& text) {
  const int characters = text::graphemeCount(text);
  if (characters >= kReleaseLength) return true;
  if (characters == 0) return false;
  QString last = text::graphemeSuffix(text, 1);
  // Steps back over one closing mark only: "。」" ends a sentence, "。」』" does not. The length check
  // keeps a lone mark from asking for the character at index -1.
  if (isOneOf(last, kClosingMarks) && characters >= 2) {
    last = text::graphemeMid(text, characters - 2, 1);
  }
  return isOneOf(last, kTerminators);
}

// Times of different epochs have no common scale, and non-numeric ones no position, so in those
// cases the newer range replaces the held one.
MediaTimeRange SpeechSentenceMerger::extendedHeldRange(const MediaTimeRange& range) const {
  if (!heldRange) return range;
  const MediaTimeRange& held = *heldRange;
  if (held.isValid() && range.isValid() && isNumeric(held.start) && isNumeric(held.end()) &&
      isNumeric(range.start) && isNumeric(range.end()) && held.start.epoch == range.start.epoch) {
    return MediaTimeRange::unionOf(held, range);
  }
  return range;
}

void SpeechSentenceMerger::appendHeld(const QString& text, const MediaTimeRange& range) {
  heldRange = extendedHeldRange(range);
  heldText = joined(heldText, text);
}

std::vector<SpeechSentenceMerger::Output> SpeechSentenceMerger::ingest(
    const QString& text, bool isFinal, const MediaTimeRange& range,
    const MediaTime& finalizedThrough) {
  std::vector<Output> outputs;

  // Example: "abc." at 1 to 2 is pending, the next result starts at 2 and finalisation reached
  // 2.5. Then "abc." joins the held text and goes out as its own sentence. A result with the same
  // start is a revision of the pending one and rescues nothing.
  if (pendingVolatile && finalizedThrough.isNumeric()) {
    const MediaTimeRange& pending = pendingVolatile->range;
    const double pendingStart = pending.start.seconds();
    const double pendingEnd = pending.end().seconds();
    const double start = range.start.seconds();
    // Comparisons with NaN are false: a result without times rescues nothing.
    if (MediaTime::compare(finalizedThrough, pending.end()) >= 0 && start > pendingStart &&
        start >= pendingEnd - kTimeTolerance) {
      appendHeld(pendingVolatile->text, pending);
      if (shouldRelease(heldText) && heldRange && !heldText.isEmpty()) {
        outputs.push_back({heldText, true, *heldRange});
        heldText.clear();
        heldRange.reset();
      }
    }
  }

  // Must follow the rescue, which still reads the previous pending text.
  if (isFinal) {
    pendingVolatile.reset();
  } else {
    pendingVolatile = PendingVolatile{text, range};
  }

  const QString shown = joined(heldText, text);
  const MediaTimeRange shownRange = extendedHeldRange(range);
  // A volatile result is shown behind the held text but not stored in it, as its wording may still
  // be replaced.
  if (!isFinal) {
    outputs.push_back({shown, false, shownRange});
  } else if (shouldRelease(shown)) {
    heldText.clear();
    heldRange.reset();
    outputs.push_back({shown, true, shownRange});
  } else {
    // An incomplete final is emitted as not final, so the caption line keeps growing until a later
    // fragment completes it.
    heldText = shown;
    heldRange = shownRange;
    outputs.push_back({shown, false, shownRange});
  }
  return outputs;
}

}  // namespace orvane
