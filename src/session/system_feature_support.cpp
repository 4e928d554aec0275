/*
 * Asks three back-ends one question each, keeps the answers as flags, and derives the limitations
 * and their notices from those flags. Each false flag adds its entries in limitations(), and
 * limitationNotices() passes every entry through notice(). Texts are picked when a method is
 * called, so a stored string does not follow a later change of the interface language.
 */
#include "session/system_feature_support.h"

#include "model/text/ui_text_support.h"
#include "translation/translation_texts.h"

namespace orvane {

namespace {

using ui_text::pick;

}  // namespace

// Only the answers are kept, no reference to a service. The default languageModel depends on that:
// it is a temporary that ends with the calling expression.
SystemFeatureSupport SystemFeatureSupport::current(
    const platform::SpeechService& speech, const platform::TranslationEngine& translation,
    const platform::LanguageModelService& languageModel) {
  return SystemFeatureSupport{
      .speechAnalyzerAvailable = speech.isTranscriberAvailable(),
      .liveTranslationAvailable = translation.capabilities().liveTranslation,
      .onDeviceLanguageModelAvailable = languageModel.isDefaultModelAvailable()};
}

QList<SystemFeatureSupport::Limitation> SystemFeatureSupport::limitations() const {
  QList<Limitation> found;
  // One missing capability limits two features, so three false flags give four entries. The order
  // of these statements is the order of the notices.
  if (!speechAnalyzerAvailable) found << Limitation::speechRecognizer << Limitation::importAudio;
  if (!liveTranslationAvailable) found << Limitation::translation;
  if (!onDeviceLanguageModelAvailable) found << Limitation::languageModel;
  return found;
}

// Does not look at the flags: the sentence comes back even when limitations() is empty, so the
// caller decides whether it applies.
QString SystemFeatureSupport::summaryNotice() const {
  return pick({.en = "Orvane works on this Linux system, but some features are limited.",
               .ko = "Orvane는 이 Linux 시스템에서 작동하지만 일부 기능이 제한됩니다.",
               .ja = "Orvane はこの Linux システムで使えますが、一部の機能が制限されます。",
               .zh = "Orvane 能在这台 Linux 系统上使用，部分功能受限。"});
}

QString SystemFeatureSupport::notice(Limitation limitation) const {
  switch (limitation) {
    case Limitation::speechRecognizer:
      return pick(
          {.en = "Speech recognition uses the classic recognizer: slightly slower captions.",
           .ko = "음성 인식은 기존 인식기를 사용합니다. 자막이 다소 느립니다.",
           .ja = "音声認識は従来の認識エンジンを使います。字幕がやや遅くなります。",
           .zh = "语音识别改用经典识别器：字幕略慢。"});
    case Limitation::translation:
      return UIText::liveTranslationUnavailable();
    case Limitation::languageModel:
      return pick({.en = "On-device model cleanup / polishing is unavailable (Linux has no "
                         "on-device language model).",
                   .ko = "기기 내 모델 정리·다듬기를 사용할 수 없습니다(Linux에는 기기 내 언어 "
                         "모델이 없음).",
                   .ja = "オンデバイスモデルによる整形は利用できません（Linux にはオンデバイスの"
                         "言語モデルがありません）。",
                   .zh = "本机大模型整理 / 润色不可用（Linux 上没有本机大模型）。"});
    case Limitation::importAudio:
      return pick({.en = "Audio import uses the classic file recognizer.",
                   .ko = "오디오 가져오기는 기존 파일 인식기를 사용합니다.",
                   .ja = "音声ファイルの取り込みは従来のファイル認識を使います。",
                   .zh = "导入音频改用经典文件识别器。"});
  }
  // Only a value outside the enum gets here. Without a default label, compiler warnings can point
  // out an enumerator that has no case.
  return {};
}

QStringList SystemFeatureSupport::limitationNotices() const {
  QStringList notices;
  for (const Limitation limitation : limitations()) notices.push_back(notice(limitation));
  return notices;
}

}  // namespace orvane
