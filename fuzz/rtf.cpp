// An RTF résumé.
#include "fuzz/fuzz_input.h"
#include "platform/documents/rtf_text.h"

// Hands over the raw bytes without decoding them as UTF-8 first.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)orvane::platform::rtfText(orvane::fuzz::bytesOf(data, size));
  return 0;
}
