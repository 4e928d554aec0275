#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace orvane {

// How the saved token was obtained. An e-mail session is never renewed by a device sign-in.
enum class SessionKind { device, email };

QString toRaw(SessionKind kind);
std::optional<SessionKind> sessionKindFromRaw(const QString& raw);

// The content of the saved-session file of one base address: {"token": …, "kind": …}.
struct SavedSession {
  QString token;
  SessionKind kind = SessionKind::device;

  bool operator==(const SavedSession&) const = default;

  // Nothing when the bytes are not such an object (a kind other than "device" or "email"
  // included).
  static std::optional<SavedSession> decode(const QByteArray& bytes);
  QByteArray encode() const;
};

}  // namespace orvane
