#pragma once

#include <QFlags>
#include <QList>
#include <QString>

#include <expected>
#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexMatcher;
class RegexPattern;
U_NAMESPACE_END

namespace orvane {

// One match of a Regex. Offsets are UTF-16 offsets into the searched string.
class RegexMatch {
 public:
  qsizetype start() const { return capturedStart(0); }
  qsizetype end() const { return capturedEnd(0); }

  // Capture groups of the pattern, not counting group 0 (the whole match).
  int groupCount() const { return static_cast<int>(spans_.size()) - 1; }

  // A group that took no part in the match, or does not exist, gives "" and -1.
  QString captured(int group = 0) const;
  qsizetype capturedStart(int group) const;
  qsizetype capturedEnd(int group) const;

 private:
  friend class Regex;
  struct Span {
    qsizetype start = -1;
    qsizetype end = -1;
  };

  QString subject_;  // shared with the caller's string, not copied
  QList<Span> spans_;
};

// A regular expression in ICU syntax, compiled once. Matching creates its own matcher per call,
// so one const Regex may be shared by any number of threads.
//
// ICU rather than QRegularExpression or std::regex: `\s`, `\p{Han}` and case-insensitive matching
// follow Unicode there. Note ICU's `\s` is the White_Space property (see text::isWhitespace).
class Regex {
 public:
  enum class Flag {
    caseInsensitive = 0x1,
    multiline = 0x2,  // ^ and $ match at line ends too
    dotAll = 0x4,     // . matches line terminators too
  };
  Q_DECLARE_FLAGS(Flags, Flag)

  // For patterns from outside the code: an invalid pattern gives a message naming the problem.
  static std::expected<Regex, QString> compile(const QString& pattern, Flags flags = {});

  // For patterns written in the code. An invalid one asserts in debug builds; in release it is
  // logged and the Regex matches nothing.
  explicit Regex(const QString& pattern, Flags flags = {});

  bool isValid() const { return compiled_ != nullptr; }
  const QString& pattern() const { return pattern_; }
  Flags flags() const { return flags_; }

  // The first match starting at or after `fromUtf16` (negative: 0; past the end: none).
  // Anchors and look-behind still see the whole input.
  std::optional<RegexMatch> find(const QString& input, qsizetype fromUtf16 = 0) const;

  // Every non-overlapping match, left to right. After an empty match the search moves on by one
  // scalar, so patterns that can match nothing terminate and never split a surrogate pair.
  QList<RegexMatch> findAll(const QString& input) const;

  bool matchesWhole(const QString& input) const;
  bool contains(const QString& input) const;

  // ICU replacement syntax: $1, ${name}; "\$" and "\\" for literal characters. A replacement
  // naming a group that does not exist leaves the input unchanged (and is logged).
  QString replaceAll(const QString& input, const QString& replacement) const;

 private:
  Regex(QString pattern, Flags flags, std::shared_ptr<const icu::RegexPattern> compiled);
  static RegexMatch matchOf(const icu::RegexMatcher& matcher, const QString& input);

  QString pattern_;
  Flags flags_;
  std::shared_ptr<const icu::RegexPattern> compiled_;  // null when the pattern is invalid
};

}  // namespace orvane

Q_DECLARE_OPERATORS_FOR_FLAGS(orvane::Regex::Flags)
