/*
 * Words the live side of the program: session status, the caption board, window and console
 * labels, saved transcripts, speech models and capture errors. A function joins its arguments into
 * the language versions and hands them to pick, which returns the one to show. Where the Japanese
 * entry is std::nullopt, Japanese users see the English text. Apart from fixTyposButtonTitle,
 * which keeps its first result, the functions hold no state and can be called in any order.
 * Arguments are inserted as given, so a caller wanting a fully translated sentence has to pass
 * text already in the display language.
 */
#include "model/text/ui_text_capture.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::number;
using ui_text::pick;

// Live session status, start and typo fixing.

QString chooseDifferentLanguages() {
  return pick({.en = "Choose different source and target languages to translate.",
               .ko = "번역하려면 원문 언어와 번역 언어를 서로 다르게 선택하세요.",
               .ja = std::nullopt,
               .zh = "请选择不同的源语言和目标语言进行翻译。"});
}

QString translationOffInTranscribeOnly() {
  return pick({.en = "Translation is off in Transcribe Only mode.",
               .ko = "전사 전용 모드에서는 번역이 꺼져 있습니다.",
               .ja = std::nullopt,
               .zh = "仅转写模式下不翻译。"});
}

// The detail comes last, after a colon, and no full stop is added. It should therefore bring its
// own ending if one is wanted; an empty detail leaves the message ending at the colon.
QString couldNotSaveTranscriptLibrary(const QString& detail) {
  return pick({.en = "Could not save transcript library: " + detail,
               .ko = "기록 저장소를 저장할 수 없습니다: " + detail,
               .ja = std::nullopt,
               .zh = "无法保存转写资料库：" + detail});
}

QString translationCancelled() {
  return pick({.en = "Translation cancelled.",
               .ko = "번역을 취소했습니다.",
               .ja = std::nullopt,
               .zh = "已取消翻译。"});
}

// The closing dots differ by language: three full stops in English and Korean, a single ellipsis
// character in Chinese. Code that tests for this text should compare with the function's result,
// not with a literal.
QString translatingPlaceholder() {
  return pick({.en = "Translating...", .ko = "번역 중...", .ja = std::nullopt, .zh = "正在翻译…"});
}

QString checkingMicrophonePermission() {
  return pick({.en = "Checking microphone permission...",
               .ko = "마이크 권한 확인 중...",
               .ja = std::nullopt,
               .zh = "正在检查麦克风权限…"});
}

// Linux has no screen-recording permission; what is checked is the sound server.
QString checkingCaptureAccess() {
  return pick({.en = "Checking the sound server...",
               .ko = "사운드 서버 확인 중...",
               .ja = std::nullopt,
               .zh = "正在检查声音服务…"});
}

QString checkingSpeechPermission() {
  return pick({.en = "Checking speech recognition permission...",
               .ko = "음성 인식 권한 확인 중...",
               .ja = std::nullopt,
               .zh = "正在检查语音识别权限…"});
}

// Covers the time before the asset check has an answer, so it asks for a retry and gives no
// reason. Once the answer is known, downloadRequiredAssetsFirst asks for an installation and
// requiredAssetsUnavailable reports a cause.
QString stillCheckingLanguageAssets() {
  return pick({.en = "Still checking local language assets. Try again in a moment.",
               .ko = "아직 로컬 언어 자산을 확인하는 중입니다. 잠시 후 다시 시도하세요.",
               .ja = std::nullopt,
               .zh = "仍在检查本地语言资源，请稍后再试。"});
}

// Language packages come from the system's package manager: nothing is downloaded here.
QString downloadRequiredAssetsFirst() {
  return pick({.en = "Install the required language packages before starting.",
               .ko = "시작하기 전에 필요한 언어 패키지를 설치하세요.",
               .ja = "開始する前に必要な言語パッケージをインストールしてください。",
               .zh = "开始前请先安装所需的语言包。"});
}

// The title follows the colon in all four versions, so it reads best as a bare name, such as
// "Installing: Japanese", without a sentence around it.
QString installingModelAssets(const QString& title) {
  return pick({.en = "Installing: " + title,
               .ko = "설치 중: " + title,
               .ja = "インストール中：" + title,
               .zh = "正在安装：" + title});
}

QString requiredAssetsUnavailable(const QString& detail) {
  return pick({.en = "Required language assets are unavailable: " + detail,
               .ko = "필요한 언어 자산을 사용할 수 없습니다: " + detail,
               .ja = std::nullopt,
               .zh = "所需的语言资源不可用：" + detail});
}

QString listeningWaitingForSpeech(AudioInputSource source) {
  // Only the microphone is tested for. Any other value of the enum falls through to the
  // computer-audio text, so a further source would need its own branch here to be described
  // correctly.
  if (source == AudioInputSource::microphone) {
    return pick({.en = "Listening to microphone, waiting for speech...",
                 .ko = "마이크를 듣는 중, 음성을 기다리는 중...",
                 .ja = std::nullopt,
                 .zh = "正在收听麦克风，等待语音…"});
  }
  return pick({.en = "Listening to computer audio, waiting for speech...",
               .ko = "컴퓨터 오디오를 듣는 중, 음성을 기다리는 중...",
               .ja = std::nullopt,
               .zh = "正在收听电脑音频，等待语音…"});
}

// Describes the step in which capture is still being opened, whereas listeningWaitingForSpeech
// speaks of audio already being listened to. Showing this one too late would suggest that the
// device has not opened yet.
QString startingCapture(AudioInputSource source) {
  if (source == AudioInputSource::microphone) {
    return pick({.en = "Starting microphone capture...",
                 .ko = "마이크 캡처 시작 중...",
                 .ja = std::nullopt,
                 .zh = "正在启动麦克风采集…"});
  }
  return pick({.en = "Starting computer audio capture...",
               .ko = "컴퓨터 오디오 캡처 시작 중...",
               .ja = std::nullopt,
               .zh = "正在启动电脑音频采集…"});
}

// The general failure text, which depends on the detail for its meaning. The two start messages
// that follow cover outcomes with a known cause and so take no argument.
QString startFailed(const QString& detail) {
  return pick({.en = "Start failed: " + detail,
               .ko = "시작 실패: " + detail,
               .ja = std::nullopt,
               .zh = "启动失败：" + detail});
}

// Tells the user that this start will not carry on with the changed settings: a fresh start is
// needed. It is worded apart from startCancelled, which reports a cancellation and asks for
// nothing more.
QString captureSettingsChangedWhileStarting() {
  return pick({.en = "Capture settings changed while starting. Start again.",
               .ko = "시작하는 동안 캡처 설정이 변경되었습니다. 다시 시작해 주세요.",
               .ja = "開始中にキャプチャ設定が変更されました。もう一度開始してください。",
               .zh = "启动期间捕获设置已更改。请重新启动。"});
}

QString startCancelled() {
  return pick({.en = "The start was cancelled.",
               .ko = "시작이 취소되었습니다.",
               .ja = "開始がキャンセルされました。",
               .zh = "启动已取消。"});
}

// Gives the symptom as well as the cause, because a lost connection makes an installed language
// pack look as if it still had to be downloaded. Without that explanation a user could try to
// install the pack again, when reopening the program is what restores it.
QString speechServiceDisconnected() {
  return pick(
      {.en = "Lost the connection to the speech service, so the installed language pack looks "
             "missing. Reopen Orvane to reconnect.",
       .ko = "음성 서비스와의 연결이 끊겨 설치된 언어 팩이 없는 것으로 보입니다. Orvane를 다시 "
             "열면 연결됩니다.",
       .ja = "音声サービスとの接続が切れたため、インストール済みの言語パックが見つからない状態です"
             "。Orvane を開き直すと戻ります。",
       .zh = "和系统语音服务的连接断开了，所以已安装的语言包显示成需要下载。重新打开 Orvane "
             "即可恢复。"});
}

QString onDeviceMode() {
  return pick({.en = "On-Device Mode",
               .ko = "온디바이스 모드",
               .ja = "オンデバイスモード",
               .zh = "本机模式"});
}

// Japanese shows the English form.
QString languagePair(const QString& first, const QString& second) {
  // The order of the arguments is the direction of translation. "Japanese" and "English" give
  // "Japanese to English" in English and an arrow between the two names in Korean and Chinese.
  // Both are strings, so the compiler does not notice if they are swapped.
  return pick({.en = first + " to " + second,
               .ko = first + " → " + second,
               .ja = std::nullopt,
               .zh = first + " → " + second});
}

// The language name stands last in English and Chinese but first in Korean and Japanese. That is
// why each version joins the string itself and no common prefix can be used.
QString transcribeLanguage(const QString& language) {
  return pick({.en = "Transcribe " + language,
               .ko = language + " 전사",
               .ja = language + " の文字起こし",
               .zh = "转写" + language});
}

// The receiving-audio lines say what the user can check, not the level the capture measures.
// Short enough for the two lines the tray's status has.
QString receivingAudioWaiting(AudioInputSource source) {
  // Says nearly the same as listeningWaitingForSpeech, but has its own Japanese text and must fit
  // the tray's two lines. Merging the two would lose one or the other.
  if (source == AudioInputSource::microphone) {
    return pick({.en = "Listening to the microphone, waiting for speech...",
                 .ko = "마이크를 듣고 있습니다. 말소리를 기다리는 중...",
                 .ja = "マイクの音を聞いています。話し声を待っています…",
                 .zh = "正在听麦克风，等待说话声…"});
  }
  return pick({.en = "Listening to the computer's sound, waiting for speech...",
               .ko = "컴퓨터 소리를 듣고 있습니다. 말소리를 기다리는 중...",
               .ja = "パソコンの音を聞いています。話し声を待っています…",
               .zh = "正在听电脑的声音，等待说话声…"});
}

// Stands between the waiting and transcribing lines: audio is arriving but is almost silent. The
// advice depends on the source, since a quiet microphone suggests a wrong or muted device, while a
// quiet computer suggests that nothing is playing.
QString receivingQuietAudio(AudioInputSource source) {
  if (source == AudioInputSource::microphone) {
    return pick({.en = "The microphone is nearly silent. Is the right one chosen and unmuted?",
                 .ko = "마이크 소리가 거의 없습니다. 맞는 마이크를 골랐는지, 음소거는 아닌지 "
                       "확인하세요.",
                 .ja = "マイクがほぼ無音です。選んだマイクとミュートを確かめてください。",
                 .zh = "麦克风几乎没有声音。请检查选的麦克风对不对、是不是静音了。"});
  }
  // The sound server's output monitor is silent: nothing plays.
  return pick({.en = "No sound from the computer. Check that something is playing and isn't "
                     "muted.",
               .ko = "컴퓨터에서 소리가 나지 않습니다. 재생 중인 소리가 있는지, 음소거는 아닌지 "
                     "확인하세요.",
               .ja = "パソコンから音が出ていません。再生とミュートを確かめてください。",
               .zh = "电脑没有声音。请检查是不是在播放、是不是静音了。"});
}

// The last of the three receiving-audio lines, for sound that is being turned into captions. All
// three name the same source in the same words, so a change to "the computer's sound" in one
// should be made in the others.
QString receivingAudioTranscribing(AudioInputSource source) {
  if (source == AudioInputSource::microphone) {
    return pick({.en = "Hearing the microphone, captioning live...",
                 .ko = "마이크 소리가 들어오고 있습니다. 실시간 자막 중...",
                 .ja = "マイクの音が届いています。リアルタイムで文字起こし中…",
                 .zh = "正在收到麦克风的声音，实时转写中…"});
  }
  return pick({.en = "Hearing the computer's sound, captioning live...",
               .ko = "컴퓨터 소리가 들어오고 있습니다. 실시간 자막 중...",
               .ja = "パソコンの音が届いています。リアルタイムで文字起こし中…",
               .zh = "正在收到电脑的声音，实时转写中…"});
}

// Speaks of one line only, so it suits a single skipped caption and does not say that translation
// as a whole has stopped.
QString translationSkippedTooSlow() {
  return pick({.en = "This line took too long to translate and was skipped.",
               .ko = "이 문장은 번역이 너무 오래 걸려 건너뛰었습니다.",
               .ja = "翻訳に時間がかかりすぎたため、この文はスキップしました。",
               .zh = "这一句翻译太久，已跳过。"});
}

QString cloudTranslationSetAside(const QString& reason) {
  // The reason stands between two finished sentences, so it must be a full sentence with its own
  // closing mark. "You are signed out." gives "...the cloud can't be used. You are signed out. To
  // use the cloud, open Settings → Account." The space after it is added here, so a trailing space
  // in the reason would show up double.
  return pick({.en = "Translating on this computer: the cloud can't be used. " + reason +
                     " To use the cloud, open Settings → Account.",
               .ko = "이 컴퓨터에서 번역합니다. 클라우드를 사용할 수 없습니다. " + reason +
                     " 클라우드를 사용하려면 설정 → 계정을 여세요.",
               .ja = "このコンピューターで翻訳しています。クラウドは使えません。" + reason +
                     " クラウドを使うには「設定 → アカウント」を開いてください。",
               .zh = "正在用这台电脑翻译：暂时无法使用云端。" + reason +
                     " 如需使用云端，请打开 设置 → 账号。"});
}

QString fixingTypos() {
  return pick({.en = "Fixing typos…",
               .ko = "오타 고치는 중…",
               .ja = "誤字を直しています…",
               .zh = "正在修正错字…"});
}

// Success here does not mean saved: the corrected text still waits for the user to look at it and
// save the edits. fixTyposHelp makes the same promise, so the two must stay in agreement.
QString typosFixed() {
  return pick({.en = "Typos fixed. Review, then save edits.",
               .ko = "오타를 고쳤습니다. 확인한 뒤 수정 저장하세요.",
               .ja = "誤字を直しました。確認して編集を保存してください。",
               .zh = "错字已修正。看过后点「保存修改」。"});
}

QString couldNotFixTypos(const QString& detail) {
  return pick({.en = "Couldn't fix typos: " + detail,
               .ko = "오타를 고치지 못했습니다: " + detail,
               .ja = "誤字を直せませんでした：" + detail,
               .zh = "修正错字失败：" + detail});
}

// Caption board and main panel.

QString readyToListen() {
  return pick({.en = "Ready to start listening",
               .ko = "듣기를 시작할 준비가 되었습니다",
               .ja = "聞き取りを開始できます",
               .zh = "准备开始收听"});
}

QString preparingToListen() {
  return pick({.en = "Preparing to listen",
               .ko = "듣기 준비 중",
               .ja = "聞き取りの準備中",
               .zh = "正在准备收听"});
}

QString jumpToLatestCaptions() {
  return pick({.en = "Jump to latest captions",
               .ko = "최신 자막으로 이동",
               .ja = "最新の字幕へ移動",
               .zh = "跳到最新字幕"});
}

// Describes two effects of one action, the jump itself and the following of new captions
// afterwards. The shorter label in jumpToLatestCaptions mentions only the first.
QString jumpToLatestCaptionsHelp() {
  return pick({.en = "Show the latest captions and follow new captions as they arrive.",
               .ko = "최신 자막을 보여 주고, 새 자막이 들어오면 따라갑니다.",
               .ja = "最新の字幕を表示し、新しい字幕が届くたびに追いかけます。",
               .zh = "显示最新字幕，并在新字幕到来时自动跟随。"});
}

QString permissionRequired() {
  return pick(
      {.en = "Permission required", .ko = "권한 필요", .ja = "権限が必要です", .zh = "需要权限"});
}

QString captionsWillAppearHere() {
  return pick({.en = "Captions will appear here.",
               .ko = "자막이 여기에 표시됩니다.",
               .ja = std::nullopt,
               .zh = "字幕会显示在这里。"});
}

// Lists what to check, in order, when no captions come: capture started, something playing, sound
// server running. It speaks of computer audio only, so it gives no help with a silent microphone.
QString captionsEmptyHint() {
  return pick({.en = "Start capture, play audio on this computer, and make sure the sound server "
                     "is running.",
               .ko = "캡처를 시작하고 이 컴퓨터에서 오디오를 재생한 뒤, 사운드 서버가 실행 중인지 "
                     "확인하세요.",
               .ja = std::nullopt,
               .zh = "请开始采集，在这台电脑上播放音频，并确认声音服务正在运行。"});
}

// The name is used as it comes, after a translated word and a space: "A" becomes "Speaker A". An
// empty name leaves the word with a trailing space.
QString speakerLabel(const QString& name) {
  return pick({.en = "Speaker " + name,
               .ko = "화자 " + name,
               .ja = "話者 " + name,
               .zh = "说话人 " + name});
}

// Korean puts the verb after the name, so "A" gives "Copy A" in English but the name first in
// Korean. Appending the name to a translated "Copy" outside this function would break that order.
QString copyItem(const QString& name) {
  return pick(
      {.en = "Copy " + name, .ko = name + " 복사", .ja = std::nullopt, .zh = "复制 " + name});
}

QString newInputLanguageDetected() {
  return pick({.en = "New input language detected",
               .ko = "새 입력 언어가 감지되었습니다",
               .ja = "新しい入力言語を検出しました",
               .zh = "检测到新的输入语言"});
}

QString startNewSession() {
  return pick({.en = "Start New Session",
               .ko = "새 세션 시작",
               .ja = "新しいセッションを開始",
               .zh = "开始新会话"});
}

QString keepCurrentSession() {
  return pick({.en = "Keep Current Session",
               .ko = "현재 세션 유지",
               .ja = "現在のセッションを続ける",
               .zh = "保留当前会话"});
}

// The arguments are the current source language, its target and the newly heard language.
// "Japanese", "English" and "Korean" give "translating Japanese to English, then detected Korean
// after a pause". All three are strings, so a wrong order still compiles and simply tells the user
// something untrue. The advice to start afresh corresponds to startNewSession, and
// keepCurrentSession words the other choice.
QString languageChangeDetected(const QString& current, const QString& target,
                               const QString& detected) {
  return pick(
      {.en = "Orvane was translating " + current + " to " + target + ", then detected " + detected +
             " after a pause. Start a new session to avoid mixing languages in the same "
             "transcript.",
       .ko = "Orvane가 " + current + "에서 " + target + "으로 번역하던 중, 잠시 멈춘 뒤 " +
             detected +
             "이 감지되었습니다. 같은 기록에 언어가 섞이지 않도록 새 세션으로 "
             "시작하세요.",
       .ja = "Orvaneは" + current + "から" + target + "へ翻訳中でしたが、一時停止後に" + detected +
             "を検出しました。同じ記録で言語が混ざらないよう、新しいセッションを開始して"
             "ください。",
       .zh = "Orvane 原本正在将" + current + "翻译为" + target + "，暂停后检测到" + detected +
             "。请开始新会话，避免同一记录中混合语言。"});
}

QString configureTranslationSettings() {
  return pick({.en = "Configure Translation Settings",
               .ko = "번역 설정 구성",
               .ja = std::nullopt,
               .zh = "配置翻译设置"});
}

QString openPrivacySettings() {
  return pick({.en = "Open Privacy Settings",
               .ko = "개인정보 보호 설정 열기",
               .ja = std::nullopt,
               .zh = "打开隐私设置"});
}

QString dismissStartFailure() {
  return pick({.en = "Dismiss start failure",
               .ko = "시작 실패 알림 닫기",
               .ja = "開始エラーの通知を閉じる",
               .zh = "关闭启动失败提示"});
}

// Console, menus and windows.

QString lockedDuringSession() {
  return pick({.en = "Locked during session",
               .ko = "세션 중에는 잠김",
               .ja = "セッション中はロックされています",
               .zh = "会话中已锁定"});
}

// The label names the action, not the present state. It therefore belongs on the control while
// voice output is off, and turnVoiceOutputOff belongs there while it is on.
QString turnVoiceOutputOn() {
  return pick({.en = "Turn Voice Output On",
               .ko = "음성 출력 켜기",
               .ja = "音声出力をオンにする",
               .zh = "打开语音输出"});
}

QString turnVoiceOutputOff() {
  return pick({.en = "Turn Voice Output Off",
               .ko = "음성 출력 끄기",
               .ja = "音声出力をオフにする",
               .zh = "关闭语音输出"});
}

QString autoDetectInput() {
  return pick({.en = "Auto-detect input",
               .ko = "입력 언어 자동 감지",
               .ja = "入力言語を自動検出",
               .zh = "自动检测输入语言"});
}

QString openMainWindow() {
  return pick({.en = "Open Main Window",
               .ko = "메인 창 열기",
               .ja = "メインウインドウを開く",
               .zh = "打开主窗口"});
}

QString floatingCaptionResizeHandle() {
  return pick({.en = "Floating caption resize handle",
               .ko = "플로팅 자막 크기 조절 핸들",
               .ja = "フローティング字幕リサイズハンドル",
               .zh = "悬浮字幕大小调整手柄"});
}

QString manageSavedTranscripts() {
  return pick({.en = "Manage Saved Transcripts",
               .ko = "저장된 전사 관리",
               .ja = "保存した文字起こしを管理",
               .zh = "管理已保存的转写"});
}

// Transcript settings and library.

QString speechRecognitionPack() {
  return pick({.en = "Speech Recognition Pack",
               .ko = "음성 인식 팩",
               .ja = std::nullopt,
               .zh = "语音识别包"});
}

QString transcriptWordLint() {
  return pick({.en = "Transcript Word Lint",
               .ko = "전사 오타 정리",
               .ja = "文字起こしの誤字チェック",
               .zh = "转写错字检查"});
}

// Sets limits the user will rely on: only obvious typos, only during pauses, no sentence deleted
// and no meaning changed. A change to the automatic correction that goes beyond these needs new
// wording in all four languages.
QString transcriptWordLintHelp() {
  return pick({.en = "While they pause, obvious typos are fixed automatically. Never deletes "
                     "sentences or changes meaning.",
               .ko = "말이 잠시 멈출 때 명백한 오타를 자동으로 고칩니다. 문장을 지우거나 의미를 "
                     "바꾸지 않습니다.",
               .ja = "話が途切れた間に、明らかな誤字を自動で直します。文を削除したり意味を変えたり"
                     "することはありません。",
               .zh = "说话停顿时自动修正明显的错字。不会删除句子，也不会改变意思。"});
}

QString savedTranscripts() {
  return pick({.en = "Saved Transcripts",
               .ko = "저장된 전사",
               .ja = "保存した文字起こし",
               .zh = "已保存的转写"});
}

QString saveTranscriptFiles() {
  return pick({.en = "Save Transcript Files",
               .ko = "전사 파일 저장",
               .ja = "文字起こしをファイルに保存",
               .zh = "保存转写文件"});
}

// Explains both positions of the switch in one text, so it needs no argument for the current
// setting and stays valid when the setting is toggled. The off case matters most, because it warns
// that the text is lost on quitting.
QString saveTranscriptFilesHelp() {
  return pick(
      {.en = "On: when you stop, all the text is saved as a dated text file. Off: it stays "
             "in memory and disappears when you quit.",
       .ko = "켬: 중지하면 모든 텍스트가 날짜가 붙은 텍스트 파일로 저장됩니다. 끔: 메모리에만 "
             "남고 앱을 종료하면 사라집니다.",
       .ja = "オン：停止すると、すべてのテキストが日付付きのテキストファイルとして保存されま"
             "す。オフ：メモリ上にだけ残り、終了すると消えます。",
       .zh = "开启：停止时，全部文字会保存为带日期的文本文件。关闭：只保留在内存中，退出后"
             "就会消失。"});
}

QString openSaveFolder() {
  return pick({.en = "Open Save Folder",
               .ko = "저장 폴더 열기",
               .ja = std::nullopt,
               .zh = "打开保存文件夹"});
}

// Explains an empty list by the file-saving setting, so a new user does not take it for lost
// transcripts. It refers to the choice described in saveTranscriptFilesHelp.
QString savedTranscriptsEmpty() {
  return pick({.en = "Saved transcript files will appear here when file saving is enabled.",
               .ko = "파일 저장을 켜면 저장된 전사 파일이 여기에 표시됩니다.",
               .ja = std::nullopt,
               .zh = "开启文件保存后，已保存的转写文件会显示在这里。"});
}

QString selectSavedTranscript() {
  return pick({.en = "Select a saved transcript.",
               .ko = "저장된 전사를 선택하세요.",
               .ja = std::nullopt,
               .zh = "请选择一份已保存的转写。"});
}

// Asks about the whole collection, while deleteTranscriptConfirm asks about one transcript. Mixing
// them up would have the user agree to a different loss from the one that follows, and both say
// that it cannot be undone.
QString deleteAllTranscriptsConfirm() {
  return pick({.en = "Delete all saved transcript files? This cannot be undone.",
               .ko = "저장된 전사 파일을 모두 삭제할까요? 되돌릴 수 없습니다.",
               .ja = std::nullopt,
               .zh = "删除所有已保存的转写文件？此操作无法撤销。"});
}

QString deleteAllTranscriptsHelp() {
  return pick({.en = "Delete every saved transcript file.",
               .ko = "저장된 전사 파일을 모두 삭제합니다.",
               .ja = std::nullopt,
               .zh = "删除所有已保存的转写文件。"});
}

QString deleteTranscriptConfirm() {
  return pick({.en = "Delete this saved transcript? This cannot be undone.",
               .ko = "저장된 이 전사를 삭제할까요? 되돌릴 수 없습니다.",
               .ja = "保存したこの文字起こしを削除しますか？元に戻せません。",
               .zh = "删除这份已保存的转写？此操作无法撤销。"});
}

QString fixTyposButtonTitle() {
  // The views hold this as a fixed title; a function-local static gives the one-time guard.
  static const QString title =
      pick({.en = "Fix typos", .ko = "오타 고치기", .ja = "誤字を直す", .zh = "修正错字"});
  // pick has run only on the first call, so the title stays in the language chosen then, even if
  // the display language changes later. The other functions choose again on each call.
  // Initialization of the local static is thread-safe, and callers receive a QString by value.
  return title;
}

// Quotes the save button by its label in each language, so renaming that button means editing this
// text too. It also states that the correction runs on the device and needs no connection, which
// ties the wording to how the feature is carried out.
QString fixTyposHelp() {
  return pick(
      {.en = "On-device AI fixes typos, punctuation and sentence breaks. It works without "
             "an internet connection. Nothing is saved until you review the result and "
             "click \"Save edits\".",
       .ko = "기기 내 AI가 오타, 문장 부호, 문장 나눔을 고칩니다. 인터넷 연결 없이 "
             "작동합니다. 결과를 확인하고 '수정 내용 저장'을 누르기 전에는 아무것도 "
             "저장되지 않습니다.",
       .ja = "端末内の AI が誤字、句読点、文の区切りを直します。インターネット接続なしで動き"
             "ます。結果を確認して「編集を保存」を押すまで、何も保存されません。",
       .zh = "本机 AI 会修正错字、标点和断句。无需联网即可使用。在你检查结果并点击「保存修改」"
             "之前，不会保存任何内容。"});
}

// On-device transcript cleanup availability.

QString fixTyposUnavailableInVersion() {
  // Final for this version, so it offers neither a reason nor a retry. fixTyposUnavailable is the
  // form for a cause that can be named, which it appends after a colon.
  return pick({.en = "Fix typos isn't available in this version.",
               .ko = "이 버전에서는 오타 고치기를 쓸 수 없습니다.",
               .ja = "このバージョンでは誤字の修正を使えません。",
               .zh = "这个版本用不了修正错字。"});
}

QString fixTyposUnavailable(const QString& detail) {
  return pick({.en = "Fix typos is unavailable: " + detail,
               .ko = "오타 고치기를 쓸 수 없습니다: " + detail,
               .ja = "誤字の修正を使えません：" + detail,
               .zh = "修正错字暂时用不了：" + detail});
}

QString noOnDeviceLanguageModel() {
  return pick({.en = "Linux has no on-device language model",
               .ko = "Linux에는 기기 내 언어 모델이 없음",
               .ja = "Linux にはオンデバイスの言語モデルがありません",
               .zh = "Linux 上没有本机大模型"});
}

// Despite its name this is a readable title with spaces and capitals, not a shortened or
// normalized form. Code that needs an identifier without spaces has to convert it first.
QString untitledTranscriptSlug() {
  return pick({.en = "Untitled Transcript",
               .ko = "제목 없는 기록",
               .ja = std::nullopt,
               .zh = "未命名转写"});
}

// The detail sits in brackets in the middle of the sentence, so it should be a short phrase
// without a full stop: "device busy" gives "Couldn't open the microphone (device busy), so this
// session records only the other side."
QString ownVoiceStartFailed(const QString& detail) {
  return pick({.en = "Couldn't open the microphone (" + detail +
                     "), so this session records only the other side.",
               .ko = "마이크를 열지 못했어요(" + detail + "). 이번에는 상대방 목소리만 기록해요.",
               .ja = "マイクを開けませんでした（" + detail + "）。今回は相手の声だけを記録します。",
               .zh = "没能打开麦克风（" + detail + "），这一场只记对方的声音。"});
}

// The counterpart of ownVoiceStartFailed for a microphone that fails after recording has begun.
// The wording "from now on" matters, because what was recorded from the user before the error is
// not said to be missing.
QString ownVoiceFailed(const QString& detail) {
  return pick(
      {.en = "The microphone channel ran into an error (" + detail +
             "); from now on only the other side is recorded.",
       .ko = "마이크 쪽에 오류가 났어요(" + detail + "). 이제부터는 상대방 목소리만 기록해요.",
       .ja = "マイクの経路でエラーが起きました（" + detail +
             "）。ここからは相手の声だけを記録します。",
       .zh = "麦克风这一路出错了（" + detail + "），之后只记对方的声音。"});
}

// Speech assets and models.

QString sourceAssetStatus(const QString& language, const QString& status) {
  // The full stops are supplied here, so both arguments should come without one: "Japanese" and
  // "installed" give "Source: Japanese. Local asset: installed."
  return pick({.en = "Source: " + language + ". Local asset: " + status + ".",
               .ko = "원문: " + language + ". 로컬 자산: " + status + ".",
               .ja = std::nullopt,
               .zh = "源语言：" + language + "。本地资源：" + status + "。"});
}

// Takes source, target and status in that order and differs from sourceAssetStatus in naming a
// translation direction. With "Japanese", "English" and "installed" it reads "Japanese to English.
// Local asset: installed."
QString pairAssetStatus(const QString& source, const QString& target, const QString& status) {
  return pick({.en = source + " to " + target + ". Local asset: " + status + ".",
               .ko = source + " → " + target + ". 로컬 자산: " + status + ".",
               .ja = std::nullopt,
               .zh = source + " → " + target + "。本地资源：" + status + "。"});
}

QString speechAndTranslationModels(const QString& speech, const QString& translation) {
  return pick({.en = "Speech: " + speech + ". Translation: " + translation + ".",
               .ko = "음성 인식: " + speech + ". 번역: " + translation + ".",
               .ja = std::nullopt,
               .zh = "语音识别：" + speech + "。翻译：" + translation + "。"});
}

QString speechModelPackageRequired(const QString& package) {
  // The package name must be the exact one the system's package manager knows, as the user is told
  // to install it by that name. Korean writes both forms of the object particle, because the right
  // one depends on the last sound of a name not known here.
  return pick(
      {.en = "Install the system package “" + package +
             "” to add the speech model for this language.",
       .ko = "이 언어의 음성 모델을 추가하려면 시스템 패키지 “" + package + "”을(를) 설치하세요.",
       .ja = "この言語の音声モデルを追加するには、システムパッケージ「" + package +
             "」をインストールしてください。",
       .zh = "请安装系统软件包“" + package + "”以添加这种语言的语音模型。"});
}

QString speechModelInstallFailed(const QString& detail) {
  return pick({.en = "Could not install the speech model: " + detail,
               .ko = "음성 모델을 설치하지 못했습니다: " + detail,
               .ja = "音声モデルをインストールできませんでした：" + detail,
               .zh = "无法安装语音模型：" + detail});
}

// Translation.

QString ultraUnsupportedPair(const QString& source, const QString& target) {
  // Support is described for one direction, so a message about Japanese to English says nothing of
  // English to Japanese. The argument order therefore matters.
  return pick({.en = "Ultra translation doesn't support " + source + " to " + target + " yet.",
               .ko = "Ultra 번역은 아직 " + source + " → " + target + "을 지원하지 않습니다.",
               .ja = "Ultra 翻訳はまだ " + source + " → " + target + " に対応していません。",
               .zh = "Ultra 翻译暂不支持 " + source + " 译成 " + target + "。"});
}

// Capture and speech recognition errors.

QString speechPermissionNotGranted() {
  return pick({.en = "Speech recognition permission was not granted.",
               .ko = "음성 인식 권한이 허용되지 않았습니다.",
               .ja = std::nullopt,
               .zh = "未获得语音识别权限。"});
}

QString speechRecognizerUnavailable() {
  return pick({.en = "The selected speech recognizer is unavailable.",
               .ko = "선택한 음성 인식기를 사용할 수 없습니다.",
               .ja = std::nullopt,
               .zh = "所选的语音识别器不可用。"});
}

// On Linux the computer's audio comes from the sound server's output monitor, not from a
// screen-recording grant.
QString captureAccessNotRecognized() {
  // Names the sound servers and asks for a relaunch, since on Linux there is no permission page to
  // send the user to. A missing output device is mentioned because computer audio is recorded from
  // the output's monitor.
  return pick({.en = "The sound server did not let this Orvane build record the computer's audio "
                     "output. Make sure the sound server (PipeWire or PulseAudio) is running and "
                     "has an output device, then quit and relaunch Orvane.",
               .ko = "사운드 서버가 이 Orvane 빌드의 컴퓨터 오디오 출력 녹음을 허용하지 "
                     "않았습니다. 사운드 서버(PipeWire 또는 PulseAudio)가 실행 중이고 출력 장치가 "
                     "있는지 확인한 뒤, Orvane을 종료하고 다시 실행하세요.",
               .ja = std::nullopt,
               .zh =
                   "声音服务没有允许此 Orvane 版本录制电脑的音频输出。请确认声音服务（PipeWire 或 "
                   "PulseAudio）正在运行且有输出设备，然后退出并重新启动 Orvane。"});
}

// Like captureAccessNotRecognized, it turns a refusal into things the user can check, but here
// they are the microphone's connection and mute state. microphoneInputFailed is the shorter text
// for an input that could not be started, without advice.
QString microphoneNotRecognized() {
  return pick({.en = "The sound server did not let this Orvane build use the microphone. Make sure "
                     "a microphone is connected and not muted in the sound settings, then quit "
                     "and relaunch Orvane.",
               .ko = "사운드 서버가 이 Orvane 빌드의 마이크 사용을 허용하지 않았습니다. 마이크가 "
                     "연결되어 있고 사운드 설정에서 음소거되지 않았는지 확인한 뒤, Orvane을 "
                     "종료하고 다시 실행하세요.",
               .ja = std::nullopt,
               .zh = "声音服务没有允许此 Orvane 版本使用麦克风。请确认麦克风已连接且未在声音设置中"
                     "静音，然后退出并重新启动 Orvane。"});
}

QString microphoneInputFailed() {
  return pick({.en = "The microphone input could not be started.",
               .ko = "마이크 입력을 시작할 수 없습니다.",
               .ja = std::nullopt,
               .zh = "无法启动麦克风输入。"});
}

// The name speaks of a display, but the text is about a missing audio output device. Choose it by
// the text, for the case where there is no output to capture from.
QString noActiveDisplayForSystemAudio() {
  return pick({.en = "No audio output device was available for system audio capture.",
               .ko = "시스템 오디오 캡처에 사용할 오디오 출력 장치가 없습니다.",
               .ja = std::nullopt,
               .zh = "没有可用于系统音频采集的音频输出设备。"});
}

// Starts in lower case and has no full stop, so it can follow a colon, as in "Fix typos is
// unavailable: this system has no on-device language model". noOnDeviceLanguageModel is the
// capitalized form that can stand alone.
QString systemHasNoOnDeviceLanguageModel() {
  return pick({.en = "this system has no on-device language model",
               .ko = "이 시스템에는 기기 내 언어 모델이 없습니다",
               .ja = "このシステムにはオンデバイスの言語モデルがありません",
               .zh = "这台系统上没有本机大模型"});
}

}  // namespace orvane::UIText
