// The JSON reader: any bytes give an object or a clear error.
#include "foundation/json.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const auto object = json::parseObject(fuzz::bytesOf(data, size));
  if (!object) {
    (void)object.error().message();
    return 0;
  }
  for (auto it = object->begin(); it != object->end(); ++it) {
    (void)json::integerOf(it.value());
    if (it.value().isString()) (void)json::parseIso8601(it.value().toString());
    (void)json::requireObject(*object, it.key());
  }
  (void)json::writeCompact(*object);
  return 0;
}
