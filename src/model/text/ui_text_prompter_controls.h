#pragma once

// Texts of the prompter's control bar and caption strip, bank pager, tabs and rescue phrases.

#include <QString>

namespace orvane::UIText {

QString prompterDragToMove();

// The bank pager: arrows, title menu and deepen button help, the menu's texts.
QString prompterPagerPrevious();
QString prompterPagerNext();
QString prompterChooseFromBank();
QString prompterDeepen();
QString prompterRecentQuestions();
QString prompterEmptyBank();
// The pager title without a hit: the bank's size.
QString prompterBankCount(int entries);

// The tab contents.
QString prompterNoReverseQuestions();
QString prompterNoCheatSheet();
QString prompterCheatHighlights();
QString prompterCheatBusiness();
QString prompterCheatCautions();

// The rescue phrases' accessible names.
QString prompterRescuePhrases();
QString prompterCloseRescuePhrase();

}  // namespace orvane::UIText
