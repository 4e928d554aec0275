/*
 * Checks the debrief messages in two ways: each must be non-empty and different in all five
 * languages, and selected Chinese wordings must match fixed strings in Simplified and Traditional
 * form.
 */
#include "model/text/ui_text_debrief.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(UiTextDebriefTest, EveryTextInEveryLanguage) {
  // ownKeyProviderLabel is not in this list: it answers in Chinese under en-US too, so the rule of
  // distinct wordings does not fit it.
  const std::vector<std::function<QString()>> texts = {
      [] { return UIText::bankBackupFailed(QStringLiteral("/x: disk full")); },
      UIText::chooseCompanyBeforeAppending,
      UIText::companyNameHasPathCharacters,
      UIText::selectAtLeastOneDraft,
      UIText::bankFileNotUtf8,
      UIText::backupFileNotWritten,
  };
  for (const auto& text : texts) {
    // A fresh set for each text, so only the languages of one message are compared. A repeated
    // wording makes insert report false, for instance if zh-TW came out the same as zh-CN.
    std::set<QString> seen;
    for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
      const test::UiLanguage language(tag);
      const QString worded = text();
      EXPECT_FALSE(worded.isEmpty()) << tag;
      EXPECT_TRUE(seen.insert(worded).second) << tag << ": " << qPrintable(worded);
    }
  }
}

TEST(UiTextDebriefTest, ChineseWordingsAndTheirConversion) {
  {
    // The inner blocks end the life of one language object before the next is built.
    const test::UiLanguage language("zh-CN");
    EXPECT_EQ(UIText::bankBackupFailed(u8("原因")), u8("原题库文件自动备份失败，已中止写入：原因"));
    EXPECT_EQ(UIText::chooseCompanyBeforeAppending(),
              u8("请先选择公司后再追加到公司题库；通用题库请使用一键复制手动粘贴。"));
    EXPECT_EQ(UIText::companyNameHasPathCharacters(),
              u8("公司名称包含非法路径字符，无法定位题库文件。"));
    EXPECT_EQ(UIText::selectAtLeastOneDraft(), u8("请至少勾选 1 条缺失题草稿。"));
    EXPECT_EQ(UIText::backupFileNotWritten(), u8("备份文件未能落盘"));
  }
  {
    const test::UiLanguage language("zh-TW");
    EXPECT_EQ(UIText::selectAtLeastOneDraft(), u8("請至少勾選 1 條缺失題草稿。"));
    EXPECT_EQ(UIText::ownKeyProviderLabel(), u8("自備金鑰"));
  }
  const test::UiLanguage language("en-US");
  EXPECT_EQ(UIText::ownKeyProviderLabel(), u8("自备密钥")) << "Chinese only";
}

}  // namespace
}  // namespace orvane
