#pragma once

// Dates and times as the interface language writes them, in the system time zone.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace orvane::UIText {

// The locale of the interface language (en-US, ko-KR, ja-JP, zh-CN, zh-TW).
QLocale interfaceLocale();

// "Dec 17", "12월 17일", "12月17日".
QString monthDay(const QDateTime& date);
// "Dec 17, 10:50 AM", "12월 17일 10:50", "12月17日 10:50".
QString monthDayTime(const QDateTime& date);
// "Dec 17, 2026, 10:50 AM", "2026년 12월 17일 10:50", "2026年12月17日 10:50".
QString fullDateTime(const QDateTime& date);

}  // namespace orvane::UIText
