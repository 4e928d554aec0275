#pragma once

#include <QString>

// The account views' own short texts, in the interface language.
namespace orvane::account_text {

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

}  // namespace orvane::account_text
