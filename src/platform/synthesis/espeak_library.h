#pragma once

#include <espeak-ng/speak_lib.h>

#include <expected>

#include "foundation/shared_libraries.h"

// espeak-ng is opened when a synthesizer is first used, not when the program starts: most
// launches never speak.
namespace orvane::platform::espeak {

// clang-format off
#define ORVANE_ESPEAK_FUNCTIONS(X) \
  X(espeak_Initialize) \
  X(espeak_ListVoices) \
  X(espeak_SetParameter) \
  X(espeak_SetSynthCallback) \
  X(espeak_SetVoiceByProperties) \
  X(espeak_Synth)
// clang-format on

// Every espeak-ng function the synthesizer calls, under its own name.
struct Library {
#define ORVANE_ESPEAK_POINTER(name) decltype(&::name) name = nullptr;
  ORVANE_ESPEAK_FUNCTIONS(ORVANE_ESPEAK_POINTER)
#undef ORVANE_ESPEAK_POINTER
};

// Opens the library once, on any thread; later calls return the same answer.
std::expected<const Library*, SharedLibraryError> load();

// The opened library: only after load() succeeded, which the synthesizer checks when it starts.
const Library& api();

}  // namespace orvane::platform::espeak
