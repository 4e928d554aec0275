#include "model/text/ui_text_settings.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString settingsWindowTitle() { return ui_text::chineseOnly(QStringLiteral("Orvane 设置")); }

QString settingsSectionTitle(SettingsSection section) {
  switch (section) {
    case SettingsSection::language:
      return pick({.en = "Language", .ko = "언어", .ja = "言語", .zh = "语言"});
    case SettingsSection::voice:
      return pick({.en = "Sound", .ko = "소리", .ja = "音声", .zh = "声音"});
    case SettingsSection::profile:
      return pick(
          {.en = "My profile", .ko = "내 프로필", .ja = "マイプロフィール", .zh = "我的资料"});
    case SettingsSection::notch:
      return pick({.en = "Display", .ko = "표시", .ja = "表示", .zh = "显示"});
    case SettingsSection::account:
      return pick({.en = "Account", .ko = "계정", .ja = "アカウント", .zh = "账户"});
    case SettingsSection::more:
      return pick({.en = "More", .ko = "더 보기", .ja = "その他", .zh = "更多"});
    case SettingsSection::layout:
      return pick({.en = "Layout", .ko = "레이아웃", .ja = "レイアウト", .zh = "布局模块"});
    case SettingsSection::captionStyle:
      return pick({.en = "Text size & lines",
                   .ko = "글자 크기와 줄 수",
                   .ja = "文字サイズと行数",
                   .zh = "字号与行数"});
    case SettingsSection::shortcuts:
      return pick({.en = "Shortcuts", .ko = "단축키", .ja = "ショートカット", .zh = "快捷键"});
    case SettingsSection::data:
      return pick(
          {.en = "Data folder", .ko = "데이터 폴더", .ja = "データフォルダ", .zh = "数据文件夹"});
    case SettingsSection::answer:
      return pick({.en = "Translation & answers",
                   .ko = "번역과 답변",
                   .ja = "翻訳と回答",
                   .zh = "翻译与回答"});
    case SettingsSection::recognition:
      return pick(
          {.en = "Speech recognition", .ko = "음성 인식", .ja = "音声認識", .zh = "语音识别"});
    case SettingsSection::persona:
      return pick({.en = "Edit profile in detail",
                   .ko = "프로필 자세히 편집",
                   .ja = "プロフィールの詳細編集",
                   .zh = "档案详细编辑"});
    case SettingsSection::general:
      return pick({.en = "Privacy & about",
                   .ko = "개인정보 및 정보",
                   .ja = "プライバシーと情報",
                   .zh = "隐私与关于"});
  }
  return {};
}

QString settingsSectionSubtitle(SettingsSection section) {
  switch (section) {
    case SettingsSection::language:
      return pick({.en = "What they speak and what you read.",
                   .ko = "상대가 말하는 언어와 내가 읽을 언어.",
                   .ja = "相手が話す言語と、あなたが読む言語。",
                   .zh = "对方说的语言，和你要看的语言。"});
    case SettingsSection::voice:
      return pick({.en = "Where the sound comes from, which microphone, and whether to record "
                         "your own voice.",
                   .ko = "소리를 어디서 가져올지, 어떤 마이크를 쓸지, 내 목소리도 기록할지.",
                   .ja = "音をどこから取るか、どのマイクを使うか、自分の声も記録するか。",
                   .zh = "声音从哪里来、用哪个麦克风、是否也记录你自己的声音。"});
    case SettingsSection::profile:
      return pick({.en = "Who you are, what you've done and how answers appear.",
                   .ko = "내가 누구인지, 무엇을 해 왔는지, 답변을 어떻게 보여 줄지.",
                   .ja = "あなたが誰で、何をしてきたか、回答をどう表示するか。",
                   .zh = "你是谁、做过什么，以及回答如何显示。"});
    case SettingsSection::notch:
      return pick({.en = "Where captions and answers appear on screen.",
                   .ko = "자막과 답변이 화면 어디에 나타날지.",
                   .ja = "字幕と回答を画面のどこに出すか。",
                   .zh = "字幕和回答显示在屏幕的哪里。"});
    case SettingsSection::account:
      return pick({.en = "Your Orvane cloud account: sign in, plan and usage.",
                   .ko = "Orvane 클라우드 계정: 로그인, 요금제와 사용량.",
                   .ja = "Orvane クラウドアカウント：サインイン、プランと利用状況。",
                   .zh = "你的 Orvane 云账户：登录、方案和用量。"});
    case SettingsSection::more:
      return pick({.en = "Shortcuts, data and about; troubleshooting at the bottom.",
                   .ko = "단축키, 데이터, 앱 정보. 문제 해결은 맨 아래에 있습니다.",
                   .ja = "ショートカット、データ、情報。トラブル対処はいちばん下にあります。",
                   .zh = "快捷键、数据与关于；故障排除在最下面。"});
    case SettingsSection::layout:
      return pick({.en = "Which parts show up on screen, and in what order.",
                   .ko = "화면에 어떤 부분을 어떤 순서로 보여 줄지.",
                   .ja = "画面にどの部分をどの順番で出すか。",
                   .zh = "屏幕上显示哪些部分，以及按什么顺序。"});
    case SettingsSection::captionStyle:
      return pick({.en = "Caption size, number of lines, colors and font.",
                   .ko = "자막 크기, 줄 수, 색과 글꼴.",
                   .ja = "字幕の大きさ、行数、色とフォント。",
                   .zh = "字幕大小、行数、颜色和字体。"});
    case SettingsSection::shortcuts:
      return pick({.en = "Control it from the keyboard, no mouse needed.",
                   .ko = "마우스 없이 키보드로 조작합니다.",
                   .ja = "マウスなしで、キーボードから操作できます。",
                   .zh = "不用鼠标，用键盘就能操作。"});
    case SettingsSection::data:
      return pick({.en = "Which folder on this computer keeps transcripts and files.",
                   .ko = "이 컴퓨터의 어느 폴더에 기록과 파일을 보관할지.",
                   .ja = "このコンピュータのどのフォルダに記録とファイルを保存するか。",
                   .zh = "在这台电脑的哪个文件夹保存记录和文件。"});
    case SettingsSection::answer:
      return pick(
          {.en = "How fast translations come, reading them aloud, and how long answers are.",
           .ko = "번역 속도, 번역 읽어 주기, 답변 길이.",
           .ja = "翻訳の速さ、翻訳の読み上げ、回答の長さ。",
           .zh = "翻译速度、朗读译文，以及回答的长度。"});
    case SettingsSection::recognition:
      return pick({.en = "Fine settings when it mishears: microphone, language packs, corrections.",
                   .ko = "잘못 알아들을 때의 세부 설정: 마이크, 언어 팩, 교정.",
                   .ja = "聞き間違えるときの細かい設定：マイク、言語パック、修正。",
                   .zh = "听错时的细节设置：麦克风、语言包、纠错。"});
    case SettingsSection::persona:
      return pick(
          {.en = "Everything in a profile: tone, things not to say, strengths, special words.",
           .ko = "프로필의 모든 것: 말투, 말하지 않을 것, 강점, 특별한 단어.",
           .ja = "プロフィールのすべて：口調、言わないこと、強み、特別な用語。",
           .zh = "档案的全部内容：语气、不说的话、优势、专有词。"});
    case SettingsSection::general:
      return pick({.en = "System permissions, replay the guide, version and privacy notes.",
                   .ko = "시스템 권한, 가이드 다시 보기, 버전과 개인정보 안내.",
                   .ja = "システムの許可、ガイドの再表示、バージョンとプライバシーの説明。",
                   .zh = "系统权限、重看引导、版本与隐私说明。"});
  }
  return {};
}

QString replayGuideText() {
  return pick({.en = "Replay the guide",
               .ko = "가이드 다시 보기",
               .ja = "ガイドをもう一度見る",
               .zh = "重看引导"});
}

QString replayGuideHintText() {
  return pick({.en = "Walk through the 3 steps again: languages, permissions, about you.",
               .ko = "언어, 권한, 내 소개의 3단계를 다시 진행합니다.",
               .ja = "言語、許可、あなたについての 3 ステップをもう一度進めます。",
               .zh = "重新走一遍 3 个步骤：语言、权限、关于你。"});
}

}  // namespace orvane::UIText
