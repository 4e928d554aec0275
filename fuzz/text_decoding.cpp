// The text decoding of résumé files: the first byte picks the charset, the rest is the text.
#include "platform/documents/text_decoding.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  if (size < 2) return 0;
  static const int kCodePages[] = {1252, 932, 936, 949, 950, 65001, 1200, 1201, 10000, 437};
  const int codePage = kCodePages[data[0] % std::size(kCodePages)];
  const auto charset = platform::charsetOfCodePage(data[0] < 200 ? codePage : data[1] * 256);
  if (!charset) return 0;
  const QByteArray text = fuzz::bytesOf(data + 1, size - 1);
  (void)platform::decodedStrictly(text, charset->constData());
  (void)platform::decodedLeniently(text, charset->constData());
  return 0;
}
