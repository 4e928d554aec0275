/*
 * Checks the four button texts in five interface languages, switching the language for each row
 * and comparing every text with its literal. The zh-TW row covers wording that has no variant of
 * its own: Traditional Chinese is derived from the Simplified text.
 */
#include "model/text/ui_text_content.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

TEST(UiTextContentTest, EveryLanguage) {
  // All fields share one type, so values given in the wrong order still compile; languages comes
  // last.
  struct Row {
    const char* tag;
    const char* retry;
    const char* sound;
    const char* done;
    const char* languages;
  };
  for (const Row& row : {Row{"en-US", "Retry", "Open Sound Settings", "Done", "Choose languages…"},
                         Row{"ko-KR", "다시 시도", "사운드 설정 열기", "완료", "언어 선택…"},
                         Row{"ja-JP", "再試行", "サウンド設定を開く", "完了", "言語を選択…"},
                         Row{"zh-CN", "重试", "打开声音设置", "完成", "选择语言…"},
                         Row{"zh-TW", "重試", "開啟聲音設定", "完成", "選擇語言…"}}) {
    const test::UiLanguage language(row.tag);
    EXPECT_EQ(UIText::retryStart(), QString::fromUtf8(row.retry)) << row.tag;
    EXPECT_EQ(UIText::openSoundSettings(), QString::fromUtf8(row.sound)) << row.tag;
    EXPECT_EQ(UIText::closeLibrary(), QString::fromUtf8(row.done)) << row.tag;
    EXPECT_EQ(UIText::chooseLanguages(), QString::fromUtf8(row.languages)) << row.tag;
  }
}

}  // namespace
}  // namespace orvane
