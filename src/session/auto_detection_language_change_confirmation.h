#pragma once

#include <QString>

#include "model/language_option.h"

namespace orvane {

// A source language change that automatic detection proposes, waiting for the user's answer.
struct AutoDetectionLanguageChangeConfirmation {
  LanguageOption currentLanguage;   // the source in use when the new language was detected
  LanguageOption detectedLanguage;  // what the recogniser detected
  LanguageOption targetLanguage;    // the target in use
  QString sourceText;               // the text in which the new language was detected
  double confidence = 0;

  bool operator==(const AutoDetectionLanguageChangeConfirmation&) const = default;
};

}  // namespace orvane
