/*
 * Checks that a buffer reaches a transcriber only while its generation is the attached one, and
 * that attach and detach change this at once. Each test runs on a single thread, so the order of
 * the calls decides the outcome. The marks on the buffers tell which of them got through to the
 * recording transcriber.
 */
#include "session/audio_sample_pipeline_registry.h"

#include <gtest/gtest.h>

#include "support/recording_transcriber.h"

namespace orvane {
namespace {

TEST(AudioSamplePipelineRegistryTest, StartsWithoutAPipeline) {
  const AudioSamplePipelineRegistry registry;
  EXPECT_EQ(registry.attachedGeneration(), std::nullopt);
}

TEST(AudioSamplePipelineRegistryTest, AttachReplacesThePipelineAndDetachRemovesIt) {
  AudioSamplePipelineRegistry registry;
  // A null transcriber will do here: attachedGeneration() reads only the stored number, and
  // append() tests the pointer before using it.
  registry.attach(3, nullptr);
  EXPECT_EQ(registry.attachedGeneration(), 3u);
  registry.attach(5, nullptr);
  EXPECT_EQ(registry.attachedGeneration(), 5u);
  registry.detach();
  EXPECT_EQ(registry.attachedGeneration(), std::nullopt);
}

TEST(AudioSamplePipelineRegistryTest, AppendReachesOnlyTheTranscriberOfTheAttachedGeneration) {
  AudioSamplePipelineRegistry registry;
  const auto transcriber = std::make_shared<test::RecordingTranscriber>();
  registry.append(test::markedBuffer(1), 4);  // nothing attached yet
  registry.attach(4, transcriber);
  registry.append(test::markedBuffer(2), 4);
  registry.append(test::markedBuffer(3), 3);  // an older capture
  // The generation must be equal, not merely recent: with 4 attached, 3 and 5 are both dropped,
  // which leaves the buffers marked 2 and 5.
  registry.append(test::markedBuffer(4), 5);
  registry.append(test::markedBuffer(5), 4);
  EXPECT_EQ(transcriber->appendedFirstSamples(), (std::vector<float>{2, 5}));
}

TEST(AudioSamplePipelineRegistryTest, ABufferAfterDetachDoesNotReachTheOldTranscriber) {
  AudioSamplePipelineRegistry registry;
  const auto transcriber = std::make_shared<test::RecordingTranscriber>();
  registry.attach(7, transcriber);
  registry.append(test::markedBuffer(1), 7);
  registry.detach();
  registry.append(test::markedBuffer(2), 7);
  EXPECT_EQ(transcriber->appendedFirstSamples(), (std::vector<float>{1}));
}

TEST(AudioSamplePipelineRegistryTest, AfterARestartOnlyTheNewTranscriberReceivesAudio) {
  AudioSamplePipelineRegistry registry;
  const auto first = std::make_shared<test::RecordingTranscriber>();
  const auto second = std::make_shared<test::RecordingTranscriber>();
  registry.attach(1, first);
  // Attaching 2 with no detach() between overwrites the pipeline, so the buffer still tagged with
  // generation 1 goes to neither transcriber.
  registry.attach(2, second);
  registry.append(test::markedBuffer(1), 1);
  registry.append(test::markedBuffer(2), 2);
  EXPECT_TRUE(first->appendedFirstSamples().empty());
  EXPECT_EQ(second->appendedFirstSamples(), (std::vector<float>{2}));
}

}  // namespace
}  // namespace orvane
