// The model's reply options: the final reply, and the streamed reply read at every cut.
#include "fuzz/fuzz_input.h"
#include "interview/records/reply_options_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  (void)parseReplyOptions(QString::fromUtf8(bytes));
  qsizetype end = 0;
  for (const auto slice : fuzz::slicesOf(bytes)) {
    end += slice.size();
    (void)parsePartialReplyOptions(QString::fromUtf8(bytes.first(end)));
  }
  return 0;
}
