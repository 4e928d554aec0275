#pragma once

#include <QJsonObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

#include "cloud/assist_model_router.h"

namespace orvane {

// One suggested reply: the Japanese text to say, its Chinese rendering, and where it came from.
struct ReplyOption {
  QUuid id = QUuid::createUuid();
  QString ja;
  QString zh;
  std::optional<QString> why;
  std::optional<AssistProvider> provider;
  std::optional<QString> full;

  bool operator==(const ReplyOption&) const = default;

  // From the JSON object the model writes: "ja" and "zh" strings required, "why" an optional
  // string. A fresh id; no provider, no full translation. None when the object does not fit.
  static std::optional<ReplyOption> fromJson(const QJsonObject& object);

  // An AI reply cut into its Japanese part, its gist line (after a "中文：" or similar label on a
  // later line) and its full translation (after "Full:" or similar).
  static ReplyOption parseModelOutput(const QString& reply,
                                      std::optional<AssistProvider> provider = std::nullopt);
};

// Parses the reply as ReplyOption::parseModelOutput does and hands the option to `completion`.
void deliverParsedReplyOption(const QString& reply, std::optional<AssistProvider> provider,
                              const std::function<void(ReplyOption)>& completion);

}  // namespace orvane
