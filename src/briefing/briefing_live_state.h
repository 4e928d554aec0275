#pragma once

// The cloud AI's running view of a briefing in progress: key points so far, which prepared
// questions the talk has answered and which the user has asked (by their index in the request),
// and questions worth asking next. Values; usable from any thread.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

#include "foundation/json.h"

namespace orvane {

struct BriefingLiveState {
  struct Answered {
    qint64 i = 0;   // index of the prepared question, from 0
    QString quote;  // what was said that answers it; may be empty
    bool operator==(const Answered&) const = default;
  };
  struct Suggestion {
    QString ja;  // never empty when read from a reply
    QString zh;
    QString why;
    bool operator==(const Suggestion&) const = default;
  };

  QStringList points;
  QList<Answered> answered;
  QList<qint64> asked;
  QList<Suggestion> suggestions;

  bool operator==(const BriefingLiveState&) const = default;

  // Every field under its key, lists also when empty.
  QJsonObject toJson() const;
  // Strict: all keys present and typed.
  static std::expected<BriefingLiveState, json::JsonError> fromJson(const QJsonValue& value);

  // Compact JSON text for the next request; "{}" when it cannot be written.
  QString jsonText() const;

  // The state in an AI reply, element by element: bad points and indexes are dropped, while an
  // "answered" or "suggestions" list with an element that is not an object is dropped whole.
  // Indexes are not checked against the prepared questions here. None when the reply holds no
  // JSON object.
  static std::optional<BriefingLiveState> parseReply(const QString& reply);
};

}  // namespace orvane
