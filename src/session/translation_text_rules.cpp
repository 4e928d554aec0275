#include "session/translation_text_rules.h"

#include "foundation/regex.h"

namespace orvane {

namespace {

// ICU's `\s`: every Unicode space (U+3000, U+00A0, U+2009…), which Japanese and Chinese captions
// carry between words as often as U+0020.
const Regex& whiteSpaceAtEnds() {
  static const Regex pattern(QStringLiteral("^\\s+|\\s+$"));
  return pattern;
}

const Regex& whiteSpaceRun() {
  static const Regex pattern(QStringLiteral("\\s+"));
  return pattern;
}

}  // namespace

bool isTextContinuation(const QString& text, const QString& base) {
  const QString trimmedText = whiteSpaceAtEnds().replaceAll(text, QString());
  const QString trimmedBase = whiteSpaceAtEnds().replaceAll(base, QString());
  if (trimmedBase.isEmpty()) return trimmedText.isEmpty();
  if (trimmedText.startsWith(trimmedBase)) return true;
  const QString space = QStringLiteral(" ");
  return whiteSpaceRun()
      .replaceAll(trimmedText, space)
      .startsWith(whiteSpaceRun().replaceAll(trimmedBase, space));
}

bool containsAlphanumerics(const QString& text) {
  for (const char32_t scalar : text.toUcs4()) {
    if (QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar)) return true;
  }
  return false;
}

}  // namespace orvane
