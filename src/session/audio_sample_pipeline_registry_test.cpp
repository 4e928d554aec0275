#include "session/audio_sample_pipeline_registry.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(AudioSamplePipelineRegistryTest, StartsWithoutAPipeline) {
  const AudioSamplePipelineRegistry registry;
  EXPECT_EQ(registry.attachedGeneration(), std::nullopt);
}

TEST(AudioSamplePipelineRegistryTest, AttachReplacesThePipelineAndDetachRemovesIt) {
  AudioSamplePipelineRegistry registry;
  registry.attach(3, nullptr);
  EXPECT_EQ(registry.attachedGeneration(), 3u);
  registry.attach(5, nullptr);
  EXPECT_EQ(registry.attachedGeneration(), 5u);
  registry.detach();
  EXPECT_EQ(registry.attachedGeneration(), std::nullopt);
}

}  // namespace
}  // namespace orvane
