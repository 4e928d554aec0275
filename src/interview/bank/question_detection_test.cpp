/*
 * Runs one table of phrases through the quick, normal and strict question tests. The rows sit on
 * the borders between the three, so a change in the order of checks or in a length limit shows up
 * as a changed column.
 */
#include "interview/bank/question_detection.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// One expected answer for each form: hasQuestionEnding, then looksLikeQuestion without and with
// strict.
struct DetectionCase {
  const char* text;
  bool quick;
  bool normal;
  bool strict;
};

TEST(QuestionDetection, QuickNormalAndStrictForms) {
  const DetectionCase cases[] = {
      {"", false, false, false},
      {"  。…", false, false, false},
      {"何か質問はありますか？", true, true, true},
      {"なぜですかー", true, true, true},
      {"何歳 です か", true, true, true},
      {"自己紹介をお願いします", true, true, false},
      {"よろしくお願いします", false, false, false},
      {"今日はよろしくお願いします?", false, true, true},
      {"そうですか", false, false, false},
      {"ですよねとか", false, false, false},
      {"行くかどうか", false, false, false},
      {"志望動機は", false, true, true},
      {"こんにちは", false, false, false},
      {"ですか?", true, true, false},
      {"?", false, true, false},
      {"なぜそう思ったのか教えてもらえる", false, true, true},
      {"経歴を聞かせて", true, true, true},
      {"どうぞ", false, true, false},
      {"資料をご覧ください〜", true, true, true},
      {"ＷＨＹ？", true, true, false},
      {"ありがとうございました", false, false, false},
  };
  for (const DetectionCase& c : cases) {
    const QString text = QString::fromUtf8(c.text);
    // The phrase is added to the message because the loop would otherwise not tell which row
    // failed.
    EXPECT_EQ(hasQuestionEnding(text), c.quick) << c.text;
    EXPECT_EQ(looksLikeQuestion(text, false), c.normal) << c.text;
    EXPECT_EQ(looksLikeQuestion(text, true), c.strict) << c.text;
  }
}

}  // namespace
}  // namespace orvane
