#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace orvane {

// The service's token counts of one translation.
struct TranslationUsage {
  qint64 input = 0;
  qint64 output = 0;
  qint64 cached = 0;  // input tokens served from the service's cache

  bool operator==(const TranslationUsage&) const = default;

  // All three keys are required, each a whole number.
  static std::optional<TranslationUsage> fromJson(const QJsonObject& object);
};

// The result of one translation call: the closing frame's text, untouched.
struct CloudTranslationResult {
  QString text;
  std::optional<TranslationUsage> usage;

  bool operator==(const CloudTranslationResult&) const = default;
};

}  // namespace orvane
