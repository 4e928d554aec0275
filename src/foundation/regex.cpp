/*
 * Runs ICU regular expressions over QString. A pattern is compiled once and shared; each search
 * then makes its own matcher over the input, and matchOf() copies the resulting positions out
 * before that matcher goes away. Without a compiled pattern, searches find nothing and
 * replaceAll() returns its input. Positions count UTF-16 units, as QString's own indexes do.
 */
#include "foundation/regex.h"

#include "foundation/log.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>

namespace orvane {
namespace {

// Both libraries store UTF-16, so no conversion is needed. The pointer holds only while the string
// lives unchanged.
const char16_t* unitsOf(const QString& s) {
  return reinterpret_cast<const char16_t*>(s.constData());
}

std::expected<std::shared_ptr<const icu::RegexPattern>, QString> compilePattern(
    const QString& pattern, Regex::Flags flags) {
  uint32_t icuFlags = 0;
  if (flags.testFlag(Regex::Flag::caseInsensitive)) icuFlags |= UREGEX_CASE_INSENSITIVE;
  if (flags.testFlag(Regex::Flag::multiline)) icuFlags |= UREGEX_MULTILINE;
  if (flags.testFlag(Regex::Flag::dotAll)) icuFlags |= UREGEX_DOTALL;

  UParseError where{};
  UErrorCode status = U_ZERO_ERROR;
  // ICU hands over ownership of the pattern; the shared pointer frees it with its last user.
  std::shared_ptr<const icu::RegexPattern> compiled(icu::RegexPattern::compile(
      icu::UnicodeString(unitsOf(pattern), static_cast<int32_t>(pattern.size())), icuFlags, where,
      status));
  if (U_SUCCESS(status) && compiled != nullptr) return compiled;
  return std::unexpected(
      QStringLiteral("Invalid regular expression \"%1\" (line %2, column %3): %4")
          .arg(pattern)
          .arg(where.line)
          .arg(where.offset)
          .arg(QString::fromLatin1(u_errorName(status))));
}

// A matcher of its own over the caller's string, which it reads in place.
class Matching {
 public:
  // ICU functions do nothing once the status holds a failure, so the steps run on and one test at
  // the end drops the matcher. The input must outlive this object, since its text is not copied.
  Matching(const icu::RegexPattern& pattern, const QString& input) {
    UErrorCode status = U_ZERO_ERROR;
    utext_openUChars(&text_, unitsOf(input), input.size(), &status);
    matcher_.reset(pattern.matcher(status));
    if (U_SUCCESS(status) && matcher_ != nullptr) matcher_->reset(&text_);
    if (U_FAILURE(status)) matcher_.reset();
  }
  ~Matching() {
    matcher_.reset();  // it holds a view of text_
    utext_close(&text_);
  }
  Matching(const Matching&) = delete;
  Matching& operator=(const Matching&) = delete;

  explicit operator bool() const { return matcher_ != nullptr; }
  icu::RegexMatcher* operator->() const { return matcher_.get(); }
  icu::RegexMatcher& operator*() const { return *matcher_; }

 private:
  UText text_ = UTEXT_INITIALIZER;
  std::unique_ptr<icu::RegexMatcher> matcher_;
};

}  // namespace

// A group that took no part gives a null string: matching "(a)|b" against "b" leaves group 1 at
// -1, while group 0 is "b".
QString RegexMatch::captured(int group) const {
  const qsizetype from = capturedStart(group);
  if (from < 0) return {};
  return subject_.mid(from, capturedEnd(group) - from);
}

// A group number outside the pattern gives -1, just like a group that took no part.
qsizetype RegexMatch::capturedStart(int group) const {
  return group >= 0 && group < spans_.size() ? spans_[group].start : -1;
}

qsizetype RegexMatch::capturedEnd(int group) const {
  return group >= 0 && group < spans_.size() ? spans_[group].end : -1;
}

Regex::Regex(QString pattern, Flags flags, std::shared_ptr<const icu::RegexPattern> compiled)
    : pattern_(std::move(pattern)), flags_(flags), compiled_(std::move(compiled)) {}

// For patterns expected to be valid: a bad one stops a build with assertions on, and is otherwise
// logged and leaves the object without a compiled pattern.
Regex::Regex(const QString& pattern, Flags flags) : pattern_(pattern), flags_(flags) {
  auto compiled = compilePattern(pattern, flags);
  if (compiled) {
    compiled_ = std::move(*compiled);
    return;
  }
  Q_ASSERT_X(false, "orvane::Regex", qPrintable(compiled.error()));
  log::error(QStringLiteral("regex"), compiled.error());
}

// For patterns that may well be wrong: the error text goes back to the caller, with no assertion
// and no log entry.
std::expected<Regex, QString> Regex::compile(const QString& pattern, Flags flags) {
  auto compiled = compilePattern(pattern, flags);
  if (!compiled) return std::unexpected(compiled.error());
  return Regex(pattern, flags, std::move(*compiled));
}

RegexMatch Regex::matchOf(const icu::RegexMatcher& matcher, const QString& input) {
  RegexMatch match;
  match.subject_ = input;
  const int32_t groups = matcher.groupCount();
  // Group 0 is the whole match and is not counted by groupCount(), hence one extra span:
  // "(\d+)-(\d+)" has two groups and needs three.
  match.spans_.reserve(groups + 1);
  for (int32_t group = 0; group <= groups; ++group) {
    UErrorCode status = U_ZERO_ERROR;
    const int64_t start = matcher.start64(group, status);
    const int64_t end = matcher.end64(group, status);
    const bool tookPart = U_SUCCESS(status) && start >= 0;
    match.spans_.append(tookPart ? RegexMatch::Span{start, end} : RegexMatch::Span{});
  }
  return match;
}

std::optional<RegexMatch> Regex::find(const QString& input, qsizetype fromUtf16) const {
  // Starting exactly at the end is allowed, since an empty match may lie there. For "abc", 3 is
  // searched, 4 is refused and -2 counts as 0.
  if (!isValid() || fromUtf16 > input.size()) return std::nullopt;
  Matching matching(*compiled_, input);
  if (!matching) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  if (!matching->find(std::max<qsizetype>(fromUtf16, 0), status) || U_FAILURE(status)) {
    return std::nullopt;
  }
  return matchOf(*matching, input);
}

// Returns the matches from left to right without overlaps: "\d+" over "a1b22" gives the spans 1 to
// 2 and 3 to 5.
QList<RegexMatch> Regex::findAll(const QString& input) const {
  QList<RegexMatch> matches;
  if (!isValid()) return matches;
  Matching matching(*compiled_, input);
  if (!matching) return matches;
  UErrorCode status = U_ZERO_ERROR;
  // ICU's find() itself steps past an empty match before searching again.
  while (matching->find(status) && U_SUCCESS(status)) {
    matches.append(matchOf(*matching, input));
  }
  return matches;
}

// The match must cover the entire input: "\d+" accepts "42" but not "42a", which contains() would
// accept.
bool Regex::matchesWhole(const QString& input) const {
  if (!isValid()) return false;
  Matching matching(*compiled_, input);
  UErrorCode status = U_ZERO_ERROR;
  return matching && matching->matches(status) && U_SUCCESS(status);
}

bool Regex::contains(const QString& input) const {
  if (!isValid()) return false;
  Matching matching(*compiled_, input);
  UErrorCode status = U_ZERO_ERROR;
  return matching && matching->find(status) && U_SUCCESS(status);
}

// The replacement follows ICU's syntax: $1 inserts the first group, and a backslash makes the next
// character literal.
QString Regex::replaceAll(const QString& input, const QString& replacement) const {
  if (!isValid()) return input;
  Matching matching(*compiled_, input);
  if (!matching) return input;
  UErrorCode status = U_ZERO_ERROR;
  // ICU reads the replacement in place; the false tells it not to count on a terminating null.
  const icu::UnicodeString result = matching->replaceAll(
      icu::UnicodeString(false, unitsOf(replacement), static_cast<int32_t>(replacement.size())),
      status);
  // Reached, for example, when the replacement names a group the pattern lacks, such as $2 with a
  // single group. The input comes back whole, not partly replaced.
  if (U_FAILURE(status)) {
    log::error(QStringLiteral("regex"),
               QStringLiteral("Replacement \"%1\" does not fit \"%2\": %3")
                   .arg(replacement, pattern_, QString::fromLatin1(u_errorName(status))));
    return input;
  }
  // Copies the text, because the buffer belongs to a local. The length is passed since the buffer
  // need not be null-terminated.
  return QString(reinterpret_cast<const QChar*>(result.getBuffer()), result.length());
}

}  // namespace orvane
