// The document part of a .docx résumé, past the archive the fuzzer rarely gets right.
#include "fuzz/fuzz_input.h"
#include "platform/documents/docx_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)orvane::platform::wordprocessingText(orvane::fuzz::bytesOf(data, size));
  return 0;
}
