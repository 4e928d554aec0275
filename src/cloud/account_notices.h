#pragma once

// The success notices of the account actions that are not shared with other parts.

#include <QString>

namespace orvane::UIText {

// After a new device account was made for this computer.
QString newAccountCreated();
// After the account was restored with its recovery code.
QString accountRestored();
// After the recovery code was renewed.
QString recoveryCodeRenewed();
// After signing in with an e-mail code.
QString signedInNotice();

}  // namespace orvane::UIText
