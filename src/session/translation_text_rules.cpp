#include "session/translation_text_rules.h"

#include <QRegularExpression>

namespace orvane {

bool isTextContinuation(const QString& text, const QString& base) {
  const QString trimmedText = text.trimmed();
  const QString trimmedBase = base.trimmed();
  if (trimmedBase.isEmpty()) return trimmedText.isEmpty();
  if (trimmedText.startsWith(trimmedBase)) return true;
  static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
  QString collapsedText = trimmedText;
  QString collapsedBase = trimmedBase;
  collapsedText.replace(whiteSpace, QStringLiteral(" "));
  collapsedBase.replace(whiteSpace, QStringLiteral(" "));
  return collapsedText.startsWith(collapsedBase);
}

bool containsAlphanumerics(const QString& text) {
  for (const char32_t scalar : text.toUcs4()) {
    if (QChar::isLetterOrNumber(scalar) || QChar::isMark(scalar)) return true;
  }
  return false;
}

}  // namespace orvane
