/*
 * Holds the wording of audio capture in English, Korean, Japanese and Chinese, from which pick
 * chooses one. A failure message takes two steps: audioCaptureFailureReason turns the error into a
 * reason, and audioCaptureFailed puts that reason after its lead-in. The reasons are therefore
 * fragments without a full stop, while the cancelled and stopped messages are whole sentences.
 */
#include "capture/audio_capture_texts.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString audioCaptureCancelled() {
  // C++ wants designated fields in the order they are declared, so keep en, ko, ja, zh here and in
  // the other calls.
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

// The reason is appended as it stands to each language's lead-in, so it should already be in the
// interface language.
QString audioCaptureFailed(const QString& reason) {
  return pick({.en = "Audio capture failed: " + reason,
               .ko = "오디오 캡처에 실패했습니다: " + reason,
               .ja = "オーディオのキャプチャに失敗しました：" + reason,
               .zh = "音频捕获失败：" + reason});
}

namespace {

QString captureReason(platform::AudioCaptureError::Code code) {
  using Code = platform::AudioCaptureError::Code;
  // There is no default label, so a compiler can warn when a new code has no text; a value outside
  // the list gives an empty string.
  switch (code) {
    case Code::serverUnavailable:
      return pick({.en = "the sound server could not be reached",
                   .ko = "사운드 서버에 연결할 수 없습니다",
                   .ja = "サウンドサーバーに接続できません",
                   .zh = "无法连接声音服务"});
    case Code::deviceNotFound:
      return pick({.en = "the sound device to record is not there",
                   .ko = "녹음할 사운드 장치가 없습니다",
                   .ja = "録音するサウンドデバイスが見つかりません",
                   .zh = "找不到要录制的声音设备"});
    case Code::streamFailed:
      // One text covers both a recording that was refused and one that broke off.
      return pick({.en = "the sound server refused or ended the recording",
                   .ko = "사운드 서버가 녹음을 거부하거나 중단했습니다",
                   .ja = "サウンドサーバーが録音を拒否したか、中断しました",
                   .zh = "声音服务拒绝或中断了录制"});
    // The same event has a full sentence in audioCaptureStoppedByUser; keep the two in step when
    // rewording.
    case Code::stoppedByUser:
      return pick({.en = "the recording was ended in the sound settings",
                   .ko = "사운드 설정에서 녹음이 종료되었습니다",
                   .ja = "サウンド設定で録音が終了されました",
                   .zh = "录制已在声音设置中结束"});
    case Code::deviceRemoved:
      return pick({.en = "the sound device being recorded was removed",
                   .ko = "녹음 중인 사운드 장치가 제거되었습니다",
                   .ja = "録音中のサウンドデバイスが取り外されました",
                   .zh = "正在录制的声音设备已被移除"});
    case Code::serverLost:
      return pick({.en = "the connection to the sound server broke",
                   .ko = "사운드 서버와의 연결이 끊어졌습니다",
                   .ja = "サウンドサーバーとの接続が切れました",
                   .zh = "与声音服务的连接已断开"});
  }
  return {};
}

}  // namespace

QString audioCaptureFailureReason(const platform::AudioCaptureError& error) {
  const QString reason = captureReason(error.code);
  // Without a system message the reason stands alone, with no empty brackets. Otherwise the
  // message follows untranslated, as in "the sound device to record is not there (No such
  // entity)".
  if (error.systemMessage.isEmpty()) return reason;
  return reason + QStringLiteral(" (") + error.systemMessage + u')';
}

QString systemDefaultMicrophone() {
  return pick(
      {.en = "System Default", .ko = "시스템 기본값", .ja = "システム標準", .zh = "系统默认"});
}

}  // namespace orvane::UIText
