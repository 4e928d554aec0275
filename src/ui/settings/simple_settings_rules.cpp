/*
 * Answers the settings pages' questions about languages, the introduction, the résumé, the
 * Japanese level and answer placement, as free functions that keep no state between calls. Picker
 * states, choices and placement follow directly from the arguments and the model's own lists.
 * Typed or stored text goes through a step first: it is trimmed and cut, parsed for its résumé
 * part, or read as a level with a fallback.
 */
#include "ui/settings/simple_settings_rules.h"

#include "foundation/text.h"
#include "interview/persona/profile_draft.h"
#include "model/text/ui_text_settings.h"

namespace orvane {

LanguagePickerState languagePickerState(bool isRunning, IntelligenceModel model) {
  // A running session outranks the model and turns both pickers off. When idle, only
  // transcriptionOnly matters: it gives {false, true, false}, the target alone disabled.
  return {.showsLockedNotice = isRunning,
          .sourceEnabled = !isRunning,
          .targetEnabled = !isRunning && model != IntelligenceModel::transcriptionOnly};
}

QList<LanguageOption> sourceLanguageChoices() { return LanguageOption::all(); }

QList<LanguageOption> targetLanguageChoices(const LanguageOption& source) {
  QList<LanguageOption> choices;
  for (const LanguageOption& option : LanguageOption::all()) {
    // Skipping the source keeps the others in the order of all().
    if (option != source) choices.append(option);
  }
  return choices;
}

std::optional<QString> committedOneLine(const QString& typed, const QString& current) {
  const QString trimmed = typed.trimmed();
  // The comparison comes before the cut, so 500 characters typed over their own stored 360 still
  // return a value. Blanks over a non-empty introduction return an empty string, which clears it,
  // and not nullopt.
  if (trimmed == current) return std::nullopt;
  return text::graphemePrefix(trimmed, kOneLineIntroLimit);
}

QString resumeSummaryText(const QString& background) {
  // The guide writes its Basics, Weaknesses and Interests as heading lines before the résumé:
  // those typed lines are no résumé.
  AssistProfile profile;
  profile.background = background;
  const QString resume = ProfileDraft(profile).resume;
  if (resume.isEmpty()) return UIText::noResumeYetText();
  return UIText::resumeAddedText(text::graphemeCount(resume));
}

QList<JapaneseLevelEntry> japaneseLevelEntries() {
  QList<JapaneseLevelEntry> entries;
  for (JapaneseLevel level : allJapaneseLevels()) entries.append({level, shortLabel(level)});
  return entries;
}

JapaneseLevel storedJapaneseLevel(const std::optional<QString>& raw) {
  if (!raw) return JapaneseLevel::n2;
  // Text that does not parse falls back just as a missing value does.
  return japaneseLevelFromRaw(*raw).value_or(JapaneseLevel::n2);
}

QStringList resumeFileNameFilters() {
  // The extractor's own extensions, grouped as the kinds a person looks for.
  const QList<std::pair<QString, QStringList>> kinds = {
      {QStringLiteral("PDF"), {QStringLiteral("pdf")}},
      {QStringLiteral("PNG, JPEG, HEIC, TIFF"),
       {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("heic"), QStringLiteral("tiff")}},
      {QStringLiteral("TXT"), {QStringLiteral("txt")}},
      {QStringLiteral("RTF"), {QStringLiteral("rtf")}},
      {QStringLiteral("DOCX, DOC"), {QStringLiteral("docx"), QStringLiteral("doc")}},
      {QStringLiteral("MD"), {QStringLiteral("md")}},
  };
  // Upper-case names are read too: the extractor compares lower-cased.
  const auto patterns = [](const QStringList& extensions) {
    QStringList out;
    for (const QString& extension : extensions) out << QStringLiteral("*.") + extension;
    // Lower case comes first, then upper: docx and doc give "*.docx *.doc *.DOCX *.DOC". A
    // mixed-case form gets no pattern of its own.
    for (const QString& extension : extensions) out << QStringLiteral("*.") + extension.toUpper();
    return out.join(QLatin1Char(' '));
  };
  QStringList every;
  for (const auto& kind : kinds) every << kind.second;
  // First every kind at once, so that the chooser opens showing them all.
  QStringList filters{patterns(every)};
  for (const auto& [name, extensions] : kinds) {
    // Gives, for example, "PDF (*.pdf *.PDF)"; only the combined filter at the front goes without
    // a name.
    filters << name + QStringLiteral(" (") + patterns(extensions) + QLatin1Char(')');
  }
  return filters;
}

AnswerDisplayMode recommendedPlacement(bool hasNotchedScreen) {
  return hasNotchedScreen ? AnswerDisplayMode::notch : AnswerDisplayMode::window;
}

}  // namespace orvane
