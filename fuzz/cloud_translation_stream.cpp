// The cloud translation's event stream, fed in slices as the network gives it.
#include "fuzz/fuzz_input.h"
#include "translation/cloud_translation_stream_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const QByteArray bytes = fuzz::bytesOf(data, size);
  CloudTranslationStreamReader reader([](const QString& delta) { (void)delta.size(); });
  for (const auto slice : fuzz::slicesOf(bytes)) {
    if (reader.feed(slice)) return 0;
  }
  (void)CloudTranslationStreamReader::decodeFrame(bytes);
  return 0;
}
