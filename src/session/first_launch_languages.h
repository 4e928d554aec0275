#pragma once

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

#include "model/language_option.h"

namespace orvane {

// What this machine can do with languages, as the first launch weighs it.
struct LanguageMachine {
  // The languages the installed recogniser transcribes.
  QList<LanguageOption> recognised;
  // Whether an installed engine translates the first language to the second.
  std::function<bool(const LanguageOption&, const LanguageOption&)> translates;
  // The system's preferred language tags, most preferred first.
  QStringList preferredLanguages;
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

// The offered languages among recogniser locale tags ("en-US", "en_US"), in the pickers' order.
QList<LanguageOption> recognisedLanguages(const QStringList& locales);

}  // namespace orvane
