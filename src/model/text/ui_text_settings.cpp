/*
 * Supplies user-visible sentences, each written out in English, Korean, Japanese and Chinese and
 * passed to pick, which returns the one for the interface language. Two functions first switch on
 * a SettingsSection, four build their sentence around numbers or a file name, and the others take
 * no argument and hold fixed wording. Nothing is cached here, so a caller must ask again after a
 * language change. Several sentences quote button names, menu paths, defaults or limits that are
 * set elsewhere, and these have to be reworded together with what they describe.
 */
#include "model/text/ui_text_settings.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

// Linux title bars show it, so it speaks the interface's language.
QString settingsWindowTitle() {
  // Designated initializers must follow the declaration order of the struct's members, so en, ko,
  // ja, zh stays the same in each call. There is one Chinese entry, in Simplified characters, and
  // no separate Traditional one to fill in.
  return pick(
      {.en = "Orvane Settings", .ko = "Orvane 설정", .ja = "Orvane 設定", .zh = "Orvane 设置"});
}

// Shares its list of cases with settingsSectionSubtitle, so a new section needs an entry in both.
// The switch has no default label on purpose of use: a compiler that checks enum switches can then
// point at an enumerator left out, which a default would silence.
QString settingsSectionTitle(SettingsSection section) {
  switch (section) {
    case SettingsSection::language:
      return pick({.en = "Language", .ko = "언어", .ja = "言語", .zh = "语言"});
    case SettingsSection::voice:
      return pick({.en = "Sound", .ko = "소리", .ja = "音声", .zh = "声音"});
    // allOptionalNoteText sends the user to this page by name, in all four languages. Renaming the
    // title here means changing the path in that sentence too.
    case SettingsSection::profile:
      return pick(
          {.en = "My profile", .ko = "내 프로필", .ja = "マイプロフィール", .zh = "我的资料"});
    // The enumerator and the visible name differ here: users see "Display". The same holds for
    // voice, shown as "Sound", and for general, shown as "Privacy & about", so search by
    // enumerator and not by what the screen says.
    case SettingsSection::notch:
      return pick({.en = "Display", .ko = "표시", .ja = "表示", .zh = "显示"});
    case SettingsSection::account:
      return pick({.en = "Account", .ko = "계정", .ja = "アカウント", .zh = "账号"});
    // permissionsSkipNoteText spells this title out as the middle step of its path to
    // troubleshooting, so the two must stay equal in each language.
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
  // Reached when the value matches no case, for example an integer cast to the enum. The result is
  // a null QString, which shows as a blank title and answers true to isEmpty().
  return {};
}

// Gives the one-line description that goes with the title of the same section. It does not call
// settingsSectionTitle, so the two are kept in step by hand: after renaming or moving a page, read
// both entries.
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
                   .ja = "Orvane クラウドアカウント：ログイン、プランと利用状況。",
                   .zh = "你的 Orvane 云账号：登录、方案和用量。"});
    // Describes the page's content and also its order, with troubleshooting last. Moving that
    // block on the page makes the sentence wrong in four languages, although nothing will fail to
    // compile.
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
                   .ko = "시스템 권한, 안내 다시 보기, 버전과 개인정보 안내.",
                   .ja = "システムの許可、ガイドの再表示、バージョンとプライバシーの説明。",
                   .zh = "系统权限、重新查看引导、版本与隐私说明。"});
  }
  // Same fallback as in settingsSectionTitle, so a value unknown to both gets an empty title and
  // an empty subtitle, not an error.
  return {};
}

// English goes through ui_text::count because its noun changes with the number, "character" or
// "characters". The other three put the bare number before a counter that does not change: 856
// gives "856자" in Korean and "856 字" in Chinese. The ui_text:: prefix is required, since the
// parameter is also called count and would hide the function.
QString resumeAddedText(qint64 count) {
  const QString n = ui_text::number(count);
  // All four sentences are put together before pick runs, whichever one is shown. In each + at
  // least one side has to be a QString, because two plain literals cannot be added; literals that
  // merely stand next to each other are joined by the compiler.
  return pick({.en = "Résumé added (" + ui_text::count(count, "character", "characters") +
                     "). Answers will use it.",
               .ko = "이력서를 읽었습니다(" + n + "자). 답변에 참고합니다.",
               .ja = "履歴書を読み込みました（" + n + " 文字）。回答の参考にします。",
               .zh = "已读入简历，共 " + n + " 字。回答会参考它。"});
}

// The file name goes in exactly as given: no folder is cut off and no long name is shortened, so
// pass what the user should read. Concatenation also leaves a name such as "cv%1.pdf" intact,
// where chained QString::arg calls could take its %1 for a placeholder.
QString resumeFileReadText(const QString& fileName, qint64 count) {
  const QString n = ui_text::number(count);
  // The Korean object particle depends on the last sound of the word before it, which is unknown
  // for a file name. The text therefore carries both forms, 을(를), and editing it down to one would
  // read wrongly for some names.
  return pick(
      {.en = "Read “" + fileName + "” (" + ui_text::count(count, "character", "characters") + ").",
       .ko = "“" + fileName + "”을(를) 읽었습니다(" + n + "자).",
       .ja = "「" + fileName + "」を読み取りました（" + n + " 文字）。",
       .zh = "已读取「" + fileName + "」，共 " + n + " 字。"});
}

// Compact form of resumeFileReadText, with the same inputs but no closing full stop in any of the
// four languages. For "cv.pdf" and 856 the Korean reads “cv.pdf” 읽음, 856자, which also avoids the
// particle that the long form needs.
QString resumeFileReadShortText(const QString& fileName, qint64 count) {
  const QString n = ui_text::number(count);
  return pick({.en = "Read “" + fileName + "”, " + ui_text::count(count, "character", "characters"),
               .ko = "“" + fileName + "” 읽음, " + n + "자",
               .ja = "「" + fileName + "」を読み取り（" + n + " 文字）",
               .zh = "已读取「" + fileName + "」，" + n + " 字"});
}

// Formats both numbers first, because the word order differs by language. Step 2 of 3 becomes "3단계
// 중 2단계" in Korean, total first, and "第 2 步，共 3 步" in Chinese, step first. Steps count from one
// for the reader, and nothing is checked: a zero-based index would show "Step 0 of 3" on the first
// page.
QString onboardingStepText(qint64 step, qint64 total) {
  const QString s = ui_text::number(step);
  const QString t = ui_text::number(total);
  return pick({.en = "Step " + s + " of " + t,
               .ko = t + "단계 중 " + s + "단계",
               .ja = t + " 中の " + s + " ステップ",
               .zh = "第 " + s + " 步，共 " + t + " 步"});
}

// One of four résumé failure texts, split by cause: a kind of file that is not supported, a file
// without text, one that cannot be opened, and a failed read. The formats named here also appear
// in resumeImportHintText and resumePasteHintText, so support for a new format means visiting all
// three.
QString resumeUnsupportedFileText() {
  return pick(
      {.en =
           "Can't read this kind of file. Try a PDF, Word file or image, or just write a sentence.",
       .ko = "이 형식의 파일은 읽을 수 없습니다. PDF, Word 파일이나 이미지를 쓰거나 한 문장만 적어 "
             "주세요.",
       .ja = "この種類のファイルは読めません。PDF、Word "
             "ファイル、画像を試すか、一文だけ書いてください。",
       .zh = "读不了这种文件。试试 PDF、Word 文件或图片，或者直接写一句话。"});
}

QString resumeNoTextFoundText() {
  // Adjacent literals are joined with nothing between them. The English part therefore ends in a
  // space before "write", while the break inside the Japanese word 画像 disappears in the result.
  // Keep this in mind when rewrapping long lines: a space lost or added at a break shows on
  // screen.
  return pick({.en = "No text found (maybe a scan or an empty file). Try a clearer image, or just "
                     "write a sentence.",
               .ko = "글자를 찾지 못했습니다(스캔본이거나 빈 파일일 수 있습니다). 더 선명한 "
                     "이미지를 쓰거나 한 문장만 적어 주세요.",
               .ja = "文字が見つかりません（スキャンか空のファイルかもしれません）。もっと鮮明な画"
                     "像を試すか、一文だけ書いてください。",
               .zh = "没有找到文字（可能是扫描件或空文件）。试试更清晰的图片，或者直接写一句话。"});
}

// Unlike the other three résumé failure texts, this one offers no way forward such as another file
// or a typed sentence. A screen that wants to suggest one has to show it separately.
QString resumeCannotOpenFileText() {
  return pick({.en = "Can't open this file.",
               .ko = "이 파일을 열 수 없습니다.",
               .ja = "このファイルを開けません。",
               .zh = "打不开这个文件。"});
}

QString resumeReadFailedText() {
  return pick({.en = "Couldn't read it. Try another file, or just write a sentence.",
               .ko = "읽지 못했습니다. 다른 파일을 쓰거나 한 줄을 입력하세요.",
               .ja = "読み取りに失敗しました。別のファイルを使うか、ひとこと入力してください。",
               .zh = "读取失败，请换一个文件，或者直接写一句话。"});
}

// Explains a lock but does not apply it. The code that refuses the change while listening is what
// decides when this sentence is shown.
QString languagesLockedWhileListeningText() {
  return pick({.en = "Can't change languages while listening. Stop first, then change.",
               .ko = "듣는 중에는 언어를 바꿀 수 없습니다. 먼저 중지하세요.",
               .ja = "収音中は言語を変えられません。停止してから変更してください。",
               .zh = "正在收音时不能改语言。先点停止，再改。"});
}

// Names Japanese as the default, which is a plain literal and is not read from the settings. If
// the default spoken language changes, this hint has to be edited by hand in all four entries.
QString sourceLanguageHintText() {
  return pick({.en = "Pick what the interviewer, client or other side speaks. Japanese by default.",
               .ko = "면접관·고객·회의 상대가 쓰는 언어를 고르세요. 기본은 일본어입니다.",
               .ja = "面接官・お客様・会議の相手が話す言語を選びます。初期値は日本語。",
               .zh = "面试官、客户或开会的对方说什么话，就选什么。默认日语。"});
}

// States that the reading language starts out as the computer's system language.
// targetLanguageDefaultText says the same in shorter form, so a different default affects both.
QString targetLanguageHintText() {
  return pick(
      {.en = "The language you want their words in. Follows your computer's language by default.",
       .ko = "상대의 말을 읽고 싶은 언어. 기본은 컴퓨터의 시스템 언어입니다.",
       .ja = "相手の発言を読みたい言語。初期値はコンピュータのシステム言語です。",
       .zh = "你想把对方的话看成什么语言。默认跟你的电脑系统语言一样。"});
}

QString captionPreviewTitleText() {
  return pick({.en = "What captions look like",
               .ko = "자막 미리보기",
               .ja = "字幕のイメージ",
               .zh = "字幕大概这样"});
}

QString captionPreviewHintText() {
  return pick({.en = "Big text is your language; small text is what they actually said.",
               .ko = "큰 글자는 내가 읽을 언어, 작은 글자는 상대의 원문입니다.",
               .ja = "大きい字が読みたい言語、小さい字が相手の原文です。",
               .zh = "大字是你看的语言，小字是对方说的原话。"});
}

QString noResumeYetText() {
  return pick({.en = "No résumé yet. Upload one and answers will sound more like you.",
               .ko = "아직 이력서가 없습니다. 올리면 답변이 더 나다워집니다.",
               .ja = "履歴書はまだありません。アップロードすると、回答があなたらしくなります。",
               .zh = "还没有简历。上传简历后，回答会更像你。"});
}

QString profileIdentityHintText() {
  return pick({.en = "Who you are and what you want to do. Answers speak as this person.",
               .ko = "당신이 누구이고 무엇을 하고 싶은지. 이 사람으로서 답변합니다.",
               .ja = "あなたが誰で、何をしたいか。この人物として回答します。",
               .zh = "你是谁、想做什么。回答会照这个身份来说。"});
}

// Each entry brings its own "e.g." marker, so that the example is not taken for a filled-in value.
// A form that adds a marker itself would show it twice.
QString profileIdentityPlaceholderText() {
  return pick({.en = "e.g. New graduate, studied marketing, want a sales job",
               .ko = "예: 졸업 예정, 마케팅 전공, 영업 희망",
               .ja = "例：新卒、マーケティング専攻、営業志望",
               .zh = "例：应届毕业生，学市场营销，想做销售"});
}

// Promises that the text is extracted on the user's computer, so an importer that uploads the file
// for reading would make it untrue. It speaks only of the extraction: profilePrivacyNoteText says
// that profile data goes to the AI when an answer is generated.
QString resumeImportHintText() {
  return pick(
      {.en = "PDF, Word or an image. The text is read on your computer only and saved into this "
             "profile.",
       .ko = "PDF, Word, 이미지 모두 가능. 글자는 내 컴퓨터에서만 읽어 이 프로필에 저장합니다.",
       .ja = "PDF・Word・画像に対応。文字はコンピュータ上だけで読み取り、このプロフィールに保存しま"
             "す。",
       .zh = "PDF、Word 或图片都行。文字只在你的电脑上读出来，存进这份档案。"});
}

// Tells the user that existing profiles stay, so the action beside this hint must add a profile
// and not replace the current one.
QString newProfileHintText() {
  return pick(
      {.en = "For a different role, like another company's interview. Your other profiles stay.",
       .ko = "다른 역할이 필요할 때(다른 회사 면접 등). 기존 프로필은 그대로입니다.",
       .ja = "別の立場で使うとき（別の会社の面接など）。今のプロフィールは消えません。",
       .zh = "换个身份时用，比如换一家公司面试。原来的档案不会丢。"});
}

// The arrow is part of the string in all four languages. A link widget that draws its own arrow
// would end up with two.
QString detailedProfileEditingLinkText() {
  return pick({.en = "Want to fine-tune tone, no-go topics, strengths? Open detailed editing →",
               .ko = "말투·금지어·강점을 세밀하게 고치려면 자세히 편집 →",
               .ja = "口調・NG・強みを細かく調整したい方は、詳細編集へ →",
               .zh = "想细调语气、禁区、强项？打开详细编辑 →"});
}

QString japaneseLevelHintText() {
  return pick({.en = "Answers and furigana follow this level.",
               .ko = "답변 난이도와 후리가나 양이 이 수준에 맞춰집니다.",
               .ja = "回答の難しさとふりがなの量がこのレベルに合わせて変わります。",
               .zh = "回答的难度和注音多少跟着它走。"});
}

// A single choice covers two situations, never having taken a test and not knowing the level. Code
// that handles it cannot tell the two apart.
QString japaneseLevelUnsureText() {
  return pick({.en = "Not taken / not sure",
               .ko = "응시 안 함 / 잘 모름",
               .ja = "未受験・わからない",
               .zh = "没考过 / 不确定"});
}

// Despite the function's name, the sentence says that the windows can be seen in screen sharing
// and recordings. It is worded for Linux desktops and would not fit a platform where a window can
// be excluded from capture.
QString captureHiddenNoteText() {
  return pick({.en = "Screen sharing and recordings can show these windows: Linux desktops have no "
                     "way to keep them out.",
               .ko = "화면 공유와 녹화에 이 창들이 보일 수 있습니다. Linux 데스크톱에는 창을 "
                     "숨기는 방법이 없습니다.",
               .ja = "画面共有や録画にはこれらのウインドウが映ることがあります。Linux "
                     "のデスクトップには除外する方法がありません。",
               .zh = "屏幕共享和录屏可能会显示这些窗口：Linux 桌面无法把它们排除在外。"});
}

QString keepWindowOnTopText() {
  return pick({.en = "Keep window on top",
               .ko = "항상 위에 표시",
               .ja = "常に手前に表示",
               .zh = "窗口置顶"});
}

QString keepWindowOnTopHintText() {
  return pick({.en = "Keeps the window above other windows.",
               .ko = "다른 창보다 항상 위에 둡니다.",
               .ja = "ほかのウインドウより手前に表示します。",
               .zh = "让窗口保持在其他窗口之上。"});
}

QString positionAndSizeText() {
  return pick(
      {.en = "Position and size", .ko = "위치와 크기", .ja = "位置と大きさ", .zh = "位置和大小"});
}

// Describes four behaviors of the window at once: resizing by the edges, moving by dragging,
// remembering the result, and showing controls on hover. Dropping or changing one of them calls
// for a new sentence. resetPositionAndSizeText labels the way back from what is remembered here.
QString positionAndSizeHintText() {
  return pick(
      {.en = "Drag the edges to resize and drag to move; it stays where you leave it. "
             "Hover to show the controls.",
       .ko = "가장자리를 끌어 크기, 끌어서 위치를 바꾸면 기억합니다. 마우스를 올리면 조작 "
             "막대가 나옵니다.",
       .ja = "端をドラッグで大きさ、ドラッグで位置を変えられ、次回も同じ場所に出ます。"
             "マウスを乗せると操作バーが出ます。",
       .zh = "拖边缘改大小、拖动换位置，松手就记住，下次还在那里。鼠标移上去会出现控制条。"});
}

QString resetPositionAndSizeText() {
  return pick({.en = "Reset position and size",
               .ko = "위치와 크기 초기화",
               .ja = "位置と大きさを戻す",
               .zh = "恢复默认位置和大小"});
}

QString textSizeHintText() {
  return pick({.en = "Size of the captions and the answer; the translation is one step smaller.",
               .ko = "자막과 답변의 글자 크기. 번역은 한 단계 작습니다.",
               .ja = "字幕と回答の文字サイズ。訳文は一段小さくなります。",
               .zh = "字幕和回答的字号，原文用这个大小，译文小一号。"});
}

// The unit is a sentence, not a row on screen, whatever the name suggests. Original and
// translation count as one: a setting of 2 keeps two originals with their two translations, and
// these may fill more than four rows because long sentences wrap and are not cut.
QString lineCountHintText() {
  return pick(
      {.en = "How many sentences (original + translation) to keep; each wraps in full, "
             "never cut. Older ones scroll up.",
       .ko = "남길 문장 수(원문+번역). 각 문장은 잘리지 않고 줄바꿈되며 오래된 것은 위로 "
             "올라갑니다.",
       .ja = "残す文の数（原文＋訳文）。各文は省略せず折り返して表示し、古いものは上へ流れます。",
       .zh = "最多留几句原文 + 译文；每句完整换行显示，不截断。放不下时旧的往上滚。"});
}

// Mentions displays without a notch because a user could otherwise think that one is required. The
// choice it introduces is which screen to use.
QString screenChoiceHintText() {
  return pick(
      {.en = "Works with external displays (no notch) too — pick which screen it appears on.",
       .ko = "외장 디스플레이(노치 없음)에서도 쓸 수 있습니다. 나올 화면을 고르세요.",
       .ja = "外付けディスプレイ（ノッチなし）でも使えます。どの画面に出すか選べます。",
       .zh = "接了外接显示器（没有刘海）也能用，选在哪块屏幕上出现。"});
}

// The closing words matter to the user: settings are stored per place, so a text size chosen for
// one position does not carry over to another. If storage ever becomes shared, that part has to
// go.
QString layoutEditorHintText() {
  return pick({.en = "Choose what shows, in what order, text size, panel size and transparency — "
                     "saved per place.",
               .ko = "표시할 항목, 순서, 글자 크기, 크기, 투명도. 위치마다 따로 저장됩니다.",
               .ja = "表示する項目・順序・文字サイズ・大きさ・透明度。場所ごとに保存されます。",
               .zh = "决定显示哪些内容、先后顺序、字号、大小和透明度；每种位置各存一份。"});
}

QString backgroundTransparencyText() {
  return pick({.en = "Background transparency",
               .ko = "배경 투명도",
               .ja = "背景の透明度",
               .zh = "背景透明度"});
}

// Gives no figure for when the outline appears, only "very clear". The threshold can therefore be
// tuned without touching the translations.
QString backgroundTransparencyHintText() {
  return pick(
      {.en = "Only the background changes; text stays solid, with an outline when it gets very "
             "clear.",
       .ko = "배경만 바뀌고 글자는 항상 또렷합니다. 너무 투명하면 테두리가 붙습니다.",
       .ja = "背景だけが変わり、文字は常にはっきり。透明すぎると縁取りが付きます。",
       .zh = "只调背景，文字始终清楚；太透时文字会自动加描边。"});
}

// Sample content, not a label: it is a whole sentence with a full stop, as a user might write
// about their own strengths.
QString sampleStrengthText() {
  return pick({.en = "Good at coordinating, keeps the team moving.",
               .ko = "조율에 강해 팀을 앞으로 이끕니다.",
               .ja = "調整が得意で、チームを前に進めます。",
               .zh = "擅长协调，能让团队顺利推进。"});
}

QString skipForNowText() {
  return pick(
      {.en = "Skip for now", .ko = "나중에 하기", .ja = "あとで設定する", .zh = "跳过，以后再说"});
}

// Refers to the Next button by its visible name: 다음 in Korean, 「次へ」 in Japanese and 「下一步」 in
// Chinese. The names must match the button's label. The advice to just continue also relies on
// both languages being chosen beforehand; with an empty selection it would mislead.
QString onboardingLanguagesIntroText() {
  return pick(
      {.en = "What do they speak, and what do you want to read? We've picked for you — if "
             "unsure, just tap Next.",
       .ko = "상대가 쓰는 언어와 읽고 싶은 언어는? 이미 골라 두었으니 모르겠으면 그냥 다음을 "
             "누르세요.",
       .ja = "相手の言語と、読みたい言語は？すでに選んであるので、迷ったらそのまま「次へ」。",
       .zh = "对方说什么话，你想看成什么话？已经替你选好了，不确定就直接点「下一步」。"});
}

// Lists the same three kinds of speaker as sourceLanguageHintText, so keep the terms alike if one
// of them is reworded.
QString otherSideLabelText() {
  return pick({.en = "The interviewer, client or other side",
               .ko = "면접관·고객·회의 상대",
               .ja = "面接官・お客様・会議の相手",
               .zh = "面试官、客户或开会的对方"});
}

QString targetLanguageDefaultText() {
  return pick({.en = "Follows your computer's language by default",
               .ko = "기본은 컴퓨터의 시스템 언어",
               .ja = "初期値はコンピュータのシステム言語",
               .zh = "默认跟你电脑的系统语言一样"});
}

QString practiceUseNoteText() {
  return pick(
      {.en = "Orvane is for interview practice and learning. In a real interview, follow the "
             "company's rules.",
       .ko = "Orvane는 면접 연습과 학습용입니다. 실제 면접에서는 상대 회사의 규정을 따라 주세요.",
       .ja =
           "Orvane "
           "は面接の練習と学習のためのアプリです。本番の面接では、先方企業の規定に従ってください。",
       .zh = "Orvane 用于面试练习和学习。正式面试请遵守对方公司的规定。"});
}

// Makes three statements about data: the profile is stored only on this computer, it is sent to
// the AI when an answer is generated, and the servers do not keep it. They describe behavior that
// lives elsewhere, so a change to storage or to the answer request must be checked against all
// four entries. The text also says that filling in the fields is optional, which means an empty
// profile has to work.
QString profilePrivacyNoteText() {
  return pick(
      {.en = "Fill these in and answers will sound more like you. They're saved only on your "
             "computer; when an answer is generated they're sent to the AI for reference, and our "
             "servers don't keep them. You can skip this — answers may just not match your real "
             "situation. Sorry about that.",
       .ko = "입력하면 답변이 나에게 더 가까워집니다. 정보는 내 컴퓨터에만 저장되며, 답변을 만들 "
             "때 참고용으로 AI에 함께 보내지만 저희 서버에는 저장하지 않습니다. 입력하지 않아도 쓸 "
             "수 있지만 답변이 실제 상황과 다를 수 있으니 양해 부탁드립니다.",
       .ja = "入力すると、回答があなた本人に近くなります。プロフィールはお使いのコンピュータにだけ"
             "保存されます。回答を作るときは参考として AI "
             "に一緒に送りますが、私たちのサーバーには保存しません。入力しなくても使えますが、回答"
             "が実際の状況と違うことがあります。ご了承ください。",
       .zh = "填了这些，回答会更贴近你本人。资料只保存在你的电脑上；生成回答时会一起发给 AI "
             "参考，我们的服务器不保存。不填也可以用，只是回答可能和你的实际情况有出入，请见谅。"});
}

QString resumePasteHintText() {
  return pick({.en = "Paste the text, or import a PDF, Word or text file",
               .ko = "글을 붙여 넣거나 PDF·Word·텍스트 파일 가져오기",
               .ja = "テキストを貼り付けるか、PDF・Word・テキストを読み込み",
               .zh = "粘贴文字，或导入 PDF、Word、文本文件"});
}

QString backgroundPlaceholderText() {
  return pick({.en = "School and major, or a short work history",
               .ko = "학교·전공 또는 경력 요약",
               .ja = "学校・専攻、または職歴の概要",
               .zh = "学校、专业，或工作经历概要"});
}

// The examples are adapted and not translated word for word: English says "bilingual", Korean
// speaks of two languages, and Japanese and Chinese name the pair Chinese and Japanese.
// Differences between entries are therefore no sign of an outdated translation.
QString strengthsPlaceholderText() {
  return pick({.en = "e.g. coordinating people, bilingual",
               .ko = "예: 조율 능력, 2개 국어",
               .ja = "例：調整力、日中バイリンガル",
               .zh = "比如：沟通协调、中日双语"});
}

QString weaknessesPlaceholderText() {
  return pick({.en = "e.g. I overthink; practicing leading with the conclusion",
               .ko = "예: 생각이 많음. 결론부터 말하기 연습 중",
               .ja = "例：考えすぎる。結論から話す練習中",
               .zh = "比如：容易想太多，正在练习先下结论"});
}

QString interestsTitleText() {
  return pick({.en = "Interests / goals",
               .ko = "관심 / 희망 분야",
               .ja = "興味・志望",
               .zh = "兴趣 / 志望方向"});
}

QString interestsPlaceholderText() {
  return pick({.en = "e.g. IT sales; I like travel",
               .ko = "예: IT 영업 희망, 여행을 좋아함",
               .ja = "例：IT営業志望、旅行が好き",
               .zh = "比如：想做 IT 销售，喜欢旅行"});
}

QString selfIntroductionPlaceholderText() {
  return pick({.en = "Two or three sentences about you",
               .ko = "두세 문장으로 자기소개",
               .ja = "2〜3文で自己紹介",
               .zh = "两三句话介绍你自己"});
}

// The path ends in the title that settingsSectionTitle returns for the profile section, typed
// again here as a literal. Because it is not built from that function, a renamed page leaves this
// direction pointing to a name that no longer exists.
QString allOptionalNoteText() {
  return pick({.en = "All optional. Change it later in Settings → My profile.",
               .ko = "모두 선택 사항입니다. 나중에 ‘설정 → 내 프로필’에서 바꿀 수 있습니다.",
               .ja = "すべて任意です。あとから「設定 → マイプロフィール」で変更できます。",
               .zh = "全部选填。以后可以在「设置 → 我的资料」里改。"});
}

QString permissionsTitleText() {
  return pick({.en = "Check what Orvane hears",
               .ko = "Orvane이 듣는 소리 확인",
               .ja = "Orvane が聞く音を確認",
               .zh = "确认 Orvane 能听到的声音"});
}

// Says that no permission prompt will appear, since on Linux access to sound comes through the
// sound server. The wording is tied to that platform.
QString permissionsIntroText() {
  return pick(
      {.en = "Orvane has to hear the audio to give you captions and answers. Linux asks for no "
             "permission: the sound server gives access to computer audio and the microphone.",
       .ko = "Orvane은 소리를 들어야 자막과 답변을 드릴 수 있습니다. Linux는 권한을 묻지 않으며, "
             "사운드 서버가 컴퓨터 오디오와 마이크에 접근하게 해 줍니다.",
       .ja = "Orvane は音を聞いて字幕と回答を出します。Linux "
             "では許可を求められません。サウンドサーバーがコンピュータの音声とマイクを使えるように"
             "します。",
       .zh = "Orvane 需要听到声音，才能给你字幕和回答。Linux "
             "不会询问权限：声音服务器提供电脑音频和麦克风的访问。"});
}

// This text and the two after it, for the microphone and for speech recognition, have the same
// shape: a short phrase without a full stop in all four languages. Keep the shape when editing
// one, or a list of them will look uneven.
QString systemAudioPermissionText() {
  return pick({.en = "Hears sound playing on this computer, like the other side in a video call",
               .ko = "화상 통화의 상대처럼 이 컴퓨터에서 재생되는 소리를 듣습니다",
               .ja = "ビデオ通話の相手など、このコンピュータで再生される音を聞きます",
               .zh = "听这台电脑上播放的声音，比如视频通话中的对方"});
}

QString microphonePermissionText() {
  return pick({.en = "Hears sound around you, like a face-to-face talk",
               .ko = "주변 소리(대면 대화 등)를 듣습니다",
               .ja = "身の回りの音（対面の会話など）を聞き取ります",
               .zh = "听你身边的声音，比如面对面的对话"});
}

QString speechRecognitionPermissionText() {
  return pick({.en = "Turns what it hears into text",
               .ko = "들은 소리를 글자로 바꿉니다",
               .ja = "聞き取った音を文字にします",
               .zh = "把听到的声音变成文字"});
}

// Gives the user a way on when no sound arrives. The path repeats the title of the more section in
// each language, 더 보기, その他 and 更多, followed by the name of the troubleshooting block on that page.
QString permissionsSkipNoteText() {
  return pick({.en = "You can skip this: nothing needs allowing on Linux. If no sound arrives, "
                     "check the sound settings, or Settings → More → Troubleshooting.",
               .ko = "건너뛰어도 됩니다. Linux에서는 허용할 것이 없습니다. 소리가 들어오지 않으면 "
                     "사운드 설정이나 설정 → 더 보기 → 문제 해결을 확인하세요.",
               .ja = "スキップできます。Linux "
                     "では許可するものはありません。音が届かないときは、サウンド設定か 設定 → "
                     "その他 → トラブル対処 を確認してください。",
               .zh = "可以跳过：Linux 上不需要授权。如果没有声音，请检查声音设置，或 设置 → 更多 → "
                     "故障排除。"});
}

// Talks about computer audio and not about screen recording, whatever the name says. The check it
// asks for is that both outputs are the same: if sound plays through the speakers while the app
// listens to a headset output, nothing arrives.
QString screenRecordingPermissionHintText() {
  return pick(
      {.en = "Linux asks for no permission to hear computer audio. If nothing arrives, check in "
             "the sound settings that the output Orvane listens to is the one playing, then come "
             "back here.",
       .ko = "Linux는 컴퓨터 오디오를 듣는 데 권한을 묻지 않습니다. 소리가 들어오지 않으면 사운드 "
             "설정에서 Orvane이 듣는 출력이 지금 재생 중인 출력인지 확인한 뒤 여기로 돌아오세요.",
       .ja = "Linux "
             "ではコンピュータの音声を聞くのに許可は要りません。音が届かないときは、サウンド設定で "
             "Orvane が聞く出力が再生中の出力か確かめてから、ここに戻ってください。",
       .zh = "Linux 听电脑音频不需要权限。如果没有声音，请在声音设置中确认 Orvane "
             "收听的输出就是正在播放的输出，然后回到这里。"});
}

// Reports a state as fact, and nothing here tests it. Show it only after the caller has found that
// computer audio can be used.
QString systemAudioAllowedText() {
  return pick({.en = "Computer audio is already available.",
               .ko = "컴퓨터 오디오를 이미 쓸 수 있습니다.",
               .ja = "コンピュータの音声はすでに使えます。",
               .zh = "电脑音频已经可以使用。"});
}

QString listenSourceTitleText() {
  return pick({.en = "What to listen to",
               .ko = "어떤 소리를 들을지",
               .ja = "どの音を聞くか",
               .zh = "听哪里的声音"});
}

QString mishearingFixTitleText() {
  return pick({.en = "Fixing mishearings",
               .ko = "잘못 들은 말 고치기",
               .ja = "聞き間違いの補正",
               .zh = "听错时的纠正"});
}

// The number three is written into the text, so adding or removing one of these options means
// editing all four entries. It also quotes the setting "Audio input" and its value "Computer
// audio". With that value the two speakers arrive by different routes, the other side from the
// computer and the user from the microphone.
QString ownVoiceOptionsNoteText() {
  return pick(
      {.en = "These three apply only when Audio input is “Computer audio”: they come from "
             "the computer, you come from the microphone.",
       .ko = "이 세 가지는 ‘오디오 입력’이 ‘컴퓨터 오디오’일 때만 쓰입니다. 상대는 컴퓨터에서, "
             "나는 마이크에서 들어옵니다.",
       .ja = "この3つは「オーディオ入力」が「コンピュータの音声」のときだけ使います（相手はパソコン"
             "から、自分はマイクから）。",
       .zh = "这三项只在「音频输入」选「电脑音频」时有用：对方从电脑里出声，你从麦克风进来。"});
}

// Names just the online step, while mishearingFixTitleText is the broader heading. The two read
// almost alike, so take care not to swap them.
QString onlineCorrectionTitleText() {
  return pick({.en = "Fix mishearings online",
               .ko = "잘못 들었을 때 온라인 교정",
               .ja = "聞き間違いをオンラインで補正",
               .zh = "听不准时联网纠错"});
}

QString onlineCorrectionHintText() {
  // The 1.2 seconds is literal text and must equal the time limit that the correction really uses:
  // a reply after 1.0 s can still replace the sentence, one after 1.5 s leaves the original. In
  // the Japanese entry the number is split across two literals, "1." and "2秒", so a search for 1.2
  // does not find it there.
  return pick(
      {.en = "When a sentence is unclear, the likely spellings and the last few lines go to the "
             "cloud to pick the best one; if there's no reply in 1.2 s the original is kept. "
             "Applies from the next session.",
       .ko = "잘 안 들릴 때 후보와 앞의 몇 줄을 클라우드로 보내 가장 알맞은 것을 고릅니다. 1.2초 "
             "안에 답이 없으면 원래대로. 다음 듣기부터 적용됩니다.",
       .ja = "聞き取りが不確かなとき、候補と直前の数行をクラウドに送り、最も合うものを選びます。1."
             "2秒以内に返らなければ元のまま。次回の収音から有効。",
       .zh = "一句话听不准时，把几个可能的写法和前几句发到云端，选最像的一句；1.2 "
             "秒内没回就用原来的。重新开始收音后生效。"});
}

QString answerTimingTitleText() {
  return pick({.en = "When to write answers",
               .ko = "답변을 만드는 시점",
               .ja = "回答を作るタイミング",
               .zh = "回答什么时候写"});
}

// Quotes the two choices and the Generate button by their visible names, so these must match the
// controls. The modes differ in what starts the writing: the end of the question in "Auto", the
// user's press in "Tap", where matching questions appear first.
QString answerTimingHintText() {
  return pick(
      {.en = "“Auto”: the answer is ready as soon as they finish asking. “Tap”: shows matching "
             "questions first; the answer is written when you tap Generate.",
       .ko = "‘자동’: 상대가 질문을 마치면 바로 답변을 씁니다. ‘탭’: 관련 질문만 먼저 보이고 "
             "‘답변 생성’을 누르면 씁니다.",
       .ja = "「自動」：相手が質問し終えるとすぐ回答を作成。「タップ」：関連する質問だけ表示し、"
             "「回答を生成」を押すと作成。",
       .zh = "「自动」：对方一问完就写好回答。「点击」：先只显示相关题目，你点「生成回答」才写。"});
}

QString troubleshootingNoteText() {
  return pick({.en = "Only needed when something goes wrong",
               .ko = "문제가 있을 때만 바꾸세요",
               .ja = "問題があるときだけ変更してください",
               .zh = "出问题时才需要动这些"});
}

// Holds three statements to check when storage or startup changes: data stays on this computer,
// keys are in the system keyring, and audio goes to the cloud only after the user starts. Sending
// audio earlier, for instance to warm up a connection, would break the last one.
QString privacyNoteText() {
  return pick({.en = "Privacy: your data stays on this computer and keys in the system keyring; "
                     "audio goes to the cloud only after you start.",
               .ko = "개인정보: 데이터는 이 컴퓨터에, 키는 시스템 키링에 저장되며 시작한 뒤에만 "
                     "음성을 클라우드로 보냅니다.",
               .ja = "プライバシー：データはこのコンピュータに、キーはシステムのキーリングに保存。"
                     "開始後にだけ音声をクラウドへ送ります。",
               .zh = "隐私：资料存在这台电脑，密钥在系统密钥环；开始后才把声音发给云端。"});
}

QString aiAnswersNoteText() {
  return pick(
      {.en = "AI answers are suggestions: check them against your real experience and follow the "
             "interview's rules.",
       .ko = "AI 답변은 참고용입니다. 실제 경험으로 확인하고 면접·행사 규칙을 지켜 주세요.",
       .ja = "AI の回答は参考です。ご自身の経験で確かめ、面接や主催者のルールを守ってください。",
       .zh = "AI 回答仅供参考，请按自己的真实经历核实，并遵守面试和活动方的规则。"});
}

// Three names in one string, divided by middle dots, so separate links need their own texts or a
// split at the dots. Keep the order equal in all languages if a caller relies on it. The first
// item refers to Japan's law on specified commercial transactions, which the English entry
// shortens.
QString legalLinksText() {
  return pick({.en = "Commercial transactions · Terms · Privacy",
               .ko = "특정상거래법 · 이용약관 · 개인정보",
               .ja = "特定商取引法 · 利用規約 · プライバシー",
               .zh = "特定商取引法 · 条款 · 隐私"});
}

QString dataLocationTitleText() {
  return pick({.en = "Where data is stored",
               .ko = "데이터 위치",
               .ja = "データの保存場所",
               .zh = "数据位置"});
}

QString replayGuideText() {
  return pick({.en = "Replay the guide",
               .ko = "안내 다시 보기",
               .ja = "ガイドをもう一度見る",
               .zh = "重新查看引导"});
}

// The 3 is fixed in the sentence, whereas onboardingStepText gets its total from the caller.
// Adding a fourth step would therefore update the counter but not this hint. The topics are listed
// in the order languages, permissions, profile, and should follow the guide.
QString replayGuideHintText() {
  return pick({.en = "Walk through the 3 steps again: languages, permissions, about you.",
               .ko = "3단계 안내를 다시 봅니다: 언어, 권한, 내 정보.",
               .ja = "3ステップのガイドをもう一度：言語、権限、プロフィール。",
               .zh = "再走一遍 3 步引导：选语言、开权限、填资料。"});
}

}  // namespace orvane::UIText
