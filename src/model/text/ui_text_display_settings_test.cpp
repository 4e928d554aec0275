/*
 * Checks the labels of the display settings against a table with one column for each written
 * language, and then the rounding of the point size. The table also covers four texts that come
 * from ui_text_settings.h. Traditional Chinese has no column, as its expected text is computed
 * from the Simplified one.
 */
#include "model/text/ui_text_display_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_settings.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

// Takes a callable rather than a finished string, because the language has to be set before the
// wording is selected.
QString in(const char* tag, const std::function<QString()>& text) {
  const test::UiLanguage language(tag);
  return text();
}

struct Row {
  std::function<QString()> text;
  const char* en;
  const char* ko;
  const char* ja;
  const char* zh;
};

TEST(UITextDisplaySettingsTest, WordingPerLanguageAndTraditionalIsConverted) {
  const Row rows[] = {
      {UIText::displayFormGroupText, "Display form", "표시 형식", "表示形式", "显示形式"},
      {UIText::screenTitleText, "Screen", "화면", "画面", "屏幕"},
      {UIText::layoutTitleText, "Layout", "레이아웃", "レイアウト", "布局"},
      {UIText::editLayoutText, "Edit layout…", "레이아웃 편집…", "レイアウトを編集…", "编辑布局…"},
      {UIText::textSizeTitleText, "Text size", "글자 크기", "文字サイズ", "字号"},
      {UIText::captionSentencesTitleText, "Caption sentences", "자막 문장 수", "字幕の文数",
       "字幕句数"},
      {UIText::positionAndSizeText, "Position and size", "위치와 크기", "位置と大きさ",
       "位置和大小"},
      {UIText::resetPositionAndSizeText, "Reset position and size", "위치와 크기 초기화",
       "位置と大きさを戻す", "恢复默认位置和大小"},
      {UIText::sampleStrengthText, "Good at coordinating, keeps the team moving.",
       "조율에 강해 팀을 앞으로 이끕니다.", "調整が得意で、チームを前に進めます。",
       "擅长协调，能让团队顺利推进。"},
      // Full-screen windows stack above kept-on-top ones under X11 window managers.
      {UIText::keepWindowOnTopHintText, "Keeps the window above other windows.",
       "다른 창보다 항상 위에 둡니다.", "ほかのウインドウより手前に表示します。",
       "让窗口保持在其他窗口之上。"},
  };
  for (const Row& row : rows) {
    // Adds the English wording to the failure output, which otherwise would not tell the rows of
    // the loop apart.
    SCOPED_TRACE(row.en);
    EXPECT_EQ(in("en-US", row.text), QString::fromUtf8(row.en));
    EXPECT_EQ(in("ko-KR", row.text), QString::fromUtf8(row.ko));
    EXPECT_EQ(in("ja-JP", row.text), QString::fromUtf8(row.ja));
    EXPECT_EQ(in("zh-CN", row.text), QString::fromUtf8(row.zh));
    EXPECT_EQ(in("zh-TW", row.text), convertToTraditionalChinese(QString::fromUtf8(row.zh)));
  }
  // A fixed Traditional string, since the loop gets its expected value from the converter itself
  // and would also pass if that converter changed nothing.
  EXPECT_EQ(in("zh-TW", UIText::editLayoutText), QStringLiteral("編輯佈局…"));
}

TEST(UITextDisplaySettingsTest, TheSizeReadsInWholePoints) {
  // An exact half goes up to 22, while 21.4 goes down to 21.
  EXPECT_EQ(UIText::pointSizeValueText(21.5), QStringLiteral("22 pt"));
  EXPECT_EQ(UIText::pointSizeValueText(21.4), QStringLiteral("21 pt"));
  // A size that is already whole shows no decimals, and the unit stays "pt" under Japanese.
  EXPECT_EQ(in("ja-JP", [] { return UIText::pointSizeValueText(14); }), QStringLiteral("14 pt"));
}

}  // namespace
}  // namespace orvane
