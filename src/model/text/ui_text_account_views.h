#pragma once

#include <QString>

// The short texts of the account page, the sign-in views and the binding sheet.
namespace orvane::UIText::account {

QString emailAddress();
QString sendCode();
QString sixDigitCode();
QString confirm();
QString cancel();
QString signIn();
QString back();
QString accountNumber();
QString copy();
QString signInEmail();
QString addEmail();
QString change();
QString remove();
QString notConnected();
QString reconnect();
// What a retry on the account page did: still running, or nothing changed.
QString tryingAgain();
QString stillNotConnected();
QString keyringStillUnavailable();
// A typed recovery code of another form: said before anything is asked.
QString recoveryCodeFormHint();
QString connecting();
QString tryAgain();
QString commercialTransactions();
QString terms();
QString privacy();
// "Commercial transactions · Terms · Privacy"
QString legalLinks();
// The resend button once its countdown has run out.
QString resend();

// The More section and the sign-out and delete-account sheets.
QString more();
QString recoveryCode();
QString show();
QString hide();
QString renew();
QString createCode();
QString restore();
QString signOut();
QString deleteAccount();
QString continueLabel();
// The word the delete-account sheet asks to be typed.
QString deleteConfirmationWord();

// The update banner, with the release's version inserted.
QString updateRequired(const QString& version);
QString updateAvailable(const QString& version);
QString download();
QString dismissUpdate();

}  // namespace orvane::UIText::account
