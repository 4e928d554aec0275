/*
 * Writes a date by combining two choices that both follow the current interface language: a
 * pattern for the order and punctuation, and a locale for month names and AM/PM marks. The three
 * public date functions differ only in the pattern member they hand to written. The language is
 * read on each call and nothing is cached, so a text already made does not follow a later language
 * change.
 */
#include "model/text/ui_text_dates.h"

#include <QTimeZone>

#include "model/text/app_language.h"

namespace orvane::UIText {

namespace {

struct Patterns {
  const char* monthDay;
  const char* monthDayTime;
  const char* full;
};

// English uses a 12-hour clock because its patterns contain AP; the others use HH. 21:05 becomes
// "9:05 PM" in English and "21:05" in Korean.
Patterns patterns(AppLanguage language) {
  switch (language) {
    case AppLanguage::english:
      return {"MMM d", "MMM d, h:mm AP", "MMM d, yyyy, h:mm AP"};
    case AppLanguage::korean:
      return {"M월 d일", "M월 d일 HH:mm", "yyyy년 M월 d일 HH:mm"};
    case AppLanguage::japanese:
    case AppLanguage::simplifiedChinese:
    case AppLanguage::traditionalChinese:
      return {"M月d日", "M月d日 HH:mm", "yyyy年M月d日 HH:mm"};
  }
  // Reached only by a value outside the enumerators, which is then written as English;
  // interfaceLocale falls back the same way.
  return {"MMM d", "MMM d, h:mm AP", "MMM d, yyyy, h:mm AP"};
}

// The pointer to member selects one of the three patterns after the language has chosen the set.
QString written(const QDateTime& date, const char* Patterns::*form) {
  const Patterns chosen = patterns(currentAppLanguage());
  return interfaceLocale().toString(date.toTimeZone(QTimeZone::systemTimeZone()),
                                    QString::fromUtf8(chosen.*form));
}

}  // namespace

QLocale interfaceLocale() {
  switch (currentAppLanguage()) {
    case AppLanguage::english:
      return QLocale(QLocale::English, QLocale::UnitedStates);
    case AppLanguage::korean:
      return QLocale(QLocale::Korean, QLocale::SouthKorea);
    case AppLanguage::japanese:
      return QLocale(QLocale::Japanese, QLocale::Japan);
    case AppLanguage::simplifiedChinese:
      return QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    case AppLanguage::traditionalChinese:
      return QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
  }
  return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString monthDay(const QDateTime& date) { return written(date, &Patterns::monthDay); }

QString monthDayTime(const QDateTime& date) { return written(date, &Patterns::monthDayTime); }

QString fullDateTime(const QDateTime& date) { return written(date, &Patterns::full); }

}  // namespace orvane::UIText
