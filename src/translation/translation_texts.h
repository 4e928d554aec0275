#pragma once

#include <QString>

// Interface texts of the on-device translation path, in the current interface language.
namespace orvane::UIText {

// Why captions stay in the source language when the machine has no on-device translator.
QString liveTranslationUnavailable();

// The language-pack window.
QString translationLanguagePackTitle();
// While the pair is being made ready; `package` names what a person installs for it (empty
// when nothing needs installing).
QString languagePackProgress(const QString& package);
QString languagePackCancel();

// A cloud session call found the network down.
QString offlineRetrying();

}  // namespace orvane::UIText
