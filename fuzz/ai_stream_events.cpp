// The server-sent event stream of the cloud's AI replies, fed in slices as the network gives it.
#include "cloud/server_sent_event_reader.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  ServerSentEventReader reader([](const QString& text) { (void)text.size(); });
  for (const auto slice : fuzz::slicesOf(bytes)) {
    const auto result = reader.feed(slice);
    if (!result || *result) return 0;
  }
  (void)reader.endOfBody();
  return 0;
}
