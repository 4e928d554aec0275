/*
 * Turns a set of wordings into the one text to show: the current language is read on each call,
 * and Traditional Chinese is converted from the finished Simplified text, arguments included.
 */
#include "model/text/ui_text_support.h"

#include "model/text/traditional_chinese.h"

namespace orvane::ui_text {

QString pick(AppLanguage language, const Variants& variants) {
  switch (language) {
    case AppLanguage::english:
      return variants.en;
    case AppLanguage::korean:
      return variants.ko;
    case AppLanguage::japanese:
      return variants.ja.value_or(variants.en);
    case AppLanguage::simplifiedChinese:
      return variants.zh;
    case AppLanguage::traditionalChinese:
      return convertToTraditionalChinese(variants.zh);
  }
  // Reached just for a value outside the cases above; English is then shown.
  return variants.en;
}

QString pick(const Variants& variants) { return pick(currentAppLanguage(), variants); }

QString chineseOnly(const QString& zh) {
  return currentAppLanguage() == AppLanguage::traditionalChinese ? convertToTraditionalChinese(zh)
                                                                 : zh;
}

QString number(qint64 value) { return QString::number(value); }

QString count(qint64 value, const char* one, const char* other) {
  // Exactly 1 takes the singular; 0 and negative values take the other form.
  return number(value) + u' ' + QString::fromUtf8(value == 1 ? one : other);
}

}  // namespace orvane::ui_text
