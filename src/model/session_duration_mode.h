#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

// Whether a session is expected to run long; a long one handles its captions in the
// large-transcript mode from the start. Stored by raw value under "sessionDurationMode".
enum class SessionDurationMode { standard, thirtyMinutesOrMore };

inline constexpr SessionDurationMode kDefaultSessionDurationMode = SessionDurationMode::standard;
inline constexpr const char* kSessionDurationModeKey = "sessionDurationMode";

inline QList<SessionDurationMode> allSessionDurationModes() {
  return {SessionDurationMode::standard, SessionDurationMode::thirtyMinutesOrMore};
}

inline QString toRaw(SessionDurationMode mode) {
  switch (mode) {
    case SessionDurationMode::standard:
      return QStringLiteral("standard");
    case SessionDurationMode::thirtyMinutesOrMore:
      return QStringLiteral("thirtyMinutesOrMore");
  }
  return QStringLiteral("standard");
}

// nullopt for an unknown raw value; the caller keeps its default.
inline std::optional<SessionDurationMode> sessionDurationModeFromRaw(const QString& raw) {
  for (SessionDurationMode mode : allSessionDurationModes()) {
    if (toRaw(mode) == raw) return mode;
  }
  return std::nullopt;
}

}  // namespace orvane
