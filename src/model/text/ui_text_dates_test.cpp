/*
 * Checks the three date forms against fixed strings, one parameter row per interface language, and
 * then the English forms for an afternoon time with single digits. Dates are built from system
 * time zone clock values, so the expected strings hold on a machine in any zone.
 */
#include "model/text/ui_text_dates.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

struct DateRow {
  const char* language;
  const char* monthDay;
  const char* monthDayTime;
  const char* full;
};

class UiTextDatesTest : public ::testing::TestWithParam<DateRow> {};

TEST_P(UiTextDatesTest, DatesAreWrittenAsTheInterfaceLanguageWritesThem) {
  const DateRow& row = GetParam();
  const test::UiLanguage language(row.language);
  // Given in UTC, shown in the system time zone.
  const QDateTime local(QDate(2026, 12, 17), QTime(10, 50), QTimeZone::systemTimeZone());
  // Changes the zone but not the instant. In a zone at UTC+9 the date now reads 01:50 UTC, and the
  // functions must bring it back to 10:50.
  const QDateTime date = local.toUTC();
  EXPECT_EQ(UIText::monthDay(date), QString::fromUtf8(row.monthDay));
  EXPECT_EQ(UIText::monthDayTime(date), QString::fromUtf8(row.monthDayTime));
  EXPECT_EQ(UIText::fullDateTime(date), QString::fromUtf8(row.full));
}

INSTANTIATE_TEST_SUITE_P(
    FiveLanguages, UiTextDatesTest,
    ::testing::Values(DateRow{"en-US", "Dec 17", "Dec 17, 10:50 AM", "Dec 17, 2026, 10:50 AM"},
                      DateRow{"ko-KR", "12월 17일", "12월 17일 10:50", "2026년 12월 17일 10:50"},
                      DateRow{"ja-JP", "12月17日", "12月17日 10:50", "2026年12月17日 10:50"},
                      DateRow{"zh-CN", "12月17日", "12月17日 10:50", "2026年12月17日 10:50"},
                      DateRow{"zh-TW", "12月17日", "12月17日 10:50", "2026年12月17日 10:50"}));

// The day is not padded (7, not 07) and 21 becomes 9 PM, while the minutes keep two digits (05).
TEST(UiTextDatesTest, EnglishAfternoonAndSingleDigits) {
  const test::UiLanguage language("en-US");
  const QDateTime date(QDate(2026, 3, 7), QTime(21, 5), QTimeZone::systemTimeZone());
  EXPECT_EQ(UIText::monthDay(date), QStringLiteral("Mar 7"));
  EXPECT_EQ(UIText::fullDateTime(date), QStringLiteral("Mar 7, 2026, 9:05 PM"));
}

}  // namespace
}  // namespace orvane
