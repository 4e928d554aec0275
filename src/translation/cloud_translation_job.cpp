/*
 * Combines what a job holds with one chunk of text into a request that owns its own copies.
 */
#include "translation/cloud_translation_job.h"

namespace orvane {

CloudTranslationRequest CloudTranslationJob::request(const QString& text, bool draft) const {
  CloudTranslationRequest request;
  request.tier = tier;
  request.session = session;
  request.kind = kind;
  request.source = source;
  request.target = target;
  request.text = text;
  if (tier != TranslationTier::mid) {
    request.persona = background.persona;
    request.company = background.company;
    request.terms = background.terms;
  }
  // Copied for every tier; the request's body() sends it for max alone.
  request.history = history;
  request.draft = draft;
  return request;
}

}  // namespace orvane
