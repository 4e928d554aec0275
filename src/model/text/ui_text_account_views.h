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
QString connecting();
QString tryAgain();
QString commercialTransactions();
QString terms();
QString privacy();
// "Commercial transactions · Terms · Privacy"
QString legalLinks();
// The resend button once its countdown has run out.
QString resend();

}  // namespace orvane::UIText::account
