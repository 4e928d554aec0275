#pragma once

#include <QString>
#include <QStringList>

#include "interview/persona/assist_profile.h"

namespace orvane {

// The persona as the editor holds it: the profile's scalar fields as typed and its four lists as
// editable text. What Save would store is `composed`, so edits that composing removes (blank
// lines, padding, another tag separator) never count as changes.
struct AssistProfileDraft {
  AssistProfile profile;
  QString guardrailsText;
  QString glossaryText;
  QString strengthsText;
  QString tagsText;

  bool operator==(const AssistProfileDraft&) const = default;

  // The profile with its lists written out: one line per red line and strength, the glossary's
  // editor text, the tags as shown joined by ", ".
  static AssistProfileDraft loaded(const AssistProfile& profile);

  // The profile Save writes; `storedName` stands in for a name that holds only blanks.
  AssistProfile composed(const QString& storedName) const;

  // The presets of the language-level menu, shown as they are.
  static QStringList languagePresets();

  // Blanks are spaces and tabs of every kind (the ideographic space too), not line breaks.
  static bool isBlankName(const QString& name);
  // Split at line breaks, each line trimmed of blanks, empty lines dropped.
  static QStringList linesOf(const QString& text);
  // Split at "," "，" "、" ";" "；" and line breaks, then normalised.
  static QStringList tagsOf(const QString& text);
  static QString tagText(const QStringList& tags);
  // Stored tags as the editor shows them: a built-in persona's seed tag in the interface
  // language ("総合職" reads "General track"), every other tag as stored.
  static QStringList shownTags(const QStringList& stored);
  // The tags to store for those shown: the persona's own tag (`held`) or a built-in's seed tag
  // that reads as a shown one is stored as it was; any other as shown.
  static QStringList storedTags(const QStringList& shown, const QStringList& held);
  // The tag text in its normal form with `tag` last, unless it holds it in any letter case.
  static QString withTagAppended(const QString& text, const QString& tag);
};

}  // namespace orvane
