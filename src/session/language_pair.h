#pragma once

#include <QList>
#include <QString>

#include "model/language_option.h"

namespace orvane {

// The language that takes the other side of a pair when `moving` must move away from it:
// `replaced` when it differs from `moving`, else the first of `languages` that differs, else
// `replaced`.
LanguageOption pairPartner(const LanguageOption& moving, const LanguageOption& replaced,
                           const QList<LanguageOption>& languages = LanguageOption::all());

// The name of `language` that AI requests of other areas read under "orvane.gistLanguage" as
// the language of what they generate.
QString gistLanguageName(const LanguageOption& language);

}  // namespace orvane
