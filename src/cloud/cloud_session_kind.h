#pragma once

#include <QString>
#include <optional>

namespace orvane {

// What a cloud session belongs to; written on the wire as "interview" or "briefing".
enum class CloudSessionKind { interview, briefing };

QString toRaw(CloudSessionKind kind);
std::optional<CloudSessionKind> cloudSessionKindFromRaw(const QString& raw);

}  // namespace orvane
