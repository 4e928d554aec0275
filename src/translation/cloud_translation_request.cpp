/*
 * Builds the JSON body of a translation request, choosing the optional keys by tier, and encodes
 * it compactly.
 */
#include "translation/cloud_translation_request.h"

#include <QJsonArray>
#include <QJsonObject>

namespace orvane {

QJsonObject CloudTranslationRequest::body() const {
  QJsonObject object{{"tier", toRaw(tier)}, {"session", session}, {"kind", toRaw(kind)},
                     {"text", text},        {"source", source},   {"target", target},
                     {"stream", true}};
  if (tier != TranslationTier::mid) {
    // The presence of the optional decides, not its content: an empty string is still sent.
    if (persona) object.insert("persona", *persona);
    if (company) object.insert("company", *company);
    // Unlike persona and company, the terms go out even when the list is empty, as an empty array.
    object.insert("terms", QJsonArray::fromStringList(terms));
  }
  if (tier == TranslationTier::max) {
    QJsonArray turns;
    for (const Turn& turn : history) {
      turns.append(QJsonObject{{"source", turn.source}, {"translation", turn.translation}});
    }
    object.insert("history", turns);
  }
  if (draft) object.insert("draft", true);
  return object;
}

std::expected<QByteArray, json::JsonError> CloudTranslationRequest::encodedBody() const {
  return json::writeCompact(body());
}

}  // namespace orvane
