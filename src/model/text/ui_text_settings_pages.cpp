/*
 * Holds short labels and one longer explanation for settings pages, each as a function without
 * arguments. Each function passes its English, Korean, Japanese and Chinese wordings to pick and
 * returns the one string that comes back. Nothing is cached, so a caller that keeps the returned
 * QString keeps the wording of that moment and must call again after a change of language.
 */
#include "model/text/ui_text_settings_pages.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString theirLanguageTitleText() {
  return pick(
      {.en = "Their language", .ko = "상대가 쓰는 언어", .ja = "相手の言語", .zh = "对方说的语言"});
}

// The Korean, Japanese and Chinese wordings say the language one reads, not the one spoken, so a
// new wording should keep to reading.
QString yourLanguageTitleText() {
  return pick(
      {.en = "Your language", .ko = "내가 읽을 언어", .ja = "読みたい言語", .zh = "我看的语言"});
}

QString profileInUseTitleText() {
  return pick({.en = "In use now", .ko = "현재 사용 중", .ja = "使用中", .zh = "当前在用"});
}

QString switchProfileLabelText() {
  return pick({.en = "Switch profile",
               .ko = "프로필 바꾸기",
               .ja = "プロフィールを切り替え",
               .zh = "换一份档案"});
}

QString aboutYouTitleText() {
  return pick({.en = "About you", .ko = "나를 소개하기", .ja = "自己紹介", .zh = "介绍一下你自己"});
}

QString japaneseLevelTitleText() {
  return pick(
      {.en = "Japanese level", .ko = "일본어 수준", .ja = "日本語レベル", .zh = "日语水平"});
}

QString oneLineIntroTitleText() {
  return pick(
      {.en = "One-line intro", .ko = "한 줄 소개", .ja = "ひとこと紹介", .zh = "一句话介绍"});
}

QString uploadResumeTitleText() {
  return pick({.en = "Upload résumé",
               .ko = "이력서 올리기",
               .ja = "履歴書をアップロード",
               .zh = "上传简历"});
}

// The English says "Add another" while the other three say "make a new one"; the wordings match in
// use, not word for word.
QString addProfileTitleText() {
  return pick({.en = "Add another", .ko = "새로 만들기", .ja = "新しく作る", .zh = "新建一份"});
}

QString newProfileButtonText() {
  return pick({.en = "New profile", .ko = "새 프로필", .ja = "新規プロフィール", .zh = "新建档案"});
}

QString resumeReadingText() {
  return pick({.en = "Reading…", .ko = "읽는 중…", .ja = "読み取り中…", .zh = "正在读取…"});
}

QString suggestedPlacementText() {
  return pick({.en = "Suggested", .ko = "추천", .ja = "おすすめ", .zh = "推荐"});
}

QString translationGroupTitleText() {
  return pick({.en = "Translation", .ko = "번역", .ja = "翻訳", .zh = "翻译"});
}

QString interviewAnswersGroupTitleText() {
  return pick({.en = "Interview answers", .ko = "면접 답변", .ja = "面接の回答", .zh = "面试答案"});
}

QString answerTimingAutoText() {
  return pick({.en = "Auto", .ko = "자동", .ja = "自動", .zh = "自动"});
}

// Worded like the timing row's explanation, which names this option.
QString answerTimingTapText() {
  return pick({.en = "Tap", .ko = "탭", .ja = "タップ", .zh = "点击"});
}

// Describes the target language as the one translations are read in, the same idea as
// yourLanguageTitleText, so the two should change together.
QString fullTranslationDetailText() {
  return pick(
      {.en =
           "Translates the answer sentence by sentence into the language you read translations in",
       .ko = "답변을 한 문장씩 번역을 읽는 언어로 옮깁니다.",
       .ja = "回答を一文ずつ、翻訳を読む言語に訳します。",
       .zh = "回答逐句翻成你看翻译用的语言"});
}

QString cloudAccountGroupTitleText() {
  return pick({.en = "Orvane cloud account",
               .ko = "Orvane 클라우드 계정",
               .ja = "Orvane クラウドアカウント",
               .zh = "Orvane 云端账号"});
}

}  // namespace orvane::UIText
