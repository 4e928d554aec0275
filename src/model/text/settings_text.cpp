/*
 * Supplies the words of the settings pages: labels, help texts, status words and shortcut titles.
 * Nearly every function hands its English, Korean, Japanese and Chinese wording to pick() and
 * returns the result, and nothing is stored here between calls. The functions do not depend on
 * call order, but the texts depend on each other: several help texts quote an option label or
 * state a default in prose, so a changed label or default has to be followed through in all four
 * languages.
 */
#include "model/text/settings_text.h"

#include "model/text/ui_text_support.h"

namespace orvane::SettingsText {

using ui_text::pick;

// Japanese is given as nullopt, so pick() receives no Japanese wording for this text. The
// designators follow the order en, ko, ja, zh, as C++ requires them to match the order in which
// the fields are declared.
QString stopCaptureFirst() {
  return pick({.en = "Stop capture before changing this setting.",
               .ko = "이 설정을 바꾸려면 먼저 캡처를 중지하세요.",
               .ja = std::nullopt,
               .zh = "更改此设置前请停止采集。"});
}

// Quotes the labels of computerAudioOption() and microphoneOption() in each language, so rename
// them together. Adjacent literals are joined with nothing between them: the English and Korean
// pieces carry their own space at the break, while the Japanese and Chinese ones need none.
QString audioInputHelp() {
  return pick({.en = "Choose “Computer Audio” to hear what plays on this computer (video calls, "
                     "lectures); choose “Microphone” to hear the room (face to face).",
               .ko = "‘컴퓨터 오디오’는 이 컴퓨터에서 나오는 소리(화상 회의·강의), ‘마이크’는 "
                     "주변 소리(대면)를 듣습니다.",
               .ja = "「コンピュータの音声」はこのコンピュータから出る音（ビデオ会議・授業）、"
                     "「マイク」は周りの音（対面）を聞き取ります。",
               .zh =
                   "选「电脑音频」听这台电脑里放出来的声音（视频会议、网课）；选「麦克风」听麦克风"
                   "收到的声音（面对面）。"});
}

QString microphoneOnlyNote() {
  return pick({.en = "Available only when microphone input is selected.",
               .ko = "마이크 입력을 선택했을 때 사용할 수 있습니다.",
               .ja = "マイク入力を選択したときに使用できます。",
               .zh = "仅在选择麦克风输入时可用。"});
}

// Explains why a device choice has no effect: computer audio is what this machine plays, so no
// microphone device is involved. It also names the way out, which is to switch the audio input.
QString microphoneDeviceUnusedNote() {
  return pick({.en = "Not used for Computer Audio, which plays on this computer. Switch the audio "
                     "input to Microphone to choose a device.",
               .ko = "컴퓨터 오디오는 이 컴퓨터에서 재생되는 소리라 마이크 장치를 사용하지 "
                     "않습니다. 장치를 선택하려면 오디오 입력을 마이크로 바꾸세요.",
               .ja = "コンピュータの音声はこのコンピュータで再生される音なので、マイクデバイスを"
                     "使用しません。デバイスを選ぶには入力をマイクに切り替えてください。",
               .zh = "电脑音频是这台电脑播放的声音，不使用麦克风设备。要选择设备，请将音频输入切换"
                     "为麦克风。"});
}

// Briefings and interviews have separate labels because their help texts state opposite defaults,
// on here and off for interviews.
QString recordMyVoiceInBriefings() {
  return pick({.en = "Also record my voice in briefings",
               .ko = "설명회에서 내 목소리도 녹음",
               .ja = "説明会では自分の声も録音",
               .zh = "说明会时也录下我的声音"});
}

// The default "on" is fixed text and is not read from the setting, so a change of the default must
// be repeated here. The words for "them" and "me" are quoted as line marks and should agree with
// the marks shown in the transcript.
QString recordMyVoiceInBriefingsHelp() {
  return pick({.en = "On by default. Records only while listening and stops when you stop. Each "
                     "line is marked “them” or “me”.",
               .ko = "기본은 켜짐. 듣는 동안만 녹음하고 멈추면 꺼집니다. 각 줄에 ‘상대’ 또는 "
                     "‘나’가 표시됩니다.",
               .ja = "初期値はオン。収音中だけ録音し、停止すると止まります。各行に「相手」か"
                     "「自分」が付きます。",
               .zh = "默认开着。只在开始收音后才录，停止就关。每句会标上是「对方」还是「我」。"});
}

QString recordMyVoiceInInterviews() {
  return pick({.en = "Also record my voice in interviews",
               .ko = "면접에서 내 목소리도 녹음",
               .ja = "面接では自分の声も録音",
               .zh = "面试时也录下我的声音"});
}

// States the default "off" as fixed text. The rest answers the likely worry that recording
// yourself changes the answers: they still follow the other side's questions, and your own words
// count as already covered.
QString recordMyVoiceInInterviewsHelp() {
  return pick(
      {.en = "Off by default. Answers still respond only to their questions; what you said counts "
             "as already covered, and helps the review afterwards.",
       .ko = "기본은 꺼짐. 답변은 계속 상대의 질문에만 맞추고, 내가 한 말은 ‘이미 말한 "
             "내용’으로 복기에 쓰입니다.",
       .ja = "初期値はオフ。回答は引き続き相手の質問にだけ対応し、あなたの発言は「話し済みの内容」"
             "として振り返りに使われます。",
       .zh = "默认关着。开了以后，回答仍然只针对对方的提问；你说过的话会当作「已经讲过的内容」，"
             "复盘时也用得上。"});
}

QString removeMicrophoneEcho() {
  return pick({.en = "Remove echo from the microphone",
               .ko = "마이크 에코 제거",
               .ja = "マイクのエコーを除去",
               .zh = "去掉麦克风里的回声"});
}

// Describes the effect as dropping a repeated line, not as filtering sound. The condition comes
// first because the echo arises when the speakers play the other voice into the microphone, which
// headphones prevent.
QString removeMicrophoneEchoHelp() {
  return pick({.en = "Turn on when you're not wearing headphones: if their voice leaks from the "
                     "speakers into your mic, the repeated line is dropped.",
               .ko = "헤드폰을 안 쓸 때 켜세요. 상대 목소리가 스피커에서 마이크로 들어가 중복된 "
                     "줄을 지웁니다.",
               .ja =
                   "ヘッドホンを使わないときにオン。相手の声がスピーカーからマイクに入って重複した"
                   "行を取り除きます。",
               .zh = "没戴耳机时开：对方的声音从喇叭传出来又被麦克风收到，重复的那句会被去掉。"});
}

QString transcribeOnlyNote() {
  return pick({.en = "The speech recognizer shows original captions only in Transcribe mode.",
               .ko = "음성 인식기는 전사 모드에서 원문 자막만 표시합니다.",
               .ja = "音声認識は文字起こしモードでは原文字幕のみを表示します。",
               .zh = "语音识别在转写模式下只显示原文字幕。"});
}

// Explains the two modes by what appears on screen, original with translation or original alone,
// so the reader need not know the term transcribe.
QString outputModeHelp() {
  return pick({.en = "“Translate” shows the original and the translation; “Transcribe only” shows "
                     "just what they said.",
               .ko = "‘번역’은 원문과 번역문을, ‘받아쓰기만’은 상대가 한 말만 보여 줍니다.",
               .ja = "「翻訳」は原文と訳文の両方、「文字起こしのみ」は相手の原文だけを表示します。",
               .zh = "选「翻译」会同时看到原话和译文；选「仅转写」只看对方说的原话。"});
}

QString checkInSettings() {
  return pick(
      {.en = "Check in Settings", .ko = "설정에서 확인", .ja = "設定で確認", .zh = "在设置中确认"});
}

QString myOwnVoiceTitle() {
  return pick({.en = "My own voice", .ko = "내 목소리", .ja = "自分の声", .zh = "我自己的声音"});
}

QString audioInputTitle() {
  return pick({.en = "Audio Input", .ko = "오디오 입력", .ja = "オーディオ入力", .zh = "音频输入"});
}

QString inputDeviceTitle() {
  return pick({.en = "Input Device", .ko = "입력 장치", .ja = "入力デバイス", .zh = "输入设备"});
}

// Shares its Korean, Japanese and Chinese wording with systemAudioRecordingTitle(). The English
// differs in the capital of "Audio", so the two stay separate strings.
QString computerAudioOption() {
  return pick({.en = "Computer Audio",
               .ko = "컴퓨터 오디오",
               .ja = "コンピュータの音声",
               .zh = "电脑音频"});
}

// Also serves as the title of the microphone status through microphoneTitle(), so an edit here
// changes both places.
QString microphoneOption() {
  return pick({.en = "Microphone", .ko = "마이크", .ja = "マイク", .zh = "麦克风"});
}

QString transcriptGroupTitle() {
  return pick({.en = "Transcript", .ko = "기록", .ja = "記録", .zh = "记录"});
}

QString aboutGroupTitle() {
  return pick(
      {.en = "About Orvane", .ko = "Orvane 정보", .ja = "Orvane について", .zh = "关于 Orvane"});
}

QString shortcutsLabel() {
  return pick({.en = "Shortcuts", .ko = "단축키", .ja = "ショートカット", .zh = "快捷键"});
}

QString troubleshootingLabel() {
  return pick({.en = "Troubleshooting", .ko = "문제 해결", .ja = "困ったとき", .zh = "排查问题"});
}

QString outputModeTitle() {
  return pick({.en = "Output Mode", .ko = "출력 모드", .ja = "出力モード", .zh = "输出模式"});
}

// Names what is shown, whereas transcribeOption() names the mode to choose. The two are worded
// separately in all four languages.
QString originalOnlyValue() {
  return pick({.en = "Original only", .ko = "원문만", .ja = "原文のみ", .zh = "仅原文"});
}

// Japanese is nullopt here as well, although transcribeOption() next to it has Japanese wording.
QString translateOption() {
  return pick({.en = "Translation", .ko = "번역", .ja = std::nullopt, .zh = "翻译"});
}

QString transcribeOption() {
  return pick({.en = "Transcribe Only", .ko = "전사만", .ja = "文字起こしのみ", .zh = "仅转写"});
}

QString permissionsGroupTitle() {
  return pick({.en = "Permissions", .ko = "권한", .ja = std::nullopt, .zh = "权限"});
}

QString requiredAssetsGroupTitle() {
  return pick({.en = "Required Assets", .ko = "필요 자산", .ja = std::nullopt, .zh = "必需资源"});
}

QString versionTitle() {
  return pick({.en = "Version", .ko = "버전", .ja = "バージョン", .zh = "版本"});
}

// Says that the package name and any error show "here", so the text is true only beside the place
// where both are displayed.
QString languagePackFootnote() {
  return pick(
      {.en = "Language packs are system packages installed on this computer; size depends on "
             "the language. The package to install and any error show here.",
       .ko = "언어 팩은 이 컴퓨터에 설치하는 시스템 패키지이며 크기는 언어마다 다릅니다. "
             "설치할 패키지와 오류가 여기에 표시됩니다.",
       .ja = "言語パックはこのコンピュータにインストールするシステムパッケージで、サイズは言語に"
             "よって異なります。インストールするパッケージとエラーはここに表示されます。",
       .zh = "语言包是安装在这台电脑上的系统软件包，大小因语言而不同。需要安装的软件包和出错原因都"
             "显示在这里。"});
}

QString allowedState() {
  return pick({.en = "Allowed", .ko = "허용됨", .ja = "許可済み", .zh = "已允许"});
}

// Kept apart from restrictedState() and notRequestedState(), so that a refusal, a restriction and
// a request not yet made read differently.
QString notAllowedState() {
  return pick({.en = "Not Allowed", .ko = "허용 안 됨", .ja = "未許可", .zh = "未允许"});
}

// Names missing hardware and not a permission, so the user does not go looking for a switch to
// turn on.
QString noMicrophoneState() {
  return pick({.en = "No Microphone", .ko = "마이크 없음", .ja = "マイクなし", .zh = "没有麦克风"});
}

QString restrictedState() {
  return pick({.en = "Restricted", .ko = "제한됨", .ja = "制限あり", .zh = "受限"});
}

QString notRequestedState() {
  return pick({.en = "Not Requested", .ko = "요청 전", .ja = "未要求", .zh = "尚未请求"});
}

QString soundServerTitle() {
  return pick(
      {.en = "Sound server", .ko = "사운드 서버", .ja = "サウンドサーバー", .zh = "声音服务"});
}

// Tells the user that this entry reports whether the sound server answers. Linux asks for no
// permission here, so there is nothing to grant.
QString soundServerDetail() {
  return pick({.en = "Needed to hear the computer's audio. Linux asks for no permission; this "
                     "shows whether the sound server answers.",
               .ko = "컴퓨터 소리를 들으려면 필요합니다. Linux는 권한을 묻지 않으며, 여기서는 "
                     "사운드 서버가 응답하는지 보여 줍니다.",
               .ja = "コンピュータの音声を聞き取るときに必要です。Linux では許可は不要で、ここでは"
                     "サウンドサーバーが応答するかを表示します。",
               .zh = "要听电脑里的声音时需要。Linux 不需要授权；这里显示声音服务有没有响应。"});
}

QString systemAudioRecordingTitle() {
  return pick({.en = "Computer audio",
               .ko = "컴퓨터 오디오",
               .ja = "コンピュータの音声",
               .zh = "电脑音频"});
}

// Promises a button for checking again when the server does not answer, so this text and the
// condition for that button must change together.
QString systemAudioRecordingDetail() {
  // The button shows only while the sound server does not answer.
  return pick({.en = "The sound server records what the computer plays. When it does not answer, "
                     "a button here checks again.",
               .ko = "사운드 서버가 컴퓨터에서 재생되는 소리를 녹음합니다. 서버가 응답하지 않으면 "
                     "여기에 다시 확인하는 버튼이 나타납니다.",
               .ja = "サウンドサーバーがコンピュータで再生される音を録音します。応答しないときは、"
                     "ここに確認し直すボタンが表示されます。",
               .zh = "声音服务会录下电脑播放的声音；它没有响应时，这里会出现重新检查的按钮。"});
}

// Reuses the option label, so the status entry and the input choice cannot drift apart in any
// language.
QString microphoneTitle() { return microphoneOption(); }

// The Korean, Japanese and Chinese texts quote the words shared by the two "record my voice"
// labels, for briefings and for interviews. The English paraphrases them, so a change of those
// labels touches three of the four texts here.
QString microphoneDetail() {
  return pick({.en = "Needed when listening through the microphone or recording your own voice. "
                     "Used only while listening.",
               .ko = "마이크로 들을 때나 ‘내 목소리도 녹음’을 켰을 때 필요합니다. 듣는 동안만 "
                     "사용합니다.",
               .ja = "マイクで聞き取るとき、または「自分の声も録音」をオンにしたときに必要です。"
                     "収音中だけ使います。",
               .zh = "要用麦克风听声音，或者开了「也录下我的声音」时需要。只在收音时使用。"});
}

QString speechRecognitionTitle() {
  return pick({.en = "Speech Recognition", .ko = "음성 인식", .ja = "音声認識", .zh = "语音识别"});
}

// Gives the consequence first, no captions without it, and then says what the status means:
// whether a speech model is installed, not whether a permission was granted.
QString speechRecognitionDetail() {
  return pick({.en = "Needed to turn sound into text; without it there are no captions; shows "
                     "whether a speech model is installed.",
               .ko = "소리를 글자로 바꾸는 데 필요합니다. 없으면 자막이 나오지 않습니다. 음성 "
                     "모델이 설치되어 있는지 보여 줍니다.",
               .ja = "音を文字にするために必要です。ないと字幕が出ません。音声モデルがインストール"
                     "されているかを表示します。",
               .zh = "把声音变成文字时需要，没有就没有字幕；这里显示有没有装好语音模型。"});
}

// Makes clear that the statuses are reports from the sound server and the speech models, not
// settings that can be changed at this spot.
QString permissionStatusFootnote() {
  return pick({.en = "This only shows what the sound server and the speech models report.",
               .ko = "여기서는 사운드 서버와 음성 모델이 알려 주는 상태만 보여 줍니다.",
               .ja = "ここではサウンドサーバーと音声モデルの状態だけを表示します。",
               .zh = "这里只显示声音服务和语音模型的情况。"});
}

QString refreshStatus() {
  return pick(
      {.en = "Refresh Status", .ko = "상태 새로고침", .ja = "状態を更新", .zh = "刷新状态"});
}

QString checkingState() {
  return pick({.en = "Checking", .ko = "확인 중", .ja = "確認中", .zh = "正在检查"});
}

QString installedState() {
  return pick({.en = "Installed", .ko = "설치됨", .ja = "インストール済み", .zh = "已安装"});
}

// Describes a state, as downloadingState() does, while downloadButton() is the action. Japanese
// tells the three apart by what follows the same word, so they cannot share one string.
QString downloadNeededState() {
  return pick({.en = "Download Needed",
               .ko = "다운로드 필요",
               .ja = "ダウンロードが必要",
               .zh = "需要下载"});
}

QString downloadingState() {
  return pick({.en = "Downloading", .ko = "다운로드 중", .ja = "ダウンロード中", .zh = "正在下载"});
}

QString unsupportedState() {
  return pick({.en = "Unsupported", .ko = "미지원", .ja = "未対応", .zh = "不支持"});
}

QString unavailableState() {
  return pick({.en = "Unavailable", .ko = "사용 불가", .ja = "利用不可", .zh = "不可用"});
}

// Means that the check itself failed, which says nothing about whether the item is installed. That
// is why it differs from unavailableState() and unsupportedState().
QString checkFailedState() {
  return pick({.en = "Check Failed", .ko = "확인 실패", .ja = "確認失敗", .zh = "检查失败"});
}

QString reopenButton() {
  return pick({.en = "Reopen", .ko = "다시 열기", .ja = "開き直す", .zh = "重新打开"});
}

QString downloadButton() {
  return pick({.en = "Download", .ko = "다운로드", .ja = "ダウンロード", .zh = "下载"});
}

QString retryButton() {
  return pick({.en = "Retry", .ko = "다시 시도", .ja = "再試行", .zh = "重试"});
}

QString menuShortcutsGroupTitle() {
  return pick({.en = "Menu bar and windows",
               .ko = "메뉴 막대와 창",
               .ja = "メニューバーとウインドウ",
               .zh = "菜单栏与窗口"});
}

// The brackets carry the scope: these shortcuts work anywhere, but just while the panel shows. If
// that scope changes, the title has to change with it.
QString notchAnswerShortcutsGroupTitle() {
  return pick({.en = "Notch answer panel (anywhere while the panel shows)",
               .ko = "노치 답변 패널 (패널이 보이는 동안 어디서나)",
               .ja = "ノッチの回答パネル（パネル表示中はどこでも有効）",
               .zh = "刘海答案面板（面板显示时全局有效）"});
}

// Names both directions because the title stays the same whether or not listening is under way.
// The pause and answer titles below follow the same pattern.
QString startStopShortcutTitle() {
  return pick({.en = "Start / stop listening",
               .ko = "듣기 시작 / 중지",
               .ja = "収音の開始 / 終了",
               .zh = "开始 / 结束收音"});
}

QString pauseResumeShortcutTitle() {
  return pick({.en = "Pause / resume",
               .ko = "일시 정지 / 계속",
               .ja = "一時停止 / 再開",
               .zh = "暂停 / 继续"});
}

QString toggleAnswersShortcutTitle() {
  return pick({.en = "Show / hide answers",
               .ko = "답변 열기 / 닫기",
               .ja = "回答を開く / 閉じる",
               .zh = "打开 / 收起答案"});
}

QString openSettingsShortcutTitle() {
  return pick({.en = "Open settings", .ko = "설정 열기", .ja = "設定を開く", .zh = "打开设置"});
}

// Maps a shortcut's number, 1 to 10, to its title. The numbers are bare ints, so the compiler
// cannot point out a missing case: a new action needs its own case here, and renumbering the
// actions means renumbering these as well.
QString notchAnswerShortcutTitle(int actionId) {
  switch (actionId) {
    case 1:
      return pick({.en = "Expand / collapse",
                   .ko = "펼치기 / 접기",
                   .ja = "展開 / 折りたたむ",
                   .zh = "展开 / 收起"});
    case 2:
      return pick({.en = "Previous question", .ko = "이전 질문", .ja = "前の質問", .zh = "上一题"});
    case 3:
      return pick({.en = "Next question", .ko = "다음 질문", .ja = "次の質問", .zh = "下一题"});
    case 4:
      return pick(
          {.en = "Generate an answer", .ko = "답변 생성", .ja = "回答を生成", .zh = "生成回答"});
    // Actions 5 and 6 turn pages, while 2 and 3 move between questions. The bracketed word marks
    // them as the alternative way to turn a page, in each of the four languages.
    case 5:
      return pick({.en = "Previous page (alternative)",
                   .ko = "이전 페이지 (보조)",
                   .ja = "前のページ（予備）",
                   .zh = "上一页（备用）"});
    case 6:
      return pick({.en = "Next page (alternative)",
                   .ko = "다음 페이지 (보조)",
                   .ja = "次のページ（予備）",
                   .zh = "下一页（备用）"});
    // Actions 7, 8 and 9 quote the name of what they switch to, so a new name there has to be
    // repeated here in each language.
    case 7:
      return pick({.en = "Switch to “Answer”",
                   .ko = "‘답변’으로 전환",
                   .ja = "「回答」に切り替え",
                   .zh = "切到「回答」"});
    case 8:
      return pick({.en = "Switch to “Reverse questions”",
                   .ko = "‘역질문’으로 전환",
                   .ja = "「逆質問」に切り替え",
                   .zh = "切到「逆質問」"});
    case 9:
      return pick({.en = "Switch to “Cheat sheet”",
                   .ko = "‘요약’으로 전환",
                   .ja = "「早見」に切り替え",
                   .zh = "切到「速查」"});
    case 10:
      return pick({.en = "Dig deeper with examples",
                   .ko = "예시로 더 깊이",
                   .ja = "具体例で深掘り",
                   .zh = "深挖举例"});
    // An unknown number, such as 0 or 11, gives an empty string and no error, so a caller can test
    // for isEmpty() before showing a title.
    default:
      return {};
  }
}

}  // namespace orvane::SettingsText
