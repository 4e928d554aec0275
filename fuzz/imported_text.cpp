// A text file given to the briefing import as a transcript: its check and reading.
#include "briefing/import_text_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  (void)ImportTextFile::fromBytes(fuzz::bytesOf(data, size));
  return 0;
}
