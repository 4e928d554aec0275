#pragma once

#include <QString>

#include "model/text/app_language.h"

namespace orvane {

// The 69-line prompt that has the user's own AI interview them and write a company bank. The AI
// talks to the user in the interface language (both Chinese interfaces share the Simplified
// prompt); the bank it is asked for is Japanese, in the format's own headings, in every language.
const QString& customBankPromptTemplate(AppLanguage language);
const QString& customBankPromptTemplate();  // for the interface language
// The company placeholder of a language's prompt, three times in it: "［目标公司］",
// "[target company]", "[지원 회사]", "［志望企業］".
const QString& customBankCompanyPlaceholder(AppLanguage language);
const QString& customBankCompanyPlaceholder();  // for the interface language
// The interface language's template with the company, trimmed, in place of the placeholder;
// unchanged for a blank one.
QString filledCustomBankPrompt(const QString& company);

}  // namespace orvane
