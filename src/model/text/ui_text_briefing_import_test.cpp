/*
 * Checks the import, draft and card merge texts, plus the rewrite help, under five language tags.
 * Texts are read while a test::UiLanguage object for the tag is alive, since that object sets the
 * language the functions answer in. One test sweeps a list of texts for emptiness and untranslated
 * Chinese; the other two pin exact wording and the conversion to Traditional Chinese.
 */
#include "model/text/ui_text_briefing_import.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/text/ui_text_bank.h"
#include "support/qt_printing.h"
#include "support/ui_language.h"

namespace orvane {
namespace {

QString u8(const char* text) { return QString::fromUtf8(text); }

TEST(UiTextBriefingImportTest, EveryTextInEveryLanguage) {
  // Functions without parameters go in directly, and those with parameters are wrapped in a lambda
  // with sample values. The list is kept by hand, so a new text is checked only once it is added.
  // importLanguageEnglish cannot join, as it is the same in every language and would fail the
  // comparison below.
  const std::vector<std::function<QString()>> texts = {
      UIText::rewriteModeTitle,
      UIText::rewriteEffortQuick,
      UIText::rewriteEffortDeep,
      [] { return UIText::draftPageTitle(u8("ACME")); },
      UIText::draftPageExplanation,
      UIText::draftGenerate,
      UIText::draftRegenerate,
      UIText::draftWorking,
      UIText::draftStatusPending,
      UIText::draftStatusAdopted,
      UIText::draftStatusEdited,
      UIText::draftNoOriginal,
      UIText::draftSuggestion,
      [] { return UIText::draftReason(u8("x")); },
      [] { return UIText::draftEvidence(u8("x")); },
      UIText::draftAdopt,
      UIText::draftEdit,
      UIText::draftKeepOriginal,
      UIText::draftSaveEdit,
      UIText::draftCancelEdit,
      UIText::importPageTitle,
      UIText::importExplanation,
      UIText::importChooseFiles,
      UIText::importChooserMessage,
      UIText::importLanguage,
      UIText::importLanguageJapanese,
      UIText::importLanguageChinese,
      UIText::importWaiting,
      UIText::importUnsupportedKind,
      UIText::importNothingRecognised,
      UIText::importCancelled,
      UIText::importNothingToImport,
      [] { return UIText::importSummary(2, 126); },
      UIText::importCompanyPlaceholder,
      UIText::importCandidates,
      UIText::importPositionPlaceholder,
      UIText::importDateTime,
      UIText::importClose,
      UIText::importCancelRun,
      UIText::importSave,
      UIText::importStart,
      UIText::importSaved,
      UIText::cardFieldPhilosophy,
      UIText::cardFieldIdealPerson,
      UIText::cardFieldRecent,
      UIText::cardFieldNumbers,
      UIText::cardMergeCancel,
      UIText::cardMergeSave,
      UIText::cardMergeNew,
      UIText::rewriteEffortHelp,
  };
  for (const auto& text : texts) {
    QString english;
    QString chinese;
    for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
      const test::UiLanguage language(tag);
      const QString worded = text();
      EXPECT_FALSE(worded.isEmpty()) << tag;
      // Only these two are kept for comparison, since other pairs may rightly agree:
      // cardFieldNumbers is "数字" in both Japanese and Chinese.
      if (QLatin1String(tag) == QLatin1String("en-US")) english = worded;
      if (QLatin1String(tag) == QLatin1String("zh-CN")) chinese = worded;
    }
    // Equal texts would mean the Chinese was left in English. The entries have no names, so the
    // English wording is printed to tell which one failed.
    EXPECT_NE(english, chinese) << qPrintable(english);
  }
}

TEST(UiTextBriefingImportTest, TheImportExplanationSpeaksOfThisComputer) {
  for (const char* tag : {"en-US", "ko-KR", "ja-JP", "zh-CN", "zh-TW"}) {
    const test::UiLanguage language(tag);
    // contains is case-sensitive by default, so this looks for exactly "Mac".
    EXPECT_FALSE(UIText::importExplanation().contains(QLatin1String("Mac"))) << tag;
    EXPECT_FALSE(UIText::importExplanation().contains(QLatin1String("Intel"))) << tag;
  }
  // Set anew because the loop's language objects are gone by now; the exact comparisons below need
  // Simplified Chinese.
  const test::UiLanguage language("zh-CN");
  EXPECT_EQ(UIText::importExplanation(),
            u8("选择这台电脑上的录音、视频或文字转写（m4a / mp3 / wav / mp4 / mov / txt / "
               "md，可多选）。音频在这台电脑上转成文字，不会上传；只能转写已安装语音模型的语言。"
               "长文件会分段处理，随时可以取消。"));
  EXPECT_EQ(UIText::importSummary(2, 126),
            u8("转写完成：2 个文件 · 126 字。填好信息后存成一场说明会。"));
  EXPECT_EQ(UIText::rewriteEffortHelp(),
            u8("快速：马上改好。深度：先想一想，还会参考你全部的资料（人设、公司资料、说明会纪要、"
               "过往面试记录），更细也更慢。"));
}

TEST(UiTextBriefingImportTest, TraditionalChineseIsConverted) {
  const test::UiLanguage language("zh-TW");
  EXPECT_EQ(UIText::draftPageTitle(u8("ACME")), u8("ACME · 專屬面試稿"));
  // Conversion reaches vocabulary as well as characters: 支持 in the source text becomes 支援.
  EXPECT_EQ(UIText::importUnsupportedKind(), u8("不支援的類型"));
  EXPECT_EQ(UIText::cardMergeSave(), u8("確認寫入"));
}

}  // namespace
}  // namespace orvane
