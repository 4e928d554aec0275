#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

// The user's Japanese proficiency (JLPT level, or not sure). It steers every AI prompt that
// writes Japanese for the user; the prompt fragments are Chinese, the language the prompts are
// composed in, whatever the interface language.
enum class JapaneseLevel { n1, n2, n3, n4, n5, unsure };

inline constexpr const char* kJapaneseLevelKey = "orvane.profile.japaneseLevel";

QList<JapaneseLevel> allJapaneseLevels();

// "N1" … "N5", "none" for unsure.
QString toRaw(JapaneseLevel level);
// nullopt for anything else (also "n2" or "unsure"); the caller keeps its default.
std::optional<JapaneseLevel> japaneseLevelFromRaw(const QString& raw);

// The level as the profile's language line writes it: "N3", or "水平不确定".
QString lineLabel(JapaneseLevel level);
// The writing level a prompt asks for: unsure writes at N2.
QString promptLevel(JapaneseLevel level);
// "日语水平 N3", or "日语水平不确定，按 N2 写".
QString promptLevelLine(JapaneseLevel level);
// The reading-aid paragraph of the answer prompt: which words get kana readings.
QString readingAidInstruction(JapaneseLevel level);
// The picker's label: "N1" … "N5" in every language, the localised "not taken / not sure".
QString shortLabel(JapaneseLevel level);

// Earlier wordings of the level guardrail that are still found in saved personas.
const QSet<QString>& japaneseLevelLegacyGuardrailLines();

// The persona's guardrails with the level guardrail (current or earlier wording, spaces and
// tabs around it ignored) worded for `level`; duplicates removed, first occurrence kept.
QStringList adjustedGuardrails(const QStringList& guardrails, JapaneseLevel level);

// The persona's language line with its Japanese level replaced by `level`.
QString languageLevelText(const QString& line, JapaneseLevel level);

namespace UIText {
QString jlptNotTakenOrUnsure();
}  // namespace UIText

}  // namespace orvane
