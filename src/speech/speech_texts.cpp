#include "speech/speech_texts.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

// Japanese shows the English form.
QString speechAudioConversionFailed() {
  return pick({.en = "Speech recognition stopped because the audio format could not be "
                     "converted. Restart transcription to continue.",
               .ko = "오디오 형식을 변환할 수 없어 음성 인식을 중지했습니다. 전사를 다시 시작해 "
                     "주세요.",
               .ja = std::nullopt,
               .zh = "由于无法转换音频格式，语音识别已停止。请重新开始转写。"});
}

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

QString speechRecognitionFailed(const QString& detail) {
  return pick({.en = "Speech recognition failed: " + detail,
               .ko = "음성 인식에 실패했습니다: " + detail,
               .ja = "音声認識に失敗しました：" + detail,
               .zh = "语音识别失败：" + detail});
}

}  // namespace orvane::UIText
