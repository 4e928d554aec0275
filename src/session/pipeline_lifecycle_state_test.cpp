/*
 * Exercises the check a start task makes to learn whether it is still wanted. Each case puts the
 * state into a chosen generation, phase and configuration, validates a start against it and
 * compares the whole state, so an unintended change shows up too. The last test covers the
 * configuration comparison on which that check rests.
 */
#include "session/pipeline_lifecycle_state.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

StartConfiguration configuration(const QString& sourceId) {
  StartConfiguration c;
  // Identifier, title and locale all come from the one string, so two calls with the same argument
  // compare equal and different arguments do not.
  c.sourceLanguage = {.id = sourceId, .title = sourceId, .locale = QLocale(sourceId)};
  return c;
}

PipelineLifecycleState starting(std::uint64_t generation, StartConfiguration c) {
  return {.generation = generation,
          .phase = PipelineLifecyclePhase::starting,
          .startConfiguration = std::move(c)};
}

TEST(PipelineLifecycleStateTest, StartsStoppedAtGenerationZeroWithoutConfiguration) {
  const PipelineLifecycleState state;
  EXPECT_EQ(state.generation, 0u);
  EXPECT_EQ(state.phase, PipelineLifecyclePhase::stopped);
  EXPECT_EQ(state.startConfiguration, std::nullopt);
}

TEST(PipelineLifecycleStateTest, AStartWithUnchangedSettingsProceedsAndChangesNothing) {
  PipelineLifecycleState state = starting(3, configuration("ja-JP"));
  const PipelineLifecycleState before = state;
  EXPECT_EQ(state.validateStart(3, configuration("ja-JP")), PipelineStartValidation::proceed);
  EXPECT_EQ(state, before);
}

TEST(PipelineLifecycleStateTest, AStartOfAnotherGenerationIsStale) {
  PipelineLifecycleState state = starting(3, configuration("ja-JP"));
  const PipelineLifecycleState before = state;
  EXPECT_EQ(state.validateStart(2, configuration("ja-JP")), PipelineStartValidation::stale);
  // A higher generation is refused like a lower one: the check asks for equality, not for order.
  EXPECT_EQ(state.validateStart(4, configuration("ja-JP")), PipelineStartValidation::stale);
  EXPECT_EQ(state, before);
}

TEST(PipelineLifecycleStateTest, AStartIsStaleUnlessThePipelineIsStarting) {
  // Generation and configuration both match here, so the phase alone makes the start stale.
  for (const auto phase : {PipelineLifecyclePhase::stopped, PipelineLifecyclePhase::running}) {
    PipelineLifecycleState state = starting(3, configuration("ja-JP"));
    state.phase = phase;
    const PipelineLifecycleState before = state;
    EXPECT_EQ(state.validateStart(3, configuration("ja-JP")), PipelineStartValidation::stale);
    EXPECT_EQ(state, before);
  }
}

TEST(PipelineLifecycleStateTest, ChangedSettingsEndThePipelineAtOnce) {
  PipelineLifecycleState state = starting(3, configuration("ja-JP"));
  // The generation moves from 3 to 4 although no new start has begun. Results still marked 3 no
  // longer match and can be dropped, and the same check repeated below turns from a changed
  // configuration into a stale start.
  EXPECT_EQ(state.validateStart(3, configuration("ko-KR")),
            PipelineStartValidation::configurationChanged);
  EXPECT_EQ(state, (PipelineLifecycleState{.generation = 4,
                                           .phase = PipelineLifecyclePhase::stopped,
                                           .startConfiguration = std::nullopt}));
  // A late check of the ended generation is stale from then on.
  EXPECT_EQ(state.validateStart(3, configuration("ja-JP")), PipelineStartValidation::stale);
}

TEST(StartConfigurationTest, EqualityComparesEveryField) {
  const StartConfiguration base = configuration("ja-JP");
  EXPECT_EQ(base, configuration("ja-JP"));
  StartConfiguration other = base;
  // The title was "ja-JP", like the identifier, so only the title differs now.
  other.sourceLanguage.title = "Japanese";
  EXPECT_NE(other, base) << "languages compare by title too";
  // Reset from base before each change, so that every inequality rests on a single field.
  other = base;
  other.microphoneDeviceUniqueId = "usb-1";
  EXPECT_NE(other, base);
  other = base;
  other.audioInputSource = AudioInputSource::microphone;
  EXPECT_NE(other, base);
  other = base;
  other.selectedModel = IntelligenceModel::transcriptionOnly;
  EXPECT_NE(other, base);
  other = base;
  other.usesSourceAutoDetection = true;
  EXPECT_NE(other, base);
  other = base;
  other.translationOptions.protectedTerms = {"Orvane"};
  EXPECT_NE(other, base);
  other = base;
  other.translationOptions.quality = TranslationQuality::highQuality;
  EXPECT_NE(other, base);
}

}  // namespace
}  // namespace orvane
