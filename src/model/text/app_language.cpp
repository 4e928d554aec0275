#include "model/text/app_language.h"

#include <QStringList>

#include "foundation/env.h"

namespace orvane {
namespace {

QString normalizedTag(const QString& tag) { return tag.toLower().replace(u'_', u'-'); }

// "ja_JP.UTF-8@euro" -> "ja-JP"; the C locale states no preference.
QString tagFromLocaleName(const QString& name) {
  QString tag = name;
  for (const QChar stop : {u'.', u'@'}) {
    const qsizetype at = tag.indexOf(stop);
    if (at >= 0) tag.truncate(at);
  }
  if (tag == u"C" || tag == u"POSIX") return {};
  return tag.replace(u'_', u'-');
}

}  // namespace

QString firstPreferredLanguageTag() {
  // LANGUAGE is a colon-separated list in order of preference.
  if (const auto languages = env::value("LANGUAGE")) {
    const QStringList entries = languages->split(u':', Qt::SkipEmptyParts);
    if (!entries.isEmpty()) return tagFromLocaleName(entries.first());
  }
  // The first non-empty of these decides the locale, as in the C library.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const auto value = env::value(name);
    if (value && !value->isEmpty()) return tagFromLocaleName(*value);
  }
  return {};
}

bool isTraditionalChinese(const QString& tag) {
  const QStringList parts = normalizedTag(tag).split(u'-', Qt::SkipEmptyParts);
  if (parts.isEmpty() || parts.first() != u"zh") return false;
  // The script wins over the region: zh-Hans-HK is Simplified.
  if (parts.contains(u"hant")) return true;
  if (parts.contains(u"hans")) return false;
  return parts.contains(u"tw") || parts.contains(u"hk") || parts.contains(u"mo");
}

AppLanguage currentAppLanguage() {
  if (env::equals("ORVANE_PRODUCT_HUNT_SCREENSHOTS", QStringLiteral("1"))) {
    return AppLanguage::english;
  }
  const QString tag = normalizedTag(firstPreferredLanguageTag());
  // A prefix test on the whole tag, so "kok-IN" reads as Korean too.
  if (tag.startsWith(u"ko")) return AppLanguage::korean;
  if (tag.startsWith(u"ja")) return AppLanguage::japanese;
  if (tag.startsWith(u"zh")) {
    return isTraditionalChinese(tag) ? AppLanguage::traditionalChinese
                                     : AppLanguage::simplifiedChinese;
  }
  return AppLanguage::english;
}

}  // namespace orvane
