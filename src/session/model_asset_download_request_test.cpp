/*
 * Checks which models a download concerns and what makes two requests differ. The lists are
 * compared in order, so the expected order is part of what is tested.
 */
#include "session/model_asset_download_request.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// Each call draws a new id, so two requests made here differ even for the same model; a test that
// needs equal ones must copy.
ModelAssetDownloadRequest request(IntelligenceModel model) {
  ModelAssetDownloadRequest r;
  r.id = QUuid::createUuid();
  r.model = model;
  return r;
}

TEST(ModelAssetDownloadRequestTest, TheTranslatingModelConcernsAllThreeModels) {
  EXPECT_EQ(request(IntelligenceModel::onDeviceTranslation).affectedModels(),
            (QList<IntelligenceModel>{IntelligenceModel::onDeviceTranslation,
                                      IntelligenceModel::transcriptionOnly,
                                      IntelligenceModel::onDeviceLanguagePack}));
}

TEST(ModelAssetDownloadRequestTest, AnyOtherModelConcernsItselfAndTheTranslatingModel) {
  // The requested model comes first, the translating model second.
  EXPECT_EQ(request(IntelligenceModel::transcriptionOnly).affectedModels(),
            (QList<IntelligenceModel>{IntelligenceModel::transcriptionOnly,
                                      IntelligenceModel::onDeviceTranslation}));
  EXPECT_EQ(request(IntelligenceModel::onDeviceLanguagePack).affectedModels(),
            (QList<IntelligenceModel>{IntelligenceModel::onDeviceLanguagePack,
                                      IntelligenceModel::onDeviceTranslation}));
}

TEST(ModelAssetDownloadRequestTest, EqualityComparesEveryField) {
  const ModelAssetDownloadRequest base = request(IntelligenceModel::onDeviceTranslation);
  EXPECT_EQ(base, base);
  ModelAssetDownloadRequest other = base;
  other.id = QUuid::createUuid();
  EXPECT_NE(other, base);
  // Starting again from `base` undoes the previous change, so each inequality rests on a single
  // field.
  other = base;
  other.startsAfterDownload = true;
  EXPECT_NE(other, base);
  other = base;
  // A change inside the nested settings must count too, not only one in the request's own fields.
  other.configuration.selectedModel = IntelligenceModel::transcriptionOnly;
  EXPECT_NE(other, base);
}

}  // namespace
}  // namespace orvane
