// The reply of the sign-in endpoints.
#include "cloud/cloud_authorization.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  (void)CloudAuthorization::SignInReply::decode(fuzz::bytesOf(data, size));
  return 0;
}
