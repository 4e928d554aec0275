#include "capture/audio_capture_texts.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString audioCaptureCancelled() {
  return pick({.en = "Audio capture was cancelled.",
               .ko = "오디오 캡처가 취소되었습니다.",
               .ja = "オーディオのキャプチャがキャンセルされました。",
               .zh = "音频捕获已取消。"});
}

QString audioCaptureStoppedByUser() {
  return pick({.en = "Audio capture was stopped in the sound settings.",
               .ko = "사운드 설정에서 오디오 캡처가 중지되었습니다.",
               .ja = "サウンド設定でオーディオのキャプチャが停止されました。",
               .zh = "音频捕获已在声音设置中停止。"});
}

QString audioCaptureFailed(const QString& detail) {
  return pick({.en = "Audio capture failed: " + detail,
               .ko = "오디오 캡처에 실패했습니다: " + detail,
               .ja = "オーディオのキャプチャに失敗しました：" + detail,
               .zh = "音频捕获失败：" + detail});
}

QString systemDefaultMicrophone() {
  return pick(
      {.en = "System Default", .ko = "시스템 기본값", .ja = "システム標準", .zh = "系统默认"});
}

}  // namespace orvane::UIText
