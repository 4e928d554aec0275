#pragma once

#include <QString>

namespace orvane {

// The language the interface speaks in. Chosen once from the system's preferred languages.
enum class AppLanguage { english, korean, japanese, simplifiedChinese, traditionalChinese };

// The interface language from the first preferred language of the system (English when none
// matches, or when screenshots for the product page are being taken).
AppLanguage currentAppLanguage();

// True for Chinese tags that mean Traditional script: zh-Hant…, zh-TW, zh-HK, zh-MO
// (case-insensitive, "_" read as "-").
bool isTraditionalChinese(const QString& tag);

// The first preferred language of the system as a BCP 47 style tag ("ja-JP"), or an empty string
// when nothing is set or the locale is "C"/"POSIX".
QString firstPreferredLanguageTag();

}  // namespace orvane
