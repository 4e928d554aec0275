// A saved meeting record, as the user may have edited it, read back for a review.
#include "interview/records/meeting_record.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QString path =
      fuzz::fileWith(fuzz::bytesOf(data, size), QStringLiteral("2025-03-01 0905 会议记录.md"));
  (void)readMeetingRecord(path);
  return 0;
}
