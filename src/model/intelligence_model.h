#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace orvane {

// The recognition and translation model of a live session. Stored by raw value under
// "selectedModelID".
enum class IntelligenceModel {
  onDeviceTranslation,   // live transcription, then on-device translation of the language pair
  onDeviceLanguagePack,  // the on-device translation language pack; never offered as a choice
  transcriptionOnly,     // transcription only
};

inline constexpr IntelligenceModel kDefaultIntelligenceModel =
    IntelligenceModel::onDeviceTranslation;
inline constexpr const char* kSelectedModelKey = "selectedModelID";

// The models the user can choose from, in picker order.
QList<IntelligenceModel> offeredIntelligenceModels();

QString toRaw(IntelligenceModel model);
// nullopt for an unknown raw value.
std::optional<IntelligenceModel> intelligenceModelFromRaw(const QString& raw);

// The model a stored id restores to: "apple-on-device" (no longer a choice) becomes
// onDeviceTranslation, a missing or unknown id gives the default.
IntelligenceModel restoredIntelligenceModel(const std::optional<QString>& storedId);

// The model's name in the UI language.
QString intelligenceModelTitle(IntelligenceModel model);
// Shown while the model's local assets are being checked.
QString intelligenceModelCheckingAssetsDetail(IntelligenceModel model);

}  // namespace orvane
