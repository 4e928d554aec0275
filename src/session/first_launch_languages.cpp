/*
 * Settles the languages and the tier of a first launch from what the machine can do; nothing is
 * stored here. recognisedLanguages() turns locale tags into a list fit for `recognised`, from
 * which the source is fixed first, and each possible target is then tested against that one
 * source.
 */
#include "session/first_launch_languages.h"

namespace orvane {

std::optional<FirstLaunchLanguages> chooseFirstLaunchLanguages(const LanguageOption& defaultSource,
                                                               const LanguageOption& defaultTarget,
                                                               const LanguageMachine& machine) {
  // Must come before the source is chosen: first() on an empty list is undefined.
  if (machine.recognised.isEmpty()) return std::nullopt;
  const LanguageOption source =
      machine.recognised.contains(defaultSource) ? defaultSource : machine.recognised.first();
  // An empty `translates` counts as no engine at all, since calling an empty std::function would
  // throw.
  const auto translates = [&](const LanguageOption& target) {
    return target != source && machine.translates && machine.translates(source, target);
  };

  for (const QString& tag : machine.preferredLanguages) {
    const std::optional<LanguageOption> preferred = LanguageOption::matching(tag);
    if (preferred && translates(*preferred)) return FirstLaunchLanguages{source, *preferred};
  }
  if (translates(defaultTarget)) return FirstLaunchLanguages{source, defaultTarget};
  for (const LanguageOption& target : LanguageOption::all()) {
    if (translates(target)) return FirstLaunchLanguages{source, target};
  }
  return FirstLaunchLanguages{.source = source, .target = source, .transcribeOnly = true};
}

TranslationTier firstLaunchTranslationTier(bool deviceTranslatesPair, bool cloudSignedIn,
                                           TranslationTier configured) {
  return deviceTranslatesPair && !cloudSignedIn ? TranslationTier::ultra : configured;
}

QList<LanguageOption> recognisedLanguages(const QStringList& locales) {
  QList<LanguageOption> found;
  for (const QString& locale : locales) {
    if (const auto option = LanguageOption::matching(locale)) found.append(*option);
  }
  // `found` follows the recogniser's order and may hold a language twice; walking all() instead
  // gives the pickers' order and drops the repeats.
  QList<LanguageOption> ordered;
  for (const LanguageOption& option : LanguageOption::all()) {
    if (found.contains(option)) ordered.append(option);
  }
  return ordered;
}

}  // namespace orvane
