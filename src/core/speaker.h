#pragma once

#include <QString>

#include <optional>

namespace orvane {

// Who spoke an utterance; stored and exchanged as its raw value.
enum class Speaker { other, me, unknown };

// "other", "me", "unknown".
QString toRaw(Speaker speaker);
// Exactly the three raw values, case-sensitive; anything else is nullopt (a decoding error).
std::optional<Speaker> speakerFromRaw(const QString& raw);
// "对方" for other, "我" for me, nullopt for unknown.
std::optional<QString> speakerLabel(Speaker speaker);

}  // namespace orvane
