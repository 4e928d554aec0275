/*
 * Checks the user's own profile name in five languages and the texts that exist in Chinese only.
 */
#include "model/text/ui_text_profiles.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(UiTextProfilesTest, OwnProfileNameInEveryLanguage) {
  struct Row {
    const char* tag;
    const char* name;
  };
  const Row rows[] = {{"en-US", "My profile"},
                      {"ko-KR", "내 프로필"},
                      {"ja-JP", "マイプロフィール"},
                      {"zh-CN", "我的档案"},
                      {"zh-TW", "我的檔案"}};
  for (const Row& row : rows) {
    const test::UiLanguage language(row.tag);
    EXPECT_EQ(UIText::myProfileName(), u8(row.name)) << row.tag;
  }
}

TEST(UiTextProfilesTest, ChineseOnlyTextsAreConvertedAsAWhole) {
  {
    // A Japanese interface still gets the Chinese failure text and hint, whereas the group title,
    // which has a Japanese variant, is 未分類 in that language.
    const test::UiLanguage language("ja-JP");
    EXPECT_EQ(UIText::profileSaveFailed(u8("/a: 没有权限")), u8("Profile 保存失败：/a: 没有权限"));
    EXPECT_EQ(UIText::untaggedProfileGroupTitle(), u8("未分類")) << "worded in Japanese";
    EXPECT_EQ(UIText::shortAnswerSentenceHint(), u8("2〜3 句"));
  }
  // The zh-TW guard starts after the ja-JP block has closed. The Simplified prefix must now read
  // 儲存失敗, with the path untouched.
  const test::UiLanguage language("zh-TW");
  EXPECT_EQ(UIText::profileSaveFailed(u8("/a")), u8("Profile 儲存失敗：/a"));
  EXPECT_EQ(UIText::untaggedProfileGroupTitle(), u8("未分類"));
}

}  // namespace
}  // namespace orvane
