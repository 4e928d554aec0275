/*
 * Converts a rewrite effort to its raw text and back.
 */
#include "briefing/rewrite_effort.h"

namespace orvane {

QString toRaw(RewriteEffort effort) {
  return effort == RewriteEffort::deep ? QStringLiteral("max") : QStringLiteral("mid");
}

std::optional<RewriteEffort> rewriteEffortFromRaw(const QString& raw) {
  if (raw == QLatin1String("mid")) return RewriteEffort::quick;
  if (raw == QLatin1String("max")) return RewriteEffort::deep;
  // Matching is exact and case-sensitive, so "Max" gives none, not a default.
  return std::nullopt;
}

}  // namespace orvane
