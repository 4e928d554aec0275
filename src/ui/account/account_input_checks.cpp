#include "ui/account/account_input_checks.h"

#include <QTextBoundaryFinder>

namespace orvane {

bool isPlausibleEmail(const QString& text) {
  const QString trimmed = text.trimmed();
  const qsizetype at = trimmed.indexOf(QLatin1Char('@'));
  if (at <= 0) return false;
  if (trimmed.indexOf(QLatin1Char('.'), at + 1) < 0) return false;
  return !trimmed.contains(QLatin1Char(' '));
}

bool isValidEmailCode(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() != 6) return false;
  for (const QChar c : trimmed) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

qsizetype perceivedLength(const QString& text) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  qsizetype count = 0;
  while (finder.toNextBoundary() >= 0) ++count;
  return count;
}

bool canRestore(const QString& accountNumber, const QString& recoveryCode) {
  return perceivedLength(accountNumber.trimmed()) >= 8 &&
         perceivedLength(recoveryCode.trimmed()) >= 10;
}

}  // namespace orvane
