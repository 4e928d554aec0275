#pragma once

// Texts of the cloud account: sign-in and sign-out, the recovery code, the sign-in e-mail, the
// unreadable-account card and account deletion.

#include <QString>

namespace orvane::UIText {

// The cloud client.
QString signedOutNotice();

// Account page: recovery code, developer options and the unreadable account.
QString recoveryCodePurpose();
QString noRecoveryCodeYet();
QString restoreWithRecoveryCode();
QString renewRecoveryCodeQuestion();
QString renewRecoveryCodeConfirm();
QString renewRecoveryCodeWarning();
QString restoreWithThisCodeQuestion();
QString restoreDropsCurrentAccount();
QString signOutOldEmailAccount();
QString developerOptions();
QString cannotReadAccount();
QString keyringNotResponding();
QString restoreOrNewAccount();
QString whenAccountCannotBeRead();
QString newAccountExplanation();
QString restoreOrNewAccountHelp();
QString deleteAccountWarning();

// Signed-out account view (sign-in).
QString noAccountSignedIn();
QString createNewAccount();
QString signInWithAccountNumber();
QString accountNumberWhereToFind();
QString accountNumberPlaceholder();
QString recoveryCodePlaceholder();
QString signInWithEmail();
QString emailSignInLinkedOnly();
QString emailSignInUnavailable();
QString emailCodeSentIfLinked();

// E-mail binding sheet.
QString signInEmailNotSet();
QString emailUsePolicy();
QString removeSignInEmailQuestion();
QString removeSignInEmailWarning();
QString signInEmailSaved();
QString signInEmailRemoved();
QString changeOrAddSignInEmail(bool hasSignInEmail);
QString resendCountdown(qint64 seconds);
QString codeSentTo(const QString& address);

// Sign-out and the running-session guard.
QString saveRecoveryCodeBeforeSignOut();
QString noRecoveryCodeCreateOne();
QString recoveryCodeSavedCheckbox();
QString signOutKeepsAccount();
QString localFilesStayNotice();
QString signedOutConfirmation();
QString endRunningSessionFirst();

// Deletion.
QString deletedAccountCannotBeRestored();
QString deleteAccountPermanently();
QString accountDeleted();
QString typeToConfirm(const QString& word);

}  // namespace orvane::UIText
