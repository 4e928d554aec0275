#include "model/text/ui_text_display.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/env.h"
#include "model/text/traditional_chinese.h"

namespace orvane {
namespace {

QString in(const char* tag, const std::function<QString()>& text) {
  env::ScopedOverride screenshots("ORVANE_PRODUCT_HUNT_SCREENSHOTS", std::nullopt);
  env::ScopedOverride language("LANGUAGE", QString::fromLatin1(tag));
  return text();
}

std::vector<std::function<QString()>> allTexts() {
  std::vector<std::function<QString()>> texts;
  for (AnswerDisplayMode mode : allAnswerDisplayModes()) {
    texts.push_back([mode] { return UIText::answerDisplayModeTitle(mode); });
  }
  for (PrompterModule module : allPrompterModules()) {
    texts.push_back([module] { return UIText::prompterModuleTitle(module); });
    texts.push_back([module] { return UIText::prompterModuleHint(module); });
  }
  for (DisplayScreenChoice choice : allDisplayScreenChoices()) {
    texts.push_back([choice] { return UIText::displayScreenChoiceTitle(choice); });
  }
  return texts;
}

TEST(UITextDisplayTest, ChineseInEveryLanguageConvertedForTraditional) {
  for (const auto& text : allTexts()) {
    const QString simplified = in("zh-CN", text);
    EXPECT_FALSE(simplified.isEmpty());
    for (const char* tag : {"en-US", "ko-KR", "ja-JP"}) {
      EXPECT_EQ(in(tag, text), simplified) << tag;
    }
    EXPECT_EQ(in("zh-TW", text), convertToTraditionalChinese(simplified));
  }
}

TEST(UITextDisplayTest, Titles) {
  EXPECT_EQ(in("en-US", [] { return UIText::answerDisplayModeTitle(AnswerDisplayMode::notch); }),
            "顶部刘海");
  EXPECT_EQ(in("en-US", [] { return UIText::prompterModuleTitle(PrompterModule::transcript); }),
            "字幕（原文 + 译文）");
  EXPECT_EQ(
      in("en-US", [] { return UIText::displayScreenChoiceTitle(DisplayScreenChoice::notched); }),
      "有刘海的屏幕（没有则主屏幕）");
}

TEST(UITextDisplayTest, HotKeyHintsNameLinuxKeys) {
  for (const auto& text : allTexts()) {
    const QString hint = in("zh-CN", text);
    EXPECT_FALSE(hint.contains(u'⌃') || hint.contains(u'⌥')) << hint.toStdString();
  }
  EXPECT_EQ(in("zh-CN", [] { return UIText::prompterModuleHint(PrompterModule::tabs); }),
            "回答 / 逆質問 / 速查 切换（Ctrl+Alt+1 2 3）");
}

}  // namespace
}  // namespace orvane
