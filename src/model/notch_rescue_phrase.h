#pragma once

#include <QList>
#include <QString>

#include "model/text/app_language.h"

namespace orvane {

struct DataLayout;

// A short polite Japanese sentence that buys time or asks for a repeat, with its reading and a
// gloss; the prompter's rescue row shows it when tapped.
struct NotchRescuePhrase {
  QString label;  // short button label; identifies the phrase within a list
  QString ja;     // the sentence to say
  QString kana;   // its reading
  QString zh;     // Chinese gloss for the user (stored under "zh")

  bool operator==(const NotchRescuePhrase&) const = default;

  static constexpr const char* kFileName = "notch-rescue-phrases.json";

  // The four built-in phrases, made once in the interface language of the first call.
  static const QList<NotchRescuePhrase>& builtIn();
  // The built-in phrases for `language`: label and gloss in that language, the sentence and its
  // reading always Japanese.
  static QList<NotchRescuePhrase> makeBuiltIn(AppLanguage language);

  // The user's phrase file in the support root of the data folder.
  static QString fileLocation(const DataLayout& layout);

  // The user's phrases when the file is acceptable, else the built-in ones. The file must be a
  // UTF-8 JSON array, not empty, of objects with the string keys "label", "ja", "kana" and "zh";
  // labels must differ and neither a label nor a sentence may be blank. Phrases come back as
  // stored, in file order. Never fails.
  static QList<NotchRescuePhrase> load(const QString& path);
};

}  // namespace orvane
