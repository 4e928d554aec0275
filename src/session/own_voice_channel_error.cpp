/*
 * Both answers come from visiting whichever part's failure is held, so the wrapper adds no wording
 * or judgement of its own.
 */
#include "session/own_voice_channel_error.h"

namespace orvane {

bool OwnVoiceChannelError::isCancellation() const {
  return std::visit([](const auto& error) { return error.isCancellation(); }, value_);
}

QString OwnVoiceChannelError::localizedDescription() const {
  return std::visit([](const auto& error) { return error.localizedDescription(); }, value_);
}

}  // namespace orvane
