/*
 * Converts speakers to and from raw strings through one shared table, so both directions use the
 * same spellings, and picks display labels in a separate switch. A new speaker needs a table row
 * and a switch case.
 */
#include "core/speaker.h"

#include "foundation/raw_values.h"

namespace orvane {

namespace {

constexpr auto kRawValues = std::to_array<RawValue<Speaker>>({
    {Speaker::other, u"other"},
    {Speaker::me, u"me"},
    {Speaker::unknown, u"unknown"},
});

}  // namespace

QString toRaw(Speaker speaker) { return rawValueOf(kRawValues, speaker); }

std::optional<Speaker> speakerFromRaw(const QString& raw) { return valueOfRaw(kRawValues, raw); }

std::optional<QString> speakerLabel(Speaker speaker) {
  switch (speaker) {
    case Speaker::other:
      return QStringLiteral("对方");
    case Speaker::me:
      return QStringLiteral("我");
    case Speaker::unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace orvane
