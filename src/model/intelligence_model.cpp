/*
 * Holds the names and stored ids of the models and decides which model a stored id restores to.
 * Titles and the asset-check message come from one set of translations, and the interface language
 * is applied last, when a text is picked. The set of known ids is wider than the set of offered
 * models, so old ids can still be recognised.
 */
#include "model/intelligence_model.h"

#include "foundation/raw_values.h"
#include "model/text/ui_text_support.h"

namespace orvane {
namespace {

ui_text::Variants titleVariants(IntelligenceModel model) {
  switch (model) {
    case IntelligenceModel::onDeviceTranslation:
      return {.en = "Live Transcription + Translation",
              .ko = "실시간 전사 + 번역",
              .ja = "リアルタイム文字起こし + 翻訳",
              .zh = "实时转写 + 翻译"};
    case IntelligenceModel::onDeviceLanguagePack:
      return {.en = "Translation Language Pack",
              .ko = "번역 언어팩",
              .ja = "翻訳言語パック",
              .zh = "翻译语言包"};
    case IntelligenceModel::transcriptionOnly:
      return {.en = "Transcribe Only", .ko = "전사만", .ja = "文字起こしのみ", .zh = "仅转写"};
  }
  // Reached only by a value outside the enumeration, since every named model returns above.
  return {};
}

constexpr auto kRawValues = std::to_array<RawValue<IntelligenceModel>>({
    {IntelligenceModel::onDeviceTranslation, u"apple-system"},
    {IntelligenceModel::onDeviceLanguagePack, u"apple-on-device"},
    {IntelligenceModel::transcriptionOnly, u"apple-speech-only"},
});

}  // namespace

QList<IntelligenceModel> offeredIntelligenceModels() {
  return {IntelligenceModel::onDeviceTranslation, IntelligenceModel::transcriptionOnly};
}

QString toRaw(IntelligenceModel model) { return rawValueOf(kRawValues, model); }

std::optional<IntelligenceModel> intelligenceModelFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

IntelligenceModel restoredIntelligenceModel(const std::optional<QString>& storedId) {
  if (!storedId) return kDefaultIntelligenceModel;
  const auto model = intelligenceModelFromRaw(*storedId);
  // The language pack has a valid raw value, so it must be turned away explicitly or a stored id
  // would select a model the picker does not offer.
  if (!model || *model == IntelligenceModel::onDeviceLanguagePack) return kDefaultIntelligenceModel;
  return *model;
}

QString intelligenceModelTitle(IntelligenceModel model) {
  return ui_text::pick(titleVariants(model));
}

QString intelligenceModelCheckingAssetsDetail(IntelligenceModel model) {
  // All variants of the title are needed here, so that each sentence contains the title in its own
  // language. Only Japanese may be absent, and its sentence then uses the English title.
  const ui_text::Variants title = titleVariants(model);
  return ui_text::pick({.en = "Checking local assets for " + title.en + "...",
                        .ko = title.ko + " 로컬 자산을 확인하는 중입니다...",
                        .ja = title.ja.value_or(title.en) + " のローカルアセットを確認中...",
                        .zh = "正在检查 " + title.zh + " 的本地资源..."});
}

}  // namespace orvane
