#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "model/answer_display_mode.h"
#include "model/intelligence_model.h"
#include "model/japanese_level.h"
#include "model/language_option.h"

namespace orvane {

// What the language page shows and allows for the session's state.
struct LanguagePickerState {
  bool showsLockedNotice = false;
  bool sourceEnabled = true;
  bool targetEnabled = true;
  bool operator==(const LanguagePickerState&) const = default;
};
LanguagePickerState languagePickerState(bool isRunning, IntelligenceModel model);

// The source picker offers every language; the target picker all but the current source.
QList<LanguageOption> sourceLanguageChoices();
QList<LanguageOption> targetLanguageChoices(const LanguageOption& source);

// The persona's introduction after a commit of `typed`: none when the trimmed text equals
// `current` (nothing to store), else its first 360 characters.
inline constexpr int kOneLineIntroLimit = 360;
std::optional<QString> committedOneLine(const QString& typed, const QString& current);

// The profile row's detail: no résumé yet, or the résumé's character count.
QString resumeSummaryText(const QString& background);

// The level picker's entries in order, N1 first and the not-sure entry last, with their labels.
struct JapaneseLevelEntry {
  JapaneseLevel level;
  QString label;
  bool operator==(const JapaneseLevelEntry&) const = default;
};
QList<JapaneseLevelEntry> japaneseLevelEntries();
// The stored level; N2 when none or an unreadable value is stored.
JapaneseLevel storedJapaneseLevel(const std::optional<QString>& raw);

// The file chooser's filters for a résumé: PDF, images, plain text, RTF, then Word and Markdown.
QStringList resumeFileNameFilters();

// The placement the "Suggested" badge goes to.
AnswerDisplayMode recommendedPlacement(bool hasNotchedScreen);

}  // namespace orvane
