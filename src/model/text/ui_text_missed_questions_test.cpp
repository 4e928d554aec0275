/*
 * Runs one row per language through the panel's buttons, date format and explanation, with the
 * language set for the whole row.
 */
#include "model/text/ui_text_missed_questions.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include "model/text/ui_text_bank.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

struct Row {
  const char* tag;
  const char* skip;
  const char* cancel;
  const char* save;
  const char* date;
  const char* explanation;  // a piece of the Linux wording
};

TEST(MissedQuestionsTextTest, EveryLanguageHasTheButtonsTheDateAndSaysComputer) {
  // Built in the system's time zone, so the conversion to local time leaves the day at May 6 on
  // any machine.
  const QDateTime asked(QDate(2026, 5, 6), QTime(9, 30), QTimeZone::systemTimeZone());
  // The single-digit month and day show the padding: Japanese writes 05/06, while Korean and
  // Chinese write 5 and 6 without zeros.
  const Row rows[] = {
      {"en", "Skip", "Cancel", "Save", "May 6, 2026", "kept on this computer only"},
      {"ko", "추가 안 함", "취소", "저장", "2026. 5. 6.", "이 컴퓨터에만"},
      {"ja", "追加しない", "キャンセル", "保存する", "2026/05/06", "このコンピューターだけに"},
      {"zh-Hans", "不用加", "取消", "确认写入", "2026/5/6", "这台电脑上"},
      {"zh-Hant", "不用加", "取消", "確認寫入", "2026/5/6", "這台電腦上"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.tag);
    const test::UiLanguage language(row.tag);
    EXPECT_EQ(UIText::missedQuestionSkip(), QString::fromUtf8(row.skip));
    EXPECT_EQ(UIText::missedQuestionsCancel(), QString::fromUtf8(row.cancel));
    EXPECT_EQ(UIText::missedQuestionsSave(), QString::fromUtf8(row.save));
    EXPECT_EQ(UIText::missedQuestionDate(asked), QString::fromUtf8(row.date));
    EXPECT_TRUE(UIText::missedQuestionsExplanation().contains(QString::fromUtf8(row.explanation)))
        << UIText::missedQuestionsExplanation().toStdString();
    // The explanation must speak of a computer, so the other platform's name may not appear in any
    // language.
    EXPECT_FALSE(UIText::missedQuestionsExplanation().contains(u"Mac"));
  }
}

}  // namespace
}  // namespace orvane
