#pragma once

#include <QString>

namespace orvane {

// The 69-line prompt that has the user's own AI interview them and write a company bank.
const QString& customBankPromptTemplate();
// "［目标公司］", three times in the template.
const QString& customBankCompanyPlaceholder();
// The template with the company, trimmed, in place of the placeholder; unchanged for a blank one.
QString filledCustomBankPrompt(const QString& company);

}  // namespace orvane
