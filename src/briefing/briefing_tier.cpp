/*
 * Turns the tiers into stored strings and interface titles. Both raw conversions read one table,
 * so the two directions cannot disagree. A new tier needs a row there, an entry in the list and a
 * case in the title switch.
 */
#include "briefing/briefing_tier.h"

#include <array>

#include "foundation/raw_values.h"
#include "model/text/ui_text_briefing.h"

namespace orvane {

namespace {

constexpr auto kRawValues = std::to_array<RawValue<BriefingTier>>({
    {BriefingTier::standard, u"standard"},
    {BriefingTier::deep, u"deep"},
});

}  // namespace

QList<BriefingTier> allBriefingTiers() { return {BriefingTier::standard, BriefingTier::deep}; }

QString toRaw(BriefingTier tier) { return rawValueOf(kRawValues, tier); }

std::optional<BriefingTier> briefingTierFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

QString briefingTierTitle(BriefingTier tier) {
  switch (tier) {
    case BriefingTier::standard:
      return UIText::standardMinutesTitle();
    case BriefingTier::deep:
      return UIText::deepMinutesTitle();
  }
  return {};
}

}  // namespace orvane
