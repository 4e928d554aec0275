#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

#include "cloud/cloud_session_kind.h"
#include "foundation/json.h"
#include "model/translation_tier.h"

namespace orvane {

// The persona, company and glossary a translation may take into account.
struct TranslationBackground {
  QString persona;
  QString company;
  QStringList terms;

  static TranslationBackground empty() { return {}; }
  bool operator==(const TranslationBackground&) const = default;
};

// One chunk of text for the cloud translation service.
struct CloudTranslationRequest {
  // An earlier sentence of the conversation with its translation.
  struct Turn {
    QString source;
    QString translation;

    bool operator==(const Turn&) const = default;
  };

  TranslationTier tier = TranslationTier::mid;
  QString session;
  CloudSessionKind kind = CloudSessionKind::interview;
  QString text;
  QString source;
  QString target;
  std::optional<QString> persona;
  std::optional<QString> company;
  QStringList terms;
  QList<Turn> history;
  // The unfinished tail of a sentence, translated as a preview.
  bool draft = false;

  bool operator==(const CloudTranslationRequest&) const = default;

  // The body of "v1/translate": persona, company and terms only above the mid tier, history
  // only for max, "draft" only when set; absent values are left out.
  QJsonObject body() const;
  std::expected<QByteArray, json::JsonError> encodedBody() const;
};

}  // namespace orvane
