/*
 * Supplies the onboarding guide's buttons, titles, card names and field labels. Each function
 * passes four wordings to pick and returns the one for the current interface language, so the
 * functions hold no state and can be called in any order. A new label needs all of .en, .ko, .ja
 * and .zh, with .zh in Simplified Chinese because the Traditional text is derived from it.
 */
#include "model/text/ui_text_onboarding.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString onboardingNextText() {
  return pick({.en = "Next", .ko = "다음", .ja = "次へ", .zh = "下一步"});
}

QString onboardingGetStartedText() {
  return pick({.en = "Get started", .ko = "시작하기", .ja = "はじめる", .zh = "开始使用"});
}

QString onboardingSkipStepText() {
  return pick(
      {.en = "Skip this step", .ko = "이 단계 건너뛰기", .ja = "スキップ", .zh = "跳过这一步"});
}

QString onboardingBackText() {
  return pick({.en = "Back", .ko = "이전", .ja = "戻る", .zh = "上一步"});
}

QString onboardingLanguagesTitleText() {
  return pick(
      {.en = "Pick your languages", .ko = "언어 고르기", .ja = "言語を選ぶ", .zh = "先选语言"});
}

// The Korean and Chinese wordings say which language the other person speaks, and
// onboardingYourLanguageText asks for the one the user reads. Swapping the two labels would
// reverse the meaning of the choice.
QString onboardingTheirLanguageText() {
  return pick(
      {.en = "Their language", .ko = "상대가 쓰는 언어", .ja = "相手の言語", .zh = "对方说的语言"});
}

QString onboardingYourLanguageText() {
  return pick(
      {.en = "Your language", .ko = "내가 읽을 언어", .ja = "読みたい言語", .zh = "我看的语言"});
}

QString onboardingProfileTitleText() {
  return pick({.en = "About you", .ko = "내 정보", .ja = "あなたのプロフィール", .zh = "你的资料"});
}

QString onboardingJapaneseLevelText() {
  return pick(
      {.en = "Japanese level", .ko = "일본어 수준", .ja = "日本語レベル", .zh = "日语水平"});
}

// The accented letters are in a plain literal, so the source must stay UTF-8, as it must for the
// other three variants.
QString onboardingResumeText() {
  return pick({.en = "Résumé", .ko = "이력서", .ja = "履歴書", .zh = "简历"});
}

QString onboardingImportFileText() {
  return pick(
      {.en = "Import file", .ko = "파일 가져오기", .ja = "ファイルを読み込む", .zh = "导入文件"});
}

QString onboardingBasicsText() {
  return pick({.en = "Basics", .ko = "기본 정보", .ja = "基本情報", .zh = "基本信息"});
}

QString onboardingStrengthsText() {
  return pick({.en = "Strengths", .ko = "강점", .ja = "強み", .zh = "强项"});
}

QString onboardingWeaknessesText() {
  return pick({.en = "Weaknesses", .ko = "약점", .ja = "弱み", .zh = "弱项"});
}

QString onboardingIntroText() {
  return pick({.en = "Self-introduction", .ko = "자기소개", .ja = "自己紹介", .zh = "自我介绍"});
}

// The computer's own output: "system audio" reads as a macOS permission name.
QString onboardingComputerAudioText() {
  return pick({.en = "Computer audio",
               .ko = "컴퓨터 오디오",
               .ja = "コンピュータの音声",
               .zh = "电脑音频"});
}

QString onboardingMicrophoneText() {
  return pick({.en = "Microphone", .ko = "마이크", .ja = "マイク", .zh = "麦克风"});
}

QString onboardingSpeechText() {
  return pick({.en = "Speech recognition", .ko = "음성 인식", .ja = "音声認識", .zh = "语音识别"});
}

// Words an action still to be taken; onboardingAllowedText words the finished state, so the two
// are not interchangeable.
QString onboardingAllowAccessText() {
  return pick({.en = "Allow access", .ko = "허용하기", .ja = "許可する", .zh = "去授权"});
}

QString onboardingAllowedText() {
  return pick({.en = "Allowed", .ko = "허용됨", .ja = "許可済み", .zh = "已授权"});
}

}  // namespace orvane::UIText
