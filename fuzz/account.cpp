// The account object of the cloud's replies.
#include "cloud/account.h"
#include "foundation/json.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const auto object = json::parseObject(fuzz::bytesOf(data, size));
  if (!object) return 0;
  (void)Account::fromJson(*object);
  return 0;
}
