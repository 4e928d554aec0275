#include "session/translation_session_store.h"

namespace orvane {

ModelAvailability TranslationSessionStore::modelAvailability(IntelligenceModel model) const {
  const auto found = modelAvailabilityByModelId_.constFind(toRaw(model));
  if (found != modelAvailabilityByModelId_.cend()) return *found;
  return {.state = ModelAvailabilityState::checking,
          .detail = intelligenceModelCheckingAssetsDetail(model),
          .needsRelaunch = false};
}

void TranslationSessionStore::refreshModelAvailability() {}

void TranslationSessionStore::downloadModelAssets(IntelligenceModel /*model*/,
                                                  bool /*startsAfterDownload*/) {}

bool TranslationSessionStore::cancelModelAssetDownload() { return false; }

}  // namespace orvane
