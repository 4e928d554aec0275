#include "session/language_pair.h"

#include <iterator>

namespace orvane {
namespace {

// "繁體中文（台灣用語）": already Traditional, and stored as it is; spelt by code points so that
// the Simplified-to-Traditional table tool does not take it for a Simplified text.
constexpr char16_t kTraditionalChineseTaiwan[] = {0x7E41, 0x9AD4, 0x4E2D, 0x6587, 0xFF08,
                                                  0x53F0, 0x7063, 0x7528, 0x8A9E, 0xFF09};

}  // namespace

LanguageOption pairPartner(const LanguageOption& moving, const LanguageOption& replaced,
                           const QList<LanguageOption>& languages) {
  if (replaced != moving) return replaced;
  for (const LanguageOption& language : languages) {
    if (language != moving) return language;
  }
  return replaced;
}

QString gistLanguageName(const LanguageOption& language) {
  // Stored and read by other areas: these spellings never change with the interface language.
  if (language.id == QLatin1String("zh-CN")) return QString::fromUtf8("简体中文");
  if (language.id == QLatin1String("zh-TW")) {
    return QString::fromUtf16(kTraditionalChineseTaiwan, std::size(kTraditionalChineseTaiwan));
  }
  if (language.id == QLatin1String("ja-JP")) return QString::fromUtf8("日本語");
  if (language.id == QLatin1String("en-US")) return QStringLiteral("English");
  if (language.id == QLatin1String("ko-KR")) return QString::fromUtf8("한국어");
  return language.title;
}

}  // namespace orvane
