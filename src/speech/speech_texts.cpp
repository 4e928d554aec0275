/*
 * Gives the wording for live speech recognition that stopped, was cancelled or failed, in the
 * current interface language. Each function hands its English, Korean, Japanese and Chinese forms
 * to pick, which returns the one to show. A recogniser failure is built in two steps: an error
 * code becomes a short reason, and that reason is put behind a translated frame. Because the
 * language is chosen at each call, both steps have to run under the same language.
 */
#include "speech/speech_texts.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

// Japanese shows the English form.
QString speechAudioConversionFailed() {
  // The Chinese form is written in simplified characters; for Taiwan the shown text is its
  // conversion, so no separate wording is kept here.
  return pick({.en = "Speech recognition stopped because the audio format could not be "
                     "converted. Restart transcription to continue.",
               .ko = "오디오 형식을 변환할 수 없어 음성 인식을 중지했습니다. 전사를 다시 시작해 "
                     "주세요.",
               .ja = std::nullopt,
               .zh = "由于无法转换音频格式，语音识别已停止。请重新开始转写。"});
}

// Korean and Chinese get the English string explicitly, while Japanese reaches it through the
// missing entry. Leaving the text in one variable keeps the three forms identical.
QString speechAudioBackpressure() {
  const QString english = QStringLiteral(
      "Speech recognition stopped because audio arrived faster than it could be transcribed. "
      "Restart transcription to continue.");
  return pick({.en = english, .ko = english, .ja = std::nullopt, .zh = english});
}

QString speechRecognitionCancelled() {
  return pick({.en = "Speech recognition was cancelled.",
               .ko = "음성 인식이 취소되었습니다.",
               .ja = "音声認識がキャンセルされました。",
               .zh = "语音识别已取消。"});
}

// `reason` is appended unchanged, so it must already be in the interface language. An empty one
// leaves the sentence ending at the colon.
QString speechRecognitionFailed(const QString& reason) {
  return pick({.en = "Speech recognition failed: " + reason,
               .ko = "음성 인식에 실패했습니다: " + reason,
               .ja = "音声認識に失敗しました：" + reason,
               .zh = "语音识别失败：" + reason});
}

// Only the code decides the wording; the English diagnostic in `detail` is not shown. The phrases
// have no closing full stop, and the English ones start in lower case, because they continue the
// frame after its colon. A new code needs a case here, or it yields an empty reason.
QString speechRecognitionFailureReason(const platform::SpeechPlatformError& error) {
  using Code = platform::SpeechPlatformError::Code;
  switch (error.code) {
    case Code::unsupportedLocale:
      return pick({.en = "there is no speech model for this language",
                   .ko = "이 언어의 음성 모델이 없습니다",
                   .ja = "この言語の音声モデルがありません",
                   .zh = "没有这种语言的语音模型"});
    // Differs from unsupportedLocale in that a model may exist and is merely absent from this
    // machine.
    case Code::assetNotInstalled:
      return pick({.en = "the speech model for this language is not installed",
                   .ko = "이 언어의 음성 모델이 설치되어 있지 않습니다",
                   .ja = "この言語の音声モデルがインストールされていません",
                   .zh = "还没有安装这种语言的语音模型"});
    case Code::installationUnavailable:
      return pick({.en = "speech models cannot be installed from here",
                   .ko = "여기서는 음성 모델을 설치할 수 없습니다",
                   .ja = "ここからは音声モデルをインストールできません",
                   .zh = "无法在这里安装语音模型"});
    case Code::reservationLimitReached:
      return pick({.en = "no more languages can be kept ready for recognition",
                   .ko = "인식할 언어를 더 준비해 둘 수 없습니다",
                   .ja = "認識用の言語をこれ以上用意しておけません",
                   .zh = "无法再为识别预留更多语言"});
    case Code::modelLoadFailed:
      return pick({.en = "the speech model for this language could not be loaded",
                   .ko = "이 언어의 음성 모델을 불러올 수 없습니다",
                   .ja = "この言語の音声モデルを読み込めませんでした",
                   .zh = "无法加载这种语言的语音模型"});
    // The back-end may also report this code for an analysis that already ran or was cancelled, so
    // the wording stays general.
    case Code::notPrepared:
      return pick({.en = "the recogniser was not ready",
                   .ko = "음성 인식기가 준비되지 않았습니다",
                   .ja = "音声認識の準備ができていませんでした",
                   .zh = "语音识别器还没准备好"});
    case Code::contextUnsupported:
      return pick({.en = "the recogniser takes no hint phrases",
                   .ko = "음성 인식기가 힌트 문구를 받지 않습니다",
                   .ja = "音声認識はヒントの語句を受け付けません",
                   .zh = "语音识别器不接受提示词"});
    case Code::analysisFailed:
      return pick({.en = "the recogniser could not process the audio",
                   .ko = "음성 인식기가 오디오를 처리하지 못했습니다",
                   .ja = "音声認識で音声を処理できませんでした",
                   .zh = "语音识别器无法处理音频"});
    case Code::noSpeechDetected:
      return pick({.en = "no speech was heard",
                   .ko = "음성이 들리지 않았습니다",
                   .ja = "音声が聞き取れませんでした",
                   .zh = "没有听到语音"});
  }
  // Reached only by a value without a case above. There is no default branch, which lets compilers
  // warn about a code that was forgotten.
  return {};
}

}  // namespace orvane::UIText
