/*
 * Converts a saved session to and from compact JSON with a token and a kind. One table serves both
 * directions of the kind, so changing a text there makes sessions saved earlier undecodable.
 */
#include "cloud/saved_session.h"

#include <QJsonObject>

#include "foundation/json.h"
#include "foundation/raw_values.h"

namespace orvane {

namespace {

constexpr auto kRawValues = std::to_array<RawValue<SessionKind>>({
    {SessionKind::device, u"device"},
    {SessionKind::email, u"email"},
});

}  // namespace

QString toRaw(SessionKind kind) { return rawValueOf(kRawValues, kind); }

std::optional<SessionKind> sessionKindFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

// All or nothing: a missing field or an unknown kind, such as "phone", gives no session at all.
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

// Empty bytes mean that writing the JSON failed.
QByteArray SavedSession::encode() const {
  QJsonObject object{{QStringLiteral("token"), token}, {QStringLiteral("kind"), toRaw(kind)}};
  return json::writeCompact(object).value_or(QByteArray());
}

}  // namespace orvane
