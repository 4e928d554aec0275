/*
 * Holds the wording of the translation messages and leaves the choice of language to the shared
 * picker. Traditional Chinese has no entry here: it is derived from the Simplified text, so
 * editing that changes both.
 */
#include "translation/translation_texts.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString liveTranslationUnavailable() {
  return pick(
      {.en = "Live translation is unavailable (needs Apertium): captions show the source "
             "language only.",
       .ko = "실시간 번역을 사용할 수 없습니다(Apertium 필요). 원문 자막만 표시됩니다.",
       .ja = "リアルタイム翻訳は利用できません（Apertium が必要）。原文字幕のみ表示します。",
       .zh = "实时翻译不可用（需要 Apertium）：只显示原文字幕。"});
}

// Japanese has no wording of its own and shows the English title.
QString translationLanguagePackTitle() {
  return pick({.en = "Translation Language Pack",
               .ko = "번역 언어팩",
               .ja = std::nullopt,
               .zh = "翻译语言包"});
}

QString languagePackProgress(const QString& package) {
  // Handled apart because the sentences below would otherwise show empty quotation marks. The
  // package name is inserted unchanged in all four languages.
  if (package.isEmpty()) {
    return pick({.en = "Preparing", .ko = "준비 중", .ja = "準備中", .zh = "正在准备"});
  }
  return pick({.en = "Install the package “" + package + "” to continue",
               .ko = "계속하려면 “" + package + "” 패키지를 설치하세요",
               .ja = "続けるには「" + package + "」パッケージをインストールしてください",
               .zh = "请安装“" + package + "”软件包以继续"});
}

QString languagePackCancel() {
  return pick({.en = "Cancel", .ko = "취소", .ja = "キャンセル", .zh = "取消"});
}

QString offlineRetrying() {
  return pick({.en = "Offline. Retrying when connected.",
               .ko = "오프라인입니다. 연결되면 다시 시도합니다.",
               .ja = "オフラインです。接続後に再試行します。",
               .zh = "网络已断开，连接后自动重试"});
}

}  // namespace orvane::UIText
