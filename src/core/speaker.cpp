#include "core/speaker.h"

namespace orvane {

QString toRaw(Speaker speaker) {
  switch (speaker) {
    case Speaker::other:
      return QStringLiteral("other");
    case Speaker::me:
      return QStringLiteral("me");
    case Speaker::unknown:
      break;
  }
  return QStringLiteral("unknown");
}

std::optional<Speaker> speakerFromRaw(const QString& raw) {
  if (raw == u"other") return Speaker::other;
  if (raw == u"me") return Speaker::me;
  if (raw == u"unknown") return Speaker::unknown;
  return std::nullopt;
}

std::optional<QString> speakerLabel(Speaker speaker) {
  switch (speaker) {
    case Speaker::other:
      return QStringLiteral("对方");
    case Speaker::me:
      return QStringLiteral("我");
    case Speaker::unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace orvane
