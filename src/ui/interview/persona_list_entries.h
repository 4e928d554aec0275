#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include "interview/persona/assist_profile.h"

namespace orvane {

// One line of the persona list: the no-match text, a group header or a persona's row.
struct PersonaListEntry {
  enum class Kind { noMatch, header, row };

  Kind kind = Kind::row;
  // The no-match text, the header ("title · count") or the persona's name as shown.
  QString text{};
  // Rows only.
  QUuid id{};
  // The tags from the second on, joined by " · "; empty with fewer than two tags.
  QString tagLine{};
  bool isSelected = false;
  bool isDefault = false;
  bool isEnabled = true;
  // The name as shown, or the save-or-discard hint while the row cannot be chosen.
  QString help{};

  bool operator==(const PersonaListEntry&) const = default;
};

// The list for `query`: the library's groups, each headed by its title and its count after
// filtering, with every row's state. While edits are unsaved only the selected row is enabled.
QList<PersonaListEntry> personaListEntries(const AssistProfileLibrary& library,
                                           const QString& query, bool hasUnsavedChanges);

}  // namespace orvane
