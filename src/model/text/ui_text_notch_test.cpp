/*
 * Checks the notch and menu-bar wordings by switching the interface language, calling a text
 * function and comparing the result. The helper ties each call to one language tag, so a test can
 * mix languages line by line.
 */
#include "model/text/ui_text_notch.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString in(const char* tag, const std::function<QString()>& text) {
  // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement,
  // before text() runs.
  const test::UiLanguage language(tag);
  return text();
}

TEST(NotchTextTest, ChineseOnlyTextsHaveEveryLanguageAndTraditionalByConversion) {
  EXPECT_EQ(in("en-US", UIText::notchPillTooltip), "Click to expand");
  EXPECT_EQ(in("ko-KR", UIText::notchPillTooltip), "클릭하여 펼치기");
  EXPECT_EQ(in("ja-JP", UIText::notchPillTooltip), "クリックで展開");
  EXPECT_EQ(in("zh-CN", UIText::notchPillTooltip), "点一下展开");
  EXPECT_EQ(in("zh-TW", UIText::notchPillTooltip), "點一下展開");
  EXPECT_EQ(in("zh-CN", UIText::notchCollapseTooltip), "收起（Esc）");
  EXPECT_EQ(in("zh-TW", UIText::notchAnswerAudioStalled), "收音斷流");
  // The conversion works on words and not just on characters: 打开 becomes 開啟, whereas 展开 above only
  // changes its character form.
  EXPECT_EQ(in("zh-TW", UIText::menuBarOpenPanel), "開啟 Orvane");
  EXPECT_EQ(in("en-US", UIText::menuBarOpenPanel), "Open Orvane");
}

TEST(NotchTextTest, KeyHintsNameTheLinuxKeys) {
  for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
    // Both functions have the same signature, so the braced list holds plain function pointers,
    // which become std::function when passed to in.
    for (const auto& text : {UIText::notchAnswerBandHelp, UIText::notchAnswerPillHelp}) {
      const QString worded = in(tag, text);
      EXPECT_TRUE(worded.contains(QLatin1String("Ctrl+Alt+N"))) << tag;
      EXPECT_FALSE(worded.contains(QChar(0x2325))) << tag;  // the option glyph
    }
    EXPECT_TRUE(in(tag, UIText::notchAnswerCloseHelp).contains(QLatin1String("Ctrl+Shift+A")))
        << tag;
  }
}

TEST(NotchTextTest, MenuBarTable) {
  EXPECT_EQ(in("ko-KR", UIText::menuBarLive), "기록 중");
  EXPECT_EQ(in("ja-JP", UIText::menuBarLive), "Live");
  EXPECT_EQ(in("zh-CN", UIText::menuBarFinishing), "正在结束…");
  EXPECT_EQ(in("zh-TW", UIText::menuBarFinishing), "正在結束…");
  EXPECT_EQ(in("ja-JP", UIText::menuBarQuitChip), "Orvane を終了");
  EXPECT_EQ(in("ja-JP", UIText::menuBarQuitHelp), "Orvaneを終了");
  EXPECT_EQ(in("ko-KR", UIText::menuBarPaused), "일시정지됨");
  // There is no French variant, and the expected result is the English wording.
  EXPECT_EQ(in("fr-FR", UIText::menuBarStart), "Start");
}

}  // namespace
}  // namespace orvane
