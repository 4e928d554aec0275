#include "model/notch_answer_highlight.h"

#include <QHash>
#include <memory>
#include <mutex>

#include "foundation/regex.h"

namespace orvane {

const QStringList& NotchAnswerHighlight::keyPhrases() {
  static const QStringList phrases = {QStringLiteral("結論から申し上げますと"),
                                      QStringLiteral("結論"), QStringLiteral("理由は"),
                                      QStringLiteral("具体的には"), QStringLiteral("その結果")};
  return phrases;
}

namespace {

// Every character that means something in an ICU pattern outside a set is quoted, so that a
// company called "A+B (株)" matches as written.
QString escaped(const QString& phrase) {
  static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
  QString result;
  result.reserve(phrase.size() * 2);
  for (QChar c : phrase) {
    if (special.contains(c)) result.append(u'\\');
    result.append(c);
  }
  return result;
}

std::shared_ptr<const Regex> compilePattern(const QString& emphasis) {
  QStringList alternatives;
  for (const QString& phrase : QStringList{emphasis} + NotchAnswerHighlight::keyPhrases()) {
    if (!phrase.isEmpty()) alternatives.append(escaped(phrase));
  }
  alternatives.append(QStringLiteral(R"(\*\*([^*\n]+)\*\*)"));
  alternatives.append(QStringLiteral(
      R"(\p{Nd}+(?:[.,．，]\p{Nd}+)*(?:[%％]|年間|時間|か月|ヶ月|年|月|日|人|件|社|回|割)?)"));
  auto compiled = Regex::compile(alternatives.join(u'|'));
  if (!compiled) return nullptr;
  return std::make_shared<const Regex>(std::move(*compiled));
}

// One compiled pattern per emphasis phrase: answers are redrawn while they stream, always with
// the same company. Bounded so that a long session cannot grow it without end.
std::shared_ptr<const Regex> patternFor(const QString& emphasis) {
  static std::mutex mutex;
  static QHash<QString, std::shared_ptr<const Regex>> cache;
  constexpr qsizetype kMaxEntries = 32;
  {
    std::lock_guard lock(mutex);
    if (auto it = cache.constFind(emphasis); it != cache.constEnd()) return *it;
  }
  auto pattern = compilePattern(emphasis);
  std::lock_guard lock(mutex);
  if (cache.size() >= kMaxEntries) cache.clear();
  cache.insert(emphasis, pattern);
  return pattern;
}

}  // namespace

QList<NotchAnswerHighlight::Segment> NotchAnswerHighlight::segments(
    const QString& text, const std::optional<QString>& emphasis) {
  QList<Segment> result;
  if (text.isEmpty()) return result;
  const auto pattern = patternFor(emphasis.value_or(QString()));
  if (!pattern) return {{text, false}};
  qsizetype cursor = 0;
  for (const RegexMatch& match : pattern->findAll(text)) {
    if (match.start() > cursor) result.append({text.mid(cursor, match.start() - cursor), false});
    const bool bold = match.groupCount() >= 1 && match.capturedStart(1) >= 0;
    result.append({bold ? match.captured(1) : match.captured(0), true});
    cursor = match.end();
  }
  if (cursor < text.size()) result.append({text.mid(cursor), false});
  return result;
}

}  // namespace orvane
