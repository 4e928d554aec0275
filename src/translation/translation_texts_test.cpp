/*
 * Checks the interface texts by switching the language through the LANGUAGE variable and comparing
 * complete strings. Tables of expected wording drive the loops, and the language tag is added to
 * most failure messages to show which row broke.
 */
#include "translation/translation_texts.h"

#include <gtest/gtest.h>

#include "foundation/env.h"
#include "model/text/traditional_chinese.h"

namespace orvane {
namespace {

struct Language {
  const char* tag;
  const char* unavailable;
  const char* progress;
  const char* title;
};

// Every text in the five interface languages; Traditional Chinese is converted from Simplified.
TEST(TranslationTexts, FiveLanguages) {
  // The order of the rows matters, since the Traditional Chinese case reads the Simplified row by
  // its index. The Japanese row expects the English title because that text has no Japanese
  // wording.
  const Language languages[] = {
      {"en_US",
       "Live translation is unavailable (needs Apertium): captions show the source language only.",
       "Install the package “apertium-eng-spa” to continue", "Translation Language Pack"},
      {"ko_KR", "실시간 번역을 사용할 수 없습니다(Apertium 필요). 원문 자막만 표시됩니다.",
       "계속하려면 “apertium-eng-spa” 패키지를 설치하세요", "번역 언어팩"},
      {"ja_JP", "リアルタイム翻訳は利用できません（Apertium が必要）。原文字幕のみ表示します。",
       "続けるには「apertium-eng-spa」パッケージをインストールしてください",
       "Translation Language Pack"},
      {"zh_CN", "实时翻译不可用（需要 Apertium）：只显示原文字幕。",
       "请安装“apertium-eng-spa”软件包以继续", "翻译语言包"},
      {"zh_TW", "", "", ""},
  };
  for (const Language& language : languages) {
    // Must be in place before the texts are fetched; being local to the loop body, it ends with
    // the pass.
    const env::ScopedOverride lang("LANGUAGE", QString::fromUtf8(language.tag));
    const QString unavailable = UIText::liveTranslationUnavailable();
    const QString progress = UIText::languagePackProgress(QStringLiteral("apertium-eng-spa"));
    const QString title = UIText::translationLanguagePackTitle();
    // This row's strings are empty, so its expectations come from converting the Simplified ones.
    if (QByteArray(language.tag) == "zh_TW") {
      const Language& simplified = languages[3];
      EXPECT_EQ(unavailable,
                convertToTraditionalChinese(QString::fromUtf8(simplified.unavailable)));
      EXPECT_EQ(progress, convertToTraditionalChinese(QString::fromUtf8(simplified.progress)));
      // Spelled out rather than converted, so this check does not depend on the converter.
      EXPECT_EQ(title, QStringLiteral("翻譯語言包"));
      continue;
    }
    EXPECT_EQ(unavailable, QString::fromUtf8(language.unavailable)) << language.tag;
    EXPECT_EQ(progress, QString::fromUtf8(language.progress)) << language.tag;
    EXPECT_EQ(title, QString::fromUtf8(language.title)) << language.tag;
  }
}

TEST(TranslationTexts, OfflineRetryingInFiveLanguages) {
  // The last row is literal too and shows that conversion swaps words as well as characters: 连接
  // becomes 連線.
  const std::pair<const char*, const char*> languages[] = {
      {"en_US", "Offline. Retrying when connected."},
      {"ko_KR", "오프라인입니다. 연결되면 다시 시도합니다."},
      {"ja_JP", "オフラインです。接続後に再試行します。"},
      {"zh_CN", "网络已断开，连接后自动重试"},
      {"zh_TW", "網路已斷開，連線後自動重試"},
  };
  for (const auto& [tag, text] : languages) {
    const env::ScopedOverride lang("LANGUAGE", QString::fromUtf8(tag));
    EXPECT_EQ(UIText::offlineRetrying(), QString::fromUtf8(text)) << tag;
  }
}

}  // namespace
}  // namespace orvane
