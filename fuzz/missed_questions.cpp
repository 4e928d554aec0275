// The missed-question file, as a person or a crash left it.
#include "fuzz/fuzz_input.h"
#include "interview/records/missed_question_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const auto items = MissedQuestion::decodeList(fuzz::bytesOf(data, size));
  if (items) (void)MissedQuestion::encodeList(*items);
  return 0;
}
