#pragma once

#include <vector>

namespace orvane {

// One stretch of a media file, in seconds from its beginning.
struct AudioChunk {
  // Chunk lengths of an import.
  static constexpr double kImportChunkLength = 300;
  static constexpr double kImportMinimumTail = 5;
  // More chunks than this means a duration no real recording has: the plan is empty.
  static constexpr double kMaximumChunkCount = 1'000'000;

  double start = 0;
  double duration = 0;

  // Consecutive chunks of `chunkLength` covering `duration`; a last chunk shorter than
  // `minimumTail` is merged into the one before it. Empty for a duration or length that is not
  // finite and positive.
  static std::vector<AudioChunk> plan(double duration, double chunkLength, double minimumTail);

  bool operator==(const AudioChunk&) const = default;
};

}  // namespace orvane
