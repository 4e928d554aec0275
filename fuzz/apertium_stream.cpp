// Apertium's stream format: its replies and the mode files of its installed pairs.
#include "fuzz/fuzz_input.h"
#include "platform/translation/apertium_stream_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane::platform;
  const QString text = orvane::fuzz::textOf(data, size);
  (void)apertium::decodeReply(text);
  (void)apertium::parseModePipeline(text);
  return 0;
}
