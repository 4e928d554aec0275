/*
 * Checks the persona editor's texts in five languages, with attention to the ones that quote
 * Japanese. Ordinary texts must be converted for Traditional Chinese, while texts with examples
 * must match their Simplified form exactly.
 */
#include "model/text/ui_text_persona_editor.h"

#include <gtest/gtest.h>

#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(UiTextPersonaEditorTest, EveryLanguageHasItsOwnWording) {
  struct Row {
    const char* tag;
    const char* save;
    const char* noMatch;
  };
  const Row rows[] = {{"en-US", "Save", "No matching profiles"},
                      {"ko-KR", "저장", "일치하는 프로필이 없습니다"},
                      {"ja-JP", "保存", "一致するプロフィールはありません"},
                      {"zh-CN", "保存", "没有匹配的档案"},
                      {"zh-TW", "儲存", "沒有匹配的檔案"}};
  for (const Row& row : rows) {
    const test::UiLanguage language(row.tag);
    EXPECT_EQ(UIText::personaSave(), u8(row.save)) << row.tag;
    EXPECT_EQ(UIText::personaNoMatch(), u8(row.noMatch)) << row.tag;
    // For the long texts this loop only requires that something is returned in each language; the
    // other two tests look at the contents.
    for (const QString& text :
         {UIText::personaEditorIntro(), UIText::personaPersonaHint(), UIText::personaGlossaryHint(),
          UIText::personaRestoreBuiltInsHelp(), UIText::personaDeleteTitle(u8("A"))}) {
      EXPECT_FALSE(text.isEmpty()) << row.tag;
    }
  }
}

TEST(UiTextPersonaEditorTest, TextsWithJapaneseExamplesKeepTheSimplifiedWordingForTraditional) {
  QString simplifiedIntro;
  QString simplifiedGlossary;
  {
    // The inner block ends this language guard before the zh-TW one is created, so the two do not
    // overlap. The strings are declared outside it to survive for the comparison.
    const test::UiLanguage language("zh-CN");
    simplifiedIntro = UIText::personaEditorIntro();
    simplifiedGlossary = UIText::personaGlossaryHint();
    EXPECT_TRUE(UIText::personaPersonaHint().contains(u8("行動力・中日双語")));
  }
  const test::UiLanguage traditional("zh-TW");
  EXPECT_EQ(UIText::personaEditorIntro(), simplifiedIntro);
  EXPECT_EQ(UIText::personaGlossaryHint(), simplifiedGlossary);
  EXPECT_TRUE(UIText::personaGlossaryHint().contains(u8("サンプル焼死")));
  // The counterpart: this text goes through pick, so the conversion must show, for example 标签 as
  // 標籤. Without it the test would also pass if nothing were ever converted.
  EXPECT_EQ(UIText::personaTagsDetail(),
            u8("職種 / 行業 / 語言，用逗號隔開；第一個標籤決定列表裡的分組。"));
}

TEST(UiTextPersonaEditorTest, JapaneseAndEnglishKeepTheExamplesAsWritten) {
  // The Chinese tags are left out because the test above covers them.
  for (const char* tag : {"en-US", "ko-KR", "ja-JP"}) {
    const test::UiLanguage language(tag);
    EXPECT_TRUE(UIText::personaEditorIntro().contains(u8("営業 / IT・DX / 事務・運営 / 総合職")))
        << tag;
    EXPECT_TRUE(UIText::personaGlossaryHint().contains(u8("サンプル商事 = さんぷる商事"))) << tag;
  }
}

}  // namespace
}  // namespace orvane
