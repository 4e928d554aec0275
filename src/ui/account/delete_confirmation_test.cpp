/*
 * Checks the word a user types to confirm a deletion, how loosely that input is compared, and the
 * wording of the update banner in five UI languages. Each test is a table of cases run in a loop,
 * with the language or input added to the failure text to tell which row broke.
 */
#include <gtest/gtest.h>

#include "model/text/ui_text_account_views.h"
#include "support/ui_language.h"
#include "ui/account/account_exit_sheets.h"

namespace orvane {
namespace {

// The tables hold Chinese, Japanese and Korean text in narrow literals, which must be read as
// UTF-8 before they are compared.
QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(DeleteConfirmation, TheWordFollowsTheUiLanguage) {
  const struct {
    const char* language;
    const char* word;
  } cases[] = {{"en-US", "DELETE"},
               {"ja-JP", "削除"},
               {"ko-KR", "삭제"},
               {"zh-CN", "删除"},
               {"zh-TW", "刪除"}};
  for (const auto& c : cases) {
    // The language object lives for one pass of the loop, so each row is checked under its own
    // language.
    const test::UiLanguage language(c.language);
    EXPECT_EQ(deleteConfirmationWord(), u8(c.word)) << c.language;
  }
}

TEST(DeleteConfirmation, OnlyTrimmingWidthAndCaseAreForgiven) {
  // Spaces, tabs and line ends around the word are dropped, but one inside it, as in "DEL ETE", is
  // a mismatch. Full-width letters equal their plain forms in either case. Simplified and
  // traditional characters stay distinct, so "删除" does not confirm "刪除".
  const struct {
    const char* typed;
    const char* word;
    bool matches;
  } cases[] = {
      {"DELETE", "DELETE", true},
      {"delete", "DELETE", true},
      {"DeLeTe", "DELETE", true},
      {" DELETE\n", "DELETE", true},
      {"\tdelete  ", "DELETE", true},
      {"ＤＥＬＥＴＥ", "DELETE", true},
      {"ｄｅｌｅｔｅ", "DELETE", true},
      {"DELETE!", "DELETE", false},
      {"DEL ETE", "DELETE", false},
      {"DELET", "DELETE", false},
      {"", "DELETE", false},
      {"削除", "DELETE", false},
      {" 削除 ", "削除", true},
      {"DELETE", "削除", false},
      {"刪除", "刪除", true},
      {"删除", "刪除", false},
      {"삭제", "삭제", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(matchesConfirmationWord(u8(c.typed), u8(c.word)), c.matches)
        << c.typed << " / " << c.word;
  }
}

// The whole sentence is compared because the version stands in the middle in some languages and
// last in others, and in Korean a particle follows it directly.
TEST(UpdateBannerTexts, TheVersionSitsWhereEachLanguagePutsIt) {
  const QString v = QStringLiteral("2.0.0");
  const struct {
    const char* language;
    const char* available;
    const char* required;
  } cases[] = {
      {"en-US", "New version 2.0.0 is available",
       "This version is out of date. Update to 2.0.0, or some features may stop working"},
      {"ko-KR", "새 버전 2.0.0이 있습니다",
       "이 버전은 오래되었습니다. 2.0.0(으)로 업데이트하지 않으면 일부 기능이 작동하지 않을 수 "
       "있습니다"},
      {"ja-JP", "新しいバージョン 2.0.0 があります",
       "このバージョンは古くなっています。2.0.0 "
       "に更新してください。一部の機能が使えなくなる場合があります"},
      {"zh-CN", "有新版本 2.0.0", "这个版本太旧了，请更新到 2.0.0，否则部分功能可能用不了"},
      {"zh-TW", "有新版本 2.0.0", "這個版本太舊了，請更新到 2.0.0，否則部分功能可能用不了"},
  };
  for (const auto& c : cases) {
    const test::UiLanguage language(c.language);
    EXPECT_EQ(UIText::account::updateAvailable(v), u8(c.available)) << c.language;
    EXPECT_EQ(UIText::account::updateRequired(v), u8(c.required)) << c.language;
  }
}

}  // namespace
}  // namespace orvane
