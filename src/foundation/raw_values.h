#pragma once

// The raw values of an enum: the spellings it is stored in files and sent on the wire with. One
// table per enum, written once, serves both directions:
//
//   constexpr auto kSpeakerRawValues = std::to_array<RawValue<Speaker>>({
//       {Speaker::other, u"other"}, {Speaker::me, u"me"}, {Speaker::unknown, u"unknown"}});
//   rawValueOf(kSpeakerRawValues, Speaker::me)  // "me"
//   valueOfRaw(kSpeakerRawValues, u"me")        // Speaker::me; nullopt for an unknown spelling

#include <QString>
#include <QStringView>
#include <array>
#include <cstddef>
#include <optional>

namespace orvane {

template <class Enum>
struct RawValue {
  Enum value;
  QStringView raw;
};

// The raw value of `value`; empty for a value the table lacks.
template <class Enum, std::size_t N>
QString rawValueOf(const std::array<RawValue<Enum>, N>& table, Enum value) {
  for (const RawValue<Enum>& entry : table) {
    if (entry.value == value) return entry.raw.toString();
  }
  return {};
}

// The value spelt exactly `raw` (case and all); nullopt for any other spelling, so that the
// caller keeps its default.
template <class Enum, std::size_t N>
std::optional<Enum> valueOfRaw(const std::array<RawValue<Enum>, N>& table, QStringView raw) {
  for (const RawValue<Enum>& entry : table) {
    if (entry.raw == raw) return entry.value;
  }
  return std::nullopt;
}

}  // namespace orvane
