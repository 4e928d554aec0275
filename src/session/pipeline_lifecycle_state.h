#pragma once

#include <cstdint>
#include <optional>

#include "session/start_configuration.h"

namespace orvane {

enum class PipelineLifecyclePhase {
  stopped,
  starting,
  running,
};

// What a start task learns when it checks that it is still the wanted one.
enum class PipelineStartValidation {
  proceed,
  stale,
  configurationChanged,
};

// The generation and phase of the capture and recognition pipeline. Every asynchronous result of
// capture and recognition carries the generation it was made for and is dropped once that is no
// longer the current one, so the generation only ever grows.
struct PipelineLifecycleState {
  std::uint64_t generation = 0;
  PipelineLifecyclePhase phase = PipelineLifecyclePhase::stopped;
  // None once the pipeline is stopped.
  std::optional<StartConfiguration> startConfiguration;

  // A start of `startGeneration` that finds the settings changed ends its pipeline at once, so
  // that every late result of it is dropped.
  PipelineStartValidation validateStart(std::uint64_t startGeneration,
                                        const StartConfiguration& configuration) {
    if (startGeneration != generation || phase != PipelineLifecyclePhase::starting) {
      return PipelineStartValidation::stale;
    }
    if (startConfiguration == configuration) return PipelineStartValidation::proceed;
    generation = startGeneration + 1;
    phase = PipelineLifecyclePhase::stopped;
    startConfiguration.reset();
    return PipelineStartValidation::configurationChanged;
  }

  bool operator==(const PipelineLifecycleState&) const = default;
};

}  // namespace orvane
