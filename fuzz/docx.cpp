// A .docx résumé: the bytes are the archive.
#include "fuzz/fuzz_input.h"
#include "platform/documents/docx_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  (void)platform::docxText(fuzz::fileWith(fuzz::bytesOf(data, size), QStringLiteral("r.docx")));
  return 0;
}
