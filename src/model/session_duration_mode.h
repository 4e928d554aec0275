#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "foundation/raw_values.h"

namespace orvane {

// Whether a session is expected to run long; a long one handles its captions in the
// large-transcript mode from the start. Stored by raw value under "sessionDurationMode".
enum class SessionDurationMode { standard, thirtyMinutesOrMore };

inline constexpr SessionDurationMode kDefaultSessionDurationMode = SessionDurationMode::standard;
inline constexpr const char* kSessionDurationModeKey = "sessionDurationMode";

inline QList<SessionDurationMode> allSessionDurationModes() {
  return {SessionDurationMode::standard, SessionDurationMode::thirtyMinutesOrMore};
}

inline constexpr auto kSessionDurationModeRawValues = std::to_array<RawValue<SessionDurationMode>>({
    {SessionDurationMode::standard, u"standard"},
    {SessionDurationMode::thirtyMinutesOrMore, u"thirtyMinutesOrMore"},
});

inline QString toRaw(SessionDurationMode mode) {
  return rawValueOf(kSessionDurationModeRawValues, mode);
}

// nullopt for an unknown raw value; the caller keeps its default.
inline std::optional<SessionDurationMode> sessionDurationModeFromRaw(const QString& raw) {
  return valueOfRaw(kSessionDurationModeRawValues, raw);
}

}  // namespace orvane
