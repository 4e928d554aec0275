#include "foundation/text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>

namespace orvane::text {
namespace {

const char16_t* unitsOf(const QString& s) {
  return reinterpret_cast<const char16_t*>(s.constData());
}

// No code point below U+0300 joins a neighbour into one cluster (the first Extend, SpacingMark,
// Prepend, ZWJ, Hangul jamo and regional indicators all lie above), except CR LF. A run of such
// units is one cluster per unit, so ordinary Latin text never needs the break iterator.
constexpr char16_t kFirstJoiningUnit = 0x0300;

// True when [from, to) holds only such units and no CR LF pair.
bool isSimpleRun(const char16_t* units, qsizetype from, qsizetype to) {
  for (qsizetype i = from; i < to; ++i) {
    if (units[i] >= kFirstJoiningUnit) return false;
    if (units[i] == u'\n' && i > from && units[i - 1] == u'\r') return false;
  }
  return true;
}

// A code point that never joins a neighbour into one cluster: Grapheme_Cluster_Break Other,
// Control, CR or LF (every rule that keeps two code points together needs another class), CR LF
// aside. Most CJK text is made of such code points, each one cluster.
bool standsAlone(char32_t c) {
  if (c < kFirstJoiningUnit) return true;
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_GRAPHEME_CLUSTER_BREAK)) {
    case U_GCB_OTHER:
    case U_GCB_CONTROL:
    case U_GCB_CR:
    case U_GCB_LF:
      return true;
    default:
      return false;
  }
}

// The code point at `i` and its length in units; a lone surrogate is one unit.
std::pair<char32_t, qsizetype> codePointAt(const char16_t* units, qsizetype i, qsizetype size) {
  if (U16_IS_LEAD(units[i]) && i + 1 < size && U16_IS_TRAIL(units[i + 1])) {
    return {U16_GET_SUPPLEMENTARY(units[i], units[i + 1]), 2};
  }
  return {units[i], 1};
}

// Calls `start` with the UTF-16 offset of every code point when each code point is a cluster
// of its own, and says whether that is so (stopping at the first that is not).
template <class Start>
bool forEachLoneCodePoint(const char16_t* units, qsizetype size, Start&& start) {
  for (qsizetype i = 0; i < size;) {
    const auto [c, length] = codePointAt(units, i, size);
    if (!standsAlone(c) || (c == u'\r' && i + 1 < size && units[i + 1] == u'\n')) return false;
    start(i);
    i += length;
  }
  return true;
}

// Creating a break iterator loads rules; one per thread is reused for every call.
icu::BreakIterator* clusterIterator() {
  thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> created(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) created.reset();
    return created;
  }();
  return iterator.get();
}

// The thread's iterator pointed at a string without copying it. Without ICU data (a broken
// installation) it steps by scalars instead, which is wrong only for joined clusters.
class Clusters {
 public:
  explicit Clusters(const QString& s)
      : units_(unitsOf(s)), size_(s.size()), iterator_(clusterIterator()) {
    if (iterator_ == nullptr) return;
    UErrorCode status = U_ZERO_ERROR;
    utext_openUChars(&text_, units_, size_, &status);
    iterator_->setText(&text_, status);
    if (U_FAILURE(status)) iterator_ = nullptr;
  }
  ~Clusters() { utext_close(&text_); }
  Clusters(const Clusters&) = delete;
  Clusters& operator=(const Clusters&) = delete;

  // `offset` must be a cluster boundary.
  void moveTo(qsizetype offset) {
    position_ = offset;
    if (iterator_ != nullptr) iterator_->isBoundary(static_cast<int32_t>(offset));
  }

  // The next / previous boundary, or -1 when there is none.
  qsizetype next() {
    if (iterator_ != nullptr) return done(iterator_->next());
    if (position_ >= size_) return -1;
    position_ += (U16_IS_LEAD(units_[position_]) && position_ + 1 < size_ &&
                  U16_IS_TRAIL(units_[position_ + 1]))
                     ? 2
                     : 1;
    return position_;
  }
  qsizetype previous() {
    if (iterator_ != nullptr) return done(iterator_->previous());
    if (position_ <= 0) return -1;
    position_ -= (U16_IS_TRAIL(units_[position_ - 1]) && position_ >= 2 &&
                  U16_IS_LEAD(units_[position_ - 2]))
                     ? 2
                     : 1;
    return position_;
  }

 private:
  static qsizetype done(int32_t offset) { return offset == icu::BreakIterator::DONE ? -1 : offset; }

  const char16_t* units_;
  qsizetype size_;
  qsizetype position_ = 0;
  icu::BreakIterator* iterator_;
  UText text_ = UTEXT_INITIALIZER;
};

// The boundary k clusters after the boundary `from` when each code point up to it and the one
// after it stand alone; none otherwise.
std::optional<qsizetype> advanceByCodePoints(const char16_t* units, qsizetype size, qsizetype from,
                                             qsizetype k) {
  qsizetype position = from;
  char32_t previous = 0;
  for (qsizetype i = 0; i <= k && position < size; ++i) {
    const auto [c, length] = codePointAt(units, position, size);
    if (!standsAlone(c) || (previous == u'\r' && c == u'\n')) return std::nullopt;
    if (i == k) break;
    previous = c;
    position += length;
  }
  return position;
}

// The boundary k clusters after the boundary `from`, or the end.
qsizetype advance(const QString& s, qsizetype from, qsizetype k) {
  const qsizetype size = s.size();
  if (k <= 0 || from >= size) return std::min(from, size);
  const bool reachesEnd = k >= size - from;
  // The unit after the last cluster must not join it either.
  if (isSimpleRun(unitsOf(s), from, reachesEnd ? size : from + k + 1)) {
    return reachesEnd ? size : from + k;
  }
  if (auto position = advanceByCodePoints(unitsOf(s), size, from, k)) return *position;
  Clusters clusters(s);
  clusters.moveTo(from);
  qsizetype position = from;
  for (qsizetype i = 0; i < k; ++i) {
    const qsizetype next = clusters.next();
    if (next < 0) break;
    position = next;
  }
  return position;
}

// Where the last k clusters start.
qsizetype retreat(const QString& s, qsizetype k) {
  const qsizetype size = s.size();
  if (k <= 0) return size;
  const bool reachesStart = k >= size;
  // The unit before the first cluster must not join it (a Prepend character would).
  if (isSimpleRun(unitsOf(s), reachesStart ? 0 : size - k - 1, size)) {
    return reachesStart ? 0 : size - k;
  }
  Clusters clusters(s);
  clusters.moveTo(size);
  qsizetype position = size;
  for (qsizetype i = 0; i < k; ++i) {
    const qsizetype previous = clusters.previous();
    if (previous < 0) break;
    position = previous;
  }
  return position;
}

bool isAscii(const QString& s) {
  return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// A read-only ICU view of the string's own buffer.
icu::UnicodeString aliasOf(const QString& s) {
  return icu::UnicodeString(false, unitsOf(s), static_cast<int32_t>(s.size()));
}

QString toQString(const icu::UnicodeString& u) {
  return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

QString normalized(const icu::Normalizer2* (*instance)(UErrorCode&), const QString& s) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = instance(status);
  if (U_FAILURE(status)) return s;
  const icu::UnicodeString source = aliasOf(s);
  if (normalizer->spanQuickCheckYes(source, status) == source.length() || U_FAILURE(status)) {
    return s;
  }
  const icu::UnicodeString result = normalizer->normalize(source, status);
  return U_SUCCESS(status) ? toQString(result) : s;
}

bool inCategories(char32_t c, uint32_t mask) {
  return c <= 0x10FFFF && (U_GET_GC_MASK(static_cast<UChar32>(c)) & mask) != 0;
}

bool hasScript(char32_t c, UScriptCode script) {
  if (c > 0x10FFFF) return false;
  UErrorCode status = U_ZERO_ERROR;
  return uscript_getScript(static_cast<UChar32>(c), &status) == script && U_SUCCESS(status);
}

}  // namespace

int graphemeCount(const QString& s) {
  if (isSimpleRun(unitsOf(s), 0, s.size())) return static_cast<int>(s.size());
  int lone = 0;
  if (forEachLoneCodePoint(unitsOf(s), s.size(), [&lone](qsizetype) { ++lone; })) return lone;
  Clusters clusters(s);
  int count = 0;
  while (clusters.next() >= 0) ++count;
  return count;
}

QList<qsizetype> graphemeBoundaries(const QString& s) {
  QList<qsizetype> boundaries;
  if (isSimpleRun(unitsOf(s), 0, s.size())) {
    boundaries.resize(s.size() + 1);
    std::iota(boundaries.begin(), boundaries.end(), qsizetype{0});
    return boundaries;
  }
  boundaries.reserve(s.size() + 1);
  if (forEachLoneCodePoint(unitsOf(s), s.size(),
                           [&boundaries](qsizetype at) { boundaries.append(at); })) {
    boundaries.append(s.size());
    return boundaries;
  }
  boundaries.clear();
  boundaries.append(0);
  Clusters clusters(s);
  for (qsizetype next = clusters.next(); next >= 0; next = clusters.next()) {
    boundaries.append(next);
  }
  return boundaries;
}

qsizetype utf16OffsetOfGrapheme(const QString& s, qsizetype index) { return advance(s, 0, index); }

QString graphemePrefix(const QString& s, qsizetype n) { return s.left(advance(s, 0, n)); }

QString graphemeSuffix(const QString& s, qsizetype n) { return s.mid(retreat(s, n)); }

QString graphemeMid(const QString& s, qsizetype start, qsizetype n) {
  const qsizetype from = advance(s, 0, start);
  const qsizetype to = n < 0 ? s.size() : advance(s, from, n);
  return s.mid(from, to - from);
}

qsizetype utf16Count(const QString& s) { return s.size(); }

qsizetype scalarCount(const QString& s) {
  const char16_t* units = unitsOf(s);
  const qsizetype size = s.size();
  qsizetype count = size;
  for (qsizetype i = 0; i + 1 < size; ++i) {
    if (U16_IS_LEAD(units[i]) && U16_IS_TRAIL(units[i + 1])) {
      --count;
      ++i;
    }
  }
  return count;
}

qsizetype utf8Count(const QString& s) {
  const char16_t* units = unitsOf(s);
  const qsizetype size = s.size();
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = units[i];
    if (unit < 0x80) {
      bytes += 1;
    } else if (unit < 0x800) {
      bytes += 2;
    } else if (U16_IS_LEAD(unit) && i + 1 < size && U16_IS_TRAIL(units[i + 1])) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

QString nfc(const QString& s) { return normalized(&icu::Normalizer2::getNFCInstance, s); }

QString nfkc(const QString& s) { return normalized(&icu::Normalizer2::getNFKCInstance, s); }

QString lowercased(const QString& s) {
  if (isAscii(s)) return s.toLower();
  icu::UnicodeString text(unitsOf(s), static_cast<int32_t>(s.size()));
  text.toLower(icu::Locale::getRoot());
  return toQString(text);
}

QString folded(const QString& s) {
  if (isAscii(s)) return s.toLower();  // folding ASCII is lower-casing it
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* decompose = icu::Normalizer2::getNFDInstance(status);
  const icu::Normalizer2* compose = icu::Normalizer2::getNFCInstance(status);
  if (U_FAILURE(status)) return lowercased(s);
  const icu::UnicodeString decomposed = decompose->normalize(aliasOf(s), status);
  if (U_FAILURE(status)) return lowercased(s);

  icu::UnicodeString bare;
  const char16_t* units = decomposed.getBuffer();
  const int32_t length = decomposed.length();
  for (int32_t i = 0; i < length;) {
    const int32_t start = i;
    UChar32 c;
    U16_NEXT(units, i, length, c);
    if (u_charType(c) != U_NON_SPACING_MARK) bare.append(units + start, 0, i - start);
  }
  bare.foldCase(U_FOLD_CASE_DEFAULT);
  const icu::UnicodeString result = compose->normalize(bare, status);
  return U_SUCCESS(status) ? toQString(result) : toQString(bare);
}

bool isLetter(char32_t c) { return inCategories(c, U_GC_L_MASK); }
bool isMark(char32_t c) { return inCategories(c, U_GC_M_MASK); }
bool isNumber(char32_t c) { return inCategories(c, U_GC_N_MASK); }
bool isDecimalDigit(char32_t c) { return inCategories(c, U_GC_ND_MASK); }
bool isPunctuation(char32_t c) { return inCategories(c, U_GC_P_MASK); }

bool isWhitespace(char32_t c) {
  return c <= 0x10FFFF && u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool isHan(char32_t c) { return hasScript(c, USCRIPT_HAN); }
bool isHiragana(char32_t c) { return hasScript(c, USCRIPT_HIRAGANA); }
bool isKatakana(char32_t c) { return hasScript(c, USCRIPT_KATAKANA); }

}  // namespace orvane::text
