#pragma once

#include <QString>

namespace orvane {

// Whether `text` may be an e-mail address: trimmed, an "@" that is not first, a "." somewhere
// after the first "@", and no plain space. Nothing else is judged; the service decides.
bool isPlausibleEmail(const QString& text);

// Whether `text`, trimmed, is exactly six ASCII digits.
bool isValidEmailCode(const QString& text);

// Whether an account number (≥ 8 characters) and a recovery code (≥ 10) were typed, each counted
// after trimming as the characters a reader sees.
bool canRestore(const QString& accountNumber, const QString& recoveryCode);

// Whether a typed recovery code has the form the service hands out: trimmed, "VRX-" (in any
// case) and then only ASCII letters, digits and hyphens, at least ten characters in all. A code
// of another form is not worth the question that gives up this computer's account.
bool hasRecoveryCodeForm(const QString& code);

// The number of characters a reader sees in `text` (grapheme clusters).
qsizetype perceivedLength(const QString& text);

}  // namespace orvane
