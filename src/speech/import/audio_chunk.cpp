#include "speech/import/audio_chunk.h"

#include <algorithm>
#include <cmath>

namespace orvane {

std::vector<AudioChunk> AudioChunk::plan(double duration, double chunkLength, double minimumTail) {
  // An infinite duration would never be covered, and a count beyond reason would exhaust memory.
  if (!(duration > 0) || !(chunkLength > 0) || !std::isfinite(duration) ||
      duration / chunkLength > kMaximumChunkCount) {
    return {};
  }
  std::vector<AudioChunk> chunks;
  double cursor = 0;
  do {
    const double length = std::min(duration - cursor, chunkLength);
    chunks.push_back({cursor, length});
    const double next = cursor + length;
    if (!(next > cursor)) break;  // rounding left the cursor where it was: nothing more to cover
    cursor = next;
  } while (duration > cursor);
  if (chunks.size() > 1 && minimumTail > chunks.back().duration) {
    const double tail = chunks.back().duration;
    chunks.pop_back();
    chunks.back().duration += tail;
  }
  return chunks;
}

}  // namespace orvane
