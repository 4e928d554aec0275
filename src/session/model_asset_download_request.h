#pragma once

#include <QList>
#include <QUuid>

#include "model/intelligence_model.h"
#include "session/start_configuration.h"

namespace orvane {

// The one language-asset download in progress.
struct ModelAssetDownloadRequest {
  QUuid id;  // fresh for each request; tells its task's completion apart from a newer one's
  IntelligenceModel model = kDefaultIntelligenceModel;
  StartConfiguration configuration;  // the settings at the time of the request
  bool startsAfterDownload = false;

  // The models whose availability entries the download concerns: the translating model's
  // assets serve transcription and the language pack too, every other model's serve the
  // translating model as well.
  QList<IntelligenceModel> affectedModels() const {
    if (model == IntelligenceModel::onDeviceTranslation) {
      return {IntelligenceModel::onDeviceTranslation, IntelligenceModel::transcriptionOnly,
              IntelligenceModel::onDeviceLanguagePack};
    }
    return {model, IntelligenceModel::onDeviceTranslation};
  }

  bool operator==(const ModelAssetDownloadRequest&) const = default;
};

}  // namespace orvane
