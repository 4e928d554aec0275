#pragma once

// Texts of company briefings.

#include <QString>

namespace orvane::UIText {

// The titles of the two tiers of briefing minutes, on a record's card.
QString standardMinutesTitle();
QString deepMinutesTitle();

}  // namespace orvane::UIText
