/*
 * Counts and steps through characters, and compares texts by prefix, collapsed white space, tokens
 * or bigrams. Where two neighbouring UTF-16 units are both plain, the boundary between them is
 * known at once; otherwise an ICU break iterator borrowed from a per-thread pool decides.
 * CharacterCursor borrows one only when a step needs it, while whole-text walks use IcuClusters
 * directly. Offsets count UTF-16 units, not characters. Cursors, readers and returned views refer
 * to the caller's text, which must outlive them.
 */
#include "core/text_metrics.h"

#include "foundation/text.h"

#include <QHash>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

namespace orvane::text_metrics {
namespace {

// Code points that never join a neighbour into one cluster (Grapheme_Cluster_Break = Other or
// Control, and no Extended_Pictographic joined by ZWJ): everything below U+0300, and the
// common CJK ranges except the combining kana voicing marks U+3099 and U+309A. Between two of
// them there is a boundary, except inside CR LF, so most text needs no break iterator.
constexpr char16_t kFirstJoiningUnit = 0x0300;

// Surrogates fall outside these ranges, so characters beyond the BMP, such as most emoji, go to
// ICU. A range may be added here only if none of its code points can join a neighbour.
constexpr bool isPlainUnit(char16_t u) {
  if (u < kFirstJoiningUnit) return true;
  if (u >= 0x4E00 && u <= 0x9FFF) return true;                        // CJK unified ideographs
  if (u >= 0x3041 && u <= 0x30FF) return u != 0x3099 && u != 0x309A;  // kana
  if (u >= 0x3000 && u <= 0x3029) return true;                        // CJK symbols and punctuation
  return u >= 0xFF01 && u <= 0xFF5E;                                  // fullwidth ASCII forms
}

// Both sides must be plain: "e" before U+0301 fails because of the mark. CR LF does pass, so
// callers have to test for it themselves.
bool isSimplePair(char16_t before, char16_t after) {
  return isPlainUnit(before) && isPlainUnit(after);
}

// Creating a break iterator loads its rules, so each thread keeps the ones it made for reuse.
// Several may be in use at once (two texts walked side by side), hence a free list.
class IteratorPool {
 public:
  // Hands ownership to the caller. The result is null when ICU cannot create an iterator, and
  // IcuClusters then falls back to scalars.
  std::unique_ptr<icu::BreakIterator> acquire() {
    if (!free_.empty()) {
      std::unique_ptr<icu::BreakIterator> iterator = std::move(free_.back());
      free_.pop_back();
      return iterator;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> created(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) created.reset();
    return created;
  }
  void release(std::unique_ptr<icu::BreakIterator> iterator) {
    // At most eight idle iterators are kept; a further one is destroyed when the parameter goes
    // out of scope.
    if (iterator != nullptr && free_.size() < 8) free_.push_back(std::move(iterator));
  }

 private:
  std::vector<std::unique_ptr<icu::BreakIterator>> free_;
};

// One pool per thread, so acquire and release need no lock.
IteratorPool& iteratorPool() {
  thread_local IteratorPool pool;
  return pool;
}

// The thread's cluster iterator over a view, without copying it. Without ICU data it steps by
// scalars, which is wrong only for joined clusters.
class IcuClusters {
 public:
  explicit IcuClusters(QStringView s)
      : units_(reinterpret_cast<const char16_t*>(s.utf16())),
        size_(s.size()),
        owned_(iteratorPool().acquire()),
        iterator_(owned_.get()) {
    if (iterator_ == nullptr) return;
    UErrorCode status = U_ZERO_ERROR;
    utext_openUChars(&text_, units_, size_, &status);
    iterator_->setText(&text_, status);
    // Only the working pointer is cleared. owned_ still holds the iterator, so the destructor can
    // return it to the pool.
    if (U_FAILURE(status)) iterator_ = nullptr;
  }
  ~IcuClusters() {
    utext_close(&text_);
    iteratorPool().release(std::move(owned_));
  }
  IcuClusters(const IcuClusters&) = delete;
  IcuClusters& operator=(const IcuClusters&) = delete;

  bool isBoundary(qsizetype offset) {
    if (iterator_ != nullptr) return iterator_->isBoundary(static_cast<int32_t>(offset));
    // Reads the units on both sides, so the offset must lie strictly inside the text;
    // CharacterCursor answers for the two ends before calling. Only the middle of a surrogate pair
    // is not a boundary here.
    return !(U16_IS_TRAIL(units_[offset]) && U16_IS_LEAD(units_[offset - 1]));
  }
  qsizetype following(qsizetype offset) {
    if (iterator_ != nullptr) return done(iterator_->following(static_cast<int32_t>(offset)));
    if (offset >= size_) return size_;
    // A full surrogate pair counts as two units and a lone surrogate as one, so the step moves
    // forward even through malformed text.
    return offset +
           ((U16_IS_LEAD(units_[offset]) && offset + 1 < size_ && U16_IS_TRAIL(units_[offset + 1]))
                ? 2
                : 1);
  }
  qsizetype preceding(qsizetype offset) {
    if (iterator_ != nullptr) return done(iterator_->preceding(static_cast<int32_t>(offset)));
    if (offset <= 0) return 0;
    return offset -
           ((U16_IS_TRAIL(units_[offset - 1]) && offset >= 2 && U16_IS_LEAD(units_[offset - 2]))
                ? 2
                : 1);
  }
  // Steps from the current position; -1 at the end.
  qsizetype next() {
    if (iterator_ != nullptr) {
      const int32_t offset = iterator_->next();
      return offset == icu::BreakIterator::DONE ? -1 : offset;
    }
    if (position_ >= size_) return -1;
    position_ = following(position_);
    return position_;
  }

 private:
  qsizetype done(int32_t offset) const { return offset == icu::BreakIterator::DONE ? -1 : offset; }

  const char16_t* units_;
  qsizetype size_;
  // Used only by the scalar fallback in next(); the ICU iterator tracks its own position.
  qsizetype position_ = 0;
  std::unique_ptr<icu::BreakIterator> owned_;
  // Must stay declared after owned_, because members are initialised in declaration order and this
  // one is read from it. Null selects the scalar fallback.
  icu::BreakIterator* iterator_;
  UText text_ = UTEXT_INITIALIZER;
};

// True means that units and characters match one to one, so callers may use the unit count and
// unit offsets directly.
bool isSimpleText(QStringView s) {
  const QChar* data = s.data();
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t unit = data[i].unicode();
    if (!isPlainUnit(unit)) return false;
    // CR LF is two units but one character, which would break that match.
    if (unit == u'\n' && i > 0 && data[i - 1] == u'\r') return false;
  }
  return true;
}

// The visitor returns false to stop the walk early.
template <typename Visit>
void forEachScalar(QStringView s, Visit&& visit) {
  const auto* data = reinterpret_cast<const char16_t*>(s.utf16());
  for (text::ScalarIterator it(data, data, data + s.size()),
       end(data, data + s.size(), data + s.size());
       it != end; ++it) {
    if (!visit(*it)) return;
  }
}

// Scalars that comparison tokens keep; everything else separates tokens.
bool isTokenScalar(char32_t c) {
  // The plain space is excluded but other white space is kept, so a tab does not separate tokens.
  // The range test must come before the narrowing cast: U+10020 would otherwise be cut to U+0020
  // and pass as a space.
  return c != U' ' && (isLetterOrDigit(c) || (c < 0x10000 && isWhitespaceUnit(char16_t(c))));
}

}  // namespace

// Defined here so that the header needs no ICU types.
class CharacterCursor::Clusters : public IcuClusters {
 public:
  using IcuClusters::IcuClusters;
};

CharacterCursor::CharacterCursor(QStringView s) : s_(s) {}

// The delete must stay in this file, where Clusters is a complete type. The pointer is null when
// no step needed ICU.
CharacterCursor::~CharacterCursor() { delete clusters_; }

CharacterCursor::Clusters& CharacterCursor::clusters() {
  if (clusters_ == nullptr) clusters_ = new Clusters(s_);
  return *clusters_;
}

bool CharacterCursor::isBoundary(qsizetype offset) {
  // The ends and out-of-range offsets are settled first, so the reads of offset - 1 and offset
  // below stay inside the text, also when it is empty.
  if (offset == 0 || offset == s_.size()) return true;
  if (offset < 0 || offset > s_.size()) return false;
  const char16_t before = s_[offset - 1].unicode();
  const char16_t after = s_[offset].unicode();
  if (isSimplePair(before, after)) return !(before == u'\r' && after == u'\n');
  return clusters().isBoundary(offset);
}

qsizetype CharacterCursor::after(qsizetype offset) {
  if (offset >= s_.size()) return s_.size();
  if (offset < 0) return 0;
  const char16_t unit = s_[offset].unicode();
  // The last unit has no right neighbour to pair with. A plain one ends at the end of the text;
  // anything else, such as the second half of a surrogate pair, is left to ICU.
  if (offset + 1 == s_.size()) {
    if (isPlainUnit(unit)) return offset + 1;
  } else if (isSimplePair(unit, s_[offset + 1].unicode())) {
    return offset + ((unit == u'\r' && s_[offset + 1] == u'\n') ? 2 : 1);
  }
  const qsizetype next = clusters().following(offset);
  // A negative result means ICU found no later boundary, so the end of the text is used.
  return next < 0 ? s_.size() : next;
}

qsizetype CharacterCursor::before(qsizetype offset) {
  if (offset <= 0) return 0;
  if (offset > s_.size()) return s_.size();
  const char16_t unit = s_[offset - 1].unicode();
  if (offset == 1) {
    if (isPlainUnit(unit)) return 0;
  } else {
    const char16_t before = s_[offset - 2].unicode();
    // These two units alone decide whether offset - 1 is a boundary; a CR LF pair is one
    // character and starts at offset - 2.
    if (isSimplePair(before, unit)) return offset - ((before == u'\r' && unit == u'\n') ? 2 : 1);
  }
  const qsizetype previous = clusters().preceding(offset);
  return previous < 0 ? 0 : previous;
}

qsizetype CharacterCursor::retreat(qsizetype from, qsizetype k) {
  qsizetype position = std::clamp<qsizetype>(from, 0, s_.size());
  // Going back 2 from the end of "ab\r\n" moves 4 to 2 over the CR LF, then 2 to 1.
  for (qsizetype i = 0; i < k && position > 0; ++i) position = before(position);
  return position;
}

bool isLetterOrDigit(char32_t c) {
  // Setting bit 0x20 folds ASCII capitals onto small letters: 'A' 0x41 becomes 0x61. The
  // neighbours stay out, as '@' becomes 0x60 and '[' becomes 0x7B, just outside 'a' to 'z'.
  if (c < 0x80) return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
  return text::isLetter(c) || text::isMark(c) || text::isDecimalDigit(c);
}

bool isAlphanumericCharacter(QStringView character) {
  // Without this test an empty view would visit no scalar and leave the result true.
  if (character.isEmpty()) return false;
  bool all = true;
  forEachScalar(character, [&](char32_t c) {
    all = isLetterOrDigit(c);
    return all;
  });
  return all;
}

bool hasLetterOrDigit(QStringView s) {
  bool found = false;
  forEachScalar(s, [&](char32_t c) {
    found = isLetterOrDigit(c);
    return !found;
  });
  return found;
}

qsizetype characterCount(QStringView s) {
  if (isSimpleText(s)) return s.size();
  IcuClusters clusters(s);
  qsizetype count = 0;
  while (clusters.next() >= 0) ++count;
  return count;
}

bool hasAtLeastCharacters(QStringView s, qsizetype n) {
  if (n <= 0) return true;
  if (s.size() < n) return false;  // every character takes at least one unit
  qsizetype count = 0;
  CharacterCursor cursor(s);
  // Counts a character at its start, so reaching n does not require finding where the nth one
  // ends.
  for (qsizetype offset = 0; offset < s.size(); offset = cursor.after(offset)) {
    if (++count >= n) return true;
  }
  return false;
}

bool isCharacterBoundary(QStringView s, qsizetype offset) {
  return CharacterCursor(s).isBoundary(offset);
}

qsizetype nextCharacterBoundary(QStringView s, qsizetype offset) {
  return CharacterCursor(s).after(offset);
}

qsizetype previousCharacterBoundary(QStringView s, qsizetype offset) {
  return CharacterCursor(s).before(offset);
}

std::vector<qsizetype> characterBoundaries(QStringView s) {
  std::vector<qsizetype> bounds;
  if (isSimpleText(s)) {
    bounds.resize(s.size() + 1);
    for (qsizetype i = 0; i <= s.size(); ++i) bounds[i] = i;
    return bounds;
  }
  // next() reports only boundaries after the start, so 0 is added by hand.
  bounds.push_back(0);
  IcuClusters clusters(s);
  for (qsizetype next = clusters.next(); next >= 0; next = clusters.next()) bounds.push_back(next);
  // The last entry has to be the text's size, since callers slice the final character up to it.
  if (bounds.back() != s.size()) bounds.push_back(s.size());
  return bounds;
}

QStringView lastCharacter(QStringView s) {
  if (s.isEmpty()) return {};
  return s.sliced(previousCharacterBoundary(s, s.size()));
}

// The offset must itself be a boundary; from inside a cluster the view would hold only the rest of
// it.
QStringView characterAt(QStringView s, qsizetype offset) {
  if (offset < 0 || offset >= s.size()) return {};
  return s.sliced(offset, nextCharacterBoundary(s, offset) - offset);
}

QStringView trimmedView(QStringView s) {
  qsizetype begin = 0;
  qsizetype end = s.size();
  while (begin < end && isWhitespaceUnit(s[begin].unicode())) ++begin;
  while (end > begin && isWhitespaceUnit(s[end - 1].unicode())) --end;
  return s.sliced(begin, end - begin);
}

bool startsWithCharacters(QStringView text, QStringView prefix) {
  // The boundary is tested only after the prefix has matched, so its size cannot exceed the
  // text's.
  return text.startsWith(prefix) && isCharacterBoundary(text, prefix.size());
}

qsizetype commonPrefixLength(QStringView a, QStringView b) {
  const qsizetype limit = std::min(a.size(), b.size());
  qsizetype d = 0;
  while (d < limit && a[d] == b[d]) ++d;
  // Back off to an offset that ends a character in both texts; before it the two agree unit for
  // unit, and so character for character.
  qsizetype x = d;
  CharacterCursor inA(a);
  CharacterCursor inB(b);
  while (x > 0 && !(inA.isBoundary(x) && inB.isBoundary(x))) x = inA.before(x);
  return characterCount(a.first(x));
}

// Skips leading white space, so that a run met later in next() is either a separator or the
// trimmed end.
CollapsedReader::CollapsedReader(QStringView s) : s_(s) {
  while (position_ < s_.size() && isWhitespaceUnit(s_[position_].unicode())) ++position_;
}

bool CollapsedReader::next(char16_t& unit, qsizetype& end) {
  if (position_ >= s_.size()) return false;
  const char16_t current = s_[position_].unicode();
  if (!isWhitespaceUnit(current)) {
    unit = current;
    end = ++position_;
    return true;
  }
  qsizetype after = position_;
  while (after < s_.size() && isWhitespaceUnit(s_[after].unicode())) ++after;
  if (after == s_.size()) {  // trailing white space is trimmed
    position_ = after;
    return false;
  }
  unit = u' ';
  // The whole run is consumed but `end` stops after its first unit. For " a  b " the calls give
  // 'a' with end 2, a space with end 3 and 'b' with end 5, then false.
  end = position_ + 1;
  position_ = after;
  return true;
}

bool collapsedEquals(QStringView a, QStringView b) {
  CollapsedReader ra(a);
  CollapsedReader rb(b);
  char16_t ua = 0;
  char16_t ub = 0;
  qsizetype ignored = 0;
  for (;;) {
    const bool hasA = ra.next(ua, ignored);
    const bool hasB = rb.next(ub, ignored);
    // One text ended before the other, so their collapsed forms differ in length.
    if (hasA != hasB) return false;
    if (!hasA) return true;
    if (ua != ub) return false;
  }
}

qsizetype collapsedPrefixLength(QStringView text, QStringView collapsed) {
  CollapsedReader reader(text);
  char16_t unit = 0;
  qsizetype ignored = 0;
  qsizetype length = 0;
  while (reader.next(unit, ignored)) {
    // The length test comes first to keep the index in range. "a  b" against "a b c" matches three
    // units and returns 3.
    if (length >= collapsed.size() || collapsed[length] != unit) return -1;
    ++length;
  }
  return length;
}

QStringList comparisonTokens(QStringView s) {
  QString mapped;
  mapped.reserve(s.size());
  const auto* data = reinterpret_cast<const char16_t*>(s.utf16());
  for (text::ScalarIterator it(data, data, data + s.size()),
       end(data, data + s.size(), data + s.size());
       it != end; ++it) {
    const char32_t c = *it;
    if (c == U' ' || isTokenScalar(c)) {
      mapped.append(QChar::fromUcs4(c));
    } else {
      // A dropped scalar leaves a space, so it splits words instead of joining them: "it's"
      // becomes "it" and "s", and "s" is then too short to keep.
      mapped.append(u' ');
    }
  }
  const QString lowered = text::lowercased(mapped);
  QStringList tokens;
  for (QStringView piece : QStringView(lowered).split(u' ', Qt::SkipEmptyParts)) {
    if (hasAtLeastCharacters(piece, 2)) tokens.append(piece.toString());
  }
  return tokens;
}

bool hasAtLeastTokens(QStringView s, qsizetype n) {
  if (n <= 0) return true;
  // Lower-casing maps each character to one character, so the pieces and their lengths can be
  // taken from the text as it stands.
  qsizetype count = 0;
  // Start of the open piece, or -1 when none is open, so that consecutive separators close
  // nothing.
  qsizetype pieceStart = -1;
  const auto* data = reinterpret_cast<const char16_t*>(s.utf16());
  const auto closePiece = [&](qsizetype end) {
    if (pieceStart >= 0 && hasAtLeastCharacters(s.sliced(pieceStart, end - pieceStart), 2)) {
      ++count;
    }
    pieceStart = -1;
  };
  for (text::ScalarIterator it(data, data, data + s.size()),
       end(data, data + s.size(), data + s.size());
       it != end; ++it) {
    if (isTokenScalar(*it)) {
      if (pieceStart < 0) pieceStart = it.utf16Offset();
    } else {
      closePiece(it.utf16Offset());
      if (count >= n) return true;
    }
  }
  // The last piece has no separator after it and is closed here.
  closePiece(s.size());
  return count >= n;
}

qsizetype longestCommonTokenSubsequence(const QStringList& a, const QStringList& b) {
  if (a.isEmpty() || b.isEmpty()) return 0;
  // Equal leading and trailing tokens are always part of a longest common subsequence; only
  // the differing middle needs the table, which is small for a revision.
  qsizetype head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  qsizetype tail = 0;
  // Subtracting head stops the tail from counting a token twice: for [x] and [x, x] head takes the
  // only x, tail stays 0 and the result is 1.
  while (tail < a.size() - head && tail < b.size() - head &&
         a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
    ++tail;
  }
  const qsizetype na = a.size() - head - tail;
  const qsizetype nb = b.size() - head - tail;
  if (na == 0 || nb == 0) return head + tail;

  // Tokens as small integers so that the table compares numbers, not strings.
  QHash<QString, int> ids;
  std::vector<int> ia(na);
  std::vector<int> ib(nb);
  for (qsizetype i = 0; i < na; ++i) {
    auto found = ids.constFind(a[head + i]);
    // Ids run from 0 in order of first appearance, and a repeated token reuses its id.
    if (found == ids.constEnd()) found = ids.insert(a[head + i], int(ids.size()));
    ia[i] = found.value();
  }
  for (qsizetype j = 0; j < nb; ++j) {
    const auto found = ids.constFind(b[head + j]);
    // Tokens that do not occur in the middle of a get -1, which equals none of the ids.
    ib[j] = found == ids.constEnd() ? -1 : found.value();
  }
  // Only two rows of the table are kept: `previous` for the tokens of a before the current one,
  // `current` for the row being filled. Column 0 stays 0 in both, standing for an empty b.
  std::vector<qsizetype> previous(nb + 1, 0);
  std::vector<qsizetype> current(nb + 1, 0);
  for (qsizetype i = 1; i <= na; ++i) {
    for (qsizetype j = 1; j <= nb; ++j) {
      current[j] =
          ia[i - 1] == ib[j - 1] ? previous[j - 1] + 1 : std::max(previous[j], current[j - 1]);
    }
    // After the swap `previous` holds the finished row, which is why the result is read from it.
    // The old row is overwritten from column 1 on.
    std::swap(previous, current);
  }
  return head + tail + previous[nb];
}

qsizetype sharedCharacterBigrams(QStringView a, QStringView b) {
  const std::vector<qsizetype> ba = characterBoundaries(a);
  const std::vector<qsizetype> bb = characterBoundaries(b);
  if (ba.size() < 3 || bb.size() < 3) return 0;  // fewer than two characters
  // The keys are views into a, so no bigram is copied.
  QHash<QStringView, qsizetype> counts;
  counts.reserve(qsizetype(ba.size()));
  // Entries k and k + 2 enclose two whole characters, however many units they take.
  for (size_t k = 0; k + 2 < ba.size(); ++k) ++counts[a.sliced(ba[k], ba[k + 2] - ba[k])];
  qsizetype shared = 0;
  for (size_t k = 0; k + 2 < bb.size(); ++k) {
    const auto found = counts.find(b.sliced(bb[k], bb[k + 2] - bb[k]));
    if (found != counts.end() && found.value() > 0) {
      // Using up one occurrence per match makes this a multiset intersection: "aaaa" holds "aa"
      // three times, but "aa" holds it once, so they share 1.
      --found.value();
      ++shared;
    }
  }
  return shared;
}

}  // namespace orvane::text_metrics
