#pragma once

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "model/language_option.h"
#include "model/translation_tier.h"

namespace orvane {

// What this machine can do with languages, as the first launch weighs it.
struct LanguageMachine {
  // The languages the installed recogniser transcribes.
  QList<LanguageOption> recognised;
  // Whether an installed engine translates the first language to the second.
  std::function<bool(const LanguageOption&, const LanguageOption&)> translates;
  // The system's preferred language tags, most preferred first.
  QStringList preferredLanguages;
  // Whether a cloud account is signed in on this computer (a saved session); asked only while
  // no tier is stored, so that later launches read no session file for it. Empty: none.
  std::function<bool()> cloudSignedIn = nullptr;
};

// The language pair a first launch starts with.
struct FirstLaunchLanguages {
  LanguageOption source;
  LanguageOption target;
  // No installed engine translates the source: captions only.
  bool transcribeOnly = false;

  bool operator==(const FirstLaunchLanguages&) const = default;
};

// A pair that can start here: the default source where the recogniser transcribes it, else the
// first such language; the first preferred language the source is translated to, else the
// default target, else the first installed pair's target; transcribe-only when no target is
// installed. None when the recogniser transcribes no offered language: the defaults stay.
std::optional<FirstLaunchLanguages> chooseFirstLaunchLanguages(const LanguageOption& defaultSource,
                                                               const LanguageOption& defaultTarget,
                                                               const LanguageMachine& machine);

// The tier a first launch stores for the pair it starts with: the on-device tier where an
// installed engine translates the pair and no cloud account is signed in, so that the first
// captions are translated without the cloud; else `configured`, the cloud's tier.
TranslationTier firstLaunchTranslationTier(bool deviceTranslatesPair, bool cloudSignedIn,
                                           TranslationTier configured);

// The offered languages among recogniser locale tags ("en-US", "en_US"), in the pickers' order.
QList<LanguageOption> recognisedLanguages(const QStringList& locales);

}  // namespace orvane
