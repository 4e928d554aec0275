#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

// How deep the generated minutes go. Stored by raw value.
enum class BriefingTier { standard, deep };

QList<BriefingTier> allBriefingTiers();

// "standard", "deep".
QString toRaw(BriefingTier tier);
// Exact spelling only; nullopt for anything else.
std::optional<BriefingTier> briefingTierFromRaw(const QString& raw);

// The tier's title on a record's card, in the interface language.
QString briefingTierTitle(BriefingTier tier);

}  // namespace orvane
