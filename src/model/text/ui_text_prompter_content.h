#pragma once

// Texts of the prompter's content view and of the caption bar's question and answer card.

#include <QString>

namespace orvane::UIText {

// Shown instead of the modules when the layout turns every one off.
QString prompterEmptyLayout();
// The chips in front of the card's question and answer.
QString prompterCardQuestionChip();
QString prompterCardAnswerChip();
// What a screen reader says before the card's question and answer translations.
QString prompterCardQuestionTranslation(const QString& translation);
QString prompterCardAnswerTranslation(const QString& translation);

}  // namespace orvane::UIText
