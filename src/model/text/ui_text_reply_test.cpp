/*
 * Checks that the mode labels stay Chinese under an English interface, that Traditional Chinese is
 * converted, and that the data folder message mentions no system settings.
 */
#include "model/text/ui_text_reply.h"

#include <gtest/gtest.h>

#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(UITextReply, ModeLabelsAreChineseInEveryLanguageAndConverted) {
  {
    // The inner block ends this guard before the Traditional one is set, so the two never overlap.
    const test::UiLanguage english("en");
    EXPECT_EQ(UIText::replyModeLabel(), u8("回复模式"));
  }
  const test::UiLanguage traditional("zh-Hant");
  EXPECT_EQ(UIText::replyModeLabel(), u8("回覆模式"));
  EXPECT_EQ(UIText::meetingModeLabel(), u8("會議模式"));
  EXPECT_EQ(UIText::assistCallUnavailable(), u8("還沒有可用於這個回答的 AI 模型。"));
}

TEST(UITextReply, DataFolderProblemNamesNoMacSettings) {
  for (const char* tag : {"en", "ko", "ja", "zh-Hans", "zh-Hant"}) {
    const test::UiLanguage scoped(tag);
    const QString text = UIText::dataFolderUnreadable();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(u8("系统设置")) || text.contains(u8("System Settings")));
  }
  const test::UiLanguage traditional("zh-Hant");
  // The conversion replaces whole words, not just characters: 数据文件夹 becomes 資料夾 and 访问权限 becomes
  // 存取權限.
  EXPECT_EQ(UIText::dataFolderUnreadable(),
            u8("讀不到你的資料夾（可能沒有存取權限）。可以點「選擇資料夾」換一個位置，或檢查這個"
               "資料夾的權限。"));
}

}  // namespace
}  // namespace orvane
