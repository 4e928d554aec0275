/*
 * Supplies the button labels of the missed-questions panel and formats the day a question was
 * asked in the style of the interface language.
 */
#include "model/text/ui_text_missed_questions.h"

#include <QLocale>

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString missedQuestionSkip() {
  return pick({.en = "Skip", .ko = "추가 안 함", .ja = "追加しない", .zh = "不用加"});
}

QString missedQuestionsCancel() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

QString missedQuestionsSave() {
  return pick({.en = "Save", .ko = "저장", .ja = "保存する", .zh = "确认写入"});
}

QString missedQuestionDate(const QDateTime& askedAt) {
  // Converts before taking the date, because the day can differ: 23:30 UTC on May 6 is already May
  // 7 at UTC+9.
  const QDate day = askedAt.toLocalTime().date();
  switch (currentAppLanguage()) {
    case AppLanguage::english:
      // A fixed locale keeps the month name English whatever the system's own locale is.
      return QLocale(QLocale::English, QLocale::UnitedStates)
          .toString(day, QStringLiteral("MMM d, yyyy"));
    case AppLanguage::korean:
      return QLocale(QLocale::C).toString(day, QStringLiteral("yyyy. M. d."));
    case AppLanguage::japanese:
      return QLocale(QLocale::C).toString(day, QStringLiteral("yyyy/MM/dd"));
    case AppLanguage::simplifiedChinese:
    case AppLanguage::traditionalChinese:
      return QLocale(QLocale::C).toString(day, QStringLiteral("yyyy/M/d"));
  }
  // Reached only if the language is none of the enumerators; gives a form like 2026-05-06.
  return day.toString(Qt::ISODate);
}

}  // namespace orvane::UIText
