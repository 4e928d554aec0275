#pragma once

#include <QList>
#include <QString>

#include "cloud/cloud_session_kind.h"
#include "model/translation_tier.h"
#include "translation/cloud_translation_request.h"

namespace orvane {

// What the session store passes with each cloud translation of a caption line.
struct CloudTranslationJob {
  TranslationTier tier = TranslationTier::mid;
  QString session;  // the live session's cloud session identifier
  CloudSessionKind kind = CloudSessionKind::interview;
  QString source;  // language identifiers, such as "ja-JP"
  QString target;
  TranslationBackground background;
  QList<CloudTranslationRequest::Turn> history;

  bool operator==(const CloudTranslationJob&) const = default;

  // The request for one chunk: persona, company and terms only above the mid tier.
  CloudTranslationRequest request(const QString& text, bool draft) const;
};

}  // namespace orvane
