#include "cloud/saved_session.h"

#include <QJsonObject>

#include "foundation/json.h"

namespace orvane {

QString toRaw(SessionKind kind) {
  return kind == SessionKind::email ? QStringLiteral("email") : QStringLiteral("device");
}

std::optional<SessionKind> sessionKindFromRaw(const QString& raw) {
  if (raw == u"device") return SessionKind::device;
  if (raw == u"email") return SessionKind::email;
  return std::nullopt;
}

std::optional<SavedSession> SavedSession::decode(const QByteArray& bytes) {
  auto object = json::parseObject(bytes);
  if (!object) return std::nullopt;
  auto token = json::requireString(*object, QStringLiteral("token"));
  auto kindText = json::requireString(*object, QStringLiteral("kind"));
  if (!token || !kindText) return std::nullopt;
  auto kind = sessionKindFromRaw(*kindText);
  if (!kind) return std::nullopt;
  return SavedSession{*token, *kind};
}

QByteArray SavedSession::encode() const {
  QJsonObject object{{QStringLiteral("token"), token}, {QStringLiteral("kind"), toRaw(kind)}};
  return json::writeCompact(object).value_or(QByteArray());
}

}  // namespace orvane
