// The saved sign-in file, as a crash or a hand edit left it.
#include "cloud/saved_session.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const auto session = SavedSession::decode(fuzz::bytesOf(data, size));
  if (session) (void)session->encode();
  return 0;
}
