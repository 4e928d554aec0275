/*
 * Flattens the grouped persona library into one list of entries that a view can show line by line.
 * The library does the filtering and grouping; this code adds a header before each group's rows
 * and works out each row's state from the selected profile, the default and whether edits are
 * unsaved.
 */
#include "ui/interview/persona_list_entries.h"

#include "model/text/ui_text_persona_editor.h"

namespace orvane {

QList<PersonaListEntry> personaListEntries(const AssistProfileLibrary& library,
                                           const QString& query, bool hasUnsavedChanges) {
  const QList<AssistProfileLibrary::Group> groups = library.groups(query);
  QList<PersonaListEntry> entries;
  // An empty result still yields one entry, so the list is never blank.
  if (groups.isEmpty()) {
    entries.append({.kind = PersonaListEntry::Kind::noMatch, .text = UIText::personaNoMatch()});
    return entries;
  }
  const QUuid selected = library.selectedProfile().id;
  const QString dot = QStringLiteral(" · ");
  // Filled at the first disabled row and shared by the later ones, so the text is looked up once
  // at most.
  QString saveOrDiscard;
  for (const AssistProfileLibrary::Group& group : groups) {
    entries.append({.kind = PersonaListEntry::Kind::header,
                    .text = group.title + dot + QString::number(group.profiles.size())});
    for (const AssistProfile& profile : group.profiles) {
      PersonaListEntry row{
          .kind = PersonaListEntry::Kind::row, .text = profile.displayName(), .id = profile.id};
      // The first tag is left out of the line: tags 営業, IT, 日语 give "IT · 日语".
      if (profile.tags.size() >= 2) {
        QStringList shown;
        for (const QString& tag : profile.tags.mid(1)) shown.append(profile.displayTag(tag));
        row.tagLine = shown.join(dot);
      }
      row.isSelected = profile.id == selected;
      row.isDefault = library.defaultID == profile.id;
      row.isEnabled = row.isSelected || !hasUnsavedChanges;
      if (row.isEnabled) {
        row.help = row.text;
      } else {
        if (saveOrDiscard.isEmpty()) saveOrDiscard = UIText::personaSaveOrDiscardFirst();
        row.help = saveOrDiscard;
      }
      entries.append(std::move(row));
    }
  }
  return entries;
}

}  // namespace orvane
