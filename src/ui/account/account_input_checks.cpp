/*
 * Checks what was typed into the account fields and asks no service. The e-mail and length checks
 * go by grapheme clusters from foundation/text.h, while the e-mail code and recovery code checks
 * walk single UTF-16 units, which is enough because they accept ASCII alone. perceivedLength does
 * not trim, so its callers trim first.
 */
#include "ui/account/account_input_checks.h"

#include <optional>

#include "foundation/text.h"

namespace orvane {

bool isPlausibleEmail(const QString& text) {
  // Read by characters: an "@" or "." carrying a combining mark is another character.
  const QString trimmed = text.trimmed();
  const QList<qsizetype> bounds = text::graphemeBoundaries(trimmed);
  std::optional<qsizetype> at;
  bool dotAfterAt = false;
  // Two neighbouring boundaries enclose one character, so a list with fewer than two gives no
  // rounds and the text is refused below.
  for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
    const QStringView character = QStringView(trimmed).mid(bounds[i], bounds[i + 1] - bounds[i]);
    if (character == u" ") return false;
    if (!at && character == u"@") {
      at = i;
    } else if (at && character == u".") {
      dotAfterAt = true;
    }
  }
  return at && *at > 0 && dotAfterAt;
}

bool isValidEmailCode(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.size() != 6) return false;
  for (const QChar c : trimmed) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

qsizetype perceivedLength(const QString& text) { return text::graphemeCount(text); }

bool hasRecoveryCodeForm(const QString& code) {
  const QString trimmed = code.trimmed();
  static const QString prefix = QStringLiteral("VRX-");
  if (trimmed.size() < 10 || !trimmed.startsWith(prefix, Qt::CaseInsensitive)) return false;
  // Without this, hyphens alone would pass: "VRX-------" is ten units long and has the prefix.
  bool hasLetterOrDigit = false;
  for (const QChar c : QStringView(trimmed).mid(prefix.size())) {
    const char16_t u = c.unicode();
    const bool alphanumeric =
        (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    if (!alphanumeric && u != u'-') return false;
    hasLetterOrDigit = hasLetterOrDigit || alphanumeric;
  }
  return hasLetterOrDigit;
}

bool canRestore(const QString& accountNumber, const QString& recoveryCode) {
  return perceivedLength(accountNumber.trimmed()) >= 8 &&
         perceivedLength(recoveryCode.trimmed()) >= 10;
}

}  // namespace orvane
