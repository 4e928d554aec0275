#pragma once

#include <QString>
#include <optional>

namespace orvane {

// How hard the draft rewrite works: quick rewrites at once, deep thinks first with all the
// user's material. Sent by raw value.
enum class RewriteEffort { quick, deep };

QString toRaw(RewriteEffort effort);  // "mid", "max"
std::optional<RewriteEffort> rewriteEffortFromRaw(const QString& raw);

}  // namespace orvane
