#pragma once

// Texts of the persona editor: the list pane, the action bar, the delete confirmation and the
// form's cards, rows and text blocks. Picker values, presets, tags and names are data and are
// shown as they are.

#include <QString>

namespace orvane::UIText {

// The explanation above the action bar; a Traditional Chinese interface shows the Simplified
// wording, whose Japanese examples a conversion would change.
QString personaEditorIntro();

QString personaSearchPlaceholder();
QString personaClearSearch();
QString personaNoMatch();
// The help of a row that cannot be chosen while edits are unsaved.
QString personaSaveOrDiscardFirst();
// "删除「name」？": the name is converted with the rest for a Traditional interface.
QString personaDeleteTitle(const QString& name);

QString personaNew();
QString personaDuplicate();
QString personaDelete();
QString personaUnsaved();
QString personaDiscard();
QString personaSave();

// Cards.
QString personaIdentityCard();
QString personaSpeakingCard();
QString personaRedLinesCard();

// Rows and blocks of the identity card.
QString personaName();
QString personaTags();
// The tag field's example tags: "Sales, IT & DX, Japanese".
QString personaTagsPlaceholder();
QString personaTagsDetail();
QString personaExistingTags();
QString personaDefault();
QString personaDefaultDetail();
QString personaIdentity();
QString personaIdentityHint();
QString personaPersona();
// Carries a Japanese example; Chinese interfaces both show the Simplified wording.
QString personaPersonaHint();
QString personaStrengths();
QString personaStrengthsHint();

// Rows of the speaking-style card.
QString personaLanguageLevel();
QString personaPresets();
QString personaPoliteness();
QString personaStage();
QString personaAnswerLength();
QString personaFurigana();
QString personaFuriganaDetail();

// Blocks of the red-lines card.
QString personaGuardrails();
QString personaGuardrailsHint();
QString personaGlossary();
// Carries Japanese examples; Chinese interfaces both show the Simplified wording.
QString personaGlossaryHint();

QString personaRestoreBuiltIns();
QString personaRestoreBuiltInsHelp();

}  // namespace orvane::UIText
