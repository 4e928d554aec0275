/*
 * Converts a persona between its stored form and the text an editor works on. loaded writes the
 * lists out as text, and composed parses that text back into a profile. Tags are translated on the
 * way: shownTags turns stored tags into displayed ones, and storedTags finds the stored form again
 * with the help of the tags the profile already held.
 */
#include "ui/interview/assist_profile_draft.h"

#include <optional>

#include "interview/persona/persona_text_trim.h"

namespace orvane {

AssistProfileDraft AssistProfileDraft::loaded(const AssistProfile& profile) {
  return {.profile = profile,
          .guardrailsText = profile.guardrails.join(u'\n'),
          .glossaryText = ASRGlossaryEntry::editorText(profile.asrGlossary),
          .strengthsText = profile.strengths.join(u'\n'),
          .tagsText = tagText(shownTags(profile.tags))};
}

AssistProfile AssistProfileDraft::composed(const QString& storedName) const {
  // Starting from a copy carries over, as typed, the fields that are not rebuilt below.
  AssistProfile result = profile;
  if (isBlankName(profile.name)) result.name = storedName;
  result.guardrails = linesOf(guardrailsText);
  result.asrGlossary = ASRGlossaryEntry::parseEditorText(glossaryText);
  result.persona = persona_text::trimAll(profile.persona);
  result.strengths = linesOf(strengthsText);
  // profile.tags still holds the stored spellings, as edits go into tagsText; storedTags needs
  // them to map each shown tag back.
  result.tags = storedTags(tagsOf(tagsText), profile.tags);
  return result;
}

QStringList AssistProfileDraft::languagePresets() {
  return {QStringLiteral("日语 简明口语"), QStringLiteral("日语 商务敬语"),
          QStringLiteral("英语商务")};
}

bool AssistProfileDraft::isBlankName(const QString& name) {
  return persona_text::trimSpaces(name).isEmpty();
}

QStringList AssistProfileDraft::linesOf(const QString& text) {
  QStringList lines;
  for (const QString& line : persona_text::splitLines(text)) {
    const QString trimmed = persona_text::trimSpaces(line);
    // Tested after trimming, so a line of blanks alone is dropped too.
    if (!trimmed.isEmpty()) lines.append(trimmed);
  }
  return lines;
}

QStringList AssistProfileDraft::tagsOf(const QString& text) {
  QStringList pieces;
  QString piece;
  for (QChar c : text) {
    if (c == u',' || c == u'，' || c == u'、' || c == u';' || c == u'；' ||
        persona_text::isLineBreak(c)) {
      pieces.append(piece);
      piece.clear();
    } else {
      piece.append(c);
    }
  }
  // The last piece has no separator after it: in "a,b" the comma adds "a" and this adds "b". An
  // empty piece is dropped by the normalising.
  pieces.append(piece);
  return AssistProfile::normalizedTags(pieces);
}

QStringList AssistProfileDraft::shownTags(const QStringList& stored) {
  QStringList shown;
  for (const QString& tag : stored) shown.append(AssistProfile().displayTag(tag));
  // Normalised after translating, since two different stored tags can read the same in the
  // interface language.
  return AssistProfile::normalizedTags(shown);
}

QStringList AssistProfileDraft::storedTags(const QStringList& shown, const QStringList& held) {
  // A built-in's tag reads in the interface language but is stored as seeded, so that it keeps
  // following the language and its group; the persona's own spelling of a tag wins.
  QStringList seeds;
  for (const AssistProfile& seed : AssistProfile::builtInPresets()) seeds += seed.tags;
  const auto storedFor = [](const QString& tag, const QStringList& candidates) {
    const AssistProfile any;
    for (const QString& candidate : candidates) {
      if (candidate == tag || any.displayTag(candidate) == tag) return std::optional(candidate);
    }
    return std::optional<QString>();
  };
  QStringList stored;
  for (const QString& tag : shown) {
    // Held tags are tried before the seeds. In English a shown "Japanese" stays "Japanese" if the
    // persona holds it so, and becomes "日语" if it does not; a tag that matches neither list is
    // stored as shown.
    stored.append(storedFor(tag, held).value_or(storedFor(tag, seeds).value_or(tag)));
  }
  return AssistProfile::normalizedTags(stored);
}

QString AssistProfileDraft::tagText(const QStringList& tags) {
  return tags.join(QStringLiteral(", "));
}

QString AssistProfileDraft::withTagAppended(const QString& text, const QString& tag) {
  QStringList tags = tagsOf(text);
  // Added without a check, because normalising keeps the first of two tags that differ only in
  // letter case.
  tags.append(tag);
  return tagText(AssistProfile::normalizedTags(tags));
}

}  // namespace orvane
